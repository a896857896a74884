#pragma once
// One HTTP exchange over a plain socket on loopback, as a browser's bytes go: the whole request
// is written, the answer read to the end of its body (its Content-Length) or until the time is up.
// Events are processed meanwhile, so a server in the same process answers.
#include <QByteArray>

struct RawHttpReply {
    int status = 0; // 0 when no status line came
    QByteArray head;
    QByteArray body;
};

RawHttpReply RawHttp(quint16 port, const QByteArray &request, int timeoutMs = 3000);
