#pragma once
// The shop-network server: Qt HttpServer listening on the shop's own addresses, every request
// answered by the ShopNetService, and live changes pushed to the open pages as server-sent events.
//
// Changes are noticed by watching the sales file: an order confirmed or moved on at the counter,
// on a phone or by another window reaches every open page within a fraction of a second, and no
// window has to remember to tell the server.
#include "shopnet/webexchange.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTimer>

class ShopNetService;
class QTcpSocket;

class ShopNetServer : public QAbstractHttpServer
{
    Q_OBJECT
  public:
    static constexpr int kWatchMs = 200;
    static constexpr int kKeepAliveMs = 20000;

    explicit ShopNetServer(ShopNetService &service, QObject *parent = nullptr);
    ~ShopNetServer() override;

    // Listens on `port` at each address. False with the reason in `error` when none could be used.
    bool start(const QList<QHostAddress> &addresses, quint16 port, QString *error);
    // The shop's own addresses: loopback and every private address of the machine's interfaces.
    static QList<QHostAddress> ShopAddresses();
    quint16 port() const { return m_port; }
    int openStreams() const;

    // Tells every open page that the orders changed.
    void notifyChanged();
    // Closes the live connections of sessions that ended (revoked or expired); runs with every
    // keep-alive.
    void EndRevokedStreams();

  protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

  private:
    void checkSalesFile();
    void sendToStreams(const QByteArray &bytes);

    ShopNetService &m_service;
    quint16 m_port = 0;
    struct Stream {
        QPointer<QTcpSocket> socket;
        WebRequest request; // what opened it, to check its session again
    };

    QList<Stream> m_streams;
    QTimer m_watch;
    QTimer m_keepAlive;
    QByteArray m_salesFingerprint;
};
