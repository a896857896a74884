#pragma once
// The rules of the shop-network server: who may come in (the shop's own network, a paired
// device's session, the session's request token for changes, the same origin), and what each
// address answers. The server glue hands each request here and writes back the answer.
//
// Open without a session: the pairing page with its script and style sheet, and the pairing
// request itself. Everything else answers 401 with no data.
#include "shopnet/devicebook.h"
#include "shopnet/pairingguard.h"
#include "shopnet/webexchange.h"

#include <QObject>

#include <optional>

struct AppData;
class QHostAddress;

// Loopback and the private ranges (10/8, 172.16/12, 192.168/16, link-local, IPv6 unique-local).
bool IsShopNetworkPeer(const QHostAddress &address);

class ShopNetService : public QObject
{
    Q_OBJECT
  public:
    static inline const QByteArray kSessionCookie = QByteArrayLiteral("sid");
    static constexpr qsizetype kMaxBody = 4096;

    explicit ShopNetService(AppData &data, QObject *parent = nullptr);

    WebResponse handle(const WebRequest &request);
    // The paired device of a request's session, when valid.
    std::optional<PairedDevice> sessionOf(const WebRequest &request);

    DeviceBook &devices() { return m_devices; }
    // The sales file, whose changes the open pages follow.
    QString salesFile() const;
    // The sales file changed. When it grew by whole records that this process did not write (the
    // headless server beside a counter that stores the orders), the index tables are built again
    // so the new orders are listed; a change made through this process needs nothing.
    void SalesFileChanged();

  signals:
    // A phone moved an order on: the board shows it.
    void orderMoved(const QString &orderKey);

  private:
    WebResponse pair(const WebRequest &request);
    WebResponse step(const WebRequest &request, const PairedDevice &device);
    WebResponse asset(const QString &name, int status = 200) const;

    AppData &m_data;
    DeviceBook m_devices;
    PairingGuard m_guard;
};
