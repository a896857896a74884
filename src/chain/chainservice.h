#pragma once
// The program's link to the head office: sends the outbox on a timer and when asked (after the
// end-of-work dialog), runs a shop's joining and the settings' connection test, each on a worker
// thread so the counter never waits for the line. One send or joining at a time; a send asked
// for meanwhile follows the running one. A failing send is reported once (failureReported) until
// a send succeeds again; in between the state (status()) says what is wrong.
#include "chain/chainjobs.h"
#include "chain/chainsettings.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QThread;

struct ChainStatus {
    bool setUp = false;  // the settings are complete
    bool joined = false; // the data folder has an outbox
    QDateTime lastSent;  // the last send that reached the server (kept across runs)
    qint64 waiting = -1; // entries in the outbox at the last look; -1 not known
    QString error;       // the last send's failure in Japanese; empty after a success
};

class ChainService : public QObject
{
    Q_OBJECT
  public:
    // `profile` gives the shop's tax rate and staff as the program holds them (read on this thread).
    ChainService(const QString &folder, std::function<ShopProfile()> profile, QObject *parent = nullptr);
    ~ChainService() override; // cancels what runs and waits for it

    // Takes up the stored settings: the timer runs while they are complete, and a send starts.
    void Apply();
    // Starts a send now (or after the one running). False when the settings are incomplete.
    bool SendNow();
    // Starts the shop's joining with these settings and password; false while a send or joining
    // runs. Progress and end arrive as joinProgress and joinFinished.
    bool Join(const ChainSettings &settings, const QString &password);
    // Stops a running joining or send as soon as the server lets go; what was committed stays.
    void Cancel();
    // Connects with these settings; the answer arrives as connectionTested.
    void TestConnection(const ChainSettings &settings, const QString &password);

    bool busy() const { return m_busy; }
    // Runs the event loop until no send or joining runs, at most `timeout`; true when idle.
    bool WaitIdle(std::chrono::milliseconds timeout);
    const ChainStatus &status() const { return m_status; }
    // One line for the frame's status bar; empty when the shop is not in a chain.
    QString StatusLine() const;
    // The timer's period; Apply() sets it from the settings.
    void setInterval(std::chrono::milliseconds period);

  signals:
    void statusChanged();
    void failureReported(const QString &text);
    void joinProgress(qint64 done, qint64 total);
    void joinFinished(bool ok, const QString &text);
    void connectionTested(bool ok, const QString &text);

  private:
    ChainJob jobFor(const ChainSettings &settings, const QString &password);
    void startSend(const ChainSettings &settings, const QString &password);
    // Runs `work` on a thread of its own; `done` runs here with its outcome.
    void runWorker(std::function<ChainOutcome()> work, std::function<void(const ChainOutcome &)> done);
    void sendFinished(const ChainOutcome &outcome, bool joining);
    void noteOutbox(const ChainOutcome &outcome);

    QString m_folder;
    std::function<ShopProfile()> m_profile;
    QTimer m_timer;
    ChainStatus m_status;
    bool m_busy = false;
    bool m_again = false;
    bool m_reported = false;
    std::shared_ptr<PgConnection> m_running; // the send's or joining's connection
    std::vector<QThread *> m_threads;
};
