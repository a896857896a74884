/*
 * Keeps server-account passwords in a per-run hash in front of an asynchronous PasswordStore. The
 * key is built from scheme, user, lower-cased server and port. recall answers from the hash when
 * it can, otherwise asks the store and caches its answer. remember updates the hash at once and
 * then writes to or removes from the store. Store callbacks hold a weak pointer to the keeper, so
 * answers arriving after it is destroyed are ignored. FtpPasswords builds the single keeper
 * lazily, and SetFtpPasswordStore replaces it.
 */
#include "backup/ftppassword.h"

#include "backup/keychainstore.h"
#include "backup/passwordstore.h"
#include "platform/prompt.h"

namespace
{

QString keyOf(const QString &scheme, const QString &server, int port, const QString &user)
{
    return QStringLiteral("%1://%2@%3:%4").arg(scheme, user, server.trimmed().toLower()).arg(port);
}

std::unique_ptr<FtpPasswordKeeper> &keeper()
{
    static std::unique_ptr<FtpPasswordKeeper> one;
    return one;
}

// Why the password is kept for this run only; empty when it was stored.
QString notStoredText(PasswordStore::Result result, const QString &what)
{
    switch (result) {
    case PasswordStore::Result::Unavailable:
        return NoKeychainText(what);
    case PasswordStore::Result::Locked:
        return LockedKeychainText(what);
    case PasswordStore::Result::Failed:
        return KeychainFailedText(what);
    default:
        return QString();
    }
}

} // namespace

// m_self dies with the keeper. Callbacks that copied it as a weak_ptr then fail to lock it and do
// nothing.
PasswordKeeper::PasswordKeeper(std::unique_ptr<PasswordStore> store, const QString &scheme, const QString &what)
    : m_store(std::move(store)), m_scheme(scheme), m_what(what), m_self(std::make_shared<PasswordKeeper *>(this))
{
}

PasswordKeeper::~PasswordKeeper() = default;

void PasswordKeeper::recall(const QString &server, int port, const QString &user,
                            std::function<void(const QString &)> found, std::function<void()> missing)
{
    const QString key = keyOf(m_scheme, server, port, user);
    const auto known = m_session.constFind(key);
    if (known != m_session.constEnd()) {
        found(*known);
        return;
    }
    const std::weak_ptr<PasswordKeeper *> self = m_self;
    m_store->read(key, [self, key, found, missing](PasswordStore::Result result, const QString &password) {
        const auto alive = self.lock();
        if (!alive)
            return;
        // Any result other than Ok, whether not found, unavailable, locked or failed, counts as
        // missing, and `found` never runs.
        if (result != PasswordStore::Result::Ok) {
            if (missing)
                missing();
            return;
        }
        (*alive)->m_session.insert(key, password);
        found(password);
    });
}

void PasswordKeeper::remember(const QString &server, int port, const QString &user, const QString &password)
{
    const QString key = keyOf(m_scheme, server, port, user);
    const auto known = m_session.constFind(key);
    // An unchanged password skips the store, so repeated logins do not rewrite the keychain or
    // repeat the notice.
    if (known != m_session.constEnd() && *known == password)
        return; // already where it belongs
    m_session.insert(key, password);
    const std::weak_ptr<PasswordKeeper *> self = m_self;
    const auto stored = [self](PasswordStore::Result result, const QString &) {
        const auto alive = self.lock();
        const QString why = alive ? notStoredText(result, (*alive)->m_what) : QString();
        // m_told limits the notice to once per keeper. A keeper made by SetFtpPasswordStore can
        // show it again.
        if (!alive || why.isEmpty() || (*alive)->m_told)
            return;
        (*alive)->m_told = true;
        ShowInformation(kNoKeychainTitle, why);
    };
    if (password.isEmpty())
        m_store->remove(key, stored);
    else
        m_store->write(key, password, stored);
}

FtpPasswordKeeper &FtpPasswords()
{
    if (!keeper())
        keeper() = std::make_unique<FtpPasswordKeeper>(std::make_unique<KeychainPasswordStore>());
    return *keeper();
}

void SetFtpPasswordStore(std::unique_ptr<PasswordStore> store)
{
    // Dropping the old keeper discards its session passwords and silences its pending store
    // answers.
    keeper() = std::make_unique<FtpPasswordKeeper>(std::move(store));
}
