#pragma once
// A private PostgreSQL server for one test: initdb and pg_ctl in a temporary folder, listening
// on a Unix socket in that folder only. PostgreSQL refuses to run as root, so run as root the
// server runs as the user soranowa-pgtest (made when missing).
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TestPgServer
{
  public:
    static inline const char *const kTestUser = "soranowa-pgtest";
    TestPgServer() = default;
    ~TestPgServer();
    // Makes the cluster and a database "chain", and starts the server. False with the reason in
    // error() where it cannot (the tests are then skipped).
    bool start();
    bool stop();
    bool restart(); // start again after stop()
    // Server settings beyond the test defaults ("-c name=value ..."), for the next start.
    void setSettings(const QString &settings) { m_settings = settings; }
    QString error() const { return m_error; }
    // The libpq URL of the database.
    QString url() const;
    // The folder of the server's socket (libpq's "host" for it); the port is PostgreSQL's usual one.
    QString socketDir() const { return m_dir->path(); }
    // From now on every role but the tests' own "chain" logs in with its password.
    bool checkPasswords();
    // Runs one SQL text through psql and gives its unaligned output ("" on failure).
    QString query(const QString &sql) const;

  private:
    bool run(const QString &program, const QStringList &args, int timeoutMs = 60000, QString *output = nullptr) const;
    QString bin(const QString &name) const { return m_binDir + QLatin1Char('/') + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_binDir;
    QString m_error;
    QString m_settings;
    bool m_asUser = false;
    bool m_running = false;
};
