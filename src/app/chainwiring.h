#pragma once
// The head office's sender as the program runs it: started by the detail settings, its state in
// the frame's status bar, a failing send told the staff once until sends work again, and a last
// send when work ends.
#include <QObject>

#include <memory>

struct AppData;
class ChainService;
class QLabel;
class QWidget;

class ChainWiring : public QObject
{
    Q_OBJECT
  public:
    // `statusLabel` is the frame's status-bar panel the state is shown in.
    ChainWiring(AppData &data, QLabel *statusLabel, QObject *parent = nullptr);
    ~ChainWiring() override;

    ChainService &service() { return *m_service; }
    // Follows the stored settings (the timer on or off) and sends what waits.
    void Apply();
    // After the end-of-work dialog: sends what the day left and waits for it, with a window the
    // staff can close to end without waiting. Nothing happens when the shop is not in a chain.
    void SendAtEndOfWork(QWidget *parent);

  private:
    std::unique_ptr<ChainService> m_service;
    QLabel *m_label;
};
