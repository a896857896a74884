#pragma once
// The caller card beside the order window's customer section: the known caller's orders still
// on their way (step, time, delivery staff), then the last three completed ones, and the key
// that takes the latest order again.
#include "orders/callercard.h"

#include <QGroupBox>

class QPushButton;
class QTreeWidget;

class CallerCardPanel : public QGroupBox
{
    Q_OBJECT
  public:
    explicit CallerCardPanel(QWidget *parent = nullptr);

    // Shows the rows as CallerCardOrders gives them; an empty list shows nothing.
    void ShowOrders(const std::vector<CardOrder> &orders);
    void Clear() { ShowOrders({}); }
    // The sale "前回と同じ" takes again (the latest one not cancelled); nullptr when none.
    const SalesRecord *LastSale() const;

    QTreeWidget *lsvCard;
    // "前回と同じ": created here, placed by the order window.
    QPushButton *cmdRepeat;

    // The background of a row still in progress.
    static const QColor kInProgressColor;

  signals:
    void repeatRequested();

  private:
    std::vector<CardOrder> m_orders;
};
