// The server on loopback, spoken to as a phone's browser does: raw HTTP over a socket.
#include "shopnettest.h"

#include "mock/rawhttp.h"
#include "mock/waitfor.h"
#include "shopnet/orderviews.h"

#include <QCoreApplication>
#include <QEventLoop>
#include "shopnet/http/shopnetserver.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace
{

using Reply = RawHttpReply;

// Puts a real listening server in front of the base fixture's service, so these tests go over TCP
// where the service tests call handle() directly.
struct ShopNetServerTest : ShopNetTest {
    std::unique_ptr<ShopNetServer> server;

    void SetUp() override
    {
        ShopNetTest::SetUp();
        // Built only after the base SetUp, because the service it wraps is created there.
        server = std::make_unique<ShopNetServer>(*service);
        QString error;
        // Port 0 lets the system pick a free port; server->port() then reports it for host() and
        // send(). A bind failure stops the test with the server's error text.
        ASSERT_TRUE(server->start({QHostAddress(QHostAddress::LocalHost)}, 0, &error)) << error.toStdString();
    }

    // Also used to build the Origin header, so POSTs sent here look same-origin.
    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(server->port()); }

    // One request on its own connection, read to the end of its body.
    Reply send(const QByteArray &method, const QByteArray &target, const QByteArray &extraHeaders = {},
               const QByteArray &body = {})
    {
        // The request is assembled by hand: extraHeaders must end each header with CRLF, and
        // Content-Length is always sent, 0 for an empty body.
        return RawHttp(server->port(), method + ' ' + target + " HTTP/1.1\r\nHost: " + host() + "\r\n" + extraHeaders +
                                           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
};

TEST_F(ShopNetServerTest, UnpairedBrowserGets401AndPairingSetsAStrictHttpOnlyCookie)
{
    addCustomer(1, "ヤマダ");
    addSale(today, 1, 1, 1);
    // Before pairing even the root page is refused, yet its body must carry the pairing
    // instructions and no customer data.
    const Reply page = send("GET", "/");
    EXPECT_EQ(page.status, 401);
    EXPECT_TRUE(page.body.contains("登録コード")) << "the unpaired page does not say how to pair";
    EXPECT_FALSE(page.body.contains("ヤマダ"));
    EXPECT_EQ(send("GET", "/api/deliveries").status, 401);

    const QString code = service->devices().IssueCode("佐藤");
    const QByteArray pairBody = R"({"code":")" + code.toLatin1() + "\"}";
    // Origin names this server's own host, so the pairing POST passes the origin check.
    const QByteArray origin = "Origin: http://" + host() + "\r\nContent-Type: application/json\r\n";
    const Reply paired = send("POST", "/api/pair", origin, pairBody);
    ASSERT_EQ(paired.status, 200) << paired.body.constData();
    // The session id must be exactly 32 lowercase hex characters with these attributes in this
    // order; capture group 1 is reused as the cookie below.
    const QRegularExpressionMatch cookie =
        QRegularExpression("Set-Cookie: sid=([0-9a-f]{32}); Path=/; HttpOnly; SameSite=Strict")
            .match(QString::fromLatin1(paired.head));
    ASSERT_TRUE(cookie.hasMatch()) << paired.head.constData();
    EXPECT_TRUE(paired.head.contains("Cache-Control: no-store"));
    // Sending the same code again must be refused: a code pairs only once.
    EXPECT_EQ(send("POST", "/api/pair", origin, pairBody).status, 403) << "a replayed code pairs again";

    // Reads need only the cookie; the request token is sent just for the step POST further down.
    const QByteArray session = "Cookie: sid=" + cookie.captured(1).toLatin1() + "\r\n";
    const Reply list = send("GET", "/api/deliveries", session);
    EXPECT_EQ(list.status, 200);
    EXPECT_TRUE(list.body.contains("ヤマダ"));
    const Reply staffPage = send("GET", "/", session);
    EXPECT_EQ(staffPage.status, 200);
    EXPECT_TRUE(staffPage.body.contains("/delivery.js"));
}

TEST_F(ShopNetServerTest, StepOverHttpIsStoredAndAConfirmedOrderReachesAnOpenPageWithinASecond)
{
    addCustomer(1, "ヤマダ");
    addSale(today, 1, 1, 1);
    const auto phone = pairPhone("佐藤");
    const QByteArray session = "Cookie: sid=" + phone.first + "\r\n";

    // A separate socket keeps the event stream open while every send() below uses its own short
    // connection.
    QTcpSocket events;
    events.connectToHost(QHostAddress::LocalHost, server->port());
    ASSERT_TRUE(events.waitForConnected(2000));
    events.write("GET /api/events HTTP/1.1\r\nHost: " + host() + "\r\n" + session + "\r\n");
    QByteArray stream;
    // Polls for up to ms, pumping the Qt event loop so the in-process server can accept and write,
    // then reading whatever arrived; returns the elapsed milliseconds once `what` is seen, or -1
    // on timeout. Text accumulates in stream, so callers clear it between waits to avoid matching
    // an earlier event.
    auto waitFor = [&](const QByteArray &what, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !stream.contains(what)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            events.waitForReadyRead(10);
            stream += events.readAll();
        }
        return stream.contains(what) ? t.elapsed() : -1;
    };
    // The hello event shows the stream is open; the response head must precede it in the same
    // buffer.
    ASSERT_GE(waitFor("data: hello", 2000), 0) << stream.constData();
    EXPECT_TRUE(stream.startsWith("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream"));
    stream.clear();

    // An order confirmed at the counter: the page hears of it within a second.
    addSale(today, 2, 1, 1);
    // Adding a sale is all that happens here; the change must reach the open stream within 1000
    // ms.
    const qint64 ms = waitFor("data: changed", 1000);
    EXPECT_GE(ms, 0) << "no change reached the open page";
    stream.clear();

    // The step must carry the stamp of the order as stored now.
    const QString stamp = SaleStamp(*data.records.ReadSale(1));
    // A step POST needs all three: the session cookie, the X-Request-Token from pairing, and a
    // same-origin Origin.
    const Reply step = send("POST", "/api/step",
                            session + "X-Request-Token: " + phone.second + "\r\nOrigin: http://" + host() +
                                "\r\nContent-Type: application/json\r\n",
                            R"({"key":"202405101","step":1,"stamp":")" + stamp.toLatin1() + "\"}");
    ASSERT_EQ(step.status, 200) << step.body.constData();
    // Step 1 moves the order from status 1 to 2 and records the paired phone's staff name.
    EXPECT_EQ(data.records.ReadSale(1)->Status, 2);
    EXPECT_EQ(data.records.ReadSale(1)->DeliveryStaff.trimmed(), "佐藤");
    EXPECT_GE(waitFor("data: changed", 1000), 0);

    // Without the session the stream gives nothing.
    QTcpSocket stranger;
    stranger.connectToHost(QHostAddress::LocalHost, server->port());
    ASSERT_TRUE(stranger.waitForConnected(2000));
    stranger.write("GET /api/events HTTP/1.1\r\nHost: " + host() + "\r\n\r\n");
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    // Reads only until the end of the response head, or one second.
    while (t.elapsed() < 1000 && !answer.contains("\r\n\r\n")) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        stranger.waitForReadyRead(10);
        answer += stranger.readAll();
    }
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 401")) << answer.constData();
    // The refused request is not counted, so only the paired phone's stream remains.
    EXPECT_EQ(server->openStreams(), 1);

    // A revoked phone's open page loses its connection.
    ASSERT_TRUE(service->devices().Revoke(service->devices().Devices().front().id));
    // The server is told explicitly to drop streams of revoked devices; the test then waits for
    // the client socket to see the close.
    server->EndRevokedStreams();
    WAIT_UNTIL(events.state() == QAbstractSocket::UnconnectedState);
    EXPECT_EQ(server->openStreams(), 0);
}

} // namespace
