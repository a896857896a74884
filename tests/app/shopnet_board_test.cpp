// The phones' server as the program runs it: switched by the detail settings' preferences, and
// the order board following a step pressed on a phone without anyone touching the counter.
#include "board/boardtest.h"

#include "app/frmMain.h"
#include "app/shopnetwiring.h"
#include "board/ui/frmJokyo.h"
#include "mock/rawhttp.h"
#include "mock/waitfor.h"
#include "shopnet/devicebook.h"
#include "shopnet/orderviews.h"
#include "store/preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTreeWidget>

namespace
{

// Listening on port 0 lets the system pick an unused local port; the probe closes when it goes out
// of scope at return, so the port is free again for the server to take.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

using ShopNetProgramTest = BoardTest;

TEST_F(ShopNetProgramTest, BoardFollowsAPhonesStepAndTheSwitchStopsTheServer)
{
    // 佐藤 is the staff name the pairing code below is issued for.
    data.settings.StaffList = {QString(), "田中", "佐藤"};
    addCustomer(1, "ヤマダ");
    addSale(today, 1, 1, 1);
    frmMain w(data);
    auto *board = new frmJokyo(data);
    w.ShowChild(board);
    // The board starts with the one sale at its first step.
    ASSERT_EQ(board->lsvMain->topLevelItemCount(), 1);
    EXPECT_EQ(board->lsvMain->topLevelItem(0)->text(0), "1:注文受付");

    // Off at first: nothing listens.
    w.shopNet().Apply();
    // With the preferences left as the fixture has them, Apply starts nothing and reports no
    // address.
    EXPECT_FALSE(w.shopNet().running());
    EXPECT_EQ(w.shopNet().address(), "");
    const quint16 port = freePort();
    Prefs::ShopNetOn.set(true);
    Prefs::ShopNetPort.set(port);
    // Apply reads the on switch and the port from the preferences, so both are set before it is
    // called.
    w.shopNet().Apply();
    ASSERT_TRUE(w.shopNet().running());
    EXPECT_TRUE(w.shopNet().address().endsWith(QStringLiteral(":%1").arg(port))) << w.shopNet().address().toStdString();
    // A successful start asks the user nothing.
    EXPECT_EQ(prompt.count(), 0);

    // Every raw request below names the server by this Host header.
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    // The pairing code is issued through a DeviceBook on the same data folder the program uses, so
    // the running server accepts it.
    const QByteArray code = DeviceBook(folder.path()).IssueCode("佐藤").toLatin1();
    const QByteArray pairBody = "{\"code\":\"" + code + "\"}";
    const RawHttpReply paired =
        RawHttp(port, "POST /api/pair HTTP/1.1\r\n" + host + "Content-Length: " + QByteArray::number(pairBody.size()) +
                          "\r\n\r\n" + pairBody);
    ASSERT_EQ(paired.status, 200);
    // The session id is taken from the pairing reply's head as sid= and 32 hex digits and sent
    // back as a Cookie header on each later request.
    const QByteArray cookie =
        "Cookie: " +
        QRegularExpression("sid=[0-9a-f]{32}").match(QString::fromLatin1(paired.head)).captured().toLatin1() + "\r\n";
    // The session call returns the requestToken that the step call must carry in its
    // X-Request-Token header.
    const QByteArray token =
        QJsonDocument::fromJson(RawHttp(port, "GET /api/session HTTP/1.1\r\n" + host + cookie + "\r\n").body)
            .object()
            .value("requestToken")
            .toString()
            .toLatin1();
    // The stamp is built from sale 1 as it is stored now and sent with the step.
    const QByteArray step =
        "{\"key\":\"202405101\",\"step\":1,\"stamp\":\"" + SaleStamp(*data.records.ReadSale(1)).toLatin1() + "\"}";
    const RawHttpReply moved =
        RawHttp(port, "POST /api/step HTTP/1.1\r\n" + host + cookie + "X-Request-Token: " + token +
                          "\r\nContent-Length: " + QByteArray::number(step.size()) + "\r\n\r\n" + step);
    ASSERT_EQ(moved.status, 200) << moved.body.constData();
    // The board changes only after the server's request is handled, with nothing pressed on the
    // counter, so the test waits for the row's first column to turn to step 2.
    WAIT_UNTIL(board->lsvMain->topLevelItem(0)->text(0) == "2:出前出発");
    EXPECT_EQ(board->lsvMain->topLevelItem(0)->text(4), "12:00");

    Prefs::ShopNetOn.set(false);
    w.shopNet().Apply();
    EXPECT_FALSE(w.shopNet().running());
    // Once switched off, the same port gives RawHttp no reply, reported as status 0.
    EXPECT_EQ(RawHttp(port, "GET /pair HTTP/1.1\r\n" + host + "\r\n", 500).status, 0);
}

TEST_F(ShopNetProgramTest, PortInUseIsReportedOnce)
{
    QTcpServer taken;
    // The test's own listener keeps the port taken until the test ends, so the server's listen on
    // it fails.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    frmMain w(data);
    Prefs::ShopNetOn.set(true);
    Prefs::ShopNetPort.set(taken.serverPort());
    w.shopNet().Apply();
    EXPECT_FALSE(w.shopNet().running());
    // Exactly one message, with the window title and the port number filled in.
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, "スマートフォン連携");
    EXPECT_EQ(prompt.last().text,
              QStringLiteral("ポート %1 で待ち受けできません。ほかのプログラムが使っていないか確かめてください。")
                  .arg(taken.serverPort()));
}

} // namespace
