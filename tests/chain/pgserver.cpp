/*
 * Sets up a throwaway PostgreSQL server for a test by running the PostgreSQL command-line tools
 * found under /usr/lib/postgresql. start() finds the tools, makes a temporary folder and, when run
 * as root, hands it to kTestUser; it then runs initdb, then restart() to launch the server through
 * pg_ctl, then createdb. Every external command except psql goes through run(), which wraps it in
 * runuser once m_asUser is set, so m_asUser is decided before initdb runs. m_running tells stop()
 * and the destructor whether a shutdown is still due.
 */
#include "pgserver.h"

#include <QDir>
#include <QProcess>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Version folders are walked in reverse name order, so the name sorting last that holds both
// pg_ctl and initdb wins; with "15" and "16" present, "16" is tried first. An empty result is what
// start() reports as the tools not being installed.
QString findBinDir()
{
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &v : versions) {
        const QString dir = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFile::exists(dir + QStringLiteral("/pg_ctl")) && QFile::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    return {};
}

} // namespace

TestPgServer::~TestPgServer()
{
    if (m_running)
        stop();
}

bool TestPgServer::run(const QString &program, const QStringList &args, int timeoutMs, QString *output) const
{
    QProcess p;
    // Merging the channels puts stderr into the captured output, so error messages carry the
    // tool's complaint.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (m_asUser)
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QString::fromLatin1(kTestUser), QStringLiteral("--"), program} +
                    args);
    else
        p.start(program, args);
    // On a timeout the process is killed and false returned, but output still receives whatever
    // was read.
    const bool finished = p.waitForFinished(timeoutMs);
    const QString out = QString::fromUtf8(p.readAll());
    if (output)
        *output = out;
    if (!finished) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    // Only callers that did not ask for the output get a warning here; callers that did ask copy
    // the output into m_error themselves.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (!output)
            qWarning("%s failed: %s", qPrintable(program), qPrintable(out));
        return false;
    }
    return true;
}

bool TestPgServer::start()
{
    m_binDir = findBinDir();
    if (m_binDir.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL's initdb and pg_ctl are not installed (Debian package postgresql)");
        return false;
    }
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/soranowa-pg-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no temporary folder for the server");
        return false;
    }
    if (geteuid() == 0) {
        // useradd's own result is ignored; the second getpwnam below decides whether the user
        // exists.
        if (!getpwnam(kTestUser))
            run(QStringLiteral("useradd"), {QStringLiteral("--no-create-home"), QStringLiteral("--shell"),
                                            QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(kTestUser)});
        const passwd *user = getpwnam(kTestUser);
        if (!user) {
            m_error = QStringLiteral("PostgreSQL refuses to run as root and the user %1 could not be made")
                          .arg(QString::fromLatin1(kTestUser));
            return false;
        }
        if (chown(QFile::encodeName(m_dir->path()).constData(), user->pw_uid, user->pw_gid) != 0) {
            m_error = QStringLiteral("cannot hand the server's folder to %1").arg(QString::fromLatin1(kTestUser));
            return false;
        }
        m_asUser = true;
    }
    // Mode 0755 lets users other than the folder's owner enter the folder, which also holds the
    // server's socket.
    chmod(QFile::encodeName(m_dir->path()).constData(), 0755);
    QString out;
    // initdb makes "chain" the superuser with trust authentication. Only the last 400 characters
    // of its output are kept in m_error.
    if (!run(bin(QStringLiteral("initdb")),
             {QStringLiteral("-D"), m_dir->path() + QStringLiteral("/data"), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-U"), QStringLiteral("chain"), QStringLiteral("-E"),
              QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
             120000, &out)) {
        m_error = QStringLiteral("initdb failed: ") + out.right(400);
        return false;
    }
    if (!restart())
        return false;
    // createdb needs the running server, and reaches it by passing the socket folder as its host.
    if (!run(bin(QStringLiteral("createdb")),
             {QStringLiteral("-h"), m_dir->path(), QStringLiteral("-U"), QStringLiteral("chain"),
              QStringLiteral("chain")},
             60000, &out)) {
        m_error = QStringLiteral("createdb failed: ") + out.right(400);
        return false;
    }
    return true;
}

bool TestPgServer::restart()
{
    QString out;
    // No TCP at all: the socket lives in the test's folder. fsync off: the tests stop the server
    // cleanly, and a test's database need not survive a power cut.
    const QString options = QStringLiteral("-k %1 -c listen_addresses= -c fsync=off -c full_page_writes=off %2")
                                .arg(m_dir->path(), m_settings);
    // -w makes pg_ctl wait until the server accepts connections. m_settings is appended last, so
    // setSettings takes effect at the next restart.
    if (!run(bin(QStringLiteral("pg_ctl")),
             {QStringLiteral("-D"), m_dir->path() + QStringLiteral("/data"), QStringLiteral("-l"),
              m_dir->path() + QStringLiteral("/server.log"), QStringLiteral("-o"), options, QStringLiteral("-w"),
              QStringLiteral("start")},
             60000, &out)) {
        m_error = QStringLiteral("the server did not start: ") + out.right(400);
        return false;
    }
    m_running = true;
    return true;
}

bool TestPgServer::stop()
{
    if (!m_running)
        return true;
    // m_running is cleared before pg_ctl runs, so a failed stop is not tried again by the
    // destructor.
    m_running = false;
    return run(bin(QStringLiteral("pg_ctl")),
               {QStringLiteral("-D"), m_dir->path() + QStringLiteral("/data"), QStringLiteral("-m"),
                QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
}

bool TestPgServer::checkPasswords()
{
    // Rewritten in place, so that the file keeps the owner the server reads it as.
    {
        QFile hba(m_dir->path() + QStringLiteral("/data/pg_hba.conf"));
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            hba.write("local all chain trust\nlocal all all scram-sha-256\n") <= 0)
            return false;
    }
    // pg_reload_conf makes the server reread pg_hba.conf, and psql prints the boolean result as
    // "t".
    return query(QStringLiteral("SELECT pg_reload_conf()")) == QLatin1String("t");
}

QString TestPgServer::url() const
{
    // libpq treats a host that begins with "/" as a socket folder, so no TCP is involved.
    return QStringLiteral("postgresql:///chain?host=%1&user=chain").arg(m_dir->path());
}

QString TestPgServer::query(const QString &sql) const
{
    QProcess p;
    p.start(bin(QStringLiteral("psql")),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
             QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), m_dir->path(),
             QStringLiteral("-U"), QStringLiteral("chain"), QStringLiteral("-d"), QStringLiteral("chain"),
             QStringLiteral("-c"), sql});
    // On a failure or after the 300 s timeout the result is "", the same as a query that returns
    // nothing.
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        qWarning("psql failed: %s", p.readAllStandardError().constData());
        return {};
    }
    // With -A and -t, psql prints bare values without headers or alignment; trimming drops the
    // trailing newline.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
