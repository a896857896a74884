#pragma once
// The shop-network server as the program runs it: started and stopped by the preferences of the
// detail settings, and the board brought up to date when a phone moves an order on.
#include <QObject>
#include <QString>

#include <memory>

struct AppData;
class ShopNetService;
class ShopNetServer;

class ShopNetWiring : public QObject
{
    Q_OBJECT
  public:
    explicit ShopNetWiring(AppData &data, QObject *parent = nullptr);
    ~ShopNetWiring() override;

    // Starts, restarts or stops the server as the preferences say; a port that cannot be used
    // is reported once.
    void Apply();
    bool running() const { return m_server != nullptr; }
    // The address phones open ("http://192.168.1.10:8080"); empty while stopped.
    QString address() const;

  signals:
    void orderMoved(const QString &orderKey);

  private:
    AppData &m_data;
    std::unique_ptr<ShopNetService> m_service;
    std::unique_ptr<ShopNetServer> m_server;
    quint16 m_port = 0;
};
