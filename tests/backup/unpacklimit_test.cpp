// Archives that would fill the disk: entries claiming, or unpacking to, more than a restore may
// write are refused before anything changes.
#include "rawlzh.h"

#include "backup/backupdata.h"
#include "backup/backupfolder.h"
#include "backup/lzhreader.h"
#include "backup/lzhwriter.h"
#include "mock/testfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(UnpackLimit, AnEntryClaimingMoreThanTheLimitIsRefusedOnItsHeader)
{
    TestDataFolder data;
    data.write(QStringLiteral("Sales.snw"), QByteArray("current sales"));
    QTemporaryDir elsewhere;
    const QString hostile = elsewhere.filePath(QStringLiteral("huge.snb"));
    // A tiny entry whose header says it unpacks to a terabyte, behind a harmless one.
    writeFile(hostile, RawLzhArchive({RawLzhEntry("-lh0-", "Shop.snw", "from the archive"),
                                      RawLzhEntry("-lh0-", "Sales.snw", "tiny", 0, qint64(1) << 40)}));
    EXPECT_FALSE(UnpackData(hostile));
    EXPECT_EQ(data.read(QStringLiteral("Sales.snw")), QByteArray("current sales"));
    EXPECT_FALSE(QFile::exists(data.path() + QStringLiteral("/Shop.snw")));
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Sales.snw")}); // no staging folder left behind

    // Refused on the header itself, before the entry is even considered.
    QStringList considered;
    const auto consider = [&](const LzhEntry &e) {
        considered << e.name;
        return true;
    };
    EXPECT_FALSE(ReadLzhArchive(hostile, QString(), consider, UnpackByteLimit(data.path())).has_value());
    EXPECT_EQ(considered, QStringList{QStringLiteral("Shop.snw")});

    // The limit never passes the fixed cap nor the room on the disk.
    const qint64 limit = UnpackByteLimit(data.path());
    EXPECT_GT(limit, 0);
    EXPECT_LE(limit, kUnpackCap);
    EXPECT_LE(limit, QStorageInfo(data.path()).bytesAvailable());
    EXPECT_EQ(UnpackByteLimit(data.path() + QStringLiteral("/missing/folder")), 0);
}

// Replaces the free-space measurement while it lives.
class FreeSpaceAnswer
{
  public:
    explicit FreeSpaceAnswer(std::optional<qint64> bytes)
    {
        SetFreeSpaceProbe([bytes](const QString &) { return bytes; });
    }
    ~FreeSpaceAnswer() { SetFreeSpaceProbe(nullptr); }
};

TEST(UnpackLimit, FreeSpaceTheDiskDoesNotTellLeavesTheFixedCapAndTheRestoreGoesAhead)
{
    TestDataFolder data;
    data.write(QStringLiteral("Customer.snw"), QByteArray("customers as backed up"));
    QTemporaryDir elsewhere;
    const QString archive = elsewhere.filePath(QStringLiteral("shop.snb"));
    ASSERT_TRUE(PackData(archive, PackMode::Replace));
    data.write(QStringLiteral("Customer.snw"), QByteArray("changed since"));
    {
        const FreeSpaceAnswer unknown(std::nullopt);
        EXPECT_EQ(UnpackByteLimit(data.path()), kUnpackCap);
        ASSERT_TRUE(UnpackData(archive));
    }
    EXPECT_EQ(data.read(QStringLiteral("Customer.snw")), QByteArray("customers as backed up"));

    // A disk that says it is nearly full still refuses: the unknown case is not a blanket pass.
    data.write(QStringLiteral("Customer.snw"), QByteArray("changed again"));
    {
        const FreeSpaceAnswer nearlyFull(qint64(1) << 20);
        EXPECT_EQ(UnpackByteLimit(data.path()), 0);
        EXPECT_FALSE(UnpackData(archive));
    }
    EXPECT_EQ(data.read(QStringLiteral("Customer.snw")), QByteArray("changed again"));
}

TEST(UnpackLimit, FreeSpaceIsMeasuredOnTheFolderItself)
{
    TestDataFolder data;
    const std::optional<qint64> free = FolderFreeBytes(data.path());
    ASSERT_TRUE(free.has_value());
    struct statvfs fs {
    };
    ASSERT_EQ(statvfs(QFile::encodeName(data.path()).constData(), &fs), 0);
    const qint64 expected = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    // Other programs write to the same disk meanwhile.
    EXPECT_NEAR(double(*free), double(expected), double(64 << 20));
    EXPECT_EQ(FolderFreeBytes(data.path() + QStringLiteral("/missing/folder")), qint64(0));
}

// As in a freshly made Debian root (debootstrap, then chroot): the root of the chroot is no mount
// point, so the mount table names no file system that holds the data folder. The headless tool
// restores there, in a mount namespace of its own that ends with it.
TEST(UnpackLimit, ARestoreWorksInAChrootWhoseMountTableDoesNotHoldTheDataFolder)
{
    if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("chroot")).isEmpty())
        GTEST_SKIP() << "making a chroot needs root, unshare and chroot";
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    WriteBytes(data + QStringLiteral("/Shop.snw"), QByteArray("shop as backed up\r\n"));
    const QString archive = dir.filePath(QStringLiteral("shop.snb"));
    QProcess tool;
    tool.start(QStringLiteral(SORANOWA_ADMIN_PATH), {QStringLiteral("backup"), data, archive});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    // The chroot borrows the system's programs and libraries; the data folder is its own.
    QTemporaryDir root;
    const QString script =
        QStringLiteral("set -e; R=$1; mkdir -p $R/usr $R/etc $R/proc $R/prog $R/data\n"
                       "mount --rbind /usr $R/usr || exit 77; mount --bind /etc $R/etc; mount -t proc proc $R/proc\n"
                       "ln -s usr/lib $R/lib; ln -s usr/lib64 $R/lib64; ln -s usr/bin $R/bin\n"
                       "cp \"$2\" $R/prog/admin; cp \"$3\" $R/shop.snb; printf changed > $R/data/Shop.snw\n"
                       "set +e; chroot $R /prog/admin restore /data /shop.snb; rc=$?\n"
                       "umount $R/proc; umount $R/etc; umount -R $R/usr; exit $rc\n");
    QProcess chrooted;
    chrooted.start(QStringLiteral("unshare"),
                   {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                    QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), root.path(),
                    QStringLiteral(SORANOWA_ADMIN_PATH), archive});
    ASSERT_TRUE(chrooted.waitForFinished(60000));
    if (chrooted.exitCode() == 77)
        GTEST_SKIP() << "this system does not let the test make a chroot: "
                     << chrooted.readAllStandardError().toStdString();
    EXPECT_EQ(chrooted.exitCode(), 0) << chrooted.readAllStandardError().toStdString();
    EXPECT_EQ(ReadBytes(root.filePath(QStringLiteral("data/Shop.snw"))), QByteArray("shop as backed up\r\n"));
}

TEST(UnpackLimit, TheLimitCountsEveryEntryAndTheBytesActuallyUnpacked)
{
    QTemporaryDir dir;
    // Highly compressible data: a small archive that unpacks to 2 MB, as a bomb would.
    const QString zeros = dir.filePath(QStringLiteral("zeros"));
    writeFile(zeros, QByteArray(1 << 20, '\0'));
    const QString archive = dir.filePath(QStringLiteral("bomb.snb"));
    QFile out(archive);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(WriteLzhArchive(out,
                                {{QStringLiteral("A.snw"), zeros, QDateTime::currentDateTime()},
                                 {QStringLiteral("B.snw"), zeros, QDateTime::currentDateTime()}},
                                nullptr));
    out.close();
    ASSERT_LT(QFileInfo(archive).size(), 64 * 1024);

    const auto all = [](const LzhEntry &) { return true; };
    EXPECT_TRUE(ReadLzhArchive(archive, QString(), all, 2 << 20).has_value());
    EXPECT_FALSE(ReadLzhArchive(archive, QString(), all, (2 << 20) - 1).has_value()); // the second entry passes it
    EXPECT_FALSE(ReadLzhArchive(archive, QString(), all, 1000).has_value());

    // An entry whose header understates its size is stopped by the bytes it produces.
    QByteArray understated = RawLzhEntry("-lh0-", "C.snw", QByteArray(5000, 'x'), 0, 10);
    const QString lying = dir.filePath(QStringLiteral("lying.snb"));
    writeFile(lying, RawLzhArchive({understated}));
    const QString target = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(target);
    EXPECT_FALSE(ReadLzhArchive(lying, target, all, 100).has_value());
    EXPECT_LE(QFileInfo(target + QStringLiteral("/C.snw")).size(), 100);
}

} // namespace
