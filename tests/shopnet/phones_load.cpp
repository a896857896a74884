// Thirty phones on loopback for a long stretch (SORANOWA_LOAD_SECONDS, ten minutes unless set):
// each keeps its live events connection open and polls the delivery and kitchen lists while the
// counter confirms orders and moves them on, and the delivery staff move them on from their phones.
// At the end no request has failed, the sales file holds every confirmed order once with the
// steps that were accepted, and the counter's board refresh has kept within its budget.
//
// The phones are asynchronous sockets on the test's own event loop, as cheap as the server allows.
#include "shopnettest.h"
#include "mock/onedishsale.h"
#include "board/progress.h"
#include "board/ui/frmJokyo.h"
#include "orders/ordercommit.h"
#include "shopnet/http/shopnetserver.h"
#include "shopnet/shopnetservice.h"
#include "store/recordjournal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <sys/resource.h>

#include <map>
#include <memory>

namespace
{

// The order board's refresh budget: the figure bench_board holds it to on a million stored sales.
constexpr double kBoardRefreshBudgetMs = 100;
constexpr int kPhones = 30;
constexpr int kKitchenPhones = 6;
constexpr int kPollMs = 10000;
constexpr int kCounterMs = 2000;
constexpr int kRequestTimeoutMs = 15000;
constexpr int kHistory = 20000; // completed orders of earlier days before the test's own
constexpr int kCustomers = 40;

int loadSeconds()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("SORANOWA_LOAD_SECONDS", &ok);
    return ok && s > 0 ? s : 600;
}

// The steps accepted for one confirmed order, each with who took it (the counter or a phone).
// Every write happens on the server's thread one after another, so however the answers arrive the
// file must end with the highest step, each step taken once and none skipped.
struct Taken {
    std::map<int, QString> steps;
    int highest() const { return steps.empty() ? 0 : steps.rbegin()->first; }
};

struct Tally {
    int requests = 0;
    int inFlight = 0;
    int conflicts = 0;
    int phoneSteps = 0;
    int counterSteps = 0;
    QStringList failures;
    std::map<QString, Taken> orders;

    void fail(const QString &what)
    {
        if (failures.size() < 20)
            failures << what;
    }
    void took(const QString &key, int step, const QString &by)
    {
        Taken &t = orders[key];
        if (!t.steps.emplace(step, by).second)
            fail(QStringLiteral("step %1 of %2 accepted twice").arg(step).arg(key));
    }
};

// The status and body of a whole answer in `bytes`; status 0 while it is incomplete.
std::pair<int, QByteArray> parsedAnswer(const QByteArray &bytes)
{
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return {0, {}};
    const QByteArray head = bytes.left(headEnd);
    const qsizetype lengthAt = head.toLower().indexOf("\r\ncontent-length:");
    const qsizetype length =
        lengthAt < 0 ? 0
                     : head.mid(lengthAt + 17, head.indexOf('\r', lengthAt + 2) - lengthAt - 17).trimmed().toLongLong();
    if (bytes.size() < headEnd + 4 + length)
        return {0, {}};
    return {head.mid(9, 3).toInt(), bytes.mid(headEnd + 4, length)};
}

// One exchange on its own connection, without waiting: `done` gets the status (0 when the
// connection failed or the answer did not come in time) and the body.
void sendAsync(quint16 port, const QByteArray &request, const std::function<void(int, const QByteArray &)> &done)
{
    auto *socket = new QTcpSocket;
    auto received = std::make_shared<QByteArray>();
    auto finish = [socket, received, done](bool closed) {
        *received += socket->readAll();
        auto [status, body] = parsedAnswer(*received);
        if (status == 0 && !closed)
            return;
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
        done(status, status ? body : socket->errorString().toUtf8() + ' ' + received->left(200));
    };
    QObject::connect(socket, &QTcpSocket::connected, socket, [socket, request] { socket->write(request); });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [finish] { finish(false); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [finish] { finish(true); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [finish] { finish(true); });
    QTimer::singleShot(kRequestTimeoutMs, socket, [finish] { finish(true); });
    socket->connectToHost(QHostAddress::LocalHost, port);
}

// One paired phone: its live connection, its polls, and (for delivery staff) its steps.
class Phone : public QObject
{
  public:
    Phone(quint16 port, const QString &staff, bool kitchen, std::pair<QByteArray, QByteArray> session, Tally &tally)
        : m_port(port), m_staff(staff), m_kitchen(kitchen), m_session(std::move(session)), m_tally(tally)
    {
        m_events.connectToHost(QHostAddress::LocalHost, port);
        connect(&m_events, &QTcpSocket::connected, this, [this] { m_events.write(head("GET", "/api/events")); });
        connect(&m_events, &QTcpSocket::readyRead, this, [this] {
            m_stream += m_events.readAll();
            const int changes = int(m_stream.count("data: changed"));
            if (changes > m_changes) {
                m_changes = changes;
                poll(false); // the page brings itself up to date, as the real one does
            }
            m_stream = m_stream.right(64);
            m_changes = int(m_stream.count("data: changed"));
        });
        connect(&m_events, &QTcpSocket::disconnected, this, [this] {
            if (!m_stopping)
                m_tally.fail(m_staff + QStringLiteral(": the live connection closed"));
        });
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(true); });
        m_timer.start(kPollMs + int(QRandomGenerator::global()->bounded(1000)));
    }

    // No more polls or steps; the live connection stays open.
    void pause()
    {
        m_paused = true;
        m_timer.stop();
    }
    void stop()
    {
        m_stopping = true;
        m_timer.stop();
        m_events.abort();
    }
    bool live() const { return m_events.state() == QAbstractSocket::ConnectedState; }
    int polls() const { return m_polls; }

  private:
    QByteArray head(const QByteArray &method, const QByteArray &target, const QByteArray &body = {}) const
    {
        QByteArray r =
            method + ' ' + target + " HTTP/1.1\r\nHost: " + host() + "\r\nCookie: sid=" + m_session.first + "\r\n";
        if (method == "POST")
            r += "Origin: http://" + host() + "\r\nX-Request-Token: " + m_session.second +
                 "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
        return r + "\r\n" + body;
    }
    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(m_port); }

    // The phone's own list, and on its timer the other one as well; the delivery list may lead
    // to a step.
    void poll(bool both)
    {
        if (m_paused || m_busy)
            return;
        m_busy = true;
        ++m_polls;
        const QByteArray own = m_kitchen ? "/api/kitchen" : "/api/deliveries";
        const QByteArray other = m_kitchen ? "/api/deliveries" : "/api/kitchen";
        get(own, [this, both, other](const QJsonArray &orders) {
            if (!m_kitchen)
                maybeStep(orders);
            if (both)
                get(other, [this](const QJsonArray &) { m_busy = false; });
            else
                m_busy = false;
        });
    }

    void get(const QByteArray &target, const std::function<void(const QJsonArray &)> &then)
    {
        send(head("GET", target), [this, target, then](int status, const QByteArray &body) {
            if (status != 200) {
                m_tally.fail(QStringLiteral("%1 GET %2: %3 %4").arg(m_staff, target).arg(status).arg(body));
                m_busy = false;
                return;
            }
            then(QJsonDocument::fromJson(body).object().value(QStringLiteral("orders")).toArray());
        });
    }

    void send(const QByteArray &request, const std::function<void(int, const QByteArray &)> &done)
    {
        ++m_tally.requests;
        ++m_tally.inFlight;
        sendAsync(m_port, request, [this, done](int status, const QByteArray &body) {
            --m_tally.inFlight;
            done(status, body);
        });
    }

    // Now and then the next step of one of the listed orders this phone may move on.
    void maybeStep(const QJsonArray &orders)
    {
        QList<QJsonObject> mine;
        for (const QJsonValue &v : orders) {
            const QJsonObject o = v.toObject();
            const int status = o.value(QStringLiteral("status")).toInt();
            if (status == 1 || (status <= 3 && o.value(QStringLiteral("deliveryStaff")).toString() == m_staff))
                mine << o;
        }
        if (m_paused || mine.isEmpty() || QRandomGenerator::global()->bounded(4) != 0)
            return;
        const QJsonObject o = mine[int(QRandomGenerator::global()->bounded(int(mine.size())))];
        const QString key = o.value(QStringLiteral("key")).toString();
        const int step = o.value(QStringLiteral("status")).toInt();
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("key"), key},
                                                          {QStringLiteral("step"), step},
                                                          {QStringLiteral("stamp"), o.value(QStringLiteral("stamp"))}})
                                    .toJson(QJsonDocument::Compact);
        send(head("POST", "/api/step", body), [this, key, step](int status, const QByteArray &answer) {
            if (status == 409) {
                ++m_tally.conflicts; // the counter or another phone was first: nothing written
                return;
            }
            if (status != 200) {
                m_tally.fail(
                    QStringLiteral("%1 step %2 of %3: %4 %5").arg(m_staff).arg(step).arg(key).arg(status).arg(answer));
                return;
            }
            m_tally.took(key, step, m_staff);
            ++m_tally.phoneSteps;
        });
    }

    quint16 m_port;
    QString m_staff;
    bool m_kitchen;
    std::pair<QByteArray, QByteArray> m_session;
    Tally &m_tally;
    QTcpSocket m_events;
    QByteArray m_stream;
    QTimer m_timer;
    int m_changes = 0;
    int m_polls = 0;
    bool m_busy = false;
    bool m_paused = false;
    bool m_stopping = false;
};

struct PhonesUnderLoad : ShopNetTest {
    void SetUp() override
    {
        // Earlier days' completed orders, so the board and the lists search a file of some size.
        SalesRecord old = OneDishSale(QStringLiteral("20240301"), 0, QStringLiteral("ラーメン"), 650);
        old.OrderStaff = QStringLiteral("田中");
        old.DeliverTo = kNoOption;
        old.Status = 0;
        QByteArray history;
        for (int i = 0; i < kHistory; ++i) {
            old.OrderNo = qint16(i + 1);
            old.CustomerId = i % kCustomers + 1;
            history += old.toBytes();
        }
        folder.write(RecordStore::kSalesFile, history);
        ShopNetTest::SetUp();
        for (int id = 1; id <= kCustomers; ++id)
            addCustomer(id, QStringLiteral("ｷｬｸ%1").arg(id));
    }

    // The counter confirms an order, as the order window does.
    void confirm(Tally &tally, int n)
    {
        OrderCommitInput in;
        in.Lines = {{QStringLiteral("ラーメン"), kNoOption, 650, 1 + n % 3},
                    {QStringLiteral("餃子"), kNoOption, 300, 1}};
        in.Staff = QStringLiteral("田中");
        in.DeliverTo = kNoOption;
        const auto customer = data.records.ReadCustomer(data.records.FindCustomerPos(1 + n % kCustomers));
        const auto stored = customer ? CommitOrder(data, in, *customer) : std::nullopt;
        if (!stored)
            tally.fail(QStringLiteral("the counter could not confirm order %1").arg(n));
        else
            tally.orders[stored->Sale.OrderKey()];
    }

    // The counter moves an unfinished order on, as the delivery-progress dialog does.
    void stepAtCounter(Tally &tally)
    {
        QStringList open;
        for (const auto &[key, taken] : tally.orders) {
            if (taken.highest() < 3)
                open << key;
        }
        if (open.isEmpty())
            return;
        const QString key = open[int(QRandomGenerator::global()->bounded(int(open.size())))];
        const int pos = data.records.FindSalePosByKey(key);
        const std::optional<SalesRecord> sale = pos >= 1 ? data.records.ReadSale(pos) : std::nullopt;
        if (!sale) {
            tally.fail(QStringLiteral("the counter cannot find %1").arg(key));
            return;
        }
        if (sale->Status < 1 || sale->Status > 3)
            return;
        SalesRecord edited = *sale;
        const QString counter = QStringLiteral("鈴木");
        ApplyProgressStep(edited, sale->Status, ProgressStaff{counter, counter, QStringLiteral("田中")},
                          ProgressMode::Normal, ToOleDate(Clock::Now()));
        if (!SaveProgress(data.records, pos, edited, ToOleDate(Clock::Now()))) {
            tally.fail(QStringLiteral("the counter could not save %1").arg(key));
            return;
        }
        tally.took(key, sale->Status, counter);
        ++tally.counterSteps;
    }
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

TEST_F(PhonesUnderLoad, ThirtyPhonesAndTheCounterLoseNothingAndTheBoardKeepsItsBudget)
{
    ShopNetServer server(*service);
    QString error;
    ASSERT_TRUE(server.start({QHostAddress(QHostAddress::LocalHost)}, 0, &error)) << error.toStdString();

    // The counter's board, refreshed as the program refreshes it: after each step at the counter
    // and each step a phone took.
    frmJokyo board(data);
    std::vector<double> refreshMs;
    auto refresh = [&] {
        QElapsedTimer t;
        t.start();
        board.Re_view();
        refreshMs.push_back(double(t.nsecsElapsed()) / 1e6);
    };
    QObject::connect(service.get(), &ShopNetService::orderMoved, &board, refresh);

    Tally tally;
    const QStringList staff = {QStringLiteral("田中"), QStringLiteral("佐藤"), QStringLiteral("鈴木")};
    std::vector<std::unique_ptr<Phone>> phones;
    for (int i = 0; i < kPhones; ++i) {
        const QString name = staff[i % staff.size()];
        phones.push_back(std::make_unique<Phone>(server.port(), name, i < kKitchenPhones, pairPhone(name), tally));
    }

    int ticks = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] {
        ++ticks;
        int open = 0;
        for (const auto &[key, taken] : tally.orders)
            open += taken.highest() < 3;
        if (open < 25)
            confirm(tally, ticks);
        if (ticks % 2 == 0)
            stepAtCounter(tally);
        refresh();
    });
    counter.start(kCounterMs);

    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer clock;
    clock.start();
    const qint64 endMs = qint64(loadSeconds()) * 1000;
    // The event loop sleeps until something happens, as the program's does: a loop of
    // processEvents would spin and measure itself.
    QEventLoop loop;
    QTimer::singleShot(endMs, &loop, &QEventLoop::quit);
    loop.exec();
    counter.stop();
    for (const auto &phone : phones)
        phone->pause();
    // The answers still on their way arrive; then every phone is still connected.
    QTimer drained;
    QObject::connect(&drained, &QTimer::timeout, &loop, [&] {
        if (tally.inFlight == 0 || clock.elapsed() > endMs + kRequestTimeoutMs + 1000)
            loop.quit();
    });
    drained.start(50);
    loop.exec();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    int live = 0;
    int polled = 0;
    for (const auto &phone : phones) {
        live += phone->live();
        polled += phone->polls() > 0;
    }
    EXPECT_EQ(live, kPhones) << "phones lost their live connection";
    EXPECT_EQ(server.openStreams(), kPhones);
    EXPECT_EQ(polled, kPhones);
    for (const auto &phone : phones)
        phone->stop();

    EXPECT_EQ(tally.inFlight, 0);
    EXPECT_TRUE(tally.failures.isEmpty()) << tally.failures.join(QLatin1Char('\n')).toStdString();
    // Something happened on both sides, or nothing was tested.
    EXPECT_GT(tally.phoneSteps, 0);
    EXPECT_GT(tally.counterSteps, 0);
    ASSERT_GT(tally.orders.size(), size_t(0));

    // The stored sales: every confirmed order once, as far as its accepted steps took it.
    const QByteArray bytes = folder.read(RecordStore::kSalesFile);
    ASSERT_EQ(bytes.size() % kSalesRecordLength, 0);
    std::map<QString, std::vector<SalesRecord>> stored;
    for (qsizetype at = qsizetype(kHistory) * kSalesRecordLength; at < bytes.size(); at += kSalesRecordLength) {
        const SalesRecord sale = SalesRecord::fromBytes(bytes.constData() + at);
        stored[sale.OrderKey()].push_back(sale);
    }
    EXPECT_EQ(stored.size(), tally.orders.size()) << "orders stored that were not confirmed, or lost";
    for (const auto &[key, taken] : tally.orders) {
        const auto found = stored.find(key);
        ASSERT_NE(found, stored.end()) << "lost: " << key.toStdString();
        ASSERT_EQ(found->second.size(), size_t(1)) << "written twice: " << key.toStdString();
        const SalesRecord &sale = found->second.front();
        const int h = taken.highest();
        EXPECT_EQ(int(taken.steps.size()), h) << "a step skipped on " << key.toStdString();
        EXPECT_EQ(sale.Status, h == 0 ? 1 : h == 1 ? 2 : h == 2 ? 3 : 0) << key.toStdString();
        EXPECT_EQ(sale.DepartTime != kUnsetTime, h >= 1) << key.toStdString();
        EXPECT_EQ(sale.CollectTime != kUnsetTime, h >= 3) << key.toStdString();
        if (h >= 1)
            EXPECT_EQ(sale.DeliveryStaff.trimmed(), taken.steps.at(1)) << key.toStdString();
        if (h >= 3)
            EXPECT_EQ(sale.CollectStaff.trimmed(), taken.steps.at(3)) << key.toStdString();
    }
    EXPECT_FALSE(QFile::exists(folder.file(RecordJournal::kFileName))) << "an undo group left open";

    const double cpu =
        double(after.ru_utime.tv_sec - before.ru_utime.tv_sec + after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
        double(after.ru_utime.tv_usec - before.ru_utime.tv_usec + after.ru_stime.tv_usec - before.ru_stime.tv_usec) /
            1e6;
    const double p95 = percentile(refreshMs, 0.95);
    std::printf("%d s, %d phones: %d requests, %zu orders, %d steps on phones, %d at the counter, %d refused "
                "as changed meanwhile\n"
                "board refresh (%zu): median %.1f ms, 95th percentile %.1f ms, longest %.1f ms (budget %.0f ms)\n"
                "CPU of counter, server and phones together: %.1f s (%.1f %% of one core)\n",
                loadSeconds(), kPhones, tally.requests, tally.orders.size(), tally.phoneSteps, tally.counterSteps,
                tally.conflicts, refreshMs.size(), percentile(refreshMs, 0.5), p95,
                refreshMs.empty() ? 0.0 : *std::max_element(refreshMs.begin(), refreshMs.end()), kBoardRefreshBudgetMs,
                cpu, 100.0 * cpu / double(clock.elapsed()) * 1000.0);
    // The 95th percentile: one refresh that a busy machine's scheduler delayed is not the board's.
    EXPECT_LT(p95, kBoardRefreshBudgetMs);
}

} // namespace
