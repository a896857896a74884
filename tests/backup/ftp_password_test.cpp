// The server account in the backup dialogs: server and port typed in and kept, the password in
// the keychain when there is one and for this run only when there is none.
#include "backup/ftppassword.h"
#include "backup/keychainstore.h"
#include "backup/passwordstore.h"
#include "backup/ui/frmBackup.h"
#include "backup/ui/ftpframe.h"
#include "ftpserver.h"

#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "mock/waitfor.h"
#include "platform/datafolder.h"
#include "store/appdata.h"
#include "store/preferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <optional>

namespace
{

class NoKeychain final : public PasswordStore
{
  public:
    void read(const QString &, Done done) override { done(Result::Unavailable, QString()); }
    void write(const QString &, const QString &, Done done) override { done(Result::Unavailable, QString()); }
    void remove(const QString &, Done done) override { done(Result::Unavailable, QString()); }
};

// A keychain that answers only when the test says so, as one whose own window (unlock the
// keyring, make the first keyring) is still up.
class SlowKeychain final : public PasswordStore
{
  public:
    struct Call {
        QString kind;
        QString key;
        QString password;
        Done done;
    };
    void read(const QString &key, Done done) override { calls.push_back({QStringLiteral("read"), key, {}, done}); }
    void write(const QString &key, const QString &password, Done done) override
    {
        calls.push_back({QStringLiteral("write"), key, password, done});
    }
    void remove(const QString &key, Done done) override { calls.push_back({QStringLiteral("remove"), key, {}, done}); }
    // Answers the oldest open call.
    void answer(Result result, const QString &password = QString())
    {
        ASSERT_FALSE(calls.empty());
        const Call call = calls.front();
        calls.pop_front();
        call.done(result, password);
    }
    std::deque<Call> calls;
};

// A store's answer, waited for as long as a keychain may take.
PasswordStore::Result readNow(PasswordStore &store, const QString &key, QString &password)
{
    auto got = std::make_shared<std::optional<std::pair<PasswordStore::Result, QString>>>();
    store.read(key, [got](PasswordStore::Result r, const QString &p) { *got = std::make_pair(r, p); });
    QTest::qWaitFor([&] { return got->has_value(); }, 20000);
    if (!got->has_value())
        return PasswordStore::Result::Failed;
    if ((*got)->first == PasswordStore::Result::Ok)
        password = (*got)->second;
    return (*got)->first;
}
PasswordStore::Result removeNow(PasswordStore &store, const QString &key)
{
    auto got = std::make_shared<std::optional<PasswordStore::Result>>();
    store.remove(key, [got](PasswordStore::Result r, const QString &) { *got = r; });
    QTest::qWaitFor([&] { return got->has_value(); }, 20000);
    return got->value_or(PasswordStore::Result::Failed);
}

struct FtpAccountTest : ::testing::Test {
    TestDataFolder root;
    TestPrompt prompt;
    TestFtpServer server;
    QString dataDir = root.path() + QStringLiteral("/data");
    std::unique_ptr<AppData> data;

    void SetUp() override
    {
        if (!server.start())
            GTEST_SKIP() << "pyftpdlib is not available";
        QDir().mkpath(dataDir);
        SetDataFolderOverride(dataDir);
        ASSERT_TRUE(EnterDataFolder());
        data = std::make_unique<AppData>(dataDir);
        ASSERT_TRUE(data->records.OpenRecordFiles());
        QFile shop(dataDir + QStringLiteral("/Shop.snw"));
        ASSERT_TRUE(shop.open(QIODevice::WriteOnly));
        shop.write("\"shop\"\r\n");
    }
    void TearDown() override { SetFtpPasswordStore(std::make_unique<MemoryPasswordStore>()); }

    // Types what is given into the server frame (an empty text leaves the box as it is) and sends.
    void upload(frmBackup &dialog, const QString &password, const QString &port = QString())
    {
        FtpFrame *frame = dialog.fraServer;
        if (!port.isEmpty()) {
            frame->txtHost->setText(QStringLiteral("127.0.0.1"));
            frame->txtPort->setText(port);
            frame->txtUser->setText(QString::fromLatin1(TestFtpServer::kUser));
        }
        if (!password.isEmpty()) {
            frame->txtPassword->clear();
            QTest::keyClicks(frame->txtPassword, password);
        }
        frame->cmdAction->click();
    }
    int countTitled(const QString &title) const
    {
        return static_cast<int>(std::count_if(prompt.asked.begin(), prompt.asked.end(),
                                              [&](const PromptRequest &r) { return r.title == title; }));
    }
};

TEST_F(FtpAccountTest, TypedServerAndAcceptedPasswordAreKeptForTheNextRun)
{
    auto store = std::make_unique<MemoryPasswordStore>();
    MemoryPasswordStore *kept = store.get();
    SetFtpPasswordStore(std::move(store));
    const QString port = QString::number(server.port());
    {
        frmBackup dialog(data->records);
        dialog.show();
        upload(dialog, QStringLiteral("wrong"), port);
        EXPECT_EQ(prompt.last().title, QStringLiteral("接続失敗"));
        EXPECT_TRUE(kept->secrets().isEmpty()); // a refused password is not worth keeping
        upload(dialog, QString::fromLatin1(TestFtpServer::kPassword));
        EXPECT_EQ(prompt.last().title, QStringLiteral("送信完了"));
    }
    EXPECT_EQ(Prefs::FtpHost.get(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Prefs::FtpPort.get(), server.port());
    EXPECT_EQ(Prefs::FtpUser.get(), QString::fromLatin1(TestFtpServer::kUser));
    ASSERT_EQ(kept->secrets().size(), 1);
    EXPECT_EQ(kept->secrets().begin().value(), QString::fromLatin1(TestFtpServer::kPassword));
    EXPECT_EQ(countTitled(kNoKeychainTitle), 0);

    // The next run finds everything filled in from the preferences and the keychain.
    auto nextRun = std::make_unique<MemoryPasswordStore>();
    for (auto it = kept->secrets().begin(); it != kept->secrets().end(); ++it)
        nextRun->write(it.key(), it.value(), [](PasswordStore::Result, const QString &) {});
    SetFtpPasswordStore(std::move(nextRun));
    QFile::remove(server.file(QStringLiteral("SoranowaFtp.snb")));
    prompt.clear();
    frmBackup dialog(data->records);
    dialog.show();
    EXPECT_EQ(dialog.fraServer->txtHost->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(dialog.fraServer->txtPort->text(), port);
    EXPECT_EQ(dialog.fraServer->txtPassword->text(), QString::fromLatin1(TestFtpServer::kPassword));
    upload(dialog, QString());
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("送信完了"));
    EXPECT_TRUE(QFile::exists(server.file(QStringLiteral("SoranowaFtp.snb"))));
}

TEST_F(FtpAccountTest, WithoutKeychainThePasswordServesThisRunAndTheStaffAreToldOnce)
{
    SetFtpPasswordStore(std::make_unique<NoKeychain>());
    const QString port = QString::number(server.port());
    {
        frmBackup dialog(data->records);
        dialog.show();
        upload(dialog, QString::fromLatin1(TestFtpServer::kPassword), port);
    }
    ASSERT_EQ(prompt.count(), 2);
    EXPECT_EQ(prompt.asked[0].title, kNoKeychainTitle);
    EXPECT_EQ(prompt.asked[0].text,
              QStringLiteral(
                  "パスワードを保存できる鍵束（キーリング）がないため、FTPのパスワードはこの起動中だけ記憶します。"));
    EXPECT_EQ(prompt.asked[1].title, QStringLiteral("送信完了"));

    frmBackup dialog(data->records);
    dialog.show();
    EXPECT_EQ(dialog.fraServer->txtPassword->text(), QString::fromLatin1(TestFtpServer::kPassword));
    upload(dialog, QString());
    // A refused password replaces nothing, and the one notice is not repeated.
    dialog.fraServer->txtPassword->setText(QStringLiteral("other"));
    upload(dialog, QString());
    upload(dialog, QString::fromLatin1(TestFtpServer::kPassword));
    EXPECT_EQ(countTitled(kNoKeychainTitle), 1);
    EXPECT_EQ(countTitled(QStringLiteral("送信完了")), 3);
    EXPECT_EQ(countTitled(QStringLiteral("接続失敗")), 1);
}

TEST_F(FtpAccountTest, ASlowKeychainHoldsNothingUpAndItsAnswerIsToldAsItIs)
{
    Prefs::FtpHost.set(QStringLiteral("127.0.0.1"));
    Prefs::FtpPort.set(server.port());
    Prefs::FtpUser.set(QString::fromLatin1(TestFtpServer::kUser));
    auto store = std::make_unique<SlowKeychain>();
    SlowKeychain *keychain = store.get();
    SetFtpPasswordStore(std::move(store));
    {
        frmBackup dialog(data->records);
        dialog.show();
        ASSERT_EQ(keychain->calls.size(), 1u);
        EXPECT_EQ(keychain->calls.front().kind, QStringLiteral("read"));
        EXPECT_TRUE(dialog.isEnabled());

        // The staff type the password and send while the keychain still has its window up.
        upload(dialog, QString::fromLatin1(TestFtpServer::kPassword));
        ASSERT_EQ(prompt.count(), 1);
        EXPECT_EQ(prompt.last().title, QStringLiteral("送信完了"));
        EXPECT_TRUE(QFile::exists(server.file(QStringLiteral("SoranowaFtp.snb"))));
        EXPECT_TRUE(dialog.isEnabled());
        ASSERT_EQ(keychain->calls.size(), 2u);
        EXPECT_EQ(keychain->calls.back().kind, QStringLiteral("write"));
        EXPECT_EQ(keychain->calls.back().password, QString::fromLatin1(TestFtpServer::kPassword));

        // A late answer to the first question does not overwrite what was typed.
        keychain->answer(PasswordStore::Result::Ok, QStringLiteral("older"));
        EXPECT_EQ(dialog.fraServer->txtPassword->text(), QString::fromLatin1(TestFtpServer::kPassword));
        // The keyring was never unlocked: said so, not that there is no keyring.
        keychain->answer(PasswordStore::Result::Locked);
        ASSERT_EQ(prompt.count(), 2);
        EXPECT_EQ(prompt.last().title, kNoKeychainTitle);
        EXPECT_EQ(prompt.last().text,
                  QStringLiteral(
                      "鍵束（キーリング）のロックが解除されなかったため、FTPのパスワードはこの起動中だけ記憶します。"));
    }

    // The next run: the keychain answers once its keyring is unlocked, and the box fills in then.
    store = std::make_unique<SlowKeychain>();
    keychain = store.get();
    SetFtpPasswordStore(std::move(store));
    {
        frmBackup dialog(data->records);
        dialog.show();
        EXPECT_TRUE(dialog.fraServer->txtPassword->text().isEmpty());
        keychain->answer(PasswordStore::Result::Ok, QString::fromLatin1(TestFtpServer::kPassword));
        EXPECT_EQ(dialog.fraServer->txtPassword->text(), QString::fromLatin1(TestFtpServer::kPassword));
    }
    // An answer that comes after the dialog closed goes nowhere.
    {
        auto late = std::make_unique<SlowKeychain>();
        keychain = late.get();
        SetFtpPasswordStore(std::move(late));
        auto dialog = std::make_unique<frmBackup>(data->records);
        dialog.reset();
        keychain->answer(PasswordStore::Result::Ok, QStringLiteral("late"));
    }
    // A keychain that fails otherwise is named as such.
    prompt.clear();
    FtpPasswords().remember(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("other"), QStringLiteral("pw"));
    keychain->answer(PasswordStore::Result::Failed);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, kKeychainFailedText);
}

TEST_F(FtpAccountTest, PortMustBeAPortNumber)
{
    SetFtpPasswordStore(std::make_unique<MemoryPasswordStore>());
    frmBackup dialog(data->records);
    dialog.show();
    for (const QString &bad : {QStringLiteral("70000"), QStringLiteral("0")}) {
        prompt.clear();
        upload(dialog, QString::fromLatin1(TestFtpServer::kPassword), bad);
        ASSERT_EQ(prompt.count(), 1);
        EXPECT_EQ(prompt.last().title, QStringLiteral("ポート番号確認"));
        EXPECT_EQ(prompt.last().text, QStringLiteral("ポート番号は1～65535の数字で入力して下さい。"));
    }
    prompt.clear();
    upload(dialog, QString::fromLatin1(TestFtpServer::kPassword), QStringLiteral("2l"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("数字以外は入力できません。"));
    EXPECT_FALSE(QFile::exists(server.file(QStringLiteral("SoranowaFtp.snb"))));
    EXPECT_NE(Prefs::FtpPort.get(), 70000);
}

// A real desktop keychain (GNOME Keyring's Secret Service, started by scripts/with-keyring.sh):
// the accepted password goes into it, a later run reads it back, and an emptied one is removed.
TEST_F(FtpAccountTest, WithTheDesktopKeychainTheAcceptedPasswordIsThereInTheNextRun)
{
    if (qgetenv("SORANOWA_SECRET_SERVICE") != "1")
        GTEST_SKIP() << "runs beside its own keychain: scripts/with-keyring.sh";
    SetFtpPasswordStore(std::make_unique<KeychainPasswordStore>());
    const QString port = QString::number(server.port());
    {
        frmBackup dialog(data->records);
        dialog.show();
        upload(dialog, QString::fromLatin1(TestFtpServer::kPassword), port);
        EXPECT_EQ(prompt.last().title, QStringLiteral("送信完了"));
    }
    EXPECT_EQ(countTitled(kNoKeychainTitle), 0);

    // A fresh store is what the next start of the program has: only the keychain remembers.
    KeychainPasswordStore nextRun;
    const QString key = QStringLiteral("ftp://%1@127.0.0.1:%2").arg(QString::fromLatin1(TestFtpServer::kUser), port);
    QString stored;
    ASSERT_EQ(readNow(nextRun, key, stored), PasswordStore::Result::Ok);
    EXPECT_EQ(stored, QString::fromLatin1(TestFtpServer::kPassword));

    SetFtpPasswordStore(std::make_unique<KeychainPasswordStore>());
    {
        frmBackup dialog(data->records);
        dialog.show();
        WAIT_UNTIL_EQ(dialog.fraServer->txtPassword->text(), QString::fromLatin1(TestFtpServer::kPassword));
    }
    FtpPasswords().remember(QStringLiteral("127.0.0.1"), server.port(), QString::fromLatin1(TestFtpServer::kUser),
                            QString());
    KeychainPasswordStore after;
    WAIT_UNTIL(readNow(after, key, stored) == PasswordStore::Result::NotFound);
    EXPECT_EQ(countTitled(kNoKeychainTitle), 0);
}

// A keychain service with no keyring yet (scripts/with-keyring.sh with SORANOWA_KEYRING_EMPTY=1):
// keeping the password makes the service ask for a new keyring in a window of its own. The upload
// does not wait for that window, and the staff are not told there is no keyring when there is one.
TEST_F(FtpAccountTest, WithAKeychainThatHasNoKeyringYetTheUploadDoesNotWait)
{
    if (qgetenv("SORANOWA_KEYRING_EMPTY") != "1")
        GTEST_SKIP() << "runs beside a keychain with no keyring: SORANOWA_KEYRING_EMPTY=1 scripts/with-keyring.sh";
    SetFtpPasswordStore(std::make_unique<KeychainPasswordStore>());
    frmBackup dialog(data->records);
    dialog.show();
    QElapsedTimer clock;
    clock.start();
    upload(dialog, QString::fromLatin1(TestFtpServer::kPassword), QString::number(server.port()));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(countTitled(QStringLiteral("送信完了")), 1);
    EXPECT_TRUE(QFile::exists(server.file(QStringLiteral("SoranowaFtp.snb"))));
    EXPECT_TRUE(dialog.isEnabled());
    // Whatever the keychain answers in the end, it is not that there is none.
    QTest::qWaitFor([&] { return countTitled(kNoKeychainTitle) > 0; }, 30000);
    for (const PromptRequest &r : prompt.asked)
        if (r.title == kNoKeychainTitle)
            EXPECT_NE(r.text, kNoKeychainText);
}

// The machine running the tests has no keychain: the real store must say so, promptly.
TEST(KeychainStore, WithoutASecretServiceItAnswersUnavailableWithoutHanging)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/soranowa-test-bus");
    KeychainPasswordStore store;
    QElapsedTimer clock;
    clock.start();
    QString password = QStringLiteral("untouched");
    EXPECT_EQ(readNow(store, QStringLiteral("ftp://shop@127.0.0.1:21"), password), PasswordStore::Result::Unavailable);
    EXPECT_EQ(password, QStringLiteral("untouched"));
    EXPECT_EQ(removeNow(store, QStringLiteral("ftp://shop@127.0.0.1:21")), PasswordStore::Result::Unavailable);
    EXPECT_LT(clock.elapsed(), 5000);
    if (saved.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

} // namespace
