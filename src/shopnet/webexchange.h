#pragma once
// One HTTP request and its answer as the shop-network service sees them, free of any server
// library, so the rules can be tested and fuzzed without sockets.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct WebRequest {
    QByteArray method; // "GET", "POST", ...
    QByteArray target; // the request target as sent: path and perhaps a query
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString peer; // the peer's address as text

    // The first value of a header, found without regard to case; "" when absent.
    QByteArray header(const QByteArray &name) const;
    // The path alone, without query or fragment.
    QString path() const;
    // A cookie's value; "" when absent.
    QByteArray cookie(const QByteArray &name) const;
};

struct WebResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // besides the content type and the safety headers
    bool eventStream = false;                     // the connection stays open for live changes (the body is not used)
};
