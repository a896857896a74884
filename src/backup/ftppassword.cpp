#include "backup/ftppassword.h"

#include "backup/keychainstore.h"
#include "backup/passwordstore.h"
#include "platform/prompt.h"

namespace
{

QString keyOf(const QString &server, int port, const QString &user)
{
    return QStringLiteral("ftp://%1@%2:%3").arg(user, server.trimmed().toLower()).arg(port);
}

std::unique_ptr<FtpPasswordKeeper> &keeper()
{
    static std::unique_ptr<FtpPasswordKeeper> one;
    return one;
}

// Why the password is kept for this run only; empty when it was stored.
QString notStoredText(PasswordStore::Result result)
{
    switch (result) {
    case PasswordStore::Result::Unavailable:
        return kNoKeychainText;
    case PasswordStore::Result::Locked:
        return kLockedKeychainText;
    case PasswordStore::Result::Failed:
        return kKeychainFailedText;
    default:
        return QString();
    }
}

} // namespace

FtpPasswordKeeper::FtpPasswordKeeper(std::unique_ptr<PasswordStore> store)
    : m_store(std::move(store)), m_self(std::make_shared<FtpPasswordKeeper *>(this))
{
}

FtpPasswordKeeper::~FtpPasswordKeeper() = default;

void FtpPasswordKeeper::recall(const QString &server, int port, const QString &user,
                               std::function<void(const QString &)> found)
{
    const QString key = keyOf(server, port, user);
    const auto known = m_session.constFind(key);
    if (known != m_session.constEnd()) {
        found(*known);
        return;
    }
    const std::weak_ptr<FtpPasswordKeeper *> self = m_self;
    m_store->read(key, [self, key, found](PasswordStore::Result result, const QString &password) {
        const auto alive = self.lock();
        if (!alive || result != PasswordStore::Result::Ok)
            return;
        (*alive)->m_session.insert(key, password);
        found(password);
    });
}

void FtpPasswordKeeper::remember(const QString &server, int port, const QString &user, const QString &password)
{
    const QString key = keyOf(server, port, user);
    const auto known = m_session.constFind(key);
    if (known != m_session.constEnd() && *known == password)
        return; // already where it belongs
    m_session.insert(key, password);
    const std::weak_ptr<FtpPasswordKeeper *> self = m_self;
    const auto stored = [self](PasswordStore::Result result, const QString &) {
        const auto alive = self.lock();
        const QString why = notStoredText(result);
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
    keeper() = std::make_unique<FtpPasswordKeeper>(std::move(store));
}
