/*
 * Extends the order-board fixture with a staff list and a ShopNetService built on the same data,
 * and adds helpers that build requests the way the phone page sends them. Tests call request() for
 * a bare request, pairPhone() once per staff member to get a session through the service's own
 * /api/pair and /api/session, then withSession() on each request that needs that session. The
 * helpers go through service->handle, so pairing is checked by the same code the tests exercise.
 */
#pragma once
// The order-board shop with two delivery staff, and the shop-network service on it.
#include "board/boardtest.h"
#include "shopnet/shopnetservice.h"

#include <QJsonDocument>
#include <QJsonObject>

struct ShopNetTest : BoardTest {
    std::unique_ptr<ShopNetService> service;

    void SetUp() override
    {
        BoardTest::SetUp();
        // Slot 0 is left empty and three names follow; the list is set before the service is
        // constructed on the data.
        data.settings.StaffList = {QString(), QStringLiteral("田中"), QStringLiteral("佐藤"), QStringLiteral("鈴木")};
        service = std::make_unique<ShopNetService>(data);
    }

    // A request from a phone on the shop's network, from our own page.
    static WebRequest request(const QByteArray &method, const QByteArray &target, const QByteArray &body = {})
    {
        WebRequest r;
        r.method = method;
        r.target = target;
        r.body = body;
        // A private 192.168 peer, which the network test accepts as a shop address; Host and the
        // POST Origin name the same host and port, so POSTs count as same-origin.
        r.peer = QStringLiteral("192.168.1.23");
        r.headers = {{"Host", "192.168.1.10:8080"}};
        // Only POSTs get Origin and Content-Type, appended after Host, so Origin sits at index 1;
        // the forged-request test edits and removes that index.
        if (method == "POST")
            r.headers.append({{"Origin", "http://192.168.1.10:8080"}, {"Content-Type", "application/json"}});
        return r;
    }

    // Pairs a phone for `staff`; returns its cookie value and request token.
    std::pair<QByteArray, QByteArray> pairPhone(const QString &staff)
    {
        const QString code = service->devices().IssueCode(staff);
        const WebResponse r = service->handle(request("POST", "/api/pair", R"({"code":")" + code.toLatin1() + "\"}"));
        EXPECT_EQ(r.status, 200) << r.body.constData();
        QByteArray cookie;
        for (const auto &[k, v] : r.headers) {
            if (k == "Set-Cookie")
                cookie = v.mid(4, 32);
        }
        // The request token is fetched from /api/session with the new cookie; on a failed pairing
        // the cookie is empty and both returned values come back empty, with the failure reported
        // by the EXPECT above rather than stopping the test.
        WebRequest s = request("GET", "/api/session");
        s.headers.append({"Cookie", "sid=" + cookie});
        const QJsonObject session = QJsonDocument::fromJson(service->handle(s).body).object();
        return {cookie, session.value("requestToken").toString().toLatin1()};
    }

    // The request is taken by value, so the caller's copy is unchanged; token=false sends only the
    // cookie, for the missing-token case.
    static WebRequest withSession(WebRequest r, const std::pair<QByteArray, QByteArray> &phone, bool token = true)
    {
        r.headers.append({"Cookie", "sid=" + phone.first});
        if (token)
            r.headers.append({"X-Request-Token", phone.second});
        return r;
    }

    // A body that is not a JSON object parses to an empty object, so value() lookups on it give
    // undefined rather than failing.
    static QJsonObject body(const WebResponse &r) { return QJsonDocument::fromJson(r.body).object(); }
};
