/*
 * Builds the sales search window: a shared criteria panel with a customer id box, action buttons,
 * the result list and two detail lists for the chosen order. cmdGo_Click turns the panel into
 * SearchCriteria, keeps them in hidden labels and m_tag, and fills SalesRowModel through
 * SearchSales. Choosing a row reads that sale and shows its lines, progress steps and total. The
 * totals windows get dates and times from those labels and positions in the list's current order,
 * so they follow the last search rather than later edits to the panel. The customer, delete and
 * totals buttons stay disabled until a search finds orders.
 */
#include "sales/ui/frmSalesView.h"

#include "customers/ui/frmCust.h"
#include "platform/ui/enterkeys.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "platform/ui/widgetnaming.h"
#include "sales/saledelete.h"
#include "sales/ui/frmSalesM.h"
#include "sales/ui/frmSalesStaff.h"
#include "sales/ui/salescriteriapanel.h"
#include "sales/ui/salesrowmodel.h"
#include "store/appdata.h"
#include "store/ui/listsort.h"

#include <QApplication>
#include <QCloseEvent>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimeEdit>
#include <QTreeView>
#include <QTreeWidget>

namespace
{

QTreeWidget *detailList(QWidget *parent, const char *name, const QString &spoken, const QStringList &headers)
{
    auto *list = named(new QTreeWidget(parent), name, spoken);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(false);
    return list;
}

} // namespace

frmSalesView::frmSalesView(AppData &data, QWidget *parent) : QWidget(parent), m_data(data)
{
    named(this, "frmSalesView");
    setWindowTitle(QStringLiteral("売上検索"));
    // Qt deletes the window when it is closed.
    setAttribute(Qt::WA_DeleteOnClose);

    SalesCriteriaOptions options;
    options.verb = QStringLiteral("検索");
    options.spokenName = QStringLiteral("検索条件");
    options.years = SearchYears(Clock::Now().date().year(), m_data.records.OldestSalesDate);
    options.today = Clock::Now().date();
    options.fillSkippedMonths = true;
    picCriteria = named(new SalesCriteriaPanel(options, this), "picCriteria");
    sstSeach = picCriteria->sstSeach;
    cboYear = picCriteria->cboYear;
    // The panel's month boxes are copied from element 1 on, so this window holds the twelve months
    // starting at index 0.
    std::copy(picCriteria->chkMonth.begin() + 1, picCriteria->chkMonth.end(), chkMonth.begin());
    cmdAll = picCriteria->cmdAll;
    dtpDate = picCriteria->dtpDate;
    optTime = picCriteria->optTime;
    dtpTimeS = picCriteria->dtpTimeS;
    dtpTimeE = picCriteria->dtpTimeE;

    auto *customerBox = new QGroupBox(QStringLiteral("特定顧客のみ抽出"), this);
    txtID = named(new QLineEdit(customerBox), "txtID");
    txtID->setMaximumWidth(100);
    auto *customerRow = new QHBoxLayout(customerBox);
    customerRow->addWidget(caption(QStringLiteral("顧客ID："), txtID, customerBox));
    customerRow->addWidget(txtID);
    customerRow->addStretch();

    cmdGo = named(new QPushButton(QStringLiteral("検索(&S)"), this), "cmdGo");
    cmdCust = named(new QPushButton(QStringLiteral("顧客詳細(&K)"), this), "cmdCust");
    cmdDel = named(new QPushButton(QStringLiteral("履歴削除(&D)"), this), "cmdDel");
    cmdSales = named(new QPushButton(QStringLiteral("売上集計(&M)"), this), "cmdSales");
    cmdStaff = named(new QPushButton(QStringLiteral("スタッフ別集金集計(&T)"), this), "cmdStaff");
    connect(cmdGo, &QPushButton::clicked, this, &frmSalesView::cmdGo_Click);
    connect(cmdCust, &QPushButton::clicked, this, &frmSalesView::cmdCust_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmSalesView::cmdDel_Click);
    connect(cmdSales, &QPushButton::clicked, this, &frmSalesView::cmdSales_Click);
    connect(cmdStaff, &QPushButton::clicked, this, &frmSalesView::cmdStaff_Click);

    // The criteria of the last search, read by the totals windows.
    lblStart = named(new QLabel(this), "lblStart");
    lblEnd = named(new QLabel(this), "lblEnd");
    lblStartT = named(new QLabel(this), "lblStartT");
    lblEndT = named(new QLabel(this), "lblEndT");
    for (QLabel *l : {lblStart, lblEnd, lblStartT, lblEndT})
        l->hide();

    m_model = new SalesRowModel(this);
    lsvSales = named(new QTreeView(this), "lsvSales", QStringLiteral("売上一覧"));
    lsvSales->setModel(m_model);
    lsvSales->setRootIsDecorated(false);
    lsvSales->setUniformRowHeights(true);
    lsvSales->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvSales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvSales->header()->setSectionsClickable(true);
    lsvSales->setColumnWidth(0, 130);
    lsvSales->setColumnWidth(1, 130);
    // Sorting reorders the rows, so the detail lists are cleared rather than left beside a row
    // that may have moved.
    connect(lsvSales->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_model->sortBy(column);
        lsvSales->header()->setSortIndicator(
            column, m_model->sortOrder() == SortOrder::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        clearDetail();
    });
    lsvSales->header()->setSortIndicatorShown(true);
    lsvSales->header()->setSortIndicator(0, Qt::AscendingOrder);
    connect(lsvSales->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { SelectRow(current.row()); });
    // Double-click and Enter open the customer only when the list has rows.
    const auto takeRow = [this] {
        if (m_model->rowCount() > 0)
            cmdCust_Click();
    };
    connect(lsvSales, &QTreeView::doubleClicked, this, takeRow);
    TakeRowOnEnter(lsvSales, takeRow);

    lsvOrder = detailList(this, "lsvOrder", QStringLiteral("注文明細"), {"注文メニュー", "数量", "単価"});
    lsvOrder->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    lsvOrder->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lsvOrder->setColumnWidth(0, 200);
    connect(lsvOrder->header(), &QHeaderView::sectionClicked, this, &frmSalesView::sortOrderLines);
    lsvStaff = detailList(this, "lsvStaff", QStringLiteral("進行状況"), {"ステータス", "時間", "スタッフ名"});
    lsvStaff->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    lblTotal = named(new QLabel(this), "lblTotal");
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    picCriteria->side()->addWidget(customerBox);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdGo, cmdCust, cmdDel, cmdSales, cmdStaff})
        buttons->addWidget(b);
    buttons->addStretch();

    // The order list takes the window's height; the line and progress lists share the side.
    auto *detail = new QWidget(this);
    auto *detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(lsvOrder, 3);
    detailLayout->addWidget(lblTotal);
    detailLayout->addWidget(lsvStaff, 2);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(lsvSales);
    split->addWidget(detail);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picCriteria, 0);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);

    picCriteria->LoadSlotTimes();
    // The result buttons start disabled until a search finds orders.
    setResultButtons(false);
}

frmSalesView::~frmSalesView() = default;

void frmSalesView::cmdAll_Click()
{
    cmdAll->click();
}

void frmSalesView::closeEvent(QCloseEvent *event)
{
    picCriteria->SaveSlotTimes();
    event->accept();
}

// Dates and times come from the labels set by the last search, but the customer id is read from
// the box as it is now.
SearchCriteria frmSalesView::Criteria() const
{
    SearchCriteria c;
    c.Start = lblStart->text();
    c.End = lblEnd->text();
    c.TimeStart = lblStartT->text();
    c.TimeEnd = lblEndT->text();
    c.CustomerId = txtID->text();
    c.Tab = m_tag;
    return c;
}

std::vector<int> frmSalesView::ListedPositions() const
{
    return RowPositions(m_model->rows());
}

void frmSalesView::cmdGo_Click()
{
    SearchCriteria c;
    c.Tab = picCriteria->Tab();
    // Tab 0 is the month tab, where the ticked months of the chosen year become a start and end
    // date; any other tab takes the From and To dates as yyyyMMdd.
    if (c.Tab == 0) {
        std::array<bool, 12> ticked{};
        const std::array<bool, 13> months = picCriteria->TickedMonths();
        std::copy(months.begin() + 1, months.end(), ticked.begin());
        MonthPeriod(picCriteria->Year(), ticked, &c.Start, &c.End);
    } else {
        c.Start = picCriteria->From().toString(QStringLiteral("yyyyMMdd"));
        c.End = picCriteria->To().toString(QStringLiteral("yyyyMMdd"));
    }
    // Slot 0 leaves both times empty; a slot above 0 takes the times of its start and end editors.
    if (const int slot = picCriteria->Slot(); slot > 0) {
        c.TimeStart = SlotTimeText(dtpTimeS[size_t(slot)]->time());
        c.TimeEnd = SlotTimeText(dtpTimeE[size_t(slot)]->time());
    }
    c.CustomerId = txtID->text();
    lblStart->setText(c.Start);
    lblEnd->setText(c.End);
    lblStartT->setText(c.TimeStart);
    lblEndT->setText(c.TimeEnd);
    m_tag = c.Tab;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_model->setRows(SearchSales(m_data.records, c));
    clearDetail();
    const bool found = m_model->rowCount() > 0;
    setResultButtons(found);
    // The cursor is restored before the message box, so no wait pointer shows over it.
    QApplication::restoreOverrideCursor();
    if (!found) {
        lblTotal->clear();
        ShowInformation(QStringLiteral("売上検索"), QStringLiteral("該当する売上はございません。"));
    }
}

void frmSalesView::setResultButtons(bool enabled)
{
    for (QPushButton *b : {cmdCust, cmdDel, cmdSales, cmdStaff})
        b->setEnabled(enabled);
}

void frmSalesView::clearDetail()
{
    lsvOrder->clear();
    lsvStaff->clear();
}

int frmSalesView::selectedRow() const
{
    const QModelIndex current = lsvSales->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void frmSalesView::SelectRow(int row)
{
    const SalesRow *r = m_model->rowAt(row);
    if (!r)
        return;
    // The current index is set only when it differs, so a call coming from currentRowChanged does
    // not set it again.
    if (lsvSales->currentIndex().row() != row)
        lsvSales->setCurrentIndex(m_model->index(row, 0));
    clearDetail();
    const std::optional<SalesRecord> sale = m_data.records.ReadSale(r->Pos);
    // If the record cannot be read, the detail lists stay empty.
    if (!sale)
        return;
    const SaleDetailView view = BuildSaleDetail(*sale);
    for (const QStringList &line : view.Lines) {
        auto *item = new QTreeWidgetItem(lsvOrder, line);
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (const QStringList &step : view.Progress) {
        auto *item = new QTreeWidgetItem(lsvStaff, step);
        item->setTextAlignment(1, Qt::AlignCenter);
    }
    lblTotal->setText(view.TotalText);
}

void frmSalesView::sortOrderLines(int column)
{
    // A click on the sorted column flips the order, and a click on another column starts
    // ascending: column 1 clicked twice gives ascending then descending, and column 2 after that
    // gives ascending. Column 0 sorts as text, the others as numbers.
    m_orderSortOrder = column == m_orderSortColumn ? 1 - m_orderSortOrder : 0;
    m_orderSortColumn = column;
    SortListByColumn(lsvOrder, column + 1, column == 0 ? SortKind::Text : SortKind::Number,
                     m_orderSortOrder == 0 ? SortOrder::Ascending : SortOrder::Descending);
}

void frmSalesView::cmdCust_Click()
{
    const SalesRow *r = m_model->rowAt(selectedRow());
    if (!r)
        return;
    // The customer id comes from the sales index at the row's position; -1 means no customer with
    // that id remains.
    const int customerPos = m_data.records.FindCustomerPos(m_data.records.SalesIndex[size_t(r->Pos)].CustomerId);
    if (customerPos == -1) {
        ShowWarning(QStringLiteral("表示できません"), QStringLiteral("顧客データが削除されています。"));
        return;
    }
    // The dialog is modal; its direct-mail signal is passed on through this window's own signal.
    frmCust dialog(m_data, customerPos, this);
    connect(&dialog, &frmCust::directMailDeclined, this, &frmSalesView::directMailDeclined);
    dialog.exec();
}

void frmSalesView::cmdDel_Click()
{
    const int row = selectedRow();
    const SalesRow *r = m_model->rowAt(row);
    if (!r)
        return;
    // A false result leaves the list as it was.
    if (!DeleteSaleFromHistory(m_data, r->Pos, r->Name()))
        return;
    m_model->removeRowAt(row);
    clearDetail();
    // The search then runs again from the panel as it now stands, rebuilding the list and setting
    // the buttons' state.
    cmdGo_Click();
}

void frmSalesView::cmdSales_Click()
{
    // Both totals windows are modal and read the listed orders in the list's current sort order.
    frmSalesM window(m_data, Criteria(), ListedPositions(), this);
    window.exec();
}

void frmSalesView::cmdStaff_Click()
{
    frmSalesStaff window(m_data, Criteria(), ListedPositions(), this);
    window.exec();
}
