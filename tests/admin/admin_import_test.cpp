// soranowa-admin import run as a child process: the same rules as the import windows, the
// summary line, the log beside the file or where --log says, and the command-line errors.
#include "adminsupport.h"

#include "store/cp932.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{

// The ASSERT ends only this helper when the open fails, not the test that calls it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each line is encoded in CP932 and ends in CRLF, the form the import reads and the logs are
// compared in.
QByteArray cp932Lines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += ToCp932(l) + "\r\n";
    return out;
}

} // namespace

TEST(AdminImport, CustomersAndPhoneBookWithTheirLogs)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString csv = dir.filePath(QStringLiteral("list.csv"));
    // The header row is imported as data, and its phone cell is not a number; the second customer
    // repeats the first one's phone number.
    writeFile(csv,
              cp932Lines({QStringLiteral("名前,〒,電話,住所"), QStringLiteral("ヤマダ,160-0023,03-1234-5678,新宿区"),
                          QStringLiteral("スズキ,,03-1234-5678,千代田区")}));

    // --map pairs each field with a column number counted from 1.
    AdminRun run = RunAdmin({QStringLiteral("import"), QStringLiteral("customers"), data, csv, QStringLiteral("--map"),
                             QStringLiteral("name=1,zip=2,tel=3,city=4")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A later line repeating an earlier line's number would be a second customer with it.
    EXPECT_EQ(run.outLines().value(0), QStringLiteral("accepted 1, refused 2"));
    const std::vector<CustomerRecord> customers = ReadCustomerFile(data + QStringLiteral("/Customer.snw"));
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0].CustomerId, 1);
    // The name is stored in half-width kana and the phone number without hyphens.
    EXPECT_EQ(customers[0].NameKana, QStringLiteral("ﾔﾏﾀﾞ"));
    EXPECT_EQ(customers[0].Tel, QStringLiteral("0312345678"));
    // Without --log, the refused rows go to importErr.txt beside the CSV, each with its reason and
    // its cells, in CP932.
    EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("importErr.txt"))),
              cp932Lines({QStringLiteral("1:電話番号が不正：名前,〒,電話"),
                          QStringLiteral("2:電話番号の重複：スズキ,,03-1234-5678")}));

    const QString log = dir.filePath(QStringLiteral("phone.log"));
    // --map is also accepted as one --map=value argument, and --log sends the same refusal lines
    // to the given path.
    run = RunAdmin({QStringLiteral("import"), QStringLiteral("phonebook"), data, csv,
                    QStringLiteral("--map=tel=3,name=1,address=4"), QStringLiteral("--log"), log});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.outLines().value(0), QStringLiteral("accepted 1, refused 2"));
    // The phone book file is checked only by its size in bytes.
    EXPECT_EQ(ReadBytes(data + QStringLiteral("/Tel.snw")).size(), 98);
    EXPECT_EQ(ReadBytes(log), cp932Lines({QStringLiteral("1:電話番号が不正：名前,〒,電話"),
                                          QStringLiteral("2:電話番号の重複：スズキ,,03-1234-5678")}));
}

TEST(AdminImport, WrongCommandLinesAndUnreadableFiles)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("x.csv"));
    // Three control bytes make a file that cannot be read as a CP932 CSV.
    writeFile(csv, QByteArray("\0\1\2", 3));
    // Each of these is a command-line error with exit code 2: no --map, an unknown kind, a
    // customers map with only an address, and column 0.
    for (const QStringList &args : {QStringList{QStringLiteral("import"), QStringLiteral("customers"), dir.path(), csv},
                                    QStringList{QStringLiteral("import"), QStringLiteral("orders"), dir.path(), csv,
                                                QStringLiteral("--map"), QStringLiteral("tel=1")},
                                    QStringList{QStringLiteral("import"), QStringLiteral("customers"), dir.path(), csv,
                                                QStringLiteral("--map"), QStringLiteral("address=1")},
                                    QStringList{QStringLiteral("import"), QStringLiteral("phonebook"), dir.path(), csv,
                                                QStringLiteral("--map"), QStringLiteral("tel=0")}}) {
        const AdminRun run = RunAdmin(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    // A valid command line on the unreadable file fails with exit code 1 instead, and no customer
    // file is created in the data folder.
    const AdminRun run = RunAdmin({QStringLiteral("import"), QStringLiteral("customers"), dir.path(), csv,
                                   QStringLiteral("--map"), QStringLiteral("tel=1")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("not a CP932 CSV file"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Customer.snw"))));
}
