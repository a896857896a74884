/*
 * Implements the password store over qtkeychain. Each read, write or remove builds a job for one
 * key under a fixed service name and passes it to run, which starts the job and turns its outcome
 * into a store result for the callback. The store's m_missing flag is shared with every job's
 * completion handler. Once any job finds the keychain unavailable, later calls answer Unavailable
 * at once without starting a job.
 */
#include "backup/keychainstore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

#include <qt6keychain/keychain.h>

namespace
{

const QString kService = QStringLiteral("Soranowa");

PasswordStore::Result resultOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return PasswordStore::Result::Ok;
    // Both kinds of denial count as Locked. Any error this switch does not name becomes Failed.
    case QKeychain::EntryNotFound:
        return PasswordStore::Result::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return PasswordStore::Result::Unavailable;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return PasswordStore::Result::Locked;
    default:
        return PasswordStore::Result::Failed;
    }
}

// qtkeychain reports a session without the Secret Service as just another error: ask the bus.
bool secretServiceReachable()
{
    const QString service = QStringLiteral("org.freedesktop.secrets");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(service))
        return true;
    // A Secret Service that is not running yet can still be started on demand by the bus, so an
    // activatable name counts as reachable.
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(service);
}

// Starts the job; `done` runs once it ends (the job then deletes itself).
void run(QKeychain::Job *job, const std::shared_ptr<bool> &missing, const PasswordStore::Done &done)
{
    // Once the keychain has proved missing, or when there is no application object, the job is
    // deleted unstarted and the callback runs synchronously with Unavailable.
    if (*missing || !QCoreApplication::instance()) {
        delete job;
        done(PasswordStore::Result::Unavailable, QString());
        return;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a plain file
    QObject::connect(job, &QKeychain::Job::finished, job, [missing, done](QKeychain::Job *ended) {
        PasswordStore::Result result = resultOf(ended->error());
        // A generic failure while no Secret Service is on the bus is reclassified as Unavailable.
        // That also sets the shared flag just below, so this run stops asking the keychain.
        if (result == PasswordStore::Result::Failed && !secretServiceReachable())
            result = PasswordStore::Result::Unavailable;
        if (result == PasswordStore::Result::Unavailable)
            *missing = true;
        const auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(ended);
        // Only a successful read passes text on. Writes, removes and failed reads all hand the
        // callback an empty string.
        done(result, result == PasswordStore::Result::Ok && reading ? reading->textData() : QString());
    });
    job->start();
}

} // namespace

KeychainPasswordStore::KeychainPasswordStore() : m_missing(std::make_shared<bool>(false))
{
}

void KeychainPasswordStore::read(const QString &key, Done done)
{
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    run(job, m_missing, done);
}

void KeychainPasswordStore::write(const QString &key, const QString &password, Done done)
{
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setTextData(password);
    run(job, m_missing, done);
}

void KeychainPasswordStore::remove(const QString &key, Done done)
{
    auto *job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    run(job, m_missing, done);
}
