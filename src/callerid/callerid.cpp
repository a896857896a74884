/*
 * Gets the incoming caller's number, either from the first line of a file in a shared folder (any
 * CTI mode other than "1") or by sending an init command to a port device (mode "1"), and keeps it
 * in `m_latest`. Record then adds that number to the history, named from the customer index or
 * else the phone book, and passes the new panel text to the optional `callerPanelChanged`
 * callback. Record stores whatever Fetch last left in `m_latest`, so Fetch is expected to run
 * first.
 */
#include "callerid/callerid.h"

#include "callerid/ctiport.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "store/appdata.h"
#include "store/cp932.h"
#include "store/helpers.h"

#include <QDir>
#include <QFile>

namespace
{

// Only the first line matters; a huge or binary file is not read further.
constexpr qint64 kMaxLine = 4096;

} // namespace

std::optional<QString> ReadSharedCtiNumber(const QString &folder)
{
    // A blank folder setting gives the same result as an unreadable file.
    if (folder.trimmed().isEmpty())
        return std::nullopt;
    // Whitespace around the configured folder is ignored; the file name is fixed by
    // `kCtiFileName`.
    QFile file(QDir(folder.trimmed()).filePath(kCtiFileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = file.readLine(kMaxLine);
    // An empty file with no read error is not a failure; it yields an empty string, which
    // readSharedFile ignores.
    if (line.isEmpty() && file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Every trailing CR and LF is removed, so a line such as "0312345678\r\n" becomes
    // "0312345678".
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // The file's bytes are decoded as CP932.
    return FromCp932(line);
}

QString CallerNameOf(AppData &data, const QString &number)
{
    // An empty or non-numeric number is never looked up.
    if (number.isEmpty() || !IsNumericInput(number))
        return QStringLiteral("???");
    const int pos = data.records.FindCustomerPosByTel(number);
    // Found positions start at 1, so 0 and negative results mean not found.
    if (pos >= 1)
        return data.records.CustomerIndex[pos].NameKana;
    const int bookPos = data.records.FindPhoneBookPosByTel(number);
    if (bookPos >= 1) {
        // A phone-book match whose entry cannot be read falls through to "新規".
        if (const auto entry = data.records.ReadPhoneBookEntry(bookPos))
            return TrimField(entry->Name);
    }
    return QStringLiteral("新規");
}

QString CallerId::Fetch(const std::function<void(bool)> &busy)
{
    const CtiSettings &cti = m_data.settings.Cti;
    // Only the exact string "1" selects the port query.
    if (cti.CtiMode != QLatin1String("1")) {
        readSharedFile();
        return m_latest;
    }
    const int port = CtiPortNumber(cti.CtiPort);
    TaQuery query;
    query.Device = CtiPortDevice(port);
    query.PortName = CtiPortName(port);
    // The init command is sent in CP932 with CRLF appended, and the query waits at most 3000 ms;
    // `busy` is passed along with it.
    query.Command = ToCp932(cti.CtiInitCommand) + "\r\n";
    query.TimeoutMs = 3000;
    query.Asker = CtiAsker::OrderWindow;
    query.busy = busy;
    const TaQueryResult result = RunTaQuery(query);
    ShowTaQueryFailure(result);
    // The query's text is stored as it came back, and ShowTaQueryFailure has already run on the
    // result.
    m_latest = result.Text;
    return m_latest;
}

void CallerId::readSharedFile()
{
    // A file that cannot be read, or holds no number (the network tool may be rewriting it),
    // leaves the number fetched before.
    const auto number = ReadSharedCtiNumber(m_data.settings.Cti.CtiFolder);
    if (number && !number->isEmpty())
        m_latest = *number;
    // The warning appears only while no number has ever been obtained.
    if (m_latest.isEmpty())
        ShowWarning(QStringLiteral("着信番号を参照できません"),
                    QStringLiteral("着信番号参照フォルダの設定が間違っています。\n"
                                   "左メニューの[設定]-[CTI設定]で参照フォルダを確認して下さい。"));
}

void CallerId::Record()
{
    // The history decides whether this number becomes a new entry, and the name is looked up
    // through CallerNameOf.
    const bool recorded =
        m_history.Record(m_latest, Clock::Now(), [this](const QString &n) { return CallerNameOf(m_data, n); });
    if (!recorded)
        return;
    // The entry just recorded is the one at the front.
    const CallEntry &newest = m_history.Entries().front();
    m_panelText = QStringLiteral("最新着信番号：") + newest.Number + QLatin1Char(' ') + newest.Name;
    if (callerPanelChanged)
        callerPanelChanged(m_panelText);
}

QString CallerId::ReplacedPanelText(const QString &oldTel)
{
    return QStringLiteral("直前入力番号：") + oldTel;
}
