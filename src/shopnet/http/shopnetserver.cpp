/*
 * Connects Qt's HTTP server to ShopNetService. Each request is copied into a WebRequest, answered
 * by the service, and written back with fixed safety headers. Event-stream answers are the
 * exception: they get a hand-written header, and their sockets are kept in m_streams. Two timers
 * do the rest. One polls the sales file and, on a change, lets the service refresh and pushes
 * "changed" to every stream. The other sends a comment line to the streams and disconnects those
 * whose session has ended. Neither timer runs until start succeeds.
 */
#include "shopnet/http/shopnetserver.h"

#include "shopnet/shopnetservice.h"
#include "store/recordstore.h"

#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

namespace
{

// Sent with every answer: nothing is cached, framed or fetched from elsewhere.
const QList<QPair<QByteArray, QByteArray>> kSafetyHeaders = {
    {"Cache-Control", "no-store"},
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Content-Security-Policy", "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; form-action 'self'"},
};

// Anything other than these five methods becomes "OTHER", which matches none of the service's GET,
// HEAD or POST routes.
QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    default:
        return "OTHER";
    }
}

} // namespace

ShopNetServer::ShopNetServer(ShopNetService &service, QObject *parent) : QAbstractHttpServer(parent), m_service(service)
{
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, &ShopNetServer::checkSalesFile);
    m_keepAlive.setInterval(kKeepAliveMs);
    // A comment line keeps idle connections open through phones' and routers' time-outs; a
    // revoked phone's page loses its connection then.
    connect(&m_keepAlive, &QTimer::timeout, this, [this] {
        EndRevokedStreams();
        sendToStreams(": \n\n");
    });
    // A step done on a phone reaches the other pages at once, without waiting for the next
    // sales-file poll.
    connect(&service, &ShopNetService::orderMoved, this, &ShopNetServer::notifyChanged);
}

ShopNetServer::~ShopNetServer()
{
    for (const Stream &s : m_streams) {
        if (s.socket)
            s.socket->disconnectFromHost();
    }
}

QList<QHostAddress> ShopNetServer::ShopAddresses()
{
    // Loopback always comes first, so the machine itself can open the pages even when it has no
    // private address.
    QList<QHostAddress> out{QHostAddress(QHostAddress::LocalHost)};
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol && IsShopNetworkPeer(a))
            out.append(a);
    }
    return out;
}

bool ShopNetServer::start(const QList<QHostAddress> &addresses, quint16 port, QString *error)
{
    // Every address or none: a port taken on one of them means another program answers there.
    bool all = !addresses.isEmpty();
    for (const QHostAddress &a : addresses) {
        // The first listen uses `port`; if that is 0 the system chooses one. Each later address
        // reuses the port actually bound, so all addresses share one number.
        const quint16 got = listen(a, m_port ? m_port : port);
        if (got == 0) {
            all = false;
            break;
        }
        m_port = got;
    }
    if (!all) {
        // Servers already bound to earlier addresses are closed again, so a partial start leaves
        // nothing listening.
        for (QTcpServer *s : servers())
            s->close();
        m_port = 0;
        if (error)
            *error =
                QStringLiteral("ポート %1 で待ち受けできません。ほかのプログラムが使っていないか確かめてください。")
                    .arg(port);
        return false;
    }
    // The first fingerprint is taken here as the baseline; only later changes of the file notify
    // the pages.
    checkSalesFile();
    m_watch.start();
    m_keepAlive.start();
    return true;
}

int ShopNetServer::openStreams() const
{
    int n = 0;
    for (const Stream &s : m_streams)
        n += s.socket && s.socket->state() == QAbstractSocket::ConnectedState;
    return n;
}

bool ShopNetServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    WebRequest r;
    r.method = methodName(request.method());
    // Only the path and query are passed on; the scheme and host are dropped.
    r.target = request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    r.headers = request.headers();
    r.body = request.body();
    // The service decides from this peer address whether the request comes from the shop network.
    r.peer = socket->peerAddress().toString();
    const WebResponse answer = m_service.handle(r);

    // An event stream is answered by hand, with no Content-Length and the socket left open. Its
    // first bytes tell the browser to reconnect after 1000 ms and give the page a first "hello"
    // event.
    if (answer.eventStream) {
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n";
        for (const auto &[k, v] : kSafetyHeaders)
            head += k + ": " + v + "\r\n";
        head += "Connection: keep-alive\r\n\r\nretry: 1000\ndata: hello\n\n";
        socket->write(head);
        // The request is kept so EndRevokedStreams can check its session cookie again later.
        m_streams.append({socket, r});
        return true;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(QHttpServerResponder::StatusCode(answer.status));
    QList<QPair<QByteArray, QByteArray>> headers = kSafetyHeaders;
    headers.append({"Content-Type", answer.contentType.isEmpty() ? QByteArray("text/plain") : answer.contentType});
    // HEAD answers announce a length of 0 and send no body.
    headers.append({"Content-Length", QByteArray::number(r.method == "HEAD" ? 0 : answer.body.size())});
    // Headers from the service, such as Set-Cookie or Retry-After, follow the fixed ones.
    headers.append(answer.headers);
    for (const auto &[key, value] : headers)
        responder.writeHeader(key, value);
    if (r.method != "HEAD")
        responder.writeBody(answer.body);
    return true;
}

void ShopNetServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

void ShopNetServer::notifyChanged()
{
    sendToStreams("data: changed\n\n");
}

void ShopNetServer::sendToStreams(const QByteArray &bytes)
{
    // Streams whose socket is gone or no longer connected are removed first, so write is called
    // only on live sockets.
    m_streams.removeIf(
        [](const Stream &s) { return !s.socket || s.socket->state() != QAbstractSocket::ConnectedState; });
    for (const Stream &s : m_streams)
        s.socket->write(bytes);
}

void ShopNetServer::EndRevokedStreams()
{
    for (const Stream &s : m_streams) {
        // The session is asked for again, so a page whose session was revoked or expired after it
        // opened loses its connection here. Its entry is removed at the next send.
        if (s.socket && !m_service.sessionOf(s.request))
            s.socket->disconnectFromHost();
    }
}

void ShopNetServer::checkSalesFile()
{
    const QFileInfo info(m_service.salesFile());
    // The print joins size, modification time and metadata-change time. A write that keeps the
    // size but touches the file still changes at least one of the times.
    const QByteArray print = QByteArray::number(info.size()) + ':' +
                             QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ':' +
                             QByteArray::number(info.metadataChangeTime().toMSecsSinceEpoch());
    if (print == m_salesFingerprint)
        return;
    // The first print after start only records the state, since there is nothing earlier to
    // compare it with.
    const bool first = m_salesFingerprint.isEmpty();
    m_salesFingerprint = print;
    if (first)
        return;
    // The service rebuilds its indexes first when whole records were added or removed, so the
    // pages then read current data.
    m_service.SalesFileChanged();
    notifyChanged();
}
