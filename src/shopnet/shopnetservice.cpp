/*
 * Answers every shop-network request. handle first filters by peer address and body size, then
 * serves the pages that are open before pairing, and handles pairing under a PairingGuard.
 * Everything else needs a session cookie the DeviceBook accepts: the other pages, the session
 * data, the order lists, the event-stream marker and delivery steps. Pairing and steps must also
 * come from the same origin, and a step must carry the device's request token in a header. A
 * completed step emits orderMoved. SalesFileChanged rebuilds the record indexes when the sales
 * file's record count changed.
 */
#include "shopnet/shopnetservice.h"

#include "platform/clock.h"
#include "shopnet/orderviews.h"
#include "shopnet/phonestep.h"
#include "store/appdata.h"
#include "store/oledate.h"
#include "store/preferences.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace
{

const QByteArray kJson = QByteArrayLiteral("application/json; charset=utf-8");

WebResponse json(int status, const QJsonObject &body)
{
    WebResponse r;
    r.status = status;
    r.contentType = kJson;
    r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return r;
}

WebResponse message(int status, const QString &text)
{
    return json(status, QJsonObject{{QStringLiteral("message"), text}});
}

WebResponse unauthorized()
{
    return message(401, QStringLiteral("この端末は登録されていません。カウンターで登録してください。"));
}

// Changes come only from our own pages: a browser names the page's origin, and a page of another
// site cannot make the browser send our cookie (SameSite=Strict) nor read the request token.
bool sameOrigin(const WebRequest &request)
{
    // Without a Host header there is nothing to compare the origin with, so the change is refused.
    const QByteArray host = request.header("host");
    if (host.isEmpty())
        return false;
    const QByteArray origin = request.header("origin");
    if (!origin.isEmpty() && origin != "http://" + host)
        return false;
    const QByteArray site = request.header("sec-fetch-site");
    // Requests without Sec-Fetch-Site pass. "none" is what browsers send for a navigation the user
    // started.
    return site.isEmpty() || site == "same-origin" || site == "none";
}

// Files of the pages; those open before pairing are marked.
struct Asset {
    const char *path;
    const char *file;
    const char *type;
    // When true, the file is served without a session.
    bool open;
};
constexpr Asset kAssets[] = {
    {"/pair", "pair.html", "text/html; charset=utf-8", true},
    {"/pair.js", "pair.js", "text/javascript; charset=utf-8", true},
    {"/style.css", "style.css", "text/css; charset=utf-8", true},
    {"/", "delivery.html", "text/html; charset=utf-8", false},
    {"/delivery.js", "delivery.js", "text/javascript; charset=utf-8", false},
    {"/kitchen", "kitchen.html", "text/html; charset=utf-8", false},
    {"/kitchen.js", "kitchen.js", "text/javascript; charset=utf-8", false},
    {"/common.js", "common.js", "text/javascript; charset=utf-8", false},
};

const Asset *findAsset(const QString &path)
{
    for (const Asset &a : kAssets) {
        // Exact comparison: a prefix or a trailing slash does not match.
        if (path == QLatin1String(a.path))
            return &a;
    }
    return nullptr;
}

} // namespace

bool IsShopNetworkPeer(const QHostAddress &address)
{
    bool mapped = false;
    // toIPv4Address sets `mapped` for plain IPv4 and for IPv4-mapped IPv6 addresses, so both kinds
    // go through the same IPv4 tests.
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped) {
        // Each test compares the leading 8, 12 or 16 bits of the address with a fixed prefix.
        return (v4 >> 24) == 127 || (v4 >> 24) == 10 || (v4 >> 20) == 0xAC1 || (v4 >> 16) == 0xC0A8 ||
               (v4 >> 16) == 0xA9FE;
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    const Q_IPV6ADDR a = address.toIPv6Address();
    // Other IPv6 addresses pass only when they are loopback or when their leading 7 or 10 bits
    // match a fixed prefix.
    return address.isLoopback() || (a[0] & 0xFE) == 0xFC || (a[0] == 0xFE && (a[1] & 0xC0) == 0x80);
}

ShopNetService::ShopNetService(AppData &data, QObject *parent)
    : QObject(parent), m_data(data), m_devices(data.records.folder())
{
}

QString ShopNetService::salesFile() const
{
    return m_data.records.filePath(RecordStore::kSalesFile);
}

void ShopNetService::SalesFileChanged()
{
    RecordStore &records = m_data.records;
    const qint64 size = QFileInfo(salesFile()).size();
    // known is the byte length of the records the store has counted; NextSalesRecordNo is one past
    // the last record. Example: NextSalesRecordNo 11 means 10 records. A file that now holds 11
    // records compares 11 with 10 and rebuilds the indexes, while a record rewritten in place
    // leaves the count unchanged.
    const qint64 known = qint64(records.NextSalesRecordNo - 1) * kSalesRecordLength;
    if (size / kSalesRecordLength != known / kSalesRecordLength)
        records.BuildIndexes();
}

std::optional<PairedDevice> ShopNetService::sessionOf(const WebRequest &request)
{
    // Without a cookie there is no session, and the device book is not asked.
    const QByteArray token = request.cookie(kSessionCookie);
    if (token.isEmpty())
        return std::nullopt;
    return m_devices.SessionFor(QString::fromLatin1(token));
}

WebResponse ShopNetService::asset(const QString &name, int status) const
{
    for (const Asset &a : kAssets) {
        if (name != QLatin1String(a.file))
            continue;
        QFile f(QStringLiteral(":/shopnet/") + name);
        WebResponse r;
        // A page missing from the resources gives 404 with an empty body, still with its content
        // type.
        r.status = f.open(QIODevice::ReadOnly) ? status : 404;
        r.contentType = a.type;
        r.body = f.readAll();
        return r;
    }
    return message(404, QStringLiteral("ページが見つかりません。"));
}

WebResponse ShopNetService::handle(const WebRequest &request)
{
    // This check comes first, so a peer outside the shop network gets the same 403 for every path.
    if (!IsShopNetworkPeer(QHostAddress(request.peer)))
        return message(403, QStringLiteral("お店のネットワークからだけ使えます。"));
    // Oversize bodies are refused before any JSON is parsed.
    if (request.body.size() > kMaxBody)
        return message(413, QStringLiteral("要求が大きすぎます。"));
    const QString path = request.path();
    const bool get = request.method == "GET" || request.method == "HEAD";
    const bool post = request.method == "POST";
    const Asset *file = findAsset(path);

    // The pairing page, its script and the stylesheet are served without a session.
    if (file && file->open && get)
        return asset(QLatin1String(file->file));
    if (path == QLatin1String("/api/pair") && post) {
        if (!sameOrigin(request))
            return message(403, QStringLiteral("この操作は受け付けられません。"));
        return pair(request);
    }

    // Every path below needs a session. SessionFor also brings the device's last use up to date.
    const std::optional<PairedDevice> device = sessionOf(request);
    if (!device) {
        // A person who opens a page unpaired is shown how to pair, with the 401 all the same.
        if (file && get)
            return asset(QStringLiteral("pair.html"), 401);
        return unauthorized();
    }
    if (file && get)
        return asset(QLatin1String(file->file));
    // Gives the page its request token, which it must send back in x-request-token with each step.
    if (get && path == QLatin1String("/api/session")) {
        return json(200, QJsonObject{{QStringLiteral("staff"), device->staff},
                                     {QStringLiteral("device"), device->id},
                                     {QStringLiteral("requestToken"), device->requestToken}});
    }
    if (get && path == QLatin1String("/api/deliveries"))
        return json(200, QJsonObject{{QStringLiteral("orders"),
                                      DeliveryList(m_data.records, m_data.settings, device->staff, Clock::Today())}});
    if (get && path == QLatin1String("/api/kitchen"))
        return json(
            200, QJsonObject{{QStringLiteral("orders"), KitchenList(m_data.records, m_data.settings, Clock::Today())}});
    // Only a marker: the server writes the stream header itself and keeps the socket open.
    if (get && path == QLatin1String("/api/events")) {
        WebResponse r;
        r.eventStream = true;
        return r;
    }
    if (post && path == QLatin1String("/api/step")) {
        // The header is compared byte for byte with the device's request token.
        if (!sameOrigin(request) || request.header("x-request-token") != device->requestToken.toLatin1())
            return message(403, QStringLiteral("この操作は受け付けられません。ページを開き直してください。"));
        return step(request, *device);
    }
    return message(404, QStringLiteral("ページが見つかりません。"));
}

WebResponse ShopNetService::pair(const WebRequest &request)
{
    const int wait = m_guard.WaitSeconds();
    if (wait > 0) {
        WebResponse r = json(429, QJsonObject{{QStringLiteral("message"),
                                               QStringLiteral("しばらく待ってからもう一度入力してください。")},
                                              {QStringLiteral("wait"), wait}});
        // Retry-After carries the same rounded-up seconds as the body's "wait".
        r.headers.append({"Retry-After", QByteArray::number(wait)});
        return r;
    }
    const QString code = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("code")).toString();
    QString digits = code;
    // Dashes and spaces are removed, so "1234-5678" becomes "12345678". Anything that is then not
    // exactly eight characters fails without the book being asked.
    digits.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    std::optional<NewSession> session;
    if (digits.size() == 8)
        session = m_devices.Redeem(digits);
    if (!session) {
        // Every failed attempt counts towards the guard, malformed ones included.
        m_guard.Failed();
        return message(
            403, QStringLiteral("コードが違うか、期限が切れています。カウンターで新しいコードを出してください。"));
    }
    m_guard.Succeeded();
    WebResponse r = json(200, QJsonObject{{QStringLiteral("staff"), session->device.staff}});
    // The cookie lifetime matches kSessionDays: 30 * 24 * 3600 = 2592000 seconds. HttpOnly keeps
    // the token out of the page's scripts.
    r.headers.append({"Set-Cookie", kSessionCookie + '=' + session->token.toLatin1() +
                                        "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" +
                                        QByteArray::number(DeviceBook::kSessionDays * 24 * 3600)});
    return r;
}

WebResponse ShopNetService::step(const WebRequest &request, const PairedDevice &device)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString key = body.value(QStringLiteral("key")).toString();
    // A missing or non-numeric step reads as 0, which RunPhoneStep refuses as Changed once the
    // order is found.
    const PhoneStepResult result = RunPhoneStep(m_data.records, key, body.value(QStringLiteral("step")).toInt(),
                                                body.value(QStringLiteral("stamp")).toString(), device.staff,
                                                Prefs::ProgressMode.get(), ToOleDate(Clock::Now()));
    QJsonObject out{{QStringLiteral("message"), result.message}};
    // The current order goes back with every outcome that read one, so the phone can redraw it
    // even after a refusal.
    if (result.sale)
        out.insert(QStringLiteral("order"), OrderJson(m_data.records, m_data.settings, *result.sale, result.salePos));
    using O = PhoneStepResult::Outcome;
    switch (result.outcome) {
    case O::Done:
        // Emitted only on Done; the server then pushes "changed" to the open pages.
        emit orderMoved(key);
        return json(200, out);
    case O::Changed:
    case O::NotYours:
        // Both mean the phone's view was out of date or the delivery is not this phone's, and both
        // answer 409.
        return json(409, out);
    case O::NotFound:
        return json(404, out);
    case O::WriteFailed:
        // Falls out of the switch to the 500 below.
        break;
    }
    return json(500, out);
}
