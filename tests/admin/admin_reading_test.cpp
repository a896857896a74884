// reading: the readings of menu names given on the command line or in a menu import file.
#include "adminsupport.h"

#include "store/cp932.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Each name is printed with its half-width reading after a tab, and 要確認 is added as a third column
// where the reading needs a look. A name already in kana is converted as well.
TEST(AdminReading, NamesOnTheCommandLineWithTheMarkWhereTheReadingNeedsALook)
{
    const AdminRun run = RunAdmin({QStringLiteral("reading"), QStringLiteral("大海老天丼"), QStringLiteral("淋鶏焼き"),
                                   QStringLiteral("ざるそば")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.outLines(),
              (QStringList{QStringLiteral("大海老天丼\tｵｵｴﾋﾞﾃﾝﾄﾞﾝ"), QStringLiteral("淋鶏焼き\tﾄﾘﾔｷ\t要確認"),
                           QStringLiteral("ざるそば\tｻﾞﾙｿﾊﾞ")}));
}

TEST(AdminReading, EveryRowOfAMenuImportFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("menu.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A quoted cell with a comma, and a row without a name, which the import would refuse.
    for (const char *line : {"丼物,親子丼,800,", "丼物,\"上天丼,大盛\",1500,", "中華,,900,", "中華,油淋鶏,900,ﾕｰﾘﾝﾁｰ"})
        file.write(ToCp932(QString::fromUtf8(line)) + "\r\n");
    file.close();

    const AdminRun names = RunAdmin({QStringLiteral("reading"), QStringLiteral("--file"), path});
    ASSERT_EQ(names.exitCode, 0) << names.err.toStdString();
    // Each output line starts with the file's row number, so the nameless row 3 leaves a gap; the
    // quoted name keeps its comma, and so does its reading.
    EXPECT_EQ(names.outLines(),
              (QStringList{QStringLiteral("1\t親子丼\tｵﾔｺﾄﾞﾝ"), QStringLiteral("2\t上天丼,大盛\tｼﾞｮｳﾃﾝﾄﾞﾝ,ｵｵﾓﾘ"),
                           QStringLiteral("4\t油淋鶏\tﾕｰﾘﾝﾁｰ")}));
    // --column chooses the column whose names are read, counted from 1; column 1 holds the groups.
    const AdminRun groups =
        RunAdmin({QStringLiteral("reading"), QStringLiteral("--file"), path, QStringLiteral("--column"), "1"});
    ASSERT_EQ(groups.exitCode, 0);
    EXPECT_EQ(groups.outLines().first(), QStringLiteral("1\t丼物\tﾄﾞﾝﾌﾞﾘﾓﾉ"));
}

TEST(AdminReading, WrongCommandLinesAndUnreadableFiles)
{
    QTemporaryDir dir;
    // Command-line errors give exit code 2: no name at all, --column without --file, names given
    // together with --file, and column 0.
    EXPECT_EQ(RunAdmin({QStringLiteral("reading")}).exitCode, 2);
    EXPECT_EQ(RunAdmin({QStringLiteral("reading"), QStringLiteral("天丼"), QStringLiteral("--column"), "1"}).exitCode,
              2);
    EXPECT_EQ(
        RunAdmin({QStringLiteral("reading"), QStringLiteral("--file"), dir.filePath("a.csv"), QStringLiteral("天丼")})
            .exitCode,
        2);
    EXPECT_EQ(RunAdmin({QStringLiteral("reading"), QStringLiteral("--file"), dir.filePath("a.csv"),
                        QStringLiteral("--column"), "0"})
                  .exitCode,
              2);
    // A file that is missing or empty gives exit code 1, with the reason in the error output.
    const AdminRun missing = RunAdmin({QStringLiteral("reading"), QStringLiteral("--file"), dir.filePath("a.csv")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("no such file"))) << missing.err.toStdString();
    QFile empty(dir.filePath(QStringLiteral("empty.csv")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const AdminRun nothing = RunAdmin({QStringLiteral("reading"), QStringLiteral("--file"), empty.fileName()});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_TRUE(nothing.err.contains(QStringLiteral("empty"))) << nothing.err.toStdString();
}
