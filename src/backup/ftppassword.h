#pragma once
// The password of the backup server's account. It lives in the desktop's keychain; where there
// is none, or its keyring stays locked, it is kept in memory for this run of the program only
// (the staff are told once why), and it is never written to a plain file. The keychain answers
// when it can: nothing here waits for it.
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class PasswordStore;

class FtpPasswordKeeper
{
  public:
    explicit FtpPasswordKeeper(std::unique_ptr<PasswordStore> store);
    ~FtpPasswordKeeper();

    // Looks up the password last used for this account; `found` runs with it once known (at
    // once when this run already used it), and not at all when none is known.
    void recall(const QString &server, int port, const QString &user, std::function<void(const QString &)> found);
    // Keeps the password of an account that just logged in; an empty one forgets it.
    void remember(const QString &server, int port, const QString &user, const QString &password);

  private:
    std::unique_ptr<PasswordStore> m_store;
    QHash<QString, QString> m_session;
    bool m_told = false;
    // Lets a late answer of the keychain find out that this keeper is gone.
    std::shared_ptr<FtpPasswordKeeper *> m_self;
};

// The one keeper of this run; the desktop's keychain unless replaced.
FtpPasswordKeeper &FtpPasswords();
// Replaces the store (and with it everything remembered in this run).
void SetFtpPasswordStore(std::unique_ptr<PasswordStore> store);

inline const QString kNoKeychainTitle = QStringLiteral("パスワードの保存");
inline const QString kNoKeychainText =
    QStringLiteral("パスワードを保存できる鍵束（キーリング）がないため、FTPのパスワードはこの起動中だけ記憶します。");
inline const QString kLockedKeychainText =
    QStringLiteral("鍵束（キーリング）のロックが解除されなかったため、FTPのパスワードはこの起動中だけ記憶します。");
inline const QString kKeychainFailedText =
    QStringLiteral("鍵束（キーリング）にパスワードを保存できなかったため、FTPのパスワードはこの起動中だけ記憶します。");
