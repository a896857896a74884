// The shop-network rules: who gets in, and what a step pressed on a phone does to the stored order.
#include "shopnettest.h"

#include "board/boardrows.h"
#include "board/progress.h"
#include "mock/testfolder.h"
#include "shopnet/orderviews.h"
#include "printing/deliverynote.h"
#include "store/helpers.h"
#include "store/preferences.h"

#include <QFile>
#include <QSignalSpy>

#include <QHostAddress>
#include <QJsonArray>

namespace
{

using ShopNetServiceTest = ShopNetTest;

// Kept as UTF-8 bytes so it can be searched for directly in raw response bodies.
const QByteArray kCustomerName = "ヤマダ";

TEST_F(ShopNetServiceTest, EveryAddressWithoutAValidSessionAnswers401AndNoData)
{
    addCustomer(1, QString::fromUtf8(kCustomerName));
    addSale(today, 1, 1, 1);
    const auto phone = pairPhone("佐藤");
    // Every page, script and API behind the session, plus an unknown path and an unsupported
    // method, which must also answer 401 rather than revealing anything without a session.
    const QList<std::pair<QByteArray, QByteArray>> closed = {
        {"GET", "/"},           {"GET", "/kitchen"},     {"GET", "/delivery.js"},    {"GET", "/kitchen.js"},
        {"GET", "/common.js"},  {"GET", "/api/session"}, {"GET", "/api/deliveries"}, {"GET", "/api/kitchen"},
        {"GET", "/api/events"}, {"POST", "/api/step"},   {"GET", "/nothing"},        {"PUT", "/api/step"}};
    // A well-formed id that was never issued.
    const QByteArray stale = QByteArray(32, 'a');
    for (const auto &[method, target] : closed) {
        // Three cookie cases: none, the unissued id, and the request token put where the session
        // id belongs; the token must not work as a session.
        for (const QByteArray &cookie : {QByteArray(), QByteArray("sid=") + stale, QByteArray("sid=") + phone.second}) {
            // A step body, so a POST to /api/step would change the order if any check let it
            // through.
            WebRequest r = request(method, target, R"({"key":"202405101","step":1,"stamp":""})");
            if (!cookie.isEmpty())
                r.headers.append({"Cookie", cookie});
            const WebResponse answer = service->handle(r);
            EXPECT_EQ(answer.status, 401)
                << method.constData() << ' ' << target.constData() << ' ' << cookie.constData();
            EXPECT_FALSE(answer.eventStream);
            EXPECT_FALSE(answer.body.contains(kCustomerName)) << target.constData();
        }
    }
    // The pairing page and what it needs are all that is open.
    for (const char *open : {"/pair", "/pair.js", "/style.css"})
        EXPECT_EQ(service->handle(request("GET", open)).status, 200) << open;
    // Status still 1 shows none of the step POSTs above was stored.
    EXPECT_EQ(data.records.ReadSale(1)->Status, 1);
}

TEST_F(ShopNetServiceTest, RevokedPhoneAndForgedRequestsChangeNothing)
{
    addCustomer(1, QString::fromUtf8(kCustomerName));
    addSale(today, 1, 1, 1);
    // The raw sales file taken before any request; comparing against it proves later refusals
    // wrote nothing.
    const QByteArray before = folder.read("Sales.snw");
    const auto phone = pairPhone("佐藤");
    const QString stamp = SaleStamp(*data.records.ReadSale(1));
    // The stamp is current, so only the check under test can be the reason for a refusal.
    const QByteArray step = R"({"key":"202405101","step":1,"stamp":")" + stamp.toLatin1() + "\"}";

    // No request token, a wrong one, another site's page, a page of no origin that says it is cross-site.
    EXPECT_EQ(service->handle(withSession(request("POST", "/api/step", step), phone, false)).status, 403);
    // The right cookie with a token that has one extra leading character.
    EXPECT_EQ(
        service->handle(withSession(request("POST", "/api/step", step), {phone.first, "x" + phone.second})).status,
        403);
    WebRequest foreign = withSession(request("POST", "/api/step", step), phone);
    // Index 1 is the Origin header that request() appends for a POST, after Host.
    foreign.headers[1].second = "http://evil.example";
    EXPECT_EQ(service->handle(foreign).status, 403);
    WebRequest crossSite = withSession(request("POST", "/api/step", step), phone);
    // With Origin removed, a Sec-Fetch-Site of cross-site alone must be enough to refuse.
    crossSite.headers.removeAt(1);
    crossSite.headers.append(qMakePair(QByteArray("Sec-Fetch-Site"), QByteArray("cross-site")));
    EXPECT_EQ(service->handle(crossSite).status, 403);
    // From outside the shop's network even a paired phone gets nothing.
    WebRequest outside = withSession(request("GET", "/api/deliveries"), phone);
    outside.peer = "203.0.113.5";
    EXPECT_EQ(service->handle(outside).status, 403);
    EXPECT_EQ(folder.read("Sales.snw"), before);

    const auto devices = service->devices().Devices();
    ASSERT_EQ(devices.size(), 1u);
    ASSERT_TRUE(service->devices().Revoke(devices.front().id));
    // After revoking, the session is unknown rather than forbidden, so both writing and reading
    // give 401.
    EXPECT_EQ(service->handle(withSession(request("POST", "/api/step", step), phone)).status, 401);
    EXPECT_EQ(service->handle(withSession(request("GET", "/api/deliveries"), phone)).status, 401);
    EXPECT_EQ(folder.read("Sales.snw"), before);
}

TEST_F(ShopNetServiceTest, ThousandWrongCodesAreSlowedAndNoneSucceeds)
{
    const QString real = service->devices().IssueCode("佐藤");
    int refusedUnlooked = 0;
    for (int i = 0; i < 1000; ++i) {
        // Since 999 * 7919 is below 100000000 the modulo never wraps, so the 1000 guesses are all
        // different, padded to eight digits; for example i = 3 gives "00023757".
        QString guess = QStringLiteral("%1").arg(i * 7919 % 100000000, 8, 10, QLatin1Char('0'));
        if (guess == real)
            guess = "99999999";
        const WebResponse r = service->handle(request("POST", "/api/pair", R"({"code":")" + guess.toLatin1() + "\"}"));
        ASSERT_NE(r.status, 200);
        // 429 means refused before the code was even compared.
        refusedUnlooked += r.status == 429;
        // A minute passes now and then; the guesser still gets few looks.
        if (i % 100 == 99 && i != 999)
            Clock::Pin(Clock::Now().addSecs(61));
    }
    EXPECT_GT(refusedUnlooked, 950);
    // While pairing is closed a right code is not looked at either.
    const QString fresh = service->devices().IssueCode("佐藤");
    EXPECT_EQ(service->handle(request("POST", "/api/pair", R"({"code":")" + fresh.toLatin1() + "\"}")).status, 429);
    // Pinned 60 seconds past the current pinned time, the right code is looked at and pairs.
    Clock::Pin(Clock::Now().addSecs(60));
    EXPECT_EQ(service->handle(request("POST", "/api/pair", R"({"code":")" + fresh.toLatin1() + "\"}")).status, 200);
}

TEST_F(ShopNetServiceTest, ShopNetworkIsLoopbackAndPrivateRangesOnly)
{
    // Loopback, the three IPv4 private ranges, IPv4 and IPv6 link-local, an fd unique-local
    // address and an IPv4-mapped private address.
    for (const char *in : {"127.0.0.1", "10.1.2.3", "172.16.0.9", "172.31.255.1", "192.168.0.5", "169.254.3.3", "::1",
                           "fd12::5", "fe80::1", "::ffff:192.168.1.2"})
        EXPECT_TRUE(IsShopNetworkPeer(QHostAddress(QString::fromLatin1(in)))) << in;
    // Addresses just outside range edges: 172.32 and 172.15 on either side of 172.16 to 172.31,
    // 192.169 past 192.168, plus a public IPv4, the IPv6 documentation prefix, and an empty
    // string.
    for (const char *out : {"8.8.8.8", "172.32.0.1", "172.15.255.255", "192.169.0.1", "11.0.0.1", "2001:db8::1", ""})
        EXPECT_FALSE(IsShopNetworkPeer(QHostAddress(QString::fromLatin1(out)))) << out;
}

TEST_F(ShopNetServiceTest, PhoneStepsStoreExactlyWhatTheProgressDialogStores)
{
    addCustomer(1, "ヤマダ");
    addSale(today, 1, 1, 1);
    // The same mode is passed to ApplyProgressStep below, so both paths apply the same rules.
    Prefs::ProgressMode.set(ProgressMode::Normal);
    const auto phone = pairPhone("佐藤");
    // Counts orderMoved emissions; three stored steps must give three.
    QSignalSpy moved(service.get(), &ShopNetService::orderMoved);

    // The dialog's way, on a copy of the order.
    SalesRecord expected = *data.records.ReadSale(1);
    const int usesBefore = data.records.ReadCustomer(1)->UseCount;
    const QDateTime t1(today, QTime(12, 5)), t2(today, QTime(12, 20)), t3(today, QTime(13, 0));
    // Pins the clock to `when` first, then reads the stamp of the order as stored now, so each
    // press carries a current stamp.
    auto press = [&](int step, const QDateTime &when) {
        Clock::Pin(when);
        const QString stamp = SaleStamp(*data.records.ReadSale(1));
        return service->handle(withSession(
            request("POST", "/api/step",
                    QStringLiteral(R"({"key":"202405101","step":%1,"stamp":"%2"})").arg(step).arg(stamp).toUtf8()),
            phone));
    };
    // Names given to the dialog path; the stored record must equal it byte for byte, so the phone
    // path has to fill in the same names.
    const ProgressStaff staff{"佐藤", "佐藤", "田中"};
    for (const auto &[step, when] : {std::pair{1, t1}, std::pair{2, t2}, std::pair{3, t3}}) {
        const WebResponse r = press(step, when);
        ASSERT_EQ(r.status, 200) << r.body.constData();
        ApplyProgressStep(expected, step, staff, ProgressMode::Normal, ToOleDate(when));
        EXPECT_EQ(data.records.ReadSale(1)->toBytes(), expected.toBytes()) << "step " << step;
        EXPECT_EQ(body(r).value("order").toObject().value("status").toInt(), expected.Status);
    }
    // After steps 1 to 3 the status is 0, and the customer's use count rises by one over the whole
    // run.
    EXPECT_EQ(data.records.ReadSale(1)->Status, 0);
    EXPECT_EQ(data.records.ReadSale(1)->DeliveryStaff.trimmed(), "佐藤");
    EXPECT_EQ(data.records.ReadCustomer(1)->UseCount, usesBefore + 1);
    EXPECT_EQ(moved.count(), 3);
    // The save must remove its journal file once done.
    EXPECT_FALSE(QFile::exists(folder.file("Records.jnl"))) << "the save's journal was left behind";
}

TEST_F(ShopNetServiceTest, CounterChangeMadeMeanwhileWinsAndThePhoneSeesTheOrderAsItIs)
{
    addCustomer(1, "ヤマダ");
    addSale(today, 1, 1, 1);
    const auto phone = pairPhone("佐藤");
    const auto other = pairPhone("鈴木");
    // The phone shows the order...
    const QJsonArray seen =
        body(service->handle(withSession(request("GET", "/api/deliveries"), phone))).value("orders").toArray();
    ASSERT_EQ(seen.size(), 1);
    // The stamp is taken from the list, as an open phone page holds it.
    const QString stamp = seen[0].toObject().value("stamp").toString();
    // ...the counter enters the departure with another name meanwhile...
    SalesRecord atCounter = *data.records.ReadSale(1);
    // The counter's step 1 with another name is saved, so the stamp the phone holds no longer
    // matches.
    ApplyProgressStep(atCounter, 1, {"鈴木", "鈴木", "田中"}, ProgressMode::Normal, ToOleDate(Clock::Now()));
    ASSERT_TRUE(SaveProgress(data.records, 1, atCounter, ToOleDate(Clock::Now())));
    const QByteArray afterCounter = folder.read("Sales.snw");

    // ...and the phone's 出発 is refused with the order as it now is.
    const WebResponse r = service->handle(withSession(
        request("POST", "/api/step", R"({"key":"202405101","step":1,"stamp":")" + stamp.toLatin1() + "\"}"), phone));
    // 409 with the current order in the body: status 2 and the counter's staff name, and no write.
    EXPECT_EQ(r.status, 409);
    EXPECT_EQ(body(r).value("message").toString(), "カウンターで変更されています。今の状況を表示します。");
    EXPECT_EQ(body(r).value("order").toObject().value("status").toInt(), 2);
    EXPECT_EQ(body(r).value("order").toObject().value("deliveryStaff").toString(), "鈴木");
    EXPECT_EQ(folder.read("Sales.snw"), afterCounter);

    // Someone else's delivery is no longer on this phone's list, and its steps are not this phone's.
    EXPECT_TRUE(body(service->handle(withSession(request("GET", "/api/deliveries"), phone)))
                    .value("orders")
                    .toArray()
                    .isEmpty());
    // Even with a fresh stamp, step 2 is refused because the delivery now belongs to another staff
    // member.
    const QString now = SaleStamp(*data.records.ReadSale(1));
    const WebResponse notMine = service->handle(withSession(
        request("POST", "/api/step", R"({"key":"202405101","step":2,"stamp":")" + now.toLatin1() + "\"}"), phone));
    EXPECT_EQ(notMine.status, 409);
    EXPECT_EQ(body(notMine).value("message").toString(), "ほかの担当者の配達です。");
    EXPECT_EQ(folder.read("Sales.snw"), afterCounter);
    // The second phone, paired for that staff member, sees the order.
    EXPECT_EQ(
        body(service->handle(withSession(request("GET", "/api/deliveries"), other))).value("orders").toArray().size(),
        1);
}

TEST_F(ShopNetServiceTest, ListsShowWhatTheBoardAndTheDeliveryNoteShow)
{
    addCustomer(1, "ヤマダ");
    addCustomer(2, "スズキ");
    // Sale 1 ordered at 11:50; sale 2 below at 11:40, so sale 2 is older.
    addSale(today, 1, 1, 1,
            [](SalesRecord &s) { s.OrderTime = ToOleDate(QDateTime(QDate(2024, 5, 10), QTime(11, 50))); });
    addSale(today, 2, 2, 1, [](SalesRecord &s) {
        s.OrderTime = ToOleDate(QDateTime(QDate(2024, 5, 10), QTime(11, 40)));
        s.DesignatedTime = ToOleDate(QDateTime(QDate(2024, 5, 10), QTime(12, 30)));
        s.DeliverTo = "新宿公園";
    });
    // Sale 3 is assigned to another staff member and sale 4 has status 0; neither belongs on this
    // phone's delivery list.
    addSale(today, 3, 1, 2, [](SalesRecord &s) { s.DeliveryStaff = "鈴木"; });
    addSale(today, 4, 2, 0);
    const auto phone = pairPhone("佐藤");

    const QJsonArray kitchen =
        body(service->handle(withSession(request("GET", "/api/kitchen"), phone))).value("orders").toArray();
    // Two of the four sales are listed, sale 2 first because its order time is earlier.
    ASSERT_EQ(kitchen.size(), 2);
    EXPECT_EQ(kitchen[0].toObject().value("no").toInt(), 2) << "oldest first";
    EXPECT_EQ(kitchen[1].toObject().value("no").toInt(), 1);

    const QJsonArray mine =
        body(service->handle(withSession(request("GET", "/api/deliveries"), phone))).value("orders").toArray();
    ASSERT_EQ(mine.size(), 2) << "another staff member's delivery or a complete order is listed";
    const QJsonObject o = mine[0].toObject();
    EXPECT_EQ(o.value("name").toString(), "スズキ");
    EXPECT_EQ(o.value("statusText").toString(), "1:注文受付");
    EXPECT_EQ(o.value("color").toString(), BoardStatusColor(1).name());
    EXPECT_EQ(o.value("address").toString(), "東京都新宿区西新宿2-8-1");
    EXPECT_EQ(o.value("building").toString(), "ソラノワビル");
    EXPECT_EQ(o.value("place").toString(), "新宿公園");
    // The map query uses the delivery place when one is set, and the address when not, as mine[1]
    // shows.
    EXPECT_EQ(o.value("mapQuery").toString(), "新宿公園");
    // Month/day hour:minute; an order with no designated time gives an empty string.
    EXPECT_EQ(o.value("designated").toString(), "05/10 12:30");
    EXPECT_EQ(o.value("dial").toString(), "0312345672");
    EXPECT_EQ(mine[1].toObject().value("designated").toString(), "");
    EXPECT_EQ(mine[1].toObject().value("mapQuery").toString(), "東京都新宿区西新宿2-8-1");
    // Amounts as the delivery note works them out (2 x 650 + 300 with the shop's tax).
    const NoteFacts note =
        WorkOutNote(*data.records.ReadSale(2), *data.records.ReadCustomer(2), data.settings.Shop, Clock::Now());
    // Compared with the delivery note's own computation, so the list and the printed note show the
    // same amounts.
    EXPECT_EQ(o.value("billed").toString(), FormatYen(note.Billed));
    EXPECT_EQ(o.value("change").toString(), note.ChangeLine.trimmed());
    EXPECT_FALSE(o.value("change").toString().isEmpty());
    const QJsonArray lines = o.value("lines").toArray();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toObject().value("name").toString(), "ラーメン");
    EXPECT_EQ(lines[0].toObject().value("qty").toInt(), 2);
    EXPECT_EQ(lines[0].toObject().value("option").toString(), "大盛り");
}

} // namespace
