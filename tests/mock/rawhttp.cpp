/*
 * Opens a loopback socket to the port, waits for the connection while pumping events, and writes
 * the whole request in one go. It then gathers reads until the blank line that ends the header has
 * arrived, followed by as many body bytes as Content-Length names, or until the time runs out. A
 * reply without Content-Length never counts as complete, so the loop runs to the timeout and the
 * body stays empty. Events are processed before each short wait so that a server in the same
 * process gets to accept and answer.
 */
#include "mock/rawhttp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>

RawHttpReply RawHttp(quint16 port, const QByteArray &request, int timeoutMs)
{
    RawHttpReply r;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QElapsedTimer t;
    t.start();
    // The one timer covers both connecting and reading, so a slow connect leaves less time for the
    // answer.
    while (socket.state() != QAbstractSocket::ConnectedState && t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        socket.waitForConnected(10);
    }
    socket.write(request);
    QByteArray bytes;
    const QRegularExpression length("Content-Length: *([0-9]+)", QRegularExpression::CaseInsensitiveOption);
    while (t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        socket.waitForReadyRead(10);
        bytes += socket.readAll();
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        r.head = bytes.left(end);
        const QRegularExpressionMatch m = length.match(QString::fromLatin1(r.head));
        // Example: with the blank line found at index 100 and Content-Length 5, the body is
        // complete once bytes holds 109 bytes, 4 of them for the CRLF CRLF.
        if (m.hasMatch() && bytes.size() - end - 4 >= m.captured(1).toLongLong()) {
            r.body = bytes.mid(end + 4);
            break;
        }
    }
    // Characters 9 to 11 of "HTTP/1.1 200 OK" are "200"; any other start, or no reply at all,
    // gives 0.
    r.status = r.head.startsWith("HTTP/1.1 ") ? r.head.mid(9, 3).toInt() : 0;
    return r;
}
