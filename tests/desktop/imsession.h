#pragma once
// A real Japanese input method on an X session: ibus with the Mozc engine, on a D-Bus session of
// its own, in a scratch home folder, run by an ordinary user (Mozc refuses to run as root). The
// test body then runs as that user with Qt's ibus module. Everything started here is stopped with
// the session; `error()` says why the input method could not start.
#include "desktop/xsession.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class InputMethodSession
{
  public:
    explicit InputMethodSession(const XSession &x);
    ~InputMethodSession();
    InputMethodSession(const InputMethodSession &) = delete;
    InputMethodSession &operator=(const InputMethodSession &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // How XSession::runBody starts a body that types through this input method.
    XSession::BodyOptions bodyOptions(int timeoutMs = 90000) const;

    // The user the session runs as when the test runs as root.
    static inline const char *const kTestUser = "soranowa-imtest";

  private:
    bool chooseUser();
    bool makeHome();
    bool canRunTests();
    bool startBus();
    bool startInputMethod();
    // Runs an ibus command as the session's user; its exit code (-1: did not run).
    int runAsUser(const QString &program, const QStringList &arguments, QString *output = nullptr) const;
    void stopAll();

    QString m_display;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    bool m_switchUser = false;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QProcess> m_bus;
    QProcessEnvironment m_env; // what every process of the session sees
    QString m_token;           // marks the session's processes, to stop exactly those
    QString m_error;
};
