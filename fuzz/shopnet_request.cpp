// A request to the shop-network server as raw bytes: request line, headers and body, from a peer
// on the shop's network. The rules must never crash, never answer 200 to a stranger with data,
// and never change the sales file without a valid session and request token.
#include "fuzzsupport.h"

#include "shopnet/devicebook.h"
#include "shopnet/shopnetservice.h"
#include "store/appdata.h"

#include <QFile>

namespace
{

struct Shop {
    AppData data{Fuzz::DataFolder()};
    ShopNetService service{data};
    NewSession phone;
    Shop()
    {
        data.records.OpenRecordFiles();
        data.records.BuildIndexes();
        // One paired phone, so the fuzzer reaches past the session check too.
        phone = service.devices().Redeem(service.devices().IssueCode(QStringLiteral("山田"))).value_or(NewSession{});
    }
};

WebRequest parse(const QByteArray &bytes)
{
    WebRequest r;
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    const QByteArray head = headEnd < 0 ? bytes : bytes.left(headEnd);
    r.body = headEnd < 0 ? QByteArray() : bytes.mid(headEnd + 4);
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = first.value(0);
    r.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            r.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    r.peer = QStringLiteral("192.168.1.20");
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Shop shop;
    Fuzz::Input in(data, size);
    const uint8_t flags = in.byte();
    WebRequest request = parse(in.rest());
    if (flags & 1)
        request.headers.append({"Cookie", "sid=" + shop.phone.token.toLatin1()});
    if (flags & 2)
        request.headers.append({"X-Request-Token", shop.phone.device.requestToken.toLatin1()});
    const QByteArray salesBefore = [] {
        QFile f(Fuzz::DataFolder() + QStringLiteral("/Sales.snw"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const WebResponse answer = shop.service.handle(request);
    const bool session = shop.service.sessionOf(request).has_value();
    const QString path = request.path();
    const bool open = path == QLatin1String("/pair") || path == QLatin1String("/pair.js") ||
                      path == QLatin1String("/style.css") || path == QLatin1String("/api/pair");
    if (!session && !open)
        Fuzz::Check(answer.status == 401 || answer.status == 403 || answer.status == 413, "a stranger got in");
    QFile f(Fuzz::DataFolder() + QStringLiteral("/Sales.snw"));
    const QByteArray salesAfter = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (!session)
        Fuzz::Check(salesAfter == salesBefore, "the sales file changed without a session");
    return 0;
}
