// The server backup over explicit TLS against a server that refuses anything else, and a
// download that meets a full disk.
#include "backup/ftpbackup.h"
#include "backup/ftpclient.h"
#include "backup/ftppassword.h"
#include "backup/passwordstore.h"
#include "ftpserver.h"

#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "platform/datafolder.h"
#include "store/appdata.h"
#include "store/preferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

// Each test gets a fresh data folder holding opened record files, a small Shop.snw and a
// 200000-byte Customer.snw, plus a prompt recorder and an unstarted test server. Only the first
// FtpView slot is given: a lambda that appends each status text to statuses, which the full-disk
// test reads; the other three slots are null.
struct FtpSecureTest : ::testing::Test {
    TestDataFolder root;
    TestPrompt prompt;
    TestFtpServer server;
    QString dataDir = root.path() + QStringLiteral("/data");
    std::unique_ptr<AppData> data;
    QStringList statuses;
    FtpView view{[this](const QString &s) { statuses << s; }, nullptr, nullptr, nullptr};

    void SetUp() override
    {
        // An in-memory password store replaces whatever store an earlier test left set, so these
        // tests never reach a keychain.
        SetFtpPasswordStore(std::make_unique<MemoryPasswordStore>());
        QDir().mkpath(dataDir);
        // The override has to come before EnterDataFolder, and the record files are opened only
        // once the folder is entered.
        SetDataFolderOverride(dataDir);
        ASSERT_TRUE(EnterDataFolder());
        data = std::make_unique<AppData>(dataDir);
        ASSERT_TRUE(data->records.OpenRecordFiles());
        WriteBytes(dataDir + QStringLiteral("/Shop.snw"), QByteArray("\"shop one\"\r\n"));
        WriteBytes(dataDir + QStringLiteral("/Customer.snw"), NoiseBytes(200000, 11));
    }
    FtpAccount account(const QString &certificate,
                       const QString &password = QString::fromLatin1(TestFtpServer::kPassword)) const
    {
        return {QStringLiteral("127.0.0.1"), server.port(), QString::fromLatin1(TestFtpServer::kUser), password,
                certificate};
    }
};

TEST_F(FtpSecureTest, TlsServerIsUsedWhenItsCertificateIsTrusted)
{
    if (!server.startTls())
        GTEST_SKIP() << "pyftpdlib with TLS or openssl is not available";
    const QByteArray customers = ReadBytes(dataDir + QStringLiteral("/Customer.snw"));

    // A self-signed certificate nobody vouched for: the certificate is named, not the account
    // nor the line; and nothing reaches the server.
    clsFtpClient ftp;
    // An empty certificate against the server's self-signed one fails before any file is stored,
    // so the server's root folder stays empty.
    EXPECT_FALSE(RunFtpUpload(data->records, ftp, account(QString()), view));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("接続失敗"));
    EXPECT_EQ(prompt.last().text,
              QStringLiteral("サーバーの証明書を確認できませんでした。\r\n"
                             "接続先が弊社サーバーであることを確かめられないため、接続を中止しました。\r\n\r\n"));
    EXPECT_TRUE(QDir(server.root()).entryList(QDir::Files).isEmpty());

    // A certificate file that vouches for some other server does not make this one trusted.
    TestFtpServer other;
    // When the second server cannot start with TLS, this check is passed over rather than failing
    // the test.
    if (other.startTls()) {
        prompt.clear();
        EXPECT_FALSE(RunFtpUpload(data->records, ftp, account(other.certificate()), view));
        EXPECT_TRUE(prompt.last().text.startsWith(QStringLiteral("サーバーの証明書を確認できませんでした。")));
        EXPECT_EQ(ftp.LastFailure(), FtpFailure::CertificateBad);
    }

    // Named as the server's own certificate it is trusted; the server accepts nothing but TLS.
    prompt.clear();
    // A wrong password that fails at login, not at the certificate, shows the handshake with the
    // named certificate succeeded.
    EXPECT_FALSE(RunFtpUpload(data->records, ftp, account(server.certificate(), QStringLiteral("wrong")), view));
    EXPECT_TRUE(prompt.last().text.startsWith(QStringLiteral("弊社サーバーのログインに失敗しました。")));
    // On failure, the streamed prompt text says why.
    ASSERT_TRUE(RunFtpUpload(data->records, ftp, account(server.certificate()), view))
        << prompt.last().text.toStdString();
    EXPECT_EQ(prompt.last().title, QStringLiteral("送信完了"));
    EXPECT_EQ(QDir(server.root()).entryList(QDir::Files), QStringList{QStringLiteral("SoranowaFtp.snb")});

    // The local customer file is changed so that the restore can be proved by the original bytes
    // coming back.
    WriteBytes(dataDir + QStringLiteral("/Customer.snw"), QByteArray("changed"));
    prompt.clear();
    EXPECT_EQ(RunFtpRestore(data->records, ftp, account(server.certificate()), view), RestoreOutcome::Restored);
    EXPECT_EQ(prompt.last().title, QStringLiteral("ソラノワの再起動"));
    EXPECT_EQ(ReadBytes(dataDir + QStringLiteral("/Customer.snw")), customers);
}

TEST_F(FtpSecureTest, TlsMissingFileAndServerStoppingMidUploadKeepTheEarlierArchive)
{
    if (!server.startTls())
        GTEST_SKIP() << "pyftpdlib with TLS or openssl is not available";
    // An 8 MiB file keeps the upload running long enough for the Send hook to fire before it ends.
    WriteBytes(dataDir + QStringLiteral("/Customer.snw"), NoiseBytes(8 * 1024 * 1024, 11));
    // "earlier archive" is 15 bytes, which is the size the FileSize check below expects.
    WriteBytes(server.file(QStringLiteral("SoranowaFtp.snb")), QByteArray("earlier archive"));
    clsFtpClient ftp;
    ftp.Port = server.port();
    ftp.CertificateFile = server.certificate();
    ASSERT_TRUE(ftp.Connect(QStringLiteral("127.0.0.1"), QString::fromLatin1(TestFtpServer::kUser),
                            QString::fromLatin1(TestFtpServer::kPassword)));
    EXPECT_TRUE(ftp.IsSecure());
    EXPECT_EQ(ftp.FileSize(QStringLiteral("SoranowaFtp.snb")), 15);
    const QString fetched = dataDir + QStringLiteral("/fetched.bin");
    // A missing remote file reports size 0, and GetFile on it must not create the local target.
    EXPECT_EQ(ftp.FileSize(QStringLiteral("nothing.snb")), 0);
    EXPECT_FALSE(ftp.GetFile(QStringLiteral("nothing.snb"), fetched));
    EXPECT_FALSE(QFile::exists(fetched));
    ASSERT_TRUE(ftp.GetFile(QStringLiteral("SoranowaFtp.snb"), fetched));
    EXPECT_EQ(ReadBytes(fetched), QByteArray("earlier archive"));
    // The Send hook stops the server mid-transfer. The remote file must still hold the earlier
    // archive afterwards.
    ftp.Send = [this](const QString &, qint64) { server.stop(); };
    EXPECT_FALSE(ftp.PutFile(dataDir + QStringLiteral("/Customer.snw"), QStringLiteral("SoranowaFtp.snb")));
    EXPECT_EQ(ReadBytes(server.file(QStringLiteral("SoranowaFtp.snb"))), QByteArray("earlier archive"));
}

// Runs openssl and returns its exit code. QProcess::execute gives -2 when the program cannot start
// and -1 when it crashes, so any non-zero value counts as failure.
int openssl(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("openssl"), arguments);
}

// A certificate authority of the test's own, and the server's certificate signed by it.
bool makeAuthority(const QString &folder, const TestFtpServer &server)
{
    // All files go into the given folder. In the child run, that folder is bind-mounted over
    // /etc/ssl/certs.
    const QString ca = folder + QStringLiteral("/ca.pem");
    const QString caKey = folder + QStringLiteral("/ca.key");
    const QString request = folder + QStringLiteral("/server.csr");
    const QString extensions = folder + QStringLiteral("/san.cnf");
    // The IP subjectAltName is what lets a certificate match the address 127.0.0.1.
    WriteBytes(extensions, QByteArray("subjectAltName=IP:127.0.0.1\n"));
    // The steps are a self-signed P-256 authority valid 2 days, then a server key and request
    // written to the server's own key path, then the authority signing that request into
    // server.certificate(). The authority is also copied as ca-certificates.crt and the folder is
    // rehashed so lookups by hash find it. The && chain stops at the first failing step.
    return openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                    QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                    QStringLiteral("-nodes"), QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), ca,
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=Soranowa Test Authority")}) == 0 &&
           openssl({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                    QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                    QStringLiteral("-nodes"), QStringLiteral("-keyout"), server.privateKey(), QStringLiteral("-out"),
                    request, QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")}) == 0 &&
           openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                    QStringLiteral("-CA"), ca, QStringLiteral("-CAkey"), caKey, QStringLiteral("-CAcreateserial"),
                    QStringLiteral("-out"), server.certificate(), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-extfile"), extensions}) == 0 &&
           QFile::copy(ca, folder + QStringLiteral("/ca-certificates.crt")) &&
           openssl({QStringLiteral("rehash"), folder}) == 0;
}

// With a certificate file named, the system's certificate authorities are not trusted as well.
// The test runs again in a mount namespace of its own, where the system's certificate folder
// holds only an authority made here, which signed the server's certificate.
TEST_F(FtpSecureTest, TheNamedCertificateFileIsTheOnlyOneTrusted)
{
    // An empty variable means this is the outer run, which only starts the child. A set variable
    // means this is the child inside the private mount namespace.
    const QByteArray authority = qgetenv("SORANOWA_TEST_SYSTEM_CA");
    if (authority.isEmpty()) {
        if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            GTEST_SKIP() << "replacing the system's certificate folder for one process needs root and unshare";
        // The temporary folder outlives the child, because it is removed only when this branch's
        // scope ends after waitForFinished.
        QTemporaryDir folder;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SORANOWA_TEST_SYSTEM_CA"), folder.path());
        child.setProcessEnvironment(env);
        // With private propagation the bind mount stays inside the child. The sh script exits with
        // 77 when the mount is refused, and otherwise execs the test binary filtered to this test
        // alone; the second "sh" fills $0, so "$@" holds the binary and its filter.
        child.start(QStringLiteral("unshare"),
                    {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                     QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("mount --bind \"$SORANOWA_TEST_SYSTEM_CA\" /etc/ssl/certs || exit 77; exec \"$@\""),
                     QStringLiteral("sh"), QCoreApplication::applicationFilePath(),
                     QStringLiteral("--gtest_filter=FtpSecureTest.TheNamedCertificateFileIsTheOnlyOneTrusted")});
        // The child is allowed up to 120 s.
        ASSERT_TRUE(child.waitForFinished(120000));
        if (child.exitCode() == 77)
            GTEST_SKIP() << "this system does not let the test replace a folder for one process";
        // Exit code 0 means the child's run of this test passed; otherwise its output is shown.
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
        return;
    }
    // makeAuthority rewrites the server's key and certificate, so it must run before startTls.
    if (!makeAuthority(QString::fromLocal8Bit(authority), server) || !server.startTls())
        GTEST_SKIP() << "openssl or pyftpdlib with TLS is not available";
    clsFtpClient ftp;
    // The system's authorities (here: only ours) vouch for the server when no file is named.
    ASSERT_TRUE(RunFtpUpload(data->records, ftp, account(QString()), view)) << prompt.last().text.toStdString();
    // A file naming another certificate: that one alone is trusted, and the server is not.
    TestFtpServer other;
    // Here the second server must start, because the check depends on it.
    ASSERT_TRUE(other.startTls());
    prompt.clear();
    // The archive from the first upload is removed so that its absence at the end proves nothing
    // was stored.
    QFile::remove(server.file(QStringLiteral("SoranowaFtp.snb")));
    EXPECT_FALSE(RunFtpUpload(data->records, ftp, account(other.certificate()), view));
    EXPECT_EQ(ftp.LastFailure(), FtpFailure::CertificateBad);
    EXPECT_TRUE(prompt.last().text.startsWith(QStringLiteral("サーバーの証明書を確認できませんでした。")));
    EXPECT_FALSE(QFile::exists(server.file(QStringLiteral("SoranowaFtp.snb"))));
}

TEST_F(FtpSecureTest, AServerThatOnceUsedTlsGetsNothingInTheClearWhenItStopsOfferingIt)
{
    if (!server.startTls())
        GTEST_SKIP() << "pyftpdlib with TLS or openssl is not available";
    clsFtpClient ftp;
    ASSERT_TRUE(RunFtpUpload(data->records, ftp, account(server.certificate()), view))
        << prompt.last().text.toStdString();
    EXPECT_EQ(Prefs::FtpTlsServers.get(), QStringLiteral("127.0.0.1:%1").arg(server.port()));
    QFile::remove(server.file(QStringLiteral("SoranowaFtp.snb")));

    // The same host and port, now without TLS: the upload stops before the account is sent.
    ASSERT_TRUE(server.restartWithoutTls());
    prompt.clear();
    // The plain server is refused because of the recorded entry, even though the account and
    // certificate are unchanged.
    EXPECT_FALSE(RunFtpUpload(data->records, ftp, account(server.certificate()), view));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("接続失敗"));
    EXPECT_EQ(prompt.last().text, kTlsRefusedText + QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(ftp.LastFailure(), FtpFailure::TlsRefused);
    // The restore and a new client (the next run of the program) are refused alike.
    clsFtpClient nextRun;
    // A fresh client is refused too, so the refusal comes from the stored preference and not from
    // state kept in one client.
    EXPECT_EQ(RunFtpRestore(data->records, nextRun, account(server.certificate()), view), RestoreOutcome::Stopped);
    EXPECT_EQ(prompt.last().text, kTlsRefusedText + QStringLiteral("\r\n\r\n"));
    // A stopped restore leaves the record files open.
    EXPECT_TRUE(data->records.IsOpen());

    // The server log shows AUTH was tried and that no user name, password or file was sent in the
    // clear.
    const QString log = server.log();
    EXPECT_TRUE(log.contains(QStringLiteral("AUTH"))) << log.toStdString(); // it did talk to this server
    EXPECT_FALSE(log.contains(QStringLiteral("USER"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("PASS"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("STOR"))) << log.toStdString();
    EXPECT_TRUE(QDir(server.root()).entryList(QDir::Files).isEmpty());

    // Another port of the same host was never seen with TLS: plain FTP stays usable there.
    TestFtpServer plain;
    ASSERT_TRUE(plain.start());
    prompt.clear();
    // Only the port differs from the refused account, and the certificate is empty because the
    // plain server has none.
    FtpAccount elsewhere = account(QString());
    elsewhere.port = plain.port();
    EXPECT_TRUE(RunFtpUpload(data->records, ftp, elsewhere, view)) << prompt.last().text.toStdString();
}

// Files may grow only so far while it lives, as on a disk that is nearly full.
class FileSizeLimit
{
  public:
    // The current limits are saved for the destructor. SIGXFSZ is ignored, because its default
    // action would end the test process. Only the soft limit changes, so a value above the hard
    // limit makes setrlimit fail and set() return false.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Both the saved limit and the earlier signal handler are put back, in that order.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    bool set() const { return m_set; }

  private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
    bool m_set = false;
};

TEST_F(FtpSecureTest, FullDiskDuringDownloadFailsAndTheDataStays)
{
    if (!server.start())
        GTEST_SKIP() << "pyftpdlib is not available";
    // A 2 MiB archive against the 512 KiB limit makes the download fail partway through.
    WriteBytes(server.file(QStringLiteral("SoranowaFtp.snb")), NoiseBytes(2 * 1024 * 1024, 11));
    QDir().mkpath(QFileInfo(FtpDownloadPath()).absolutePath());
    // An earlier download already in place must survive the failed one unchanged.
    WriteBytes(FtpDownloadPath(), QByteArray("earlier download"));
    const QByteArray customers = ReadBytes(dataDir + QStringLiteral("/Customer.snw"));

    clsFtpClient ftp;
    // Declared outside the block so the result is kept once the limit is lifted.
    RestoreOutcome outcome;
    {
        // The limit lasts only for the restore; the file reads and checks after the block run
        // without it.
        FileSizeLimit limit(512 * 1024);
        ASSERT_TRUE(limit.set());
        outcome = RunFtpRestore(data->records, ftp, account(QString()), view);
    }
    EXPECT_EQ(outcome, RestoreOutcome::Failed);
    // Two prompts are expected, and only the last one is checked here.
    ASSERT_EQ(prompt.count(), 2);
    EXPECT_EQ(prompt.last().title, QStringLiteral("送信失敗"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("バックアップファイルの受信に失敗しました。"));
    // The connection is still closed after the failure, shown by the last status.
    EXPECT_EQ(statuses.last(), QStringLiteral("切断完了"));
    EXPECT_EQ(ReadBytes(FtpDownloadPath()), QByteArray("earlier download"));
    // The folder ends with the single file FtpTmp.lzh and no other entry.
    EXPECT_EQ(QDir(QFileInfo(FtpDownloadPath()).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("FtpTmp.lzh")}); // no half-written copy left behind
    EXPECT_EQ(ReadBytes(dataDir + QStringLiteral("/Customer.snw")), customers);
    EXPECT_EQ(ReadBytes(dataDir + QStringLiteral("/Shop.snw")), QByteArray("\"shop one\"\r\n"));
    // The local data and the open record files are untouched by a failed download.
    EXPECT_TRUE(data->records.IsOpen());
}

} // namespace
