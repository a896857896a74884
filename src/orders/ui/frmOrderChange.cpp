// The order change window: opening on the selected order, the changed flag, OK and closing.
#include "orders/ui/frmOrderChange.h"

#include "orders/orderchange.h"
#include "orders/ordercommit.h"
#include "orders/orderlines.h"
#include "orders/pricing.h"
#include "orders/ui/kanakeyboard.h"
#include "orders/ui/menuboardpanel.h"
#include "orders/ui/orderlinelist.h"
#include "platform/ui/composition.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "platform/ui/buttonrow.h"
#include "store/appdata.h"
#include "store/helpers.h"
#include "store/oledate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The three steps run in this order: widgets first, then filling them from the order, then the
// connections. Filling the check boxes, time and combos therefore never reaches setChanged.
// m_openedSale is the sale as opened; storing and the closing points write both compare against
// it.
frmOrderChange::frmOrderChange(AppData &data, const StoredOrder &order, QWidget *parent)
    : QDialog(parent), OrderMenuArea(data), m_order(order), m_openedSale(order.Sale)
{
    buildLayout();
    openWindow();
    connectSignals();
}

void frmOrderChange::buildLayout()
{
    setObjectName(QStringLiteral("frmOrderChange"));
    setWindowTitle(QStringLiteral("注文品目の変更"));
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    fraChange = new QGroupBox(QStringLiteral("注文品目の変更"), this);
    fraChange->setObjectName(QStringLiteral("fraChange"));
    outer->addWidget(fraChange);
    auto *inner = new QVBoxLayout(fraChange);
    inner->setContentsMargins(4, 4, 4, 4);

    auto *menu = new QGroupBox(fraChange);
    menu->setObjectName(QStringLiteral("fraMenu"));
    menu->setFlat(true);
    buildMenuControls(menu);
    inner->addWidget(menu, 1);

    auto *price = new QGroupBox(fraChange);
    price->setObjectName(QStringLiteral("fraPrice"));
    // buildPriceControls fills the price grid from this row and leaves row at the first free one,
    // where the OK and Cancel buttons go.
    int row = 0;
    QGridLayout *who = buildPriceControls(price, row);
    inner->addWidget(price);

    const ButtonRow buttons = OkCancelRow(price, QStringLiteral("OK"), "cmdGo");
    cmdGo = buttons.ok;
    cmdCancel = buttons.cancel;
    // OK is the default button; Enter on the lists, the reading box and the delivery fee acts
    // there and goes no further.
    who->addLayout(buttons.layout, row++, 0, 1, 2);
    who->setRowStretch(row, 1);
    resize(980, 640);
}

void frmOrderChange::connectSignals()
{
    CompositionGuard::Install();
    connectMenuSignals(this);
    connect(cbo5g, &QComboBox::activated, this, [this] { cbo5g_Click(); });
    connect(cmdPoi, &QPushButton::clicked, this, &frmOrderChange::cmdPoi_Click);
    connect(cmdGo, &QPushButton::clicked, this, &frmOrderChange::cmdGo_Click);
    connect(cmdMenuSet, &QPushButton::clicked, this, [this] {
        emit menuSettingsRequested();
        // The catalogue may have changed: the candidates are read again.
        activate();
    });
    // Cancel goes through close, so closeEvent asks about saving and settles the points.
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    // Every edit to the extra fields marks the order changed; cboSitei reports both a picked entry
    // and typed text.
    connect(chkCoo, &QCheckBox::toggled, this, [this] { setChanged(); });
    connect(chkTime, &QCheckBox::toggled, this, [this] { setChanged(); });
    connect(cboFun, &QComboBox::activated, this, [this] { setChanged(); });
    connect(dtpTime, &QDateTimeEdit::dateTimeChanged, this, [this] { setChanged(); });
    connect(cboStaff, &QComboBox::activated, this, [this] { setChanged(); });
    connect(cboSitei, &QComboBox::activated, this, [this] { setChanged(); });
    connect(cboSitei, &QComboBox::editTextChanged, this, [this] { setChanged(); });
    // A wrong delivery fee is emptied; a wrong service discount keeps the focus.
    m_fieldCheck = new LeaveFieldCheck(this);
    // The checks stop once closeEvent has set m_closed, so leaving a field while the window shuts
    // refuses nothing.
    m_fieldCheck->setActiveWhen([this] { return !m_closed; });
    m_fieldCheck->watch(txtHai, LeaveFieldCheck::Number(), LeaveFieldCheck::Refused::Clear);
    m_fieldCheck->watch(cboCoo, ServiceDiscountRule());
}

void frmOrderChange::openWindow()
{
    // From here on the customer's balance is the one before this order.
    ReverseOrderPoints(m_data, m_order);
    fillFixedLists();
    loadSale();
    updateLineButtons();
    m_groupPos = 1;
    showSearchPanel(SavedSearchMode());
    RegiKeisan();
    activate();
    // Cleared last, so the window opens unchanged whatever the filling above did.
    m_changed = false;
}

void frmOrderChange::loadSale()
{
    const SalesRecord &sale = m_order.Sale;
    for (OrderLine line : LinesFromSale(sale)) {
        line.MenuName = line.MenuName.trimmed();
        line.Option = line.Option.trimmed();
        OrderLineList::Append(lsvMenu, line);
    }
    // The first line is selected when there is one; an empty sale leaves no selection.
    if (lsvMenu->topLevelItemCount() > 0)
        lsvMenu->setCurrentItem(lsvMenu->topLevelItem(0));

    fillStaff(sale.OrderStaff.trimmed());
    m_siteiText = sale.DeliverTo.trimmed();
    fillDeliverTo();

    // kUnsetTime marks a sale without a requested time: the box is unchecked, and the picker shows
    // the current time but stays disabled, as does cboFun.
    const bool timed = sale.DesignatedTime != kUnsetTime;
    chkTime->setChecked(timed);
    dtpTime->setDateTime(timed ? FromOleDate(sale.DesignatedTime) : Clock::Now());
    dtpTime->setEnabled(timed);
    cboFun->setEnabled(timed);

    // Discounts are stored as negative yen. A service discount of -200 checks chkCoo and shows
    // "-200", while zero leaves it unchecked and empty.
    const bool service = sale.ServiceDiscount < 0;
    chkCoo->setChecked(service);
    cboCoo->setEditText(service ? QString::number(sale.ServiceDiscount) : QString());
    cboCoo->setEnabled(service);

    // A stored point discount turns the discount on: the yen go in lblPoi[0] and the points in
    // lblPoi[1] when StepYen is not zero. m_poiOn is set, so the next cmdPoi click turns it off.
    if (sale.PointDiscount < 0) {
        lblPoi[0]->setText(QString::number(sale.PointDiscount) + QStringLiteral("円"));
        const PointRules rules = PointRules::FromShop(m_data.settings.Shop);
        // Shown with its decimals when the shop's step does not divide evenly.
        if (rules.StepYen != 0)
            lblPoi[1]->setText(QString::number(rules.Step * sale.PointDiscount / rules.StepYen, 'g', 15) +
                               QStringLiteral("P"));
        cmdPoi->setText(kPoiCancelCaption);
        m_poiOn = true;
    } else {
        pointDiscountOff();
    }
}

qint32 frmOrderChange::WorkingPoints() const
{
    // Without its customer the order has no balance to draw on.
    return m_order.HasCustomer() ? m_order.Customer.Points : -1;
}

// Rereads the candidates for the current search mode. Mode 0 reruns the kana search when the menu
// section is enabled, and mode 1 refills the groups and replays the click on the selected group.
// Any other mode refreshes the menu board and disables cmdAdd. cmdPoi is then enabled from the
// line count, the shop's rules and WorkingPoints.
void frmOrderChange::activate()
{
    if (m_searchMode == 0) {
        if (fraMenu->isEnabled())
            runKanaSearch();
    } else if (m_searchMode == 1) {
        fillGroups();
        if (lsvGroup->currentItem())
            lsvGroup_Click(lsvGroup->currentItem());
    } else {
        picFrame->Refresh(m_data.settings);
        cmdAdd->setEnabled(false);
    }
    const PointRules rules = PointRules::FromShop(m_data.settings.Shop);
    cmdPoi->setEnabled(PointDiscountAvailable(lsvMenu->topLevelItemCount(), rules, WorkingPoints()));
}

// The base class handles the event first; each later activation of the window rereads the
// candidates, except once it is closing.
bool frmOrderChange::event(QEvent *e)
{
    const bool result = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate && !m_closed)
        activate();
    return result;
}

void frmOrderChange::cbo5g_Click()
{
    const int mode = cbo5g->currentIndex();
    if (mode < 0)
        return;
    switchSearchPanel(mode);
    activate();
}

// Here only the totals are shown; the point discount is refitted to the lines when the change is
// stored.
void frmOrderChange::RegiKeisan()
{
    showTotals();
}

// Turning the discount off always goes through. Turning it on can be refused, and then neither OK
// nor the changed flag is touched.
void frmOrderChange::cmdPoi_Click()
{
    if (m_poiOn) {
        pointDiscountOff();
    } else if (!pointDiscountOn(WorkingPoints())) {
        return;
    }
    cmdGo->setEnabled(true);
    setChanged();
}

void frmOrderChange::LinesChanged()
{
    updateLineButtons();
    RegiKeisan();
    setChanged();
}

void frmOrderChange::LinesRemoved()
{
    RegiKeisan();
    updateLineButtons();
    setChanged();
}

// changeMode true marks the order changed; either way the candidates are reread after the line
// dialog.
void frmOrderChange::LineDialogClosed(bool changeMode)
{
    if (changeMode)
        setChanged();
    activate();
}

void frmOrderChange::updateLineButtons()
{
    cmdGo->setEnabled(updateLineButtonsOnly());
}

// Returns 0 when the discount is off. With no customer the stored figure is kept. Otherwise the
// discount is refitted to the current lines and balance and stored negative, so 300 yen becomes
// -300.
qint32 frmOrderChange::pointDiscountToStore() const
{
    if (!m_poiOn)
        return 0;
    if (!m_order.HasCustomer())
        return m_order.Sale.PointDiscount; // nothing to recompute it from
    const PointRules rules = PointRules::FromShop(m_data.settings.Shop);
    return qint32(-PointDiscountYen(OrderLineList::Lines(lsvMenu), WorkingPoints(), rules));
}

bool frmOrderChange::storeOrder()
{
    const std::vector<OrderLine> lines = OrderLineList::Lines(lsvMenu);
    const qint32 pointDiscount = pointDiscountToStore();
    // The check takes the discount as positive yen against the new subtotal. A refusal returns
    // false before anything is written, leaving the changed flag set.
    if (!discountsAcceptable(-qint64(pointDiscount), ComputeTotals(lines, m_data.settings.Shop.TaxRate).Subtotal))
        return false;
    OrderChangeInput in;
    in.Lines = lines;
    in.Staff = cboStaff->currentIndex() >= 0 ? cboStaff->currentText() : QString();
    in.DeliverTo = cboSitei->currentText();
    if (chkTime->isChecked())
        in.DesignatedTime = dtpTime->dateTime();
    in.ServiceDiscount = chkCoo->isChecked() ? qint16(YenOf(cboCoo->currentText())) : qint16(0);
    in.PointDiscount = pointDiscount;
    // Only a change that reached the file is kept. Its points are written with it; from then on
    // the customer's balance already matches the stored order.
    SalesRecord changed = m_order.Sale;
    ApplyOrderChange(changed, in);
    // m_openedSale is the comparison baseline. Once the change is stored, both it and m_order move
    // to the new sale, so a second OK compares against what is now on file.
    if (StoreOrderChange(m_data, m_order.SalePos, m_openedSale, changed)) {
        m_order.Sale = changed;
        m_openedSale = changed;
        m_pointsStored = true;
    }
    // A true result means the inputs passed the discount check; the store's result only decides
    // whether the order and its baseline move on.
    m_changed = false;
    RememberDeliveryPlace(m_data.settings.DeliverToList, in.DeliverTo);
    return true;
}

void frmOrderChange::cmdGo_Click()
{
    if (storeOrder())
        close();
}

void frmOrderChange::reject()
{
    // Esc closes like the close box: the save question and the customer write still happen.
    close();
}

void frmOrderChange::closeEvent(QCloseEvent *event)
{
    // Once the window has closed, further close events are accepted without asking again.
    if (m_closed) {
        event->accept();
        return;
    }
    if (m_changed) {
        const PromptAnswer answer = Prompt().ask(
            PromptRequest{PromptIcon::Warning, QStringLiteral("保存確認"),
                          QStringLiteral("注文品目が変更されています。保存しますか？"), PromptButtons::YesNoCancel});
        // Cancel keeps the window open, No drops the edits and Yes stores them first.
        if (answer == PromptAnswer::Cancel) {
            event->ignore();
            return;
        }
        if (answer == PromptAnswer::Yes)
            storeOrder(); // a refused input was reported; its changes are dropped
    }
    // Set before the points are settled, so activation and the field checks stop.
    m_closed = true;
    // Points were reversed at opening. When no stored change wrote them, the sale as opened and
    // the sale as it stands (the same record in that case) are handed to CommitOrderChangePoints
    // with the customer id.
    if (!m_pointsStored)
        CommitOrderChangePoints(m_data, m_openedSale, m_order.Sale, m_order.Sale.CustomerId);
    event->accept();
    // The dialog always finishes as Accepted, whether or not anything was saved.
    done(QDialog::Accepted);
}

void frmOrderChange::keepFocusIn(QWidget *field)
{
    m_fieldCheck->keepFocusIn(field);
}
