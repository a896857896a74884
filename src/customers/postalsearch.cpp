/*
 * Drives a postal-code lookup: which way to search given which field is empty, the key to search
 * with, the result lines, how a chosen line splits back into zip and address, and the error text
 * shown when the zip database cannot be read. SearchPostalCodes reads only the finder's open
 * state, result count, truncation flag and results, and it starts no search itself.
 */
#include "customers/postalsearch.h"

#include "customers/zipnofinder.h"
#include "platform/datafolder.h"
#include "platform/prompt.h"
#include "store/helpers.h"

#include <QDir>
#include <QFileInfo>

std::optional<ZipDirection> LookupDirection(const QString &zipField, const QString &addressField)
{
    // The empty zip field decides first: with both fields empty the search goes from address to
    // zip, and with both filled there is nothing to look up.
    if (zipField.isEmpty())
        return ZipDirection::AddressToZip;
    if (addressField.isEmpty())
        return ZipDirection::ZipToAddress;
    return std::nullopt;
}

QString LookupKey(ZipDirection direction, const QString &text)
{
    if (direction == ZipDirection::ZipToAddress) {
        QString digits = text;
        digits.remove(QLatin1Char('-'));
        // Hyphens are removed before trimming: "123-4567" gives "1234567".
        return TrimField(digits);
    }
    return TrimField(text);
}

QString ZipDatabaseErrorText(const QString &firstLine, const QStringList &places, const QString &adminProgram)
{
    QStringList text{firstLine, QString(),
                     QStringLiteral("郵便番号データベース（%1）が見つからないか、壊れています。").arg(kZipDatabaseFile),
                     QStringLiteral("探した場所：")};
    for (const QString &place : places)
        text << QStringLiteral("・") + QDir::toNativeSeparators(place);
    // The data folder's copy is the one the shop may write (an installed one is read-only).
    const QString target = places.isEmpty() ? kZipDatabaseFile : places.front();
    text << QString()
         << QStringLiteral("作り直すには、端末で次のコマンドを実行して下さい"
                           "（Debian の skkdic-extra パッケージの郵便番号データを使います）：")
         << QStringLiteral("%1 zipdb build \"%2\"").arg(adminProgram, QDir::toNativeSeparators(target)) << QString()
         << QStringLiteral("作り直したデータベースは、ソラノワを再起動しなくても次の検索から使われます。");
    return text.join(QStringLiteral("\r\n"));
}

QString AdminProgramPath()
{
    const QString beside = ProgramFolder() + QStringLiteral("/soranowa-admin");
    // A program lying beside this one is preferred; otherwise the bare name is left for the
    // terminal to find.
    return QFileInfo(beside).isExecutable() ? beside : QStringLiteral("soranowa-admin");
}

QStringList SearchPostalCodes(ZipNoFinder &finder, bool *unreadable)
{
    QStringList lines;
    const auto reportUnreadable = [&](const QString &firstLine) {
        if (unreadable)
            *unreadable = true;
        ShowErrorBox(50, ZipDatabaseErrorText(firstLine, finder.Places(), AdminProgramPath()));
    };
    if (unreadable)
        *unreadable = false;
    // A closed finder is reported before its count is read.
    if (!finder.IsOpen()) {
        reportUnreadable(QStringLiteral("郵便番号データベースの読み込みエラー"));
        return lines;
    }
    const int count = finder.ResultCount();
    switch (count) {
    case 0:
        Prompt().ask({PromptIcon::Warning, QStringLiteral("検索エラー"),
                      QStringLiteral("該当する郵便番号・住所がございません。\r\n"
                                     "郵便番号を検索する時は、都道府県名・番地を省いて下さい。"),
                      PromptButtons::Ok});
        return lines;
    case -1:
        reportUnreadable(QStringLiteral("郵便番号データベースの読み込みエラーです。"));
        return lines;
    case -2:
        Prompt().ask({PromptIcon::None, QString(), QStringLiteral("検索条件を設定して下さい"), PromptButtons::Ok});
        return lines;
    case -3:
        Prompt().ask(
            {PromptIcon::None, QString(), QStringLiteral("検索用のエリアを確保できません"), PromptButtons::Ok});
        return lines;
    default:
        break;
    }
    // Any other negative count ends here with no box at all.
    if (count < 0)
        return lines;
    if (finder.IsTruncated())
        ShowWarning(QStringLiteral("該当住所が絞れません"), QStringLiteral("全てを検索出来なかった可能性があります"));
    for (int i = 0; i < count; ++i)
        lines << LookupLine(finder, i);
    return lines;
}

QString LookupLine(ZipNoFinder &finder, int i)
{
    QString zip = finder.ResultZip(i);
    // A trailing '*' on the zip is cut off and shown instead as " [×]" at the end of the line.
    const bool office = zip.endsWith(QLatin1Char('*'));
    if (office)
        zip.chop(1);
    return zip + QLatin1Char(' ') + finder.ResultAddress(i) + (office ? QStringLiteral(" [×]") : QString());
}

std::pair<QString, QString> LookupChoice(const QString &line)
{
    // This expects the layout LookupLine builds with a hyphenated seven-digit zip: "123-4567
    // ADDRESS" gives "1234567" and everything from position 9, including any " [×]" mark.
    return {line.mid(0, 3) + line.mid(4, 4), line.mid(9)};
}
