/*
 * Drives the head-office link from the GUI thread. SendNow loads the settings and asks the
 * keychain for the password, then startSend builds a ChainJob, and runWorker runs it on a new
 * QThread and posts the outcome back to sendFinished on this object's thread. m_busy allows one
 * send or joining at a time, and a SendNow arriving meanwhile sets m_again so sendFinished starts
 * one more. m_running keeps the running job's connection so Cancel can reach it. m_reported limits
 * a failing send to one failureReported until a success clears it.
 */
#include "chain/chainservice.h"

#include "chain/chainpassword.h"
#include "chain/pgconnection.h"
#include "platform/clock.h"
#include "store/outbox.h"
#include "store/preferences.h"

#include <QEventLoop>
#include <QFile>
#include <QThread>

ChainService::ChainService(const QString &folder, std::function<ShopProfile()> profile, QObject *parent)
    : QObject(parent), m_folder(folder), m_profile(std::move(profile))
{
    // With no profile given, the shop profile is read from the folder each time a job is built.
    if (!m_profile)
        m_profile = [folder] { return ReadShopProfile(folder); };
    // A stored text that does not parse as an ISO time gives an invalid QDateTime, which
    // StatusLine shows as "なし".
    m_status.lastSent = QDateTime::fromString(Prefs::ChainLastSent.get(), Qt::ISODate);
    m_status.setUp = ChainSettings::Load().Problem().isEmpty();
    // Until a job reports back, joined is judged by the outbox file being present; noteOutbox
    // replaces it after each job.
    m_status.joined = QFile::exists(m_folder + QLatin1Char('/') + Outbox::kFileName);
    connect(&m_timer, &QTimer::timeout, this, [this] { SendNow(); });
}

ChainService::~ChainService()
{
    // Cancelling first lets a worker waiting on the server return, so the waits below do not last
    // until the server answers.
    Cancel();
    // Every thread still listed is waited for and deleted here, because the finished handler that
    // would remove and delete it is tied to this object.
    for (QThread *t : m_threads) {
        t->wait();
        delete t;
    }
}

void ChainService::Apply()
{
    const ChainSettings settings = ChainSettings::Load();
    m_status.setUp = settings.Problem().isEmpty();
    // Incomplete settings stop the timer, so nothing more is sent automatically until Apply finds
    // them complete again.
    if (!m_status.setUp) {
        m_timer.stop();
        emit statusChanged();
        return;
    }
    setInterval(std::chrono::minutes(settings.intervalMinutes));
    emit statusChanged();
    // A send starts at once, not only at the first timeout.
    SendNow();
}

void ChainService::setInterval(std::chrono::milliseconds period)
{
    // start() also restarts a running timer, so the next timed send comes a full period from now.
    m_timer.start(period);
}

bool ChainService::SendNow()
{
    const ChainSettings settings = ChainSettings::Load();
    if (!settings.Problem().isEmpty())
        return false;
    // Requests arriving while busy collapse into one flag, so however many arrive, only one more
    // send follows the running one.
    if (m_busy) {
        m_again = true;
        return true;
    }
    // Busy from here: the keychain may take its time to answer.
    m_busy = true;
    // The send also starts when no password is recalled; ConnectionString then leaves the password
    // out and libpq looks for it elsewhere.
    ChainPasswords().recall(
        settings.host, settings.port, settings.user,
        [this, settings](const QString &password) { startSend(settings, password); },
        [this, settings] { startSend(settings, QString()); });
    return true;
}

ChainJob ChainService::jobFor(const ChainSettings &settings, const QString &password)
{
    // Each job gets a fresh connection and the profile as m_profile gives it now, read on this
    // thread.
    ChainJob job{settings.ConnectionString(password), m_folder, settings.shopCode, m_profile(),
                 std::make_shared<PgConnection>()};
    return job;
}

void ChainService::startSend(const ChainSettings &settings, const QString &password)
{
    const ChainJob job = jobFor(settings, password);
    // Kept so Cancel can interrupt this connection; sendFinished releases it.
    m_running = job.db;
    runWorker([job] { return ChainJobs::Send(job); },
              [this](const ChainOutcome &outcome) { sendFinished(outcome, false); });
}

bool ChainService::Join(const ChainSettings &settings, const QString &password)
{
    // Unlike SendNow, Join does not queue behind a running job: it refuses.
    if (m_busy || !settings.Problem().isEmpty())
        return false;
    m_busy = true;
    const ChainJob job = jobFor(settings, password);
    m_running = job.db;
    runWorker(
        [this, job] {
            // The progress callback runs on the worker thread, so each report is posted to this
            // object's thread before joinProgress is emitted.
            return ChainJobs::Join(job, [this](qint64 done, qint64 total) {
                QMetaObject::invokeMethod(
                    this, [this, done, total] { emit joinProgress(done, total); }, Qt::QueuedConnection);
            });
        },
        [this](const ChainOutcome &outcome) { sendFinished(outcome, true); });
    return true;
}

void ChainService::Cancel()
{
    // Cleared so that a queued follow-up send does not start after the cancelled job ends.
    m_again = false;
    if (m_running)
        m_running->cancel();
}

void ChainService::TestConnection(const ChainSettings &settings, const QString &password)
{
    // A test sets neither m_busy nor m_running, so it can run beside a send, and Cancel does not
    // reach it.
    const ChainJob job = jobFor(settings, password);
    runWorker([job] { return ChainJobs::TestConnection(job); },
              [this](const ChainOutcome &outcome) {
                  noteOutbox(outcome);
                  emit connectionTested(outcome.ok, outcome.ok ? QStringLiteral("本部のサーバーに接続できました。")
                                                               : ChainErrorText(outcome.error));
              });
}

void ChainService::runWorker(std::function<ChainOutcome()> work, std::function<void(const ChainOutcome &)> done)
{
    QThread *thread = QThread::create([this, work, done] {
        const ChainOutcome outcome = work();
        // Delivered on this object's thread; the destructor waits for the worker, so `this` lives.
        QMetaObject::invokeMethod(
            this, [done, outcome] { done(outcome); }, Qt::QueuedConnection);
    });
    m_threads.push_back(thread);
    // finished is handled on this object's thread, where m_threads is changed; deleteLater frees
    // the thread object after the signal returns.
    connect(thread, &QThread::finished, this, [this, thread] {
        std::erase(m_threads, thread);
        thread->deleteLater();
    });
    thread->start();
}

void ChainService::noteOutbox(const ChainOutcome &outcome)
{
    m_status.joined = outcome.joined;
    m_status.waiting = outcome.waiting;
}

void ChainService::sendFinished(const ChainOutcome &outcome, bool joining)
{
    m_busy = false;
    m_running.reset();
    noteOutbox(outcome);
    // A cancel only counts on a failing outcome, so a job that completed despite a late cancel is
    // treated as a success.
    const bool cancelled = !outcome.ok && outcome.cancelled;
    if (outcome.ok) {
        // The last-sent time moves only when the outcome says the shop is joined; it is stored so
        // it survives a restart.
        if (outcome.joined) {
            m_status.lastSent = Clock::Now();
            Prefs::ChainLastSent.set(m_status.lastSent.toString(Qt::ISODate));
        }
        m_status.error.clear();
        m_reported = false;
    } else if (!cancelled) {
        m_status.error = ChainErrorText(outcome.error);
    }
    if (joining) {
        // The staff started it and are told the result by the window; the timer need not repeat it.
        m_reported = m_reported || !outcome.ok;
        QString text;
        if (outcome.ok)
            text = QStringLiteral(
                       "本部への参加が終わりました（お客様 %1件、注文 %2件）。\nこれからは注文の記録を自動で送ります。")
                       .arg(outcome.customers)
                       .arg(outcome.sales);
        else if (cancelled)
            text = QStringLiteral("本部への参加を中断しました。\nもう一度「本部に参加」を押すと、続きから送ります。");
        else
            text = m_status.error;
        emit joinFinished(outcome.ok, text);
    } else if (!outcome.ok && !cancelled && !m_reported) {
        m_reported = true;
        emit failureReported(m_status.error);
    }
    // The next send starts before the state is told, so a waiter sees it busy.
    if (m_again) {
        m_again = false;
        SendNow();
    }
    emit statusChanged();
}

bool ChainService::WaitIdle(std::chrono::milliseconds timeout)
{
    if (!m_busy)
        return true;
    // The nested loop lets the queued outcome reach sendFinished. It quits on the first
    // statusChanged that finds the service idle, or when the limit fires. A follow-up send started
    // through m_again keeps it busy, so the wait continues through that send.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &ChainService::statusChanged, &loop, [this, &loop] {
        if (!m_busy)
            loop.quit();
    });
    limit.start(timeout);
    loop.exec();
    return !m_busy;
}

QString ChainService::StatusLine() const
{
    if (!m_status.setUp)
        return QString();
    if (!m_status.error.isEmpty())
        return QStringLiteral("本部連携：") + m_status.error;
    if (!m_status.joined)
        return QStringLiteral("本部連携：未参加");
    QString line = QStringLiteral("本部連携：最終送信 ") +
                   (m_status.lastSent.isValid() ? m_status.lastSent.toString(QStringLiteral("M/d HH:mm"))
                                                : QStringLiteral("なし"));
    // A waiting count of -1 (not known) leaves the count off the line.
    if (m_status.waiting >= 0)
        line += QStringLiteral("　送信待ち ") + QStringLiteral("%1件").arg(m_status.waiting);
    return line;
}
