#pragma once
// The password of a server account (the backup server's, the head office's). It lives in the
// desktop's keychain; where there is none, or its keyring stays locked, it is kept in memory for
// this run of the program only (the staff are told once why), and it is never written to a plain
// file. The keychain answers when it can: nothing here waits for it.
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class PasswordStore;

class PasswordKeeper
{
  public:
    // `scheme` starts the keychain's key ("ftp://user@server:port"); `what` names the password in
    // the notice that it is kept for this run only ("FTP").
    explicit PasswordKeeper(std::unique_ptr<PasswordStore> store, const QString &scheme = QStringLiteral("ftp"),
                            const QString &what = QStringLiteral("FTP"));
    ~PasswordKeeper();

    // Looks up the password last used for this account; `found` runs with it once known (at
    // once when this run already used it), and not at all when none is known; then `missing`
    // runs, when given.
    void recall(const QString &server, int port, const QString &user, std::function<void(const QString &)> found,
                std::function<void()> missing = {});
    // Keeps the password of an account that just logged in; an empty one forgets it.
    void remember(const QString &server, int port, const QString &user, const QString &password);

  private:
    std::unique_ptr<PasswordStore> m_store;
    QString m_scheme;
    QString m_what;
    QHash<QString, QString> m_session;
    bool m_told = false;
    // Lets a late answer of the keychain find out that this keeper is gone.
    std::shared_ptr<PasswordKeeper *> m_self;
};
using FtpPasswordKeeper = PasswordKeeper;

// The one keeper of this run; the desktop's keychain unless replaced.
FtpPasswordKeeper &FtpPasswords();
// Replaces the store (and with it everything remembered in this run).
void SetFtpPasswordStore(std::unique_ptr<PasswordStore> store);

inline const QString kNoKeychainTitle = QStringLiteral("パスワードの保存");
// The notices, for the password named `what`.
inline QString NoKeychainText(const QString &what)
{
    return QStringLiteral(
               "パスワードを保存できる鍵束（キーリング）がないため、%1のパスワードはこの起動中だけ記憶します。")
        .arg(what);
}
inline QString LockedKeychainText(const QString &what)
{
    return QStringLiteral(
               "鍵束（キーリング）のロックが解除されなかったため、%1のパスワードはこの起動中だけ記憶します。")
        .arg(what);
}
inline QString KeychainFailedText(const QString &what)
{
    return QStringLiteral(
               "鍵束（キーリング）にパスワードを保存できなかったため、%1のパスワードはこの起動中だけ記憶します。")
        .arg(what);
}
inline const QString kNoKeychainText = NoKeychainText(QStringLiteral("FTP"));
inline const QString kLockedKeychainText = LockedKeychainText(QStringLiteral("FTP"));
inline const QString kKeychainFailedText = KeychainFailedText(QStringLiteral("FTP"));
