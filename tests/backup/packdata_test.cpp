// Packing the data folder and restoring it: update mode, and archives that must change nothing.
#include "archivetools.h"
#include "rawlzh.h"

#include "backup/backupdata.h"
#include "backup/lzhreader.h"
#include "mock/testfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{

// Reads the archive with no target folder and a filter that accepts every entry, collecting names
// in archive order. An archive that cannot be read yields an empty list.
QStringList entryNames(const QString &archive)
{
    QStringList names;
    const auto entries = ReadLzhArchive(archive, QString(), [](const LzhEntry &) { return true; });
    if (entries)
        for (const LzhEntry &e : *entries)
            names << e.name;
    return names;
}

// The file is opened read-write because setFileTime works on an open file.
void setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Each test gets a fresh data folder and a separate temporary folder for the archive, so the
// archive never lies inside the folder being packed.
struct PackTest : ::testing::Test {
    TestDataFolder data;
    QTemporaryDir elsewhere;
    QString archive = elsewhere.filePath(QStringLiteral("Soranowa.snb"));

    void SetUp() override
    {
        // Three .snw files of different shapes: 5000 identical bytes, a 12-byte phrase repeated to
        // 10800 bytes, and a short line of non-ASCII bytes ending in CRLF. notes.txt is the
        // control that must never be packed or touched.
        data.write(QStringLiteral("Customer.snw"), QByteArray(5000, 'C'));
        data.write(QStringLiteral("Sales.snw"), QByteArray("sale record ").repeated(900));
        data.write(QStringLiteral("Shop.snw"), QByteArray("\x83\x5c\x83\x89\x83\x6d\x83\x8f\r\n"));
        data.write(QStringLiteral("notes.txt"), QByteArray("not part of the data"));
    }

    // Every file of the data folder with its bytes.
    QMap<QString, QByteArray> snapshot() const
    {
        // Hidden entries and folders are included, so a leftover staging folder or hidden file
        // makes a comparison fail.
        QMap<QString, QByteArray> files;
        for (const QString &name :
             QDir(data.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot))
            files.insert(name, data.read(name));
        return files;
    }
};

TEST_F(PackTest, PacksOnlyTheSnwFilesAndRestoresThemInPlace)
{
    ASSERT_TRUE(PackData(archive));
    // Only the three .snw files are listed; notes.txt is left out.
    EXPECT_EQ(entryNames(archive),
              (QStringList{QStringLiteral("Customer.snw"), QStringLiteral("Sales.snw"), QStringLiteral("Shop.snw")}));
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::Files) == QStringList{QStringLiteral("Soranowa.snb")})
        << "no temporary file is left beside the archive";

    // One file is changed and one removed before restoring, so the restore has to both overwrite
    // and recreate.
    const QByteArray sales = data.read(QStringLiteral("Sales.snw"));
    data.write(QStringLiteral("Sales.snw"), QByteArray("changed since"));
    QFile::remove(data.file(QStringLiteral("Shop.snw")));
    ASSERT_TRUE(UnpackData(archive));
    EXPECT_EQ(data.read(QStringLiteral("Sales.snw")), sales);
    EXPECT_EQ(data.read(QStringLiteral("Shop.snw")), QByteArray("\x83\x5c\x83\x89\x83\x6d\x83\x8f\r\n"));
    EXPECT_EQ(data.read(QStringLiteral("notes.txt")), QByteArray("not part of the data"));
    // All names are joined into one string, so any entry containing ".restore" fails the check.
    EXPECT_FALSE(snapshot().keys().join(QLatin1Char(' ')).contains(QLatin1String(".restore")))
        << "the staging folder is gone";
}

TEST_F(PackTest, UpdateKeepsOldEntriesAndTakesNewerFilesWhileReplaceStartsAfresh)
{
    // The .snw files are dated two days back, so the later rewrite of Sales.snw is surely newer
    // than its packed entry.
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    for (const QString &name :
         {QStringLiteral("Customer.snw"), QStringLiteral("Sales.snw"), QStringLiteral("Shop.snw")})
        setModified(data.file(name), old);
    ASSERT_TRUE(PackData(archive));

    QFile::remove(data.file(QStringLiteral("Shop.snw")));               // gone from the folder: kept in the archive
    data.write(QStringLiteral("Sales.snw"), QByteArray("newer sales")); // newer: replaces its entry
    data.write(QStringLiteral("Staff.snw"), QByteArray("new file"));    // new: added
    ASSERT_TRUE(PackData(archive, PackMode::Update));
    // Four entries: Customer kept, Sales replaced, Shop kept though deleted, Staff added.
    EXPECT_EQ(entryNames(archive).size(), 4);

    QTemporaryDir out;
    // The archive is unpacked into a separate folder to check each entry's bytes. read returns
    // "<missing>" for an absent file, so the failure shows a readable value.
    ASSERT_TRUE(ReadLzhArchive(archive, out.path(), [](const LzhEntry &) { return true; }).has_value());
    const auto read = [&](const char *name) {
        QFile f(out.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(read("Sales.snw"), QByteArray("newer sales"));
    EXPECT_EQ(read("Shop.snw"), QByteArray("\x83\x5c\x83\x89\x83\x6d\x83\x8f\r\n"));
    EXPECT_EQ(read("Staff.snw"), QByteArray("new file"));
    EXPECT_EQ(read("Customer.snw"), QByteArray(5000, 'C'));

    // Replace packs only what the folder holds now, so Shop.snw, deleted above, drops out.
    ASSERT_TRUE(PackData(archive, PackMode::Replace));
    EXPECT_EQ(entryNames(archive),
              (QStringList{QStringLiteral("Customer.snw"), QStringLiteral("Sales.snw"), QStringLiteral("Staff.snw")}));
}

TEST_F(PackTest, AFailedUpdateLeavesTheEarlierArchiveAsItWas)
{
    ASSERT_TRUE(PackData(archive));
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // XOR with 0x55 damages the middle byte. The failed update must leave the file byte for byte
    // as the damaged copy, not rewritten or truncated.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    f.seek(0);
    f.write(bytes);
    f.close();
    EXPECT_FALSE(PackData(archive, PackMode::Update));
    QFile again(archive);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
}

TEST_F(PackTest, HostileOrDamagedArchivesChangeNothing)
{
    ASSERT_TRUE(PackData(archive));
    QFile good(archive);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = good.readAll();
    good.close();
    // Customer.snw is changed after packing, so any entry written from a hostile archive would
    // show up in the snapshot.
    data.write(QStringLiteral("Customer.snw"), QByteArray("current customers"));
    const auto before = snapshot();

    // A stored (-lh0-) entry with a harmless name goes first in each hostile archive. Refusing the
    // archive must therefore also keep this good entry from landing.
    const QByteArray fresh = RawLzhEntry("-lh0-", "Customer.snw", "from the archive");
    QByteArray flipped = goodBytes;
    // This byte, 40 from the end, sits near the end of the archive, while the next copy damages
    // the middle instead.
    flipped[flipped.size() - 40] = char(flipped[flipped.size() - 40] ^ 0x01);
    QByteArray flippedMiddle = goodBytes;
    flippedMiddle[flippedMiddle.size() / 2] = char(flippedMiddle[flippedMiddle.size() / 2] ^ 0x10);
    QByteArray badHeader = goodBytes;
    badHeader[3] = 'X'; // inside the first method id: the header CRC no longer matches
    // The first seven cases are refused for an entry's name or kind: a -lhd- folder entry, and a
    // link given with mode 0120777. The rest are damaged or foreign bytes.
    const QList<QPair<const char *, QByteArray>> cases = {
        {"parent folder", RawLzhArchive({fresh, RawLzhEntry("-lh0-", "../evil.snw", "x")})},
        {"absolute path", RawLzhArchive({fresh, RawLzhEntry("-lh0-", "/tmp/evil.snw", "x")})},
        {"drive letter", RawLzhArchive({fresh, RawLzhEntry("-lh0-", "C:evil.snw", "x")})},
        {"subfolder", RawLzhArchive({fresh, RawLzhEntry("-lh0-", "sub\\evil.snw", "x")})},
        {"wrong extension", RawLzhArchive({fresh, RawLzhEntry("-lh0-", "evil.exe", "x")})},
        {"directory", RawLzhArchive({fresh, RawLzhEntry("-lhd-", "Dir.snw", "")})},
        {"link", RawLzhArchive({fresh, RawLzhEntry("-lhd-", "Link.snw|/etc/passwd", "", 0120777)})},
        {"flipped data byte", flipped},
        {"flipped byte in the middle", flippedMiddle},
        {"damaged header", badHeader},
        {"cut short", goodBytes.left(goodBytes.size() / 2)},
        {"not an archive", QByteArray("plain text, no archive at all")},
    };
    // Every case overwrites the same file with Truncate, so no bytes of an earlier case remain.
    for (const auto &[what, bytes] : cases) {
        const QString hostile = elsewhere.filePath(QStringLiteral("hostile.snb"));
        QFile h(hostile);
        ASSERT_TRUE(h.open(QIODevice::WriteOnly | QIODevice::Truncate));
        h.write(bytes);
        h.close();
        EXPECT_FALSE(UnpackData(hostile)) << what;
        EXPECT_EQ(snapshot(), before) << what;
        // Both places an escaping name could aim at are checked: the absolute path and the data
        // folder's parent.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil.snw"))) << what;
        EXPECT_FALSE(QFile::exists(QFileInfo(data.path()).absolutePath() + QStringLiteral("/evil.snw"))) << what;
    }
    // The same hand-built layout with a harmless name is restored: the refusals above are about
    // the names and kinds, not about the layout.
    const QString plain = elsewhere.filePath(QStringLiteral("plain.snb"));
    // Positive control, built by the same RawLzhArchive helper.
    QFile p(plain);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write(RawLzhArchive({fresh}));
    p.close();
    EXPECT_TRUE(UnpackData(plain));
    EXPECT_EQ(data.read(QStringLiteral("Customer.snw")), QByteArray("from the archive"));
}

TEST_F(PackTest, RestoresArchivesWithTheOlderHeaderLevelsOfOtherPackers)
{
    const QString old = elsewhere.filePath(QStringLiteral("old.lzh"));
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One archive mixes header levels 0, 1 and 2, so the reader must switch level from entry to
    // entry.
    f.write(RawLzhArchive({RawLzhOldLevelEntry(0, "Shop.snw", "level zero"),
                           RawLzhOldLevelEntry(1, "Staff.snw", "level one"),
                           RawLzhEntry("-lh0-", "Menu.snw", "level two")}));
    f.close();
    ASSERT_TRUE(UnpackData(old));
    EXPECT_EQ(data.read(QStringLiteral("Shop.snw")), QByteArray("level zero"));
    EXPECT_EQ(data.read(QStringLiteral("Staff.snw")), QByteArray("level one"));
    EXPECT_EQ(data.read(QStringLiteral("Menu.snw")), QByteArray("level two"));
}

TEST_F(PackTest, ArchivesOfTheWindowsProgramRestoreOverTheFilesWhateverTheCaseOfTheirNames)
{
    // Existing files are given mixed-case names. The archive uses other casings of the same names,
    // plus one name the folder lacks.
    data.write(QStringLiteral("BackUp.snw"), QByteArray("\"/old\"\r\n\"old.snb\"\r\n"));
    data.write(QStringLiteral("Extra.snw"), QByteArray("a file of this shop only"));
    const QString windows = elsewhere.filePath(QStringLiteral("windows.snb"));
    WriteBytes(windows, RawLzhArchive({RawLzhEntry("-lh0-", "CUSTOMER.SNW", "customers from windows"),
                                       RawLzhEntry("-lh0-", "sales.snw", "sales from windows"),
                                       RawLzhEntry("-lh0-", "BACKUP.SNW", "\"C:\\old\"\r\n"),
                                       RawLzhEntry("-lh0-", "EXTRA.SNW", "extra from windows"),
                                       RawLzhEntry("-lh0-", "New.snw", "a file the folder lacks")}));
    ASSERT_TRUE(UnpackData(windows));
    EXPECT_EQ(data.read(QStringLiteral("Customer.snw")), QByteArray("customers from windows"));
    EXPECT_EQ(data.read(QStringLiteral("Sales.snw")), QByteArray("sales from windows"));
    EXPECT_EQ(data.read(QStringLiteral("BackUp.snw")), QByteArray("\"C:\\old\"\r\n"));
    EXPECT_EQ(data.read(QStringLiteral("Extra.snw")), QByteArray("extra from windows"));
    // An entry matching no existing file keeps its own spelling from the archive.
    EXPECT_EQ(data.read(QStringLiteral("New.snw")), QByteArray("a file the folder lacks"));
    // Nothing beside the program's files under another spelling.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("BackUp.snw"), QStringLiteral("Customer.snw"), QStringLiteral("Extra.snw"),
                           QStringLiteral("New.snw"), QStringLiteral("notes.txt"), QStringLiteral("Sales.snw"),
                           QStringLiteral("Shop.snw")}));
}

TEST_F(PackTest, TwoMembersWhoseNamesDifferOnlyInCaseRefuseTheArchive)
{
    // CUSTOMER.SNW and customer.snw clash once case is ignored. The whole archive is refused, so
    // even Shop.snw, listed first, must not be written.
    const auto before = snapshot();
    const QString twice = elsewhere.filePath(QStringLiteral("twice.snb"));
    WriteBytes(twice,
               RawLzhArchive({RawLzhEntry("-lh0-", "Shop.snw", "one shop"), RawLzhEntry("-lh0-", "CUSTOMER.SNW", "one"),
                              RawLzhEntry("-lh0-", "customer.snw", "another")}));
    EXPECT_FALSE(UnpackData(twice));
    EXPECT_EQ(snapshot(), before);
}

TEST(RestorableName, OnlyBareSnwNames)
{
    // An upper-case extension is accepted.
    EXPECT_TRUE(IsRestorableName(QStringLiteral("Sales.snw")));
    EXPECT_TRUE(IsRestorableName(QStringLiteral("BACKUP.SNW")));
    // Refused in order: empty, a bare extension, a parent reference, both path separators, a drive
    // letter, an absolute path, another extension and a leading dot.
    for (const char *bad :
         {"", ".snw", "..", "../a.snw", "a/b.snw", "a\\b.snw", "C:a.snw", "/a.snw", "a.snb", ".a.snw"})
        EXPECT_FALSE(IsRestorableName(QString::fromLatin1(bad))) << bad;
}

} // namespace
