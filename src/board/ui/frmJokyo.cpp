/*
 * The order board window. The left side lists today's orders and all unfinished ones; the right
 * side shows the selected order's items and its customer, with a menu, toolbar and buttons for the
 * order commands. Re_view rebuilds the list from the records, reapplies the remembered sort,
 * reselects the remembered order key and fills the detail. rowChanged keeps m_selectedKey and the
 * detail in step with the current row. Commands reach outside through hooks the owner sets
 * (openProgress, openOrderChange, openCustomer, preview, print). runOnSelected rereads the order
 * before calling a hook and rebuilds the board afterwards.
 */
#include "board/ui/frmJokyo.h"

#include "board/boardrows.h"
#include "board/orderdetail.h"
#include "board/ui/statusicons.h"
#include "platform/ui/enterkeys.h"
#include "platform/clock.h"
#include "store/ui/listsort.h"
#include "platform/ui/toolicons.h"
#include "platform/ui/widgetnaming.h"
#include "store/appdata.h"

#include <QAction>
#include <QStyle>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Both roles are stored on column 0 of each board item: the order key that selection and commands
// go by, and the order staff name that SelectedOrderStaff returns.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kStaffRole = Qt::UserRole + 1;

QLabel *valueLabel(QWidget *parent, const char *name)
{
    // Value labels can be selected with the mouse for copying but not edited.
    auto *l = named(new QLabel(parent), name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(40);
    return l;
}

QAction *namedAction(QObject *parent, const QString &caption, const char *name)
{
    return named(new QAction(caption, parent), name);
}

} // namespace

frmJokyo::frmJokyo(AppData &data, QWidget *parent) : QWidget(parent), m_data(data)
{
    named(this, "frmJokyo");
    setWindowTitle(QStringLiteral("注文状況"));
    resize(1100, 650);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The menu bar and toolbar are built first so they can be added above the body of the window.
    buildMenus();
    outer->addWidget(mnuJokyo);
    outer->addWidget(tlbJokyo);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 6, 6);
    body->setSpacing(8);

    auto *left = new QVBoxLayout;
    lsvMain = named(new QTreeWidget(this), "lsvMain", QStringLiteral("注文一覧"));
    lsvMain->setRootIsDecorated(false);
    lsvMain->setUniformRowHeights(true);
    lsvMain->setAllColumnsShowFocus(true);
    lsvMain->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvMain->setContextMenuPolicy(Qt::CustomContextMenu);
    lsvMain->setHeaderLabels({QStringLiteral("ステータス"), QStringLiteral("お客様名"), QStringLiteral("注文受付"),
                              QStringLiteral("時間指定"), QStringLiteral("出前出発"), QStringLiteral("出前完了"),
                              QStringLiteral("容器回収")});
    // Twips as laid out for the board, at 15 twips to a pixel.
    const int widths[kBoardColumns] = {1880, 1950, 1420, 1420, 1030, 1030, 1030};
    for (int c = 0; c < kBoardColumns; ++c)
        lsvMain->setColumnWidth(c, widths[c] / 15);
    // Columns 4 to 6, the three delivery times, are centred in the header. Re_view centres the
    // same columns in each row.
    for (int c = 4; c < kBoardColumns; ++c)
        lsvMain->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    lsvMain->header()->setSectionsClickable(true);
    lsvMain->header()->setStretchLastSection(false);
    // The board list gets a dark background with white text. Each row's status colour is then set
    // on its cells in Re_view.
    QPalette board = lsvMain->palette();
    board.setColor(QPalette::Base, QColor(0x12, 0x16, 0x20));
    board.setColor(QPalette::Text, Qt::white);
    board.setColor(QPalette::Highlight, QColor(0x3a, 0x5f, 0xa0));
    board.setColor(QPalette::HighlightedText, Qt::white);
    lsvMain->setPalette(board);
    // Narrow enough for a 1024 pixel screen; the columns scroll inside the list.
    lsvMain->setMinimumWidth(440);
    left->addWidget(lsvMain, 1);

    auto *buttons = new QHBoxLayout;
    cmdShinko = named(new QPushButton(QStringLiteral("出前進行状態入力(&J)"), this), "cmdShinko");
    cmdShinko->setMinimumHeight(34);
    buttons->addWidget(cmdShinko);
    buttons->addStretch(1);
    left->addLayout(buttons);
    body->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    lsvOrder = named(new QTreeWidget(this), "lsvOrder", QStringLiteral("注文品目"));
    lsvOrder->setRootIsDecorated(false);
    lsvOrder->setAllColumnsShowFocus(true);
    lsvOrder->setContextMenuPolicy(Qt::CustomContextMenu);
    lsvOrder->setHeaderLabels({QStringLiteral("品目"), QStringLiteral("数量"), QStringLiteral("単価")});
    lsvOrder->setColumnWidth(0, 220);
    lsvOrder->setColumnWidth(1, 50);
    lsvOrder->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lsvOrder->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lsvOrder->header()->setSectionsClickable(true);
    right->addWidget(lsvOrder, 1);
    right->addWidget(buildCustomerPanel());
    auto *rightBox = new QWidget(this);
    rightBox->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    rightBox->setFixedWidth(400);
    body->addWidget(rightBox);
    outer->addLayout(body, 1);

    // While Re_view fills the list, this signal still fires, but rowChanged ignores it because of
    // m_filling.
    connect(lsvMain, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { rowChanged(item); });
    // The double-clicked row first becomes the selection so the command acts on it. Progress entry
    // then opens only if its menu entry is enabled, that is, rows are listed and the hook is set.
    connect(lsvMain, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        rowChanged(item);
        if (mnuShinko->isEnabled())
            mnuShinko_Click();
    });
    // Enter on the list does the same as a double-click.
    TakeRowOnEnter(lsvMain, [this] {
        if (mnuShinko->isEnabled())
            mnuShinko_Click();
    });
    connect(lsvMain, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // An empty board offers no context menu.
        if (lsvMain->topLevelItemCount() > 0)
            mnuPopup->popup(lsvMain->viewport()->mapToGlobal(at));
    });
    connect(lsvOrder, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (mnuHenko->isEnabled())
            mnuHenko_Click();
    });
    connect(lsvOrder, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The item list is disabled when nothing is listed, and then it shows no menu.
        if (lsvOrder->isEnabled())
            mnuOrderPopup->popup(lsvOrder->viewport()->mapToGlobal(at));
    });
    connect(lsvMain->header(), &QHeaderView::sectionClicked, this, &frmJokyo::mainHeaderClicked);
    connect(lsvOrder->header(), &QHeaderView::sectionClicked, this, &frmJokyo::orderHeaderClicked);
    // A quick second click on a header is a click like any other, not a double-click.
    connect(lsvMain->header(), &QHeaderView::sectionDoubleClicked, this, &frmJokyo::mainHeaderClicked);
    connect(lsvOrder->header(), &QHeaderView::sectionDoubleClicked, this, &frmJokyo::orderHeaderClicked);
    // The buttons go through the same slots as the menu entries, so each button inherits the menu
    // command's checks.
    connect(cmdShinko, &QPushButton::clicked, this, &frmJokyo::mnuShinko_Click);
    connect(cmdKokyaku, &QPushButton::clicked, this, &frmJokyo::mnuKokyaku_Click);
    connect(cmdChizu, &QPushButton::clicked, this, &frmJokyo::mnuChizu_Click);

    // The saved sort is read before the first fill, so the constructor's Re_view already applies
    // it.
    m_sort = BoardSort::FromPrefs();
    Re_view();
}

frmJokyo::~frmJokyo() = default;

void frmJokyo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The constructor's fill ran before any caller could set the command hooks, so enabling is
    // refreshed each time the window is shown.
    updateCommands();
}

void frmJokyo::buildMenus()
{
    mnuJokyo = named(new QMenuBar(this), "mnuJokyo");
    // The menu bar stays inside this widget instead of moving to a platform-wide menu bar.
    mnuJokyo->setNativeMenuBar(false);
    mnuOrder = mnuJokyo->addMenu(QStringLiteral("注文操作(&T)"));
    mnuOrder->setObjectName(QStringLiteral("mnuOrder"));
    mnuShinko = namedAction(this, QStringLiteral("出前進行状況入力(&J)"), "mnuShinko");
    mnuTorikeshi = namedAction(this, QStringLiteral("注文取消(&D)"), "mnuTorikeshi");
    mnuKokyaku = namedAction(this, QStringLiteral("顧客詳細(&K)"), "mnuKokyaku");
    mnuChizu = namedAction(this, QStringLiteral("地図(&M)"), "mnuChizu");
    mnuPreview = namedAction(this, QStringLiteral("納品書のﾌﾟﾚﾋﾞｭｰ(&V)"), "mnuPreview");
    mnuPrint = namedAction(this, QStringLiteral("納品書の印刷(&P)"), "mnuPrint");
    mnuHenko = namedAction(this, QStringLiteral("注文品目の変更(&C)"), "mnuHenko");
    const QList<QAction *> order = {mnuShinko, mnuTorikeshi, mnuKokyaku, mnuChizu, mnuPreview, mnuPrint, mnuHenko};
    mnuOrder->addActions(order);
    // Separators go before Kokyaku, Preview and Henko. The menu groups are: progress and cancel;
    // customer and map; preview and print; item change.
    mnuOrder->insertSeparator(mnuKokyaku);
    mnuOrder->insertSeparator(mnuPreview);
    mnuOrder->insertSeparator(mnuHenko);

    mnuPopup = named(new QMenu(this), "mnuPopup");
    // The popup reuses the same QAction objects, so whatever updateCommands enables or disables on
    // the menu also applies to the popup.
    mnuPopup->addActions(mnuOrder->actions());
    mnuOrderPopup = named(new QMenu(this), "mnuOrderPopup");
    mnuOrderPopup->addAction(mnuHenko);

    tlbJokyo = named(new QToolBar(this), "tlbJokyo");
    tlbJokyo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The toolbar entries are separate actions connected to the same slots. updateCommands has to
    // enable them separately.
    tlbPreview = tlbJokyo->addAction(ToolIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("納品書のﾌﾟﾚﾋﾞｭｰ"));
    tlbPreview->setObjectName(QStringLiteral("tlbPreview"));
    tlbPrint = tlbJokyo->addAction(ToolIcon(QStyle::SP_DialogSaveButton), QStringLiteral("納品書の印刷"));
    tlbPrint->setObjectName(QStringLiteral("tlbPrint"));
    tlbJokyo->addSeparator();
    tlbHenko = tlbJokyo->addAction(ToolIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("注文品目の変更"));
    tlbHenko->setObjectName(QStringLiteral("tlbHenko"));

    connect(mnuShinko, &QAction::triggered, this, &frmJokyo::mnuShinko_Click);
    connect(mnuTorikeshi, &QAction::triggered, this, &frmJokyo::mnuTorikeshi_Click);
    connect(mnuKokyaku, &QAction::triggered, this, &frmJokyo::mnuKokyaku_Click);
    connect(mnuChizu, &QAction::triggered, this, &frmJokyo::mnuChizu_Click);
    connect(mnuPreview, &QAction::triggered, this, &frmJokyo::mnuPreview_Click);
    connect(mnuPrint, &QAction::triggered, this, &frmJokyo::mnuPrint_Click);
    connect(mnuHenko, &QAction::triggered, this, &frmJokyo::mnuHenko_Click);
    connect(tlbPreview, &QAction::triggered, this, &frmJokyo::mnuPreview_Click);
    connect(tlbPrint, &QAction::triggered, this, &frmJokyo::mnuPrint_Click);
    connect(tlbHenko, &QAction::triggered, this, &frmJokyo::mnuHenko_Click);
}

QWidget *frmJokyo::buildCustomerPanel()
{
    fraCustomer = named(new QGroupBox(QStringLiteral("お客様情報"), this), "fraCustomer");
    auto *grid = new QGridLayout(fraCustomer);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    lblName = valueLabel(fraCustomer, "lblName");
    lblAddress = valueLabel(fraCustomer, "lblAddress");
    lblAddress->setWordWrap(true);
    lblBuilding = valueLabel(fraCustomer, "lblBuilding");
    lblTel = valueLabel(fraCustomer, "lblTel");
    lblZip = valueLabel(fraCustomer, "lblZip");
    lblStaff = valueLabel(fraCustomer, "lblStaff");
    lblDeliverTo = valueLabel(fraCustomer, "lblDeliverTo");
    lblItemCount = valueLabel(fraCustomer, "lblItemCount");
    lblTotal = valueLabel(fraCustomer, "lblTotal");
    QFont strong = lblName->font();
    strong.setBold(true);
    lblName->setFont(strong);
    lblTotal->setFont(strong);

    // The local lambda shadows the global caption helper. The :: calls the global one and puts
    // every caption inside fraCustomer.
    const auto caption = [this](const QString &text, QLabel *buddy) { return ::caption(text, buddy, fraCustomer); };
    int row = 0;
    grid->addWidget(caption(QStringLiteral("名前："), lblName), row, 0);
    // Single-value rows span columns 1 to 3. The TEL/zip, staff/deliver-to and item/total rows
    // split those columns into two label/value pairs.
    grid->addWidget(lblName, row++, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("住所："), lblAddress), row, 0, Qt::AlignTop);
    grid->addWidget(lblAddress, row++, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("マンション名"), lblBuilding), row, 0);
    grid->addWidget(lblBuilding, row++, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("TEL："), lblTel), row, 0);
    grid->addWidget(lblTel, row, 1);
    grid->addWidget(caption(QStringLiteral("〒"), lblZip), row, 2);
    grid->addWidget(lblZip, row++, 3);
    grid->addWidget(caption(QStringLiteral("受付："), lblStaff), row, 0);
    grid->addWidget(lblStaff, row, 1);
    grid->addWidget(caption(QStringLiteral("届先："), lblDeliverTo), row, 2);
    grid->addWidget(lblDeliverTo, row++, 3);
    grid->addWidget(caption(QStringLiteral("注文品目："), lblItemCount), row, 0);
    grid->addWidget(lblItemCount, row, 1);
    grid->addWidget(caption(QStringLiteral("売上合計："), lblTotal), row, 2);
    grid->addWidget(lblTotal, row++, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    cmdKokyaku = named(new QPushButton(QStringLiteral("顧客詳細(&K)"), fraCustomer), "cmdKokyaku");
    cmdChizu = named(new QPushButton(QStringLiteral("概略地図(&M)"), fraCustomer), "cmdChizu");
    buttons->addStretch(1);
    buttons->addWidget(cmdKokyaku);
    buttons->addWidget(cmdChizu);
    // The buttons take the row after the last value row, across all four columns.
    grid->addLayout(buttons, row, 0, 1, 4);
    return fraCustomer;
}

void frmJokyo::Re_view()
{
    // m_filling stays set while the list is cleared, refilled and given its current item. The
    // currentItemChanged signals these steps raise must not overwrite m_selectedKey or load
    // details partway through.
    m_filling = true;
    lsvMain->clear();
    const std::vector<BoardRow> rows = BuildBoardRows(m_data.records, Clock::Today());
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows.size()));
    for (const BoardRow &row : rows) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < kBoardColumns; ++c) {
            item->setText(c, row.column(c));
            // Every cell of a row gets the status colour, so the whole row reads in one colour.
            item->setForeground(c, row.Color);
        }
        for (int c = 4; c < kBoardColumns; ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
        item->setIcon(0, BoardStatusIconImage(row.Icon));
        item->setData(0, kKeyRole, row.Key);
        item->setData(0, kStaffRole, row.OrderStaff);
        items << item;
    }
    lsvMain->addTopLevelItems(items);
    // A saved column outside 0 to 6 is ignored, leaving index order. SortListByColumn counts
    // columns from 1, hence the +1, while the header indicator counts from 0.
    if (m_sort.Column >= 0 && m_sort.Column < kBoardColumns) {
        SortListByColumn(lsvMain, m_sort.Column + 1, SortKind::Text, m_sort.Order);
        lsvMain->header()->setSortIndicatorShown(true);
        lsvMain->header()->setSortIndicator(m_sort.Column, m_sort.Order == SortOrder::Descending ? Qt::DescendingOrder
                                                                                                 : Qt::AscendingOrder);
    }

    // The remembered order stays selected; when it is no longer listed the first row is.
    QTreeWidgetItem *selected = lsvMain->topLevelItemCount() > 0 ? lsvMain->topLevelItem(0) : nullptr;
    for (int i = 0; i < lsvMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvMain->topLevelItem(i);
        if (item->data(0, kKeyRole).toString() == m_selectedKey) {
            selected = item;
            break;
        }
    }
    if (selected) {
        lsvMain->setCurrentItem(selected);
        lsvMain->scrollToItem(selected);
        // m_selectedKey is updated to the row actually selected. If the remembered order is gone,
        // the first row's key becomes the remembered one.
        m_selectedKey = selected->data(0, kKeyRole).toString();
    }
    m_filling = false;

    const bool listed = selected != nullptr;
    // With nothing listed, both lists are disabled, which also blocks the item list's context
    // menu.
    lsvMain->setEnabled(listed);
    lsvOrder->setEnabled(listed);
    if (listed) {
        lsvMain->setFocus();
        // showDetail is called directly here, because rowChanged ignored the selection signals
        // while the list was being filled.
        showDetail(m_selectedKey);
    } else {
        clearDetail();
    }
}

QString frmJokyo::SelectedCustomerName() const
{
    QTreeWidgetItem *item = lsvMain->currentItem();
    // Column 1 holds the customer name shown on the row, which may be the deleted-customer text.
    return item ? item->text(1) : QString();
}

QString frmJokyo::SelectedOrderStaff() const
{
    QTreeWidgetItem *item = lsvMain->currentItem();
    return item ? item->data(0, kStaffRole).toString() : QString();
}

void frmJokyo::rowChanged(QTreeWidgetItem *item)
{
    // A null item arrives when the list is cleared; it and any change made during a fill are
    // ignored.
    if (m_filling || !item)
        return;
    m_selectedKey = item->data(0, kKeyRole).toString();
    showDetail(m_selectedKey);
}

void frmJokyo::showDetail(const QString &key)
{
    const OrderView view = ShowOrderDetail(m_data.records, key);
    // If the key no longer reads as an order, the panel is cleared instead of showing stale data.
    if (!view.Order) {
        clearDetail();
        return;
    }
    lsvOrder->clear();
    for (const DetailRow &row : view.Detail.Rows) {
        auto *item = new QTreeWidgetItem(lsvOrder, QStringList{row.Text, row.Qty, row.Price});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    const CustomerPanel &p = view.Panel;
    lblName->setText(p.Name);
    lblAddress->setText(p.Address);
    lblBuilding->setText(p.Building);
    lblTel->setText(p.Tel);
    lblZip->setText(p.Zip);
    lblStaff->setText(p.OrderStaff);
    lblDeliverTo->setText(p.DeliverTo);
    lblItemCount->setText(view.Detail.ItemCountText);
    lblTotal->setText(view.Detail.AmountText);
    // These two flags are read by updateCommands and by the customer and map commands.
    m_customerExists = p.Exists;
    m_mapEnabled = p.MapEnabled;
    updateCommands();
}

void frmJokyo::clearDetail()
{
    lsvOrder->clear();
    for (QLabel *l : {lblName, lblAddress, lblBuilding, lblTel, lblZip, lblStaff, lblDeliverTo, lblItemCount, lblTotal})
        l->clear();
    m_customerExists = false;
    m_mapEnabled = false;
    updateCommands();
}

void frmJokyo::updateCommands()
{
    const bool listed = lsvMain->topLevelItemCount() > 0;
    // Each command needs rows and, where it has one, its hook. Cancel needs only rows, and the map
    // menu entry needs only rows because it warns about a missing zip itself.
    const bool progress = listed && openProgress;
    mnuShinko->setEnabled(progress);
    cmdShinko->setEnabled(progress);
    mnuTorikeshi->setEnabled(listed);
    // Customer detail also needs the selected order's customer to still exist.
    const bool customer = listed && openCustomer && m_customerExists;
    mnuKokyaku->setEnabled(customer);
    cmdKokyaku->setEnabled(customer);
    // The menu command explains itself when the code is missing; the button is offered only
    // for a code a map can show.
    mnuChizu->setEnabled(listed);
    cmdChizu->setEnabled(listed && m_mapEnabled);
    mnuPreview->setEnabled(listed && preview);
    tlbPreview->setEnabled(listed && preview);
    mnuPrint->setEnabled(listed && print);
    tlbPrint->setEnabled(listed && print);
    mnuHenko->setEnabled(listed && openOrderChange);
    tlbHenko->setEnabled(listed && openOrderChange);
}

void frmJokyo::mainHeaderClicked(int column)
{
    m_sort.Click(column);
    // Click saves the column and order to the preferences before the sort. A second click on the
    // same column reverses it: clicking column 2 twice sorts ascending, then descending.
    SortListByColumn(lsvMain, column + 1, SortKind::Text, m_sort.Order);
    lsvMain->header()->setSortIndicatorShown(true);
    lsvMain->header()->setSortIndicator(column, m_sort.Order == SortOrder::Descending ? Qt::DescendingOrder
                                                                                      : Qt::AscendingOrder);
}

void frmJokyo::orderHeaderClicked(int column)
{
    // Unlike the board's sort, the item list's sort is kept only in memory for this window.
    m_orderSortOrder = column == m_orderSortColumn ? Reversed(m_orderSortOrder) : SortOrder::Ascending;
    m_orderSortColumn = column;
    // Items by text, quantities by number; the price column keeps its order.
    if (column == 0 || column == 1)
        SortListByColumn(lsvOrder, column + 1, column == 0 ? SortKind::Text : SortKind::Number, m_orderSortOrder);
}

void frmJokyo::runOnSelected(const std::function<void(const StoredOrder &)> &hook)
{
    // Nothing happens when the hook is unset or the board is empty.
    if (!hook || lsvMain->topLevelItemCount() == 0)
        return;
    // Read again: another window may have changed the order or its customer since the row was shown.
    const std::optional<StoredOrder> order = ReadStoredOrderByKey(m_data.records, m_selectedKey);
    if (!order)
        return;
    hook(*order);
    // The board is rebuilt after the hook returns, so changes the hook made to the order show at
    // once.
    Re_view();
}

void frmJokyo::mnuShinko_Click()
{
    runOnSelected(openProgress);
}

void frmJokyo::mnuHenko_Click()
{
    runOnSelected(openOrderChange);
}

void frmJokyo::mnuKokyaku_Click()
{
    // This is checked again here because the slot can be reached while the customer is gone.
    if (!m_customerExists)
        return;
    runOnSelected(openCustomer);
}

void frmJokyo::mnuPreview_Click()
{
    // CheckPrintTarget warns when the board is empty. A missing preview hook returns silently.
    if (!CheckPrintTarget(lsvMain->topLevelItemCount()) || !preview)
        return;
    // The delivery note kind is passed default-constructed.
    runOnSelected([this](const StoredOrder &order) { preview(order, DeliveryNoteKind()); });
}

void frmJokyo::mnuPrint_Click()
{
    // Same checks as the preview: the empty-board warning first, then a silent return without a
    // print hook.
    if (!CheckPrintTarget(lsvMain->topLevelItemCount()) || !print)
        return;
    runOnSelected([this](const StoredOrder &order) { print(order, DeliveryNoteKind()); });
}

void frmJokyo::mnuTorikeshi_Click()
{
    if (lsvMain->topLevelItemCount() == 0)
        return;
    // CancelOrder asks the user and deletes the sale, and the board is rebuilt only when it
    // reports success. m_selectedKey still names the cancelled order, so Re_view falls back to the
    // first row.
    if (CancelOrder(m_data, m_selectedKey, SelectedCustomerName()))
        Re_view();
}

void frmJokyo::mnuChizu_Click()
{
    if (lsvMain->topLevelItemCount() == 0)
        return;
    // The map uses the zip shown in the customer panel. An empty zip makes OpenMapForZip show its
    // warning instead of opening a map.
    OpenMapForZip(lblZip->text());
}
