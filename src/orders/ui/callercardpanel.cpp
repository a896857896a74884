#include "orders/ui/callercardpanel.h"

#include "platform/ui/widgetnaming.h"
#include "store/helpers.h"

#include <QFont>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CallerCardPanel::CallerCardPanel(QWidget *parent) : QGroupBox(QStringLiteral("前回までのご注文"), parent)
{
    setObjectName(QStringLiteral("fraCard"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(6, 2, 6, 4);
    box->setSpacing(3);

    lsvCard = named(new QTreeWidget(this), "lsvCard", QStringLiteral("前回までのご注文"));
    lsvCard->setColumnCount(3);
    lsvCard->setHeaderLabels({QStringLiteral("日付"), QStringLiteral("品目"), QStringLiteral("請求額")});
    // Date, items and amount read for themselves; the header's row is better spent on the screen.
    lsvCard->setHeaderHidden(true);
    lsvCard->setRootIsDecorated(false);
    lsvCard->setSelectionMode(QAbstractItemView::NoSelection);
    lsvCard->setFocusPolicy(Qt::NoFocus);
    lsvCard->header()->setStretchLastSection(false);
    lsvCard->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lsvCard->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    lsvCard->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Three one-line rows, so the order window still fits a small screen; orders in progress
    // come first, and a caller with more rows than that scrolls to the older ones. A row's whole
    // list of items shows as its tooltip.
    const int row = fontMetrics().height() + 4;
    lsvCard->setFixedHeight(row * kCallerCardOrders + 6);
    lsvCard->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lsvCard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cmdRepeat = named(new QPushButton(QStringLiteral("前回と同じ"), this), "cmdRepeat");
    cmdRepeat->setToolTip(QStringLiteral("前回のご注文（取消を除く）の品目を注文リストに入れます"));
    // The order window places the key where it has room (beside the customer buttons).
    box->addWidget(lsvCard);
    connect(cmdRepeat, &QPushButton::clicked, this, &CallerCardPanel::repeatRequested);
    Clear();
}

const QColor CallerCardPanel::kInProgressColor(255, 240, 200);

void CallerCardPanel::ShowOrders(const std::vector<CardOrder> &orders)
{
    m_orders = orders;
    lsvCard->clear();
    for (const CardOrder &o : m_orders) {
        // An order on its way reads by its step and who carries it; a completed one by its date.
        const QString when =
            o.InProgress ? o.Step + (o.Staff.isEmpty() ? QString() : QLatin1Char(' ') + o.Staff) : o.Date;
        auto *item = new QTreeWidgetItem(lsvCard, {when, o.Items, FormatYen(o.Billed)});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        QString tip = o.Items;
        if (o.InProgress) {
            tip = o.Date + QStringLiteral("　") + o.Step +
                  (o.Staff.isEmpty() ? QString() : QStringLiteral("（配達：") + o.Staff + QStringLiteral("）")) +
                  QLatin1Char('\n') + o.Items;
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int c = 0; c < 3; ++c) {
                item->setBackground(c, kInProgressColor);
                item->setFont(c, bold);
            }
        }
        for (int c = 0; c < 3; ++c)
            item->setToolTip(c, tip);
    }
    cmdRepeat->setEnabled(!m_orders.empty());
}

const SalesRecord *CallerCardPanel::LastSale() const
{
    const int row = RepeatRow(m_orders);
    return row < 0 ? nullptr : &m_orders[size_t(row)].Sale;
}
