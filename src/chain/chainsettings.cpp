/*
 * Loads and saves the chain settings as preferences, checks them, and turns them into a libpq
 * connection string. It also maps the English failure texts of libpq and the sender to Japanese
 * for the staff. problems() gathers every failing check in the order of the fields, and Problem
 * and ProblemField both take its first entry, so they always agree on the field meant.
 * ChainErrorText tries its patterns in a fixed order, so a text matching several gets the earliest
 * message.
 */
#include "chain/chainsettings.h"

#include "store/preferences.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

// The checks in the order of the tab's fields: the first that fails is the one reported.
std::vector<std::pair<QString, QString>> problems(const ChainSettings &s)
{
    std::vector<std::pair<QString, QString>> out;
    // Each entry pairs the field key that ProblemField returns with the message that Problem
    // returns.
    const auto add = [&](const char *field, const QString &text) { out.emplace_back(QLatin1String(field), text); };
    if (s.host.trimmed().isEmpty())
        add("host", QStringLiteral("サーバーを入力して下さい。"));
    // The port is checked by range only: 0 or 70000 fail, 5432 passes.
    if (s.port < 1 || s.port > 65535)
        add("port", QStringLiteral("ポート番号は1～65535の数字で入力して下さい。"));
    if (s.database.trimmed().isEmpty())
        add("database", QStringLiteral("データベース名を入力して下さい。"));
    // An empty code gets its own message before the form check, which would reject it too.
    if (s.shopCode.isEmpty())
        add("shop", QStringLiteral("店舗コードを入力して下さい。"));
    else if (!IsValidShopCode(s.shopCode))
        add("shop", QStringLiteral("店舗コードは半角英数字と「-」「_」の16文字以内で入力して下さい。"));
    if (s.user.trimmed().isEmpty())
        add("user", QStringLiteral("ユーザー名を入力して下さい。"));
    // The CA file is checked only when the certificate is to be verified; a blank path and a path
    // that is not a file give different messages.
    if (s.verifyServer && s.caFile.trimmed().isEmpty())
        add("ca", QStringLiteral("サーバー証明書を確認するCAファイルを指定して下さい。"));
    else if (s.verifyServer && !QFileInfo(s.caFile).isFile())
        add("ca", QStringLiteral("CAファイル「%1」が見つかりません。").arg(s.caFile));
    return out;
}

// A value of a libpq connection string: quoted, with backslash and quote escaped.
QString quoted(const QString &value)
{
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again: it's becomes 'it\'s', and a\b becomes 'a\\b'.
    QString v = value;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

bool contains(const QString &text, const char *part)
{
    // Matching ignores case, so "ssl" in a message matches the "SSL" pattern.
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

} // namespace

ChainSettings ChainSettings::Load()
{
    ChainSettings s;
    s.host = Prefs::ChainHost.get();
    s.port = int(Prefs::ChainPort.get());
    s.database = Prefs::ChainDatabase.get();
    s.shopCode = Prefs::ChainShop.get();
    s.user = Prefs::ChainUser.get();
    s.verifyServer = Prefs::ChainTls.get();
    s.caFile = Prefs::ChainCaFile.get();
    // A stored interval outside 1..60 minutes is pulled to the nearer end: 0 becomes 1, and 90
    // becomes 60.
    s.intervalMinutes = int(std::clamp<qint64>(Prefs::ChainInterval.get(), 1, 60));
    return s;
}

void ChainSettings::Save() const
{
    // The text fields are trimmed as stored except the shop code, which is kept as entered, so a
    // stray space still fails its check.
    Prefs::ChainHost.set(host.trimmed());
    Prefs::ChainPort.set(qint64(port));
    Prefs::ChainDatabase.set(database.trimmed());
    Prefs::ChainShop.set(shopCode);
    Prefs::ChainUser.set(user.trimmed());
    Prefs::ChainTls.set(verifyServer);
    Prefs::ChainCaFile.set(caFile.trimmed());
    Prefs::ChainInterval.set(qint64(intervalMinutes));
}

bool ChainSettings::IsEmpty() const
{
    // Port, TLS and interval are not looked at, so settings holding only defaults count as empty.
    return host.trimmed().isEmpty() && database.trimmed().isEmpty() && shopCode.isEmpty() && user.trimmed().isEmpty();
}

QString ChainSettings::Problem() const
{
    const auto all = problems(*this);
    return all.empty() ? QString() : all.front().second;
}

QString ChainSettings::ProblemField() const
{
    const auto all = problems(*this);
    return all.empty() ? QString() : all.front().first;
}

QString ChainSettings::ConnectionString(const QString &password) const
{
    // Host, database and user are quoted after trimming, matching what Save stores; the port is a
    // bare number.
    QStringList parts{
        QStringLiteral("host=") + quoted(host.trimmed()),
        QStringLiteral("port=%1").arg(port),
        QStringLiteral("dbname=") + quoted(database.trimmed()),
        QStringLiteral("user=") + quoted(user.trimmed()),
        QStringLiteral("application_name=soranowa"),
        // A cut line is noticed within about a minute rather than at the system's TCP timeout.
        QStringLiteral("connect_timeout=10"),
        QStringLiteral("keepalives=1"),
        QStringLiteral("keepalives_idle=30"),
        QStringLiteral("keepalives_interval=10"),
        QStringLiteral("keepalives_count=3"),
    };
    if (verifyServer)
        parts << QStringLiteral("sslmode=verify-full") << QStringLiteral("sslrootcert=") + quoted(caFile.trimmed());
    else
        parts << QStringLiteral("sslmode=prefer");
    // Without one here libpq looks in PGPASSWORD and ~/.pgpass, as the headless tool relies on.
    if (!password.isEmpty())
        parts << QStringLiteral("password=") + quoted(password);
    return parts.join(QLatin1Char(' '));
}

bool IsValidShopCode(const QString &code)
{
    // The pattern is anchored and built once; a 17-character code, or one holding a space or a
    // non-ASCII letter, fails.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{1,16}$"));
    return form.match(code).hasMatch();
}

QString ChainErrorText(const QString &error)
{
    // The checks go from specific to general; the wide cannot-connect list comes late because
    // phrases such as "connection to server" also appear in texts matched earlier.
    if (contains(error, "password authentication failed") || contains(error, "no password supplied") ||
        (contains(error, "role \"") && contains(error, "does not exist")))
        return QStringLiteral("ユーザー名かパスワードが違います。");
    if (contains(error, "could not translate host name"))
        return QStringLiteral("サーバーが見つかりません。サーバーの名前を確かめて下さい。");
    // A line cut inside TLS speaks of SSL too, but is no certificate problem.
    const bool cutInsideTls =
        contains(error, "SSL SYSCALL") || contains(error, "EOF detected") || contains(error, "closed unexpectedly");
    if (!cutInsideTls && (contains(error, "certificate") || contains(error, "SSL") || contains(error, "sslrootcert")))
        return QStringLiteral("サーバーの証明書を確認できません。サーバーの名前とCAファイルを確かめて下さい。");
    if (contains(error, "database \"") && contains(error, "does not exist"))
        return QStringLiteral("本部のサーバーにそのデータベースがありません。データベース名を確かめて下さい。");
    if (contains(error, "relation \"") && contains(error, "does not exist"))
        return QStringLiteral("本部のデータベースがまだ準備されていません。本部に連絡して下さい。");
    if (contains(error, "permission denied"))
        return QStringLiteral("このユーザーには本部のデータベースに書き込む権限がありません。本部に連絡して下さい。");
    if (contains(error, "has no outbox"))
        return QStringLiteral("まだ本部に参加していません。「本部に参加」で最初の送信を行って下さい。");
    if (contains(error, "first load") && contains(error, "was stopped"))
        return QStringLiteral(
            "本部への参加（最初の送信）が途中で止まっています。「本部に参加」をもう一度押して下さい。");
    if (contains(error, "already took in") || contains(error, "entries are missing"))
        return QStringLiteral("送信待ちの記録の番号が本部の記録と合いません。データを古いバックアップから戻した可能性が"
                              "あります。本部に連絡して下さい。");
    // Any text containing "cancel" that no earlier check caught is reported as stopped.
    if (contains(error, "cancel"))
        return QStringLiteral("中止しました。");
    if (contains(error, "could not connect") || contains(error, "connection refused") ||
        contains(error, "server closed the connection") || contains(error, "timeout") ||
        contains(error, "unreachable") || contains(error, "no connection") || contains(error, "could not receive") ||
        contains(error, "could not send") || contains(error, "terminating connection") || cutInsideTls ||
        contains(error, "the database system is") || contains(error, "connection to server") ||
        contains(error, "No such file or directory"))
        return QStringLiteral("本部のサーバーにつながりません。回線と、サーバーが動いているかを確かめて下さい。");
    // An unrecognised failure shows only its first line, so "ERROR: x\nDETAIL: y" gives the
    // message ending in （ERROR: x）.
    return QStringLiteral("本部への送信に失敗しました。（%1）").arg(error.section(QLatin1Char('\n'), 0, 0));
}
