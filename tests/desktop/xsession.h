#pragma once
// A real X server with a window manager for the tests that need one: Xvfb at a chosen screen
// size with openbox, started for one test and stopped with it. The test body runs in a child
// process of the same test program on the xcb platform (one process cannot switch platforms).
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

#include <sys/types.h>

#include <memory>

class XSession
{
  public:
    // Starts Xvfb and openbox; `error()` says why when that was not possible.
    explicit XSession(QSize screen);
    ~XSession();
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString display() const { return m_display; }

    struct Run {
        int exitCode = -1;
        bool passed = false; // the body ran to its end without a failure (not skipped)
        QString output;
    };
    // How the body runs: with more environment (an input method's address), and as another
    // user when `uid` is set (programs that refuse to run as root).
    struct BodyOptions {
        QProcessEnvironment environment;
        uid_t uid = 0;
        gid_t gid = 0;
        bool asUser = false;
        int timeoutMs = 120000;
    };
    // Runs the test `name` ("Suite.Test") of this program inside the session.
    Run runBody(const QString &name, int timeoutMs = 120000) const;
    Run runBody(const QString &name, const BodyOptions &options) const;

  private:
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_wm;
    QString m_display;
    QString m_error;
};

// `process` will run as that user (the caller is root).
void RunAsUser(QProcess &process, uid_t uid, gid_t gid);
// True in the child process that XSession::runBody started.
bool InsideXSession();
// Runs `p` (its environment and user already set) to its end, at most ten seconds; its exit code,
// or -1 when it crashed or was stopped. `output` gets what it wrote, both channels.
int RunPrepared(QProcess &p, const QString &program, const QStringList &arguments, QString *output = nullptr);
// Runs an X tool (xdotool and the like) against the session's display; its exit code.
int RunXTool(const QString &program, const QStringList &arguments, QString *output = nullptr);
