// The phones' server on loopback, each figure the median of five runs beside a baseline measured
// in the same run:
//   a step pressed on a phone, stored and on the counter's board  vs  the same step through the
//       core operation and a board refresh                                        target < 100 ms
//   a confirmed order reaching an open kitchen events stream  vs  storing the order   target < 1 s
//   the CPU of the program at rest serving 30 connected phones  vs  at rest without the server
//                                                                   target < 2 % of one core more
//
//   bench_shopnet [--rest-seconds N]   (each of the five rest runs lasts N seconds, 6 at first)
// The shop is generated in a fresh folder under /tmp (100,000 earlier sales) and removed at the end.
#include "../tests/mock/onedishsale.h"
#include "benchsupport.h"
#include "board/ui/frmJokyo.h"
#include "orders/ordercommit.h"
#include "platform/clock.h"
#include "shopnet/http/shopnetserver.h"
#include "shopnet/orderviews.h"
#include "shopnet/phonestep.h"
#include "shopnet/shopnetservice.h"
#include "store/appdata.h"
#include "store/oledate.h"
#include "store/recordstore.h"
#include "store/saleamounts.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <memory>
#include <thread>

namespace
{

// A hundred thousand sales are written before the shop opens, so every stored step and committed
// order runs against a sales file of realistic size.
constexpr int kHistory = 100000;
constexpr int kCustomers = 200;
constexpr int kPhones = 30;
constexpr int kRuns = 5;

using Steady = std::chrono::steady_clock;

// The default `to` is evaluated at each call, so `msSince(start)` measures from `start` up to the
// moment of the call.
double msSince(Steady::time_point from, Steady::time_point to = Steady::now())
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Adds user and system CPU time of the whole process, with all its threads, in milliseconds. For
// example, 1 s plus 300,000 µs user and 200,000 µs system gives 1000 + 500 = 1500 ms; a
// microsecond sum above one million is still right because it is divided as a whole.
double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

bool generate(const QString &folder)
{
    SalesRecord s = OneDishSale(QStringLiteral("20240301"), 0, QStringLiteral("ラーメン"), 650);
    s.OrderStaff = QStringLiteral("田中");
    s.DeliverTo = kNoOption;
    const QByteArray sale = s.toBytes();
    return writeChunked(folder + "/Sales.snw", kHistory, kSalesRecordLength, [&](int i, char *out) {
        std::memcpy(out, sale.constData(), kSalesRecordLength);
        RecordBytes::PutInt16(out + SalesOffsets::OrderNo, qint16(i % 30000 + 1));
        RecordBytes::PutInt32(out + SalesOffsets::CustomerId, i % kCustomers + 1);
    });
}

// A phone on the network: its exchange runs on a thread of its own while this thread's event loop
// serves it, as the program's does.
void asPhone(const std::function<void()> &phone)
{
    // The server lives on this thread and needs its event loop running. A blocking socket wait
    // here would stall it, so the phone runs on another thread and ends the loop with a queued
    // quit once it returns.
    QEventLoop loop;
    std::thread t([&] {
        phone();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    t.join();
}

// Reads from `socket` until `bytes` holds `what`; false after five seconds without it.
bool readUntil(QTcpSocket &socket, QByteArray &bytes, const QByteArray &what)
{
    // The five seconds restart at each arrival of new bytes, so a slow trickle can wait longer
    // than five seconds in all; each pass searches the whole accumulated buffer.
    while (!bytes.contains(what)) {
        if (!socket.waitForReadyRead(5000))
            return false;
        bytes += socket.readAll();
    }
    return true;
}

// Members initialise in declaration order, so `data` is built before `service`, which takes it.
// Server and board are pointers so they can be made after the files open, and the server can be
// dropped and recreated for the rest measurement.
struct Shop {
    QString folder;
    AppData data;
    ShopNetService service{data};
    std::unique_ptr<ShopNetServer> server;
    std::unique_ptr<frmJokyo> board;
    int nextNo = 1;

    explicit Shop(const QString &f) : folder(f), data(f) {}

    bool open()
    {
        // Files and indexes must be open before customers are added, and customers must exist
        // before the board is built and the server starts.
        if (!data.records.OpenRecordFiles() || !data.records.BuildIndexes())
            return false;
        data.settings.StaffList = {QString(), QStringLiteral("田中"), QStringLiteral("佐藤")};
        for (int id = 1; id <= kCustomers; ++id) {
            CustomerRecord c;
            c.CustomerId = id;
            // Phone numbers are "03" followed by 12340000 + id, e.g. id 1 gives "0312340001".
            c.Tel = QStringLiteral("03%1").arg(12340000 + id);
            c.NameKana = QStringLiteral("ﾔﾏﾀﾞ");
            c.City = QStringLiteral("東京都新宿区");
            c.Banchi = QStringLiteral("西新宿2-8-1");
            if (!data.records.AddCustomer(c))
                return false;
        }
        board = std::make_unique<frmJokyo>(data);
        // Redraws the board on each moved order; `board` as context object ends the connection if
        // the board is destroyed.
        QObject::connect(&service, &ShopNetService::orderMoved, board.get(), [this] { board->Re_view(); });
        return serve();
    }

    bool serve()
    {
        // Port 0 lets the system choose a free port, which `port()` then reports. Assigning a new
        // server destroys any previous one.
        server = std::make_unique<ShopNetServer>(service);
        QString error;
        return server->start({QHostAddress(QHostAddress::LocalHost)}, 0, &error);
    }

    // A new order of today, received and not yet departed; its key.
    QString addOrder()
    {
        SalesRecord s;
        // Order numbers count up from 1 per shop and customers follow them: order 1 goes to
        // customer 2, order 200 to customer 1. Status 1 is the state that the phone step in `main`
        // is expected to turn into 2.
        s.OrderDate = Clock::Today().toString("yyyyMMdd");
        s.OrderNo = qint16(nextNo++);
        s.CustomerId = 1 + s.OrderNo % kCustomers;
        s.OrderTime = ToOleDate(Clock::Now());
        s.OrderStaff = QStringLiteral("田中");
        s.ItemName[1] = QStringLiteral("ラーメン");
        s.ItemQty[1] = 2;
        s.ItemPrice[1] = YenToCurrency(650);
        s.DeliverTo = kNoOption;
        s.DesignatedTime = s.DepartTime = s.DoneTime = s.CollectTime = kUnsetTime;
        s.Status = 1;
        data.records.AddSale(s);
        return s.OrderKey();
    }

    QString stampOf(const QString &key)
    {
        // The stamp of the sale as it is stored now, sent along with a step request for that sale.
        return SaleStamp(*data.records.ReadSale(data.records.FindSalePosByKey(key)));
    }

    // A paired phone's cookie and request token.
    std::pair<QByteArray, QByteArray> pair()
    {
        // Pairing is done through `service.handle` directly, not over the socket. The cookie is
        // the 32 characters after "sid=", and the session answer supplies the request token that
        // later requests must carry.
        WebRequest r;
        r.method = "POST";
        r.target = "/api/pair";
        r.peer = QStringLiteral("127.0.0.1");
        r.headers = {{"Host", host()}, {"Content-Type", "application/json"}};
        r.body = R"({"code":")" + service.devices().IssueCode(QStringLiteral("佐藤")).toLatin1() + "\"}";
        QByteArray cookie;
        for (const auto &[k, v] : service.handle(r).headers) {
            if (k == "Set-Cookie")
                cookie = v.mid(4, 32);
        }
        WebRequest s;
        s.method = "GET";
        s.target = "/api/session";
        s.peer = r.peer;
        s.headers = {{"Host", host()}, {"Cookie", "sid=" + cookie}};
        const QJsonObject session = QJsonDocument::fromJson(service.handle(s).body).object();
        return {cookie, session.value(QStringLiteral("requestToken")).toString().toLatin1()};
    }

    // Host header value matching the server's current port, which changes whenever `serve` starts
    // a new server.
    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(server->port()); }
};

// CPU milliseconds the process spends in `seconds` of its event loop with nothing to do.
double restCpu(int seconds)
{
    // Idle CPU is measured with only the loop's timer pending, so anything the process does in
    // these seconds is counted.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    const double before = cpuMs();
    loop.exec();
    return cpuMs() - before;
}

void print(const char *what, const Timings &t, const Timings &base, const char *target)
{
    std::printf("%-44s %s\n  %-42s %s\n  %s   %s\n", what, t.text().c_str(), "baseline", base.text().c_str(),
                ratioText(t, base).c_str(), target);
}

} // namespace

int main(int argc, char **argv)
{
    // Runs without a display unless a platform is already set in the environment.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int restSeconds = 6;
    // The flag is read only when a value follows it; a value below 1 or one that is not a number
    // gives 1 second.
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--rest-seconds")
            restSeconds = std::max(1, QByteArray(argv[i + 1]).toInt());
    }
    // The process id in the name keeps two runs at once from sharing a folder.
    const QString folder = QDir::tempPath() + QStringLiteral("/soranowa-bench-shopnet-%1").arg(app.applicationPid());
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    int rc = 0;
    {
        if (!generate(folder)) {
            std::fprintf(stderr, "cannot write the data folder %s\n", qPrintable(folder));
            return 1;
        }
        Shop shop(folder);
        if (!shop.open()) {
            std::fprintf(stderr, "cannot open the shop in %s\n", qPrintable(folder));
            QDir(folder).removeRecursively();
            return 1;
        }
        std::printf("%d earlier sales, %d customers; server on 127.0.0.1:%d\n", kHistory, kCustomers,
                    shop.server->port());
        // One paired phone is reused by all steps and event streams below.
        const auto phone = shop.pair();

        // A step pressed on a phone: stored and on the board when its answer arrives, since the
        // board is refreshed before the answer goes out.
        QString key;
        // The baseline takes the same step in process, stored and board refreshed, with no HTTP or
        // socket in between.
        const Timings direct = timeRuns(
            kRuns, [&] { key = shop.addOrder(); },
            [&] {
                const int pos = shop.data.records.FindSalePosByKey(key);
                RunPhoneStep(shop.data.records, key, 1, SaleStamp(*shop.data.records.ReadSale(pos)),
                             QStringLiteral("佐藤"), ProgressMode::Normal, ToOleDate(Clock::Now()));
                shop.board->Re_view();
            });
        Timings pressed;
        int refused = 0;
        for (int i = 0; i < kRuns; ++i) {
            key = shop.addOrder();
            const QByteArray body =
                R"({"key":")" + key.toLatin1() + R"(","step":1,"stamp":")" + shop.stampOf(key).toLatin1() + "\"}";
            const QByteArray request =
                "POST /api/step HTTP/1.1\r\nHost: " + shop.host() + "\r\nCookie: sid=" + phone.first +
                "\r\nX-Request-Token: " + phone.second + "\r\nOrigin: http://" + shop.host() +
                "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                "\r\n\r\n" + body;
            const quint16 port = shop.server->port();
            // The clock starts before the thread and the connection, so connecting is part of the
            // figure.
            const Steady::time_point start = Steady::now();
            double ms = 0;
            QByteArray answer;
            asPhone([&] {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, port);
                // `ms` stays 0 unless the answer's body arrived; a missing answer shows as a zero
                // run.
                if (s.waitForConnected(5000) && s.write(request) > 0 && readUntil(s, answer, "\"message\""))
                    ms = msSince(start);
            });
            pressed.ms.push_back(ms);
            // A run counts as refused when the answer is not 200 or the sale did not reach status
            // 2.
            refused += !answer.startsWith("HTTP/1.1 200") ||
                       shop.data.records.ReadSale(shop.data.records.FindSalePosByKey(key))->Status != 2;
        }
        print("step on a phone, stored and on the board:", pressed, direct,
              pressed.median() < 100 ? "target < 100 ms: met" : "target < 100 ms: MISSED");
        if (refused || pressed.median() >= 100)
            rc = 1;

        // A confirmed order reaching a kitchen page's open events stream.
        OrderCommitInput in;
        in.Lines = {{QStringLiteral("ラーメン"), kNoOption, 650, 1}};
        in.Staff = QStringLiteral("田中");
        in.DeliverTo = kNoOption;
        // Each confirmation commits a one-dish order for customer 1, read afresh each time.
        const auto confirm = [&] {
            const auto customer = shop.data.records.ReadCustomer(shop.data.records.FindCustomerPos(1));
            return customer && CommitOrder(shop.data, in, *customer);
        };
        const Timings store = timeRuns(kRuns, [&] { confirm(); });
        Timings reached;
        for (int i = 0; i < kRuns; ++i) {
            const quint16 port = shop.server->port();
            const QByteArray request =
                "GET /api/events HTTP/1.1\r\nHost: " + shop.host() + "\r\nCookie: sid=" + phone.first + "\r\n\r\n";
            // Written on the phone thread; a failed run leaves 0, which the `low()` check below
            // catches.
            std::atomic<double> ms = 0;
            asPhone([&] {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, port);
                QByteArray stream;
                // The greeting shows that the stream is open before the order is committed, so its
                // change event cannot be missed.
                if (!s.waitForConnected(5000) || s.write(request) <= 0 || !readUntil(s, stream, "data: hello"))
                    return;
                std::atomic<bool> stored = false;
                Steady::time_point start;
                // The commit is posted to the main thread, where the records and server live,
                // while the phone thread waits on the stream. `start` is taken there so the figure
                // covers the commit and the delivery.
                QMetaObject::invokeMethod(
                    &app,
                    [&] {
                        start = Steady::now();
                        confirm();
                        stored = true;
                    },
                    Qt::QueuedConnection);
                stream.clear();
                if (readUntil(s, stream, "data: changed")) {
                    // The change event can arrive while `confirm` is still running; waiting on the
                    // atomic `stored` also makes the plain write of `start` visible before it is
                    // read.
                    while (!stored)
                        std::this_thread::yield();
                    ms = msSince(start);
                }
            });
            reached.ms.push_back(ms);
        }
        print("confirmed order reaching the kitchen stream:", reached, store,
              reached.median() < 1000 ? "target < 1 s: met" : "target < 1 s: MISSED");
        if (reached.low() <= 0 || reached.median() >= 1000)
            rc = 1;

        // At rest: the program with the board open, then serving 30 connected phones.
        Timings alone;
        // The baseline runs without any server, with the board still open.
        shop.server.reset();
        for (int i = 0; i < kRuns; ++i)
            alone.ms.push_back(restCpu(restSeconds));
        shop.serve();
        ShopNetServer &serving = *shop.server;
        std::vector<std::unique_ptr<QTcpSocket>> phones;
        for (int i = 0; i < kPhones; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, serving.port());
            QObject::connect(
                s.get(), &QTcpSocket::connected, s.get(), [&serving, sock = s.get(), cookie = shop.pair().first] {
                    sock->write("GET /api/events HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(serving.port()) +
                                "\r\nCookie: sid=" + cookie + "\r\n\r\n");
                });
            // Draining each socket keeps unread stream data from piling up.
            QObject::connect(s.get(), &QTcpSocket::readyRead, s.get(), [sock = s.get()] { sock->readAll(); });
            phones.push_back(std::move(s));
        }
        // One second lets the server accept the connections and open their streams before they are
        // counted and measured; its CPU figure is discarded.
        restCpu(1);
        std::printf("connected phones: %d\n", serving.openStreams());
        Timings serving30;
        for (int i = 0; i < kRuns; ++i)
            serving30.ms.push_back(restCpu(restSeconds));
        // CPU ms over `restSeconds * 1000` ms times 100 gives percent of one core; e.g. 60 ms more
        // over 6 s is 60 / 60 = 1 %.
        const double share = (serving30.median() - alone.median()) / (restSeconds * 10.0);
        std::printf("CPU at rest over %d s, 30 phones connected: %s\n  %-42s %s\n  %s   %.2f %% of one core more (%.2f "
                    "%% in all)   target < 2 %%: %s\n",
                    restSeconds, serving30.text().c_str(), "baseline, the program without the server",
                    alone.text().c_str(), ratioText(serving30, alone).c_str(), share,
                    serving30.median() / (restSeconds * 10.0), share < 2 ? "met" : "MISSED");
        // A run also fails if fewer than all 30 streams were open.
        if (serving.openStreams() != kPhones || share >= 2)
            rc = 1;
    }
    // Leaves the folder, which is the current directory, before deleting it.
    QDir::setCurrent(QDir::tempPath());
    QDir(folder).removeRecursively();
    return rc;
}
