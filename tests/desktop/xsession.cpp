/*
 * Starts a private X display for desktop tests and runs single test bodies of this same program
 * inside it. The constructor checks that the tools are on PATH, launches Xvfb and reads back the
 * display number it reports, then launches openbox on that display and polls the root window until
 * the window manager has registered. Any failure leaves a message in m_error and stops whatever
 * was started. runBody reruns the current executable with a gtest filter and an environment aimed
 * at the display, then judges the run from its exit code and gtest output.
 */
#include "desktop/xsession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <grp.h>
#include <unistd.h>

namespace
{
// Set to 1 in each body's environment by runBody; InsideXSession only checks that it exists, not
// its value.
const char *const kSessionVariable = "SORANOWA_X_SESSION";

// Asks the process to end, gives it three seconds, then kills it and waits up to three more. A
// null pointer or an already finished process returns at once, so the destructor can repeat what a
// failed constructor did.
void stop(std::unique_ptr<QProcess> &p)
{
    if (!p || p->state() == QProcess::NotRunning)
        return;
    p->terminate();
    if (!p->waitForFinished(3000)) {
        p->kill();
        p->waitForFinished(3000);
    }
}

} // namespace

XSession::XSession(QSize screen)
{
    // All five tools are checked before anything starts, including those only the test bodies use;
    // the first missing one is reported.
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop", "xmessage"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_error = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
            return;
        }
    }
    // Xvfb picks a free display itself and writes its number on standard output.
    m_server = std::make_unique<QProcess>();
    // Separate channels keep Xvfb's diagnostics out of standard output, where only the display
    // number is expected; they are read back on failure.
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    m_server->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp")});
    // One ten-second budget covers both the wait for Xvfb and the wait for openbox below.
    QDeadlineTimer deadline(10000);
    QByteArray number;
    // Reads in 100 ms slices until a whole line arrives, the budget runs out or Xvfb exits; digits
    // without their newline count as not started.
    while (!number.contains('\n') && !deadline.hasExpired() && m_server->state() != QProcess::NotRunning) {
        m_server->waitForReadyRead(100);
        number += m_server->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        m_error = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server->readAllStandardError());
        stop(m_server);
        return;
    }
    // Trimming drops the newline, so an output of "99\n" becomes the display ":99".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_wm = std::make_unique<QProcess>();
    m_wm->setProcessEnvironment(env);
    // Merged so the single readAll in the failure message shows everything openbox printed.
    m_wm->setProcessChannelMode(QProcess::MergedChannels);
    m_wm->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // The window manager is ready once it has announced itself on the root window.
    while (!deadline.hasExpired()) {
        // A fresh xprop each attempt, given two seconds; output without "window id" means the
        // property is not set yet, so it tries again after 50 ms.
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        probe.waitForFinished(2000);
        if (probe.readAllStandardOutput().contains("window id"))
            return;
        QThread::msleep(50);
    }
    // Reached only when the shared deadline expired; both processes are stopped so a failed
    // session leaves nothing running.
    m_error = QStringLiteral("openbox did not start: ") + QString::fromLocal8Bit(m_wm->readAll());
    stop(m_wm);
    stop(m_server);
}

XSession::~XSession()
{
    stop(m_wm);
    stop(m_server);
}

XSession::Run XSession::runBody(const QString &name, int timeoutMs) const
{
    BodyOptions options;
    options.timeoutMs = timeoutMs;
    return runBody(name, options);
}

XSession::Run XSession::runBody(const QString &name, const BodyOptions &options) const
{
    Run run;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The caller's entries go in first so the display, platform and marker set below always
    // override them.
    env.insert(options.environment);
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(kSessionVariable), QStringLiteral("1"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Must precede start, because the modifier runs in the forked child.
    if (options.asUser)
        RunAsUser(child, options.uid, options.gid);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    // On timeout exitCode stays -1 and passed stays false; the output gathered so far is kept with
    // a marker appended.
    if (!child.waitForFinished(options.timeoutMs)) {
        child.kill();
        child.waitForFinished(3000);
        run.output = QString::fromLocal8Bit(child.readAll()) + QStringLiteral("\n(timed out)");
        return run;
    }
    run.output = QString::fromLocal8Bit(child.readAll());
    run.exitCode = child.exitCode();
    // Exit code 0 alone is not enough, because gtest also exits 0 when the filter matches nothing
    // or the test is skipped; the OK line for this exact name must appear and no SKIPPED line may.
    run.passed = child.exitStatus() == QProcess::NormalExit && run.exitCode == 0 &&
                 run.output.contains(QStringLiteral("[       OK ] ") + name) &&
                 !run.output.contains(QStringLiteral("[  SKIPPED ]"));
    return run;
}

void RunAsUser(QProcess &process, uid_t uid, gid_t gid)
{
    // Only async-signal-safe calls between fork and exec; a failure ends the child at once.
    process.setChildProcessModifier([uid, gid] {
        // Supplementary groups are dropped and the group set before the user, since after setuid
        // the process can no longer change them; exit code 126 marks the failure.
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(126);
    });
}

bool InsideXSession()
{
    return qEnvironmentVariableIsSet(kSessionVariable);
}

int RunPrepared(QProcess &p, const QString &program, const QStringList &arguments, QString *output)
{
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(3000);
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    // A crash yields -1 like a timeout, so callers cannot tell the two apart.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// No environment is set, so the tool inherits the calling process's DISPLAY, which inside a body
// is the session's display.
int RunXTool(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess p;
    return RunPrepared(p, program, arguments, output);
}
