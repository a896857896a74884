/*
 * Starts a private ibus input method with the Mozc engine on an X display, for test bodies that
 * type Japanese. The constructor checks the tools, sets the jp keyboard layout, then runs
 * chooseUser, makeHome, canRunTests, startBus and startInputMethod in that order, each using the
 * environment m_env that the steps before it built; the first failure leaves its reason in m_error
 * and stopAll undoes what was started. Every process gets a fresh token in its environment, by
 * which stopAll finds and ends them, also those that left their parent. bodyOptions hands the same
 * environment and user to the test body.
 */
#include "desktop/imsession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

namespace
{
// The token is stored under this name in every environment the session gives out;
// processesMarkedWith looks for the exact "name=token" entry.
const char *const kTokenVariable = "SORANOWA_IM_SESSION";
const char *const kMozcEngine = "mozc-jp";
// How long each step of the start may take on a busy machine; a step that is ready sooner ends
// the wait at once.
const int kStartMs = 30000;

// The processes whose environment carries `token`: everything the session started, also what
// ibus and Mozc started on their own (the engine, mozc_server, which leaves its parent).
QList<pid_t> processesMarkedWith(const QString &token)
{
    QList<pid_t> found;
    const QByteArray marker = QByteArray(kTokenVariable) + '=' + token.toUtf8();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toInt(&numeric));
        // Only numeric entries of /proc are processes; this process is passed over so stopAll
        // never signals the test program itself.
        if (!numeric || pid == getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        // A process whose environ cannot be opened, such as one that ended since the listing, is
        // passed over.
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        // /proc/PID/environ holds NUL-separated entries, so the split compares whole entries and a
        // token that merely begins another value does not match.
        if (environ.readAll().split('\0').contains(marker))
            found << pid;
    }
    return found;
}

// Polls every 50 ms without running the event loop; the condition is tested before the deadline,
// so one already true returns at once, and false comes only after the deadline has passed with the
// condition still false.
bool waitFor(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

InputMethodSession::InputMethodSession(const XSession &x) : m_display(x.display())
{
    // The first tool missing from PATH is named in m_error and nothing is started, so m_token
    // stays empty and stopAll has no processes to look for.
    for (const char *tool : {"ibus-daemon", "ibus", "dbus-daemon", "xclip", "setxkbmap"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_error = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
            return;
        }
    }
    // A Japanese keyboard, as shops have: its 半角/全角 key is what turns Mozc's kana input on.
    // (A key xdotool maps only for the moment of the press reaches Qt without its meaning.)
    if (RunXTool(QStringLiteral("setxkbmap"),
                 {QStringLiteral("-display"), m_display, QStringLiteral("-layout"), QStringLiteral("jp")}) != 0) {
        m_error = QStringLiteral("the Japanese keyboard layout could not be set");
        return;
    }
    // A fresh token for each session keeps two sessions' processes apart.
    m_token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The && chain keeps the order: makeHome needs the ids from chooseUser, canRunTests and
    // startBus need m_env and m_home, startInputMethod needs the bus address. Any false stops the
    // chain and stopAll ends what already runs.
    if (chooseUser() && makeHome() && canRunTests() && startBus() && startInputMethod())
        return;
    stopAll();
}

InputMethodSession::~InputMethodSession()
{
    stopAll();
}

bool InputMethodSession::chooseUser()
{
    // Not root: everything runs as the caller, with no switch of user. As root the test user is
    // created if missing; useradd's result is not checked, the second getpwnam decides.
    if (geteuid() != 0) {
        m_uid = getuid();
        m_gid = getgid();
        return true;
    }
    if (!getpwnam(kTestUser)) {
        QProcess add;
        add.start(QStringLiteral("useradd"), {QStringLiteral("--create-home"), QStringLiteral("--shell"),
                                              QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(kTestUser)});
        add.waitForFinished(20000);
    }
    const passwd *user = getpwnam(kTestUser);
    if (!user) {
        m_error = QStringLiteral("Mozc refuses to run as root and the user %1 could not be created")
                      .arg(QString::fromLatin1(kTestUser));
        return false;
    }
    m_uid = user->pw_uid;
    m_gid = user->pw_gid;
    m_switchUser = true;
    return true;
}

bool InputMethodSession::makeHome()
{
    // QTemporaryDir replaces XXXXXX with random characters and deletes the folder when m_home is
    // reset.
    m_home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/soranowa-im-XXXXXX"));
    if (!m_home->isValid()) {
        m_error = QStringLiteral("no scratch home folder: ") + m_home->errorString();
        return false;
    }
    const QString home = m_home->path();
    const QStringList folders = {
        home, home + "/.config", home + "/.cache", home + "/.local", home + "/.local/share", home + "/run"};
    // Each folder, the home itself included, is handed to the session's user with mode 0700;
    // without a switch of user these are the caller's own ids.
    for (const QString &folder : folders) {
        QDir().mkpath(folder);
        if (chown(QFile::encodeName(folder).constData(), m_uid, m_gid) != 0 ||
            chmod(QFile::encodeName(folder).constData(), 0700) != 0) {
            m_error = QStringLiteral("cannot hand %1 to the test user").arg(folder);
            return false;
        }
    }
    m_env = QProcessEnvironment::systemEnvironment();
    // These would otherwise lead the session's processes to the caller's own bus, input method,
    // display authority or session manager.
    for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "IBUS_ADDRESS", "XMODIFIERS", "GTK_IM_MODULE",
                             "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER"})
        m_env.remove(QString::fromLatin1(name));
    m_env.insert(QStringLiteral("HOME"), home);
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + "/.config");
    m_env.insert(QStringLiteral("XDG_CACHE_HOME"), home + "/.cache");
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), home + "/.local/share");
    // The runtime folder also holds the socket of the bus startBus starts.
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + "/run");
    m_env.insert(QStringLiteral("DISPLAY"), m_display);
    m_env.insert(QString::fromLatin1(kTokenVariable), m_token);
    if (m_switchUser) {
        m_env.insert(QStringLiteral("USER"), QString::fromLatin1(kTestUser));
        m_env.insert(QStringLiteral("LOGNAME"), QString::fromLatin1(kTestUser));
    }
    return true;
}

bool InputMethodSession::canRunTests()
{
    // The windows run in this test program, started again as the session's user.
    const QString program = QCoreApplication::applicationFilePath();
    // test -x runs as the session's user, so exit 0 shows that this user may execute the test
    // program.
    if (runAsUser(QStringLiteral("test"), {QStringLiteral("-x"), program}) == 0)
        return true;
    m_error = QStringLiteral("the user %1 cannot run %2 (make the build folder readable)")
                  .arg(m_env.value(QStringLiteral("USER")), program);
    return false;
}

bool InputMethodSession::startBus()
{
    m_bus = std::make_unique<QProcess>();
    m_bus->setProcessEnvironment(m_env);
    if (m_switchUser)
        RunAsUser(*m_bus, m_uid, m_gid);
    m_bus->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                                                 QStringLiteral("--address=unix:path=%1/run/bus").arg(m_home->path())});
    QByteArray address;
    QDeadlineTimer deadline(kStartMs);
    // dbus-daemon prints its address followed by a newline on stdout; reading stops at a whole
    // line, at the 30 s deadline, or when the daemon exits.
    while (!address.contains('\n') && !deadline.hasExpired() && m_bus->state() != QProcess::NotRunning) {
        m_bus->waitForReadyRead(100);
        address += m_bus->readAllStandardOutput();
    }
    if (!address.contains('\n')) {
        m_error =
            QStringLiteral("the session bus did not start: ") + QString::fromLocal8Bit(m_bus->readAllStandardError());
        return false;
    }
    // trimmed drops the newline, so the variable holds the address alone.
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address.trimmed()));
    return true;
}

bool InputMethodSession::startInputMethod()
{
    // -d is needed outside a desktop session: ibus-daemon otherwise waits for its panel.
    const int started = runAsUser(QStringLiteral("ibus-daemon"),
                                  {QStringLiteral("--daemonize"), QStringLiteral("--replace"), QStringLiteral("--xim"),
                                   QStringLiteral("--panel=disable"), QStringLiteral("--emoji-extension=disable")});
    if (started != 0) {
        m_error = QStringLiteral("ibus-daemon did not start (exit %1)").arg(started);
        return false;
    }
    // The daemon publishes its address in the home folder once it listens.
    QString address;
    const QString busFolder = m_home->path() + QStringLiteral("/.config/ibus/bus");
    waitFor(
        [&] {
            for (const QString &name : QDir(busFolder).entryList(QDir::Files)) {
                QFile file(busFolder + QLatin1Char('/') + name);
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                // "IBUS_ADDRESS=" is 13 characters, so mid(13) is the value; the last such line
                // read wins.
                for (const QByteArray &line : file.readAll().split('\n'))
                    if (line.startsWith("IBUS_ADDRESS="))
                        address = QString::fromUtf8(line.mid(13));
            }
            return !address.isEmpty();
        },
        kStartMs);
    if (address.isEmpty()) {
        m_error = QStringLiteral("ibus-daemon did not publish its address");
        return false;
    }
    m_env.insert(QStringLiteral("IBUS_ADDRESS"), address);
    QString engines;
    // The listing is retried until ibus exits with 0; the result of waitFor is not needed, as a
    // timeout leaves engines without mozc-jp and fails below.
    waitFor([&] { return runAsUser(QStringLiteral("ibus"), {QStringLiteral("list-engine")}, &engines) == 0; },
            kStartMs);
    if (!engines.contains(QString::fromLatin1(kMozcEngine))) {
        m_error = QStringLiteral("ibus has no Mozc engine (Debian packages ibus-mozc, mozc-server)");
        return false;
    }
    QString current;
    // Each round selects Mozc and reads the current engine back, so a selection that has not yet
    // taken hold is made again until ibus reports mozc-jp or 30 s pass.
    const bool selected = waitFor(
        [&] {
            runAsUser(QStringLiteral("ibus"), {QStringLiteral("engine"), QString::fromLatin1(kMozcEngine)});
            return runAsUser(QStringLiteral("ibus"), {QStringLiteral("engine")}, &current) == 0 &&
                   current.trimmed() == QString::fromLatin1(kMozcEngine);
        },
        kStartMs);
    if (!selected) {
        m_error = QStringLiteral("ibus did not switch to Mozc: ") + current.trimmed();
        return false;
    }
    return true;
}

// Every command runs with the session's environment and, when root switched user, as the test
// user, so ibus reaches the session's own bus and daemon.
int InputMethodSession::runAsUser(const QString &program, const QStringList &arguments, QString *output) const
{
    QProcess p;
    p.setProcessEnvironment(m_env);
    if (m_switchUser)
        RunAsUser(p, m_uid, m_gid);
    return RunPrepared(p, program, arguments, output);
}

XSession::BodyOptions InputMethodSession::bodyOptions(int timeoutMs) const
{
    XSession::BodyOptions options;
    options.environment = m_env;
    // QT_IM_MODULE=ibus makes Qt in the body take its input through this session's ibus.
    options.environment.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("ibus"));
    // The body's data folder must belong to the user it runs as.
    options.environment.insert(QStringLiteral("TMPDIR"), m_home->path());
    options.uid = m_uid;
    options.gid = m_gid;
    options.asUser = m_switchUser;
    options.timeoutMs = timeoutMs;
    return options;
}

// Safe to run after a start that failed halfway and again from the destructor: SIGTERM goes first,
// and processes still marked after a 3 s wait get SIGKILL, the loop ending early when none are
// left.
void InputMethodSession::stopAll()
{
    if (!m_token.isEmpty()) {
        for (int signal : {SIGTERM, SIGKILL}) {
            const QList<pid_t> left = processesMarkedWith(m_token);
            if (left.isEmpty())
                break;
            for (pid_t pid : left)
                kill(pid, signal);
            waitFor([&] { return processesMarkedWith(m_token).isEmpty(); }, 3000);
        }
    }
    // The bus started by this object is killed directly as well, then the scratch home and its
    // contents are deleted.
    if (m_bus && m_bus->state() != QProcess::NotRunning) {
        m_bus->kill();
        m_bus->waitForFinished(3000);
    }
    m_bus.reset();
    m_home.reset();
}
