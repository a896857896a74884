// Writes the seed corpora of the fuzz targets: OUTDIR/<target>/<seed>. The record and setting
// files come from the demonstration-shop generator, the rest is built from the file layouts, so
// every seed is something the program really reads.
#include "fuzzsupport.h"
#include "sampledata/sampledata.h"

#include "backup/backupdata.h"
#include "customers/zipdb.h"
#include "platform/datafolder.h"
#include "store/cp932.h"
#include "store/recordstore.h"
#include "store/settingfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// The absolute output folder, set once in main before any seed is written; every seed path is
// built under it.
QString g_out;
// Counts seeds that could not be written and archives that could not be packed; main exits with 1
// when it is above zero, so a partial corpus is not taken for a full one.
int g_failures = 0;

// Writes one seed to OUTDIR/target/name, making the target folder as needed and overwriting a seed
// of the same name. A failed open or a short write is reported and counted, and the remaining
// seeds are still written.
void seed(const QString &target, const QString &name, const QByteArray &bytes)
{
    const QString folder = g_out + QLatin1Char('/') + target;
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        ++g_failures;
    }
}

// An unreadable or missing file reads as an empty array, so a file the generated shop lacks gives
// an empty or prefix-only seed instead of stopping the run.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The leading bytes go ahead of the content: a one-byte prefix and 4096 bytes of file make a
// 4097-byte seed.
QByteArray withPrefix(const QByteArray &prefix, const QByteArray &bytes)
{
    return prefix + bytes;
}

// left() returns the whole array when it is shorter than asked, so a shop with fewer records than
// a cut still gives a seed.
void recordSeeds(const QString &shop)
{
    const QByteArray customers = readFile(shop + QStringLiteral("/Customer.snw"));
    const QByteArray sales = readFile(shop + QStringLiteral("/Sales.snw"));
    // Few records keep the runs fast; a cut-short last record is a case of its own.
    seed(QStringLiteral("customer_file"), QStringLiteral("three"), customers.left(3 * kCustomerRecordLength));
    // One whole record followed by the first 100 bytes of the next, so the reader meets a record
    // that stops part way.
    seed(QStringLiteral("customer_file"), QStringLiteral("cut"), customers.left(kCustomerRecordLength + 100));
    seed(QStringLiteral("sales_file"), QStringLiteral("three"), sales.left(3 * kSalesRecordLength));
    // The same for sales: one full record and then 700 bytes of the second.
    seed(QStringLiteral("sales_file"), QStringLiteral("cut"), sales.left(kSalesRecordLength + 700));
    // Two entries serialised back to back by toBytes make a two-record phone-book file.
    PhoneBookRecord entry;
    entry.Tel = QStringLiteral("0312345678");
    entry.Name = QStringLiteral("ヤマダ タロウ");
    entry.Zip = QStringLiteral("1000001");
    entry.Address = QStringLiteral("東京都千代田区千代田1-1");
    QByteArray book = entry.toBytes();
    // Only the number changes, so the second record keeps the name, zip and address of the first.
    entry.Tel = QStringLiteral("0456789012");
    book += entry.toBytes();
    seed(QStringLiteral("phonebook_file"), QStringLiteral("two"), book);
}

// One seed per setting file, named after the file. The list index goes first as a single byte, so
// reordering the list changes the byte each seed carries.
void settingSeeds(const QString &shop)
{
    const QStringList names = {SettingFiles::kShop,     SettingFiles::kMenu,    SettingFiles::kStaff,
                               SettingFiles::kCti,      SettingFiles::kMenuSub, SettingFiles::kMenuSitei,
                               SettingFiles::kBuilding, SettingFiles::kDm,      SettingFiles::kMenuBoard,
                               SettingFiles::kBackup};
    for (int i = 0; i < names.size(); ++i) {
        QByteArray bytes = readFile(shop + QLatin1Char('/') + names[i]);
        // When the generated shop has no such file, or it is empty, a short hand-written file
        // takes its place so the seed carries content and not just its index byte.
        if (bytes.isEmpty() && names[i] == SettingFiles::kDm)
            bytes = "\"2024/05/01 10:00:00\"\r\n\"1\"\r\n\"2\"\r\n\"条件\"\r\n\"15\"\r\n";
        if (bytes.isEmpty() && names[i] == SettingFiles::kBackup)
            bytes = "\"/home/shop/Backup\"\r\n\"Soranowa.snb\"\r\n";
        if (bytes.isEmpty() && names[i] == SettingFiles::kCti)
            bytes = "0\r\n1\r\nAT\r\n/srv/cti\r\n";
        // Each file is capped at 4096 bytes to keep the seeds small.
        seed(QStringLiteral("setting_files"), names[i], withPrefix(QByteArray(1, char(i)), bytes.left(4096)));
    }
}

// CSV text is converted to CP932 with ToCp932 before it becomes a seed; the customer text has a
// header row, a plain row and a row of quoted fields, one holding a comma.
void importSeeds()
{
    const QByteArray customers =
        ToCp932(QStringLiteral("電話,名前,郵便,市町村,番地,建物\r\n"
                               "0312345678,ヤマダ タロウ,100-0001,東京都千代田区,千代田1-1,\r\n"
                               "\"045-678-9012\",\"スズキ, ハナコ\",2310001,横浜市,1,ビル\r\n"));
    seed(QStringLiteral("customer_import"), QStringLiteral("six"),
         withPrefix(QByteArray("\1\2\3\4\5\6", 6), customers));
    // The same customer text behind a zero byte, and a tab-separated text with a doubled quote
    // behind the byte 1 | 4 = 5.
    seed(QStringLiteral("split_csv"), QStringLiteral("comma"), withPrefix(QByteArray(1, '\0'), customers));
    seed(QStringLiteral("split_csv"), QStringLiteral("tab"),
         withPrefix(QByteArray(1, char(1 | 4)), QByteArray("a\tb\t\"c\"\"d\"\ne\tf\n")));
    const QByteArray book = ToCp932(QStringLiteral("ヤマダ タロウ,1000001,0312345678,東京都千代田区千代田1-1\r\n"
                                                   "スズキ ハナコ,2310001,045-678-9012,横浜市中区1\r\n"));
    seed(QStringLiteral("phonebook_import"), QStringLiteral("four"), withPrefix(QByteArray("\1\2\3\4", 4), book));
    // The second menu row has a quoted price holding a comma.
    const QByteArray menus = ToCp932(QStringLiteral("麺類,ざるそば,650,ざるそば\r\n"
                                                    "丼物,かつ丼,\"1,200\",かつどん\r\n"));
    seed(QStringLiteral("menu_import"), QStringLiteral("four"), withPrefix(QByteArray("\1\2\3\4", 4), menus));
}

// Caller-ID replies: a number, a withheld caller after an echoed AT, and an error with no number;
// the last seed is a bare number as a file.
void callerIdSeeds()
{
    seed(QStringLiteral("cti_reply"), QStringLiteral("number"), "RECEIVE CALLING PARTY = 0312345678\r\nOK\r\n");
    seed(QStringLiteral("cti_reply"), QStringLiteral("withheld"), "AT\r\nRECEIVE CALLING PARTY = P\r\nOK\r\n");
    seed(QStringLiteral("cti_reply"), QStringLiteral("none"), "ERROR\r\nOK\r\n");
    seed(QStringLiteral("cti_file"), QStringLiteral("number"), "0312345678\r\n");
}

// The data folder points at the generated shop so PackData packs its files, and is then set back
// to the fuzz scratch folder; anything run between the two calls sees the shop as the data folder.
void archiveSeeds(const QString &shop)
{
    QTemporaryDir dir;
    SetDataFolderOverride(shop);
    // The archive sits in a temporary folder that goes when dir goes out of scope, after its bytes
    // have been copied into the seed.
    const QString archive = dir.path() + QStringLiteral("/shop.snb");
    // A valid entry libarchive refuses (its last block starts within 8 bytes of the end): the
    // restore unpacks it with its own decoder.
    seed(QStringLiteral("lzh_restore"), QStringLiteral("short-last-block"),
         QByteArray::fromHex("2b002d6c68352d070000000800000000f1536520022d414d050000881c0c000146696c65312e736e77"
                             "0000000800c0400e4000"));
    // A failed pack is counted but not reported, so the exit status is its only sign.
    if (PackData(archive, PackMode::Replace))
        seed(QStringLiteral("lzh_restore"), QStringLiteral("shop"), readFile(archive));
    else
        ++g_failures;
    SetDataFolderOverride(Fuzz::DataFolder());
    // Forty copies of one short phrase behind a three-byte prefix give a longer input full of
    // repeats.
    seed(QStringLiteral("lzh_roundtrip"), QStringLiteral("text"),
         withPrefix(QByteArray("\2\0\20", 3), QByteArray("ざるそば かつ丼 ").repeated(40)));
    // The first 2000 bytes of the customer file behind a zero byte.
    seed(QStringLiteral("lzh_roundtrip"), QStringLiteral("records"),
         withPrefix(QByteArray(1, '\0'), readFile(shop + QStringLiteral("/Customer.snw")).left(2000)));
    // An empty file and one whose packed stream is shorter than 8 bytes, once refused on restore.
    seed(QStringLiteral("lzh_roundtrip"), QStringLiteral("short-stream"), QByteArray::fromBase64("9wAAAAEBAQAAAQA="));
}

// Four entries, one with the flag set and a name of its own, are built into database bytes by
// BuildZipDbBytes.
void zipSeeds()
{
    std::vector<ZipDbEntry> entries = {
        {1000001, false, QStringLiteral("東京都千代田区千代田"), {}},
        {1000002, false, QStringLiteral("東京都千代田区皇居外苑"), {}},
        {1008111, true, QStringLiteral("東京都千代田区千代田１－１"), QStringLiteral("宮内庁")},
        {600042, false, QStringLiteral("北海道札幌市中央区大通西"), {}},
    };
    const QByteArray db = BuildZipDbBytes(entries);
    const QByteArray key = QStringLiteral("千代田").toUtf8();
    // The key's length mod 8 is both a byte and the number of key bytes that follow: the key is 9
    // bytes in UTF-8, so 9 % 8 = 1 and only its first byte goes in.
    seed(QStringLiteral("zipdb"), QStringLiteral("small"),
         QByteArray(1, char(10)) + char(key.size() % 8) + key.left(key.size() % 8) + db);
    // The same database with a zero key length, so no key bytes follow.
    seed(QStringLiteral("zipdb"), QStringLiteral("checked"), QByteArray(1, char(1)) + char(0) + db);
}

// One leading byte, then the text as typed.
void typedSeeds()
{
    seed(QStringLiteral("typed_input"), QStringLiteral("range"), QByteArray("\x0a") + "2-5");
    seed(QStringLiteral("typed_input"), QStringLiteral("open"), QByteArray("\x03") + "-");
    seed(QStringLiteral("typed_input"), QStringLiteral("amount"), QByteArray("\x01") + "-1,234.50");
}

// A phone's requests; the first byte says whether the paired phone's cookie (1) and request
// token (2) go with it.
void shopnetSeeds()
{
    // One Host header shared by every request, so only the flag byte and the request line differ
    // between seeds.
    const QByteArray host = "Host: 192.168.1.10:8080\r\n";
    // The same list request with flag 0 and flag 1, so both a stranger's request and a paired
    // phone's request are in the corpus.
    seed(QStringLiteral("shopnet_request"), QStringLiteral("stranger"),
         QByteArray("\x00") + "GET /api/deliveries HTTP/1.1\r\n" + host + "\r\n");
    seed(QStringLiteral("shopnet_request"), QStringLiteral("list"),
         QByteArray("\x01") + "GET /api/deliveries HTTP/1.1\r\n" + host + "\r\n");
    seed(QStringLiteral("shopnet_request"), QStringLiteral("kitchen"),
         QByteArray("\x01") + "GET /api/kitchen HTTP/1.1\r\n" + host + "\r\n");
    seed(QStringLiteral("shopnet_request"), QStringLiteral("pair"),
         QByteArray("\x00") + "POST /api/pair HTTP/1.1\r\n" + host +
             "Origin: http://192.168.1.10:8080\r\n\r\n{\"code\":\"12345678\"}");
    // Flag 3 sets both bits, adding the cookie and the request token, so the step request can get
    // past both checks.
    seed(QStringLiteral("shopnet_request"), QStringLiteral("step"),
         QByteArray("\x03") + "POST /api/step HTTP/1.1\r\n" + host +
             "Origin: http://192.168.1.10:8080\r\n\r\n{\"key\":\"20261213-1\",\"step\":1,\"stamp\":\"\"}");
}

} // namespace

int main(int argc, char **argv)
{
    // Exit 2 for wrong usage; 1 is kept for data or seeds that failed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: soranowa-fuzzseeds OUTDIR\n");
        return 2;
    }
    // Before the scratch folder becomes the current directory.
    g_out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // Called here so the fuzz environment, with its data folder override and prompt service, is in
    // place before the sample data is written.
    Fuzz::DataFolder();
    QTemporaryDir shop;
    SampleDataOptions options;
    // A small shop keeps the generated files small, and so the seeds cut from them.
    options.customers = 12;
    options.orders = 20;
    options.days = 5;
    options.today = QDate(2026, 6, 1);
    QString error;
    // Failing to make the shop is the only case that stops before any seed is written; later
    // failures are only counted.
    if (!shop.isValid() || !WriteSampleData(shop.path(), options, nullptr, &error)) {
        std::fprintf(stderr, "demonstration data not written: %s\n", qPrintable(error));
        return 1;
    }
    recordSeeds(shop.path());
    settingSeeds(shop.path());
    importSeeds();
    callerIdSeeds();
    archiveSeeds(shop.path());
    zipSeeds();
    typedSeeds();
    shopnetSeeds();
    // 0 only when every seed was written and the shop archive was packed.
    return g_failures == 0 ? 0 : 1;
}
