/*
 * Keeps the shop-network service and its HTTP server in step with the preferences, and passes the
 * service's orderMoved on as its own signal. Apply tears both down and builds them again unless
 * the server already runs on the wanted port. address builds the phones' URL from the running
 * server's port.
 */
#include "app/shopnetwiring.h"

#include "platform/prompt.h"
#include "shopnet/http/shopnetserver.h"
#include "shopnet/shopnetservice.h"
#include "store/appdata.h"
#include "store/preferences.h"

ShopNetWiring::ShopNetWiring(AppData &data, QObject *parent) : QObject(parent), m_data(data)
{
}

ShopNetWiring::~ShopNetWiring() = default;

void ShopNetWiring::Apply()
{
    const bool on = Prefs::ShopNetOn.get();
    const qint64 port = Prefs::ShopNetPort.get();
    // Any other case first tears both objects down, so a port change or a switch-off stops the old
    // server.
    if (m_server && on && port == m_port)
        return;
    m_server.reset();
    m_service.reset();
    m_port = 0;
    if (!on)
        return;
    m_service = std::make_unique<ShopNetService>(m_data);
    connect(m_service.get(), &ShopNetService::orderMoved, this, &ShopNetWiring::orderMoved);
    m_server = std::make_unique<ShopNetServer>(*m_service);
    QString error;
    // A port such as 0 or 70000 fails before start is tried and leaves error empty, so the port
    // message shows; m_port stays 0.
    if (port < 1 || port > 65535 || !m_server->start(ShopNetServer::ShopAddresses(), quint16(port), &error)) {
        m_server.reset();
        m_service.reset();
        ShowWarning(QStringLiteral("スマートフォン連携"),
                    error.isEmpty() ? QStringLiteral("ポート番号が正しくありません。") : error);
        return;
    }
    m_port = quint16(port);
}

QString ShopNetWiring::address() const
{
    if (!m_server)
        return QString();
    const QList<QHostAddress> addresses = ShopNetServer::ShopAddresses();
    // The loopback address comes first and is of no use to a phone; it stands only when the
    // machine has no address on the shop's network.
    const QHostAddress shown = addresses.size() > 1 ? addresses[1] : addresses.front();
    return QStringLiteral("http://%1:%2").arg(shown.toString()).arg(m_server->port());
}
