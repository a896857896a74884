// What the menu section and the pricing area do in both order windows: candidate panels,
// candidates, order lines, amounts, discounts, the delivery fee and the order fields.
#include "orders/ui/ordermenuarea.h"

#include "orders/kanasearch.h"
#include "orders/orderlines.h"
#include "orders/pricing.h"
#include "orders/ui/boardpress.h"
#include "orders/ui/frmMenuIn.h"
#include "orders/ui/kanakeyboard.h"
#include "orders/ui/menuboardpanel.h"
#include "orders/ui/orderlinelist.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "store/ui/listsort.h"
#include "store/appdata.h"
#include "store/helpers.h"
#include "store/preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeWidget>

namespace
{

// The group icons: "mclose" a closed folder, "mopen" an open one.
QIcon folderIcon(bool open)
{
    // Drawn at run time on a transparent 16-pixel square: a tab on top, then either a closed body
    // or a wider body with a lighter front flap drawn over it.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x9a, 0x6a, 0x10));
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    p.drawRect(QRectF(1.5, 3.5, 6, 2));
    if (open) {
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.setBrush(QColor(0xfb, 0xe3, 0x8e));
        QPolygonF flap{{3.5, 7.5}, {15, 7.5}, {13.5, 13.5}, {1.5, 13.5}};
        p.drawPolygon(flap);
    } else {
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
    }
    return QIcon(pm);
}

// Each icon is drawn once, on first use, and the same icon is then handed to every group item.
const QIcon &closedIcon()
{
    static const QIcon icon = folderIcon(false);
    return icon;
}
const QIcon &openIcon()
{
    static const QIcon icon = folderIcon(true);
    return icon;
}

// The candidate's price in whole yen is stored under this role in column 0. PickedCandidate reads
// this number back instead of parsing the formatted text in column 2.
constexpr int kPriceRole = Qt::UserRole;

// Adds a row of name, reading and formatted price. The first row added to an empty list becomes
// current, so the candidate list has a pick before any click.
void addCandidate(QTreeWidget *list, const MenuEntry &e)
{
    const qint64 price = CurrencyToYen(e.Price);
    auto *item = new QTreeWidgetItem(list, {e.MenuName, e.MenuKana, FormatYen(price)});
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(0, kPriceRole, price);
    if (list->topLevelItemCount() == 1)
        list->setCurrentItem(item);
}

} // namespace

const QString OrderMenuArea::kPoiCaption = QStringLiteral("割引(&P)");
const QString OrderMenuArea::kPoiCancelCaption = QStringLiteral("取消(&P)");

void OrderMenuArea::connectMenuSignals(QObject *context)
{
    // Each connection has `context` as its receiver, so Qt drops it when that object is destroyed.
    QObject::connect(lsvGroup, &QTreeWidget::itemClicked, context,
                     [this](QTreeWidgetItem *item) { lsvGroup_Click(item); });
    // Activation is a double-click or Enter on the item: the keyboard reaches both lists.
    QObject::connect(lsvPick, &QTreeWidget::itemActivated, context, [this] { lsvPick_DblClick(); });
    QObject::connect(lsvMenu, &QTreeWidget::itemActivated, context, [this] { openLineDialog(true); });
    QObject::connect(lsvMenu, &QTreeWidget::itemSelectionChanged, context, [this] { updateLineButtonsOnly(); });
    QObject::connect(cmdAdd, &QPushButton::clicked, context, [this] { cmdAdd_Click(); });
    // The removal hook runs only when a selected line was really deleted. Reset calls it every
    // time, even on an empty list.
    QObject::connect(cmdDel, &QPushButton::clicked, context, [this] {
        if (removeSelectedLine())
            LinesRemoved();
    });
    QObject::connect(cmdReset, &QPushButton::clicked, context, [this] {
        removeAllLines();
        LinesRemoved();
    });
    QObject::connect(picFrame, &MenuBoardPanel::boardButtonPressed, context,
                     [this](int cell) { boardButtonPressed(cell); });
    QObject::connect(cmdNumChange, &QPushButton::clicked, context, [this] { openLineDialog(true); });
    QObject::connect(lsvPick->header(), &QHeaderView::sectionClicked, context,
                     [this](int c) { sortByHeader(lsvPick, c); });
    QObject::connect(lsvMenu->header(), &QHeaderView::sectionClicked, context,
                     [this](int c) { sortByHeader(lsvMenu, c); });
    QObject::connect(cmdMojiClear, &QPushButton::clicked, context, [this] {
        // Removes the last typed character, and leaves an empty text as it is. setText fires
        // textChanged, so the kana search runs again.
        txtMojiSearch->setText(txtMojiSearch->text().chopped(txtMojiSearch->text().isEmpty() ? 0 : 1));
    });
    QObject::connect(cmdMojiAllClear, &QPushButton::clicked, context, [this] { txtMojiSearch->clear(); });
    QObject::connect(txtMojiSearch, &QLineEdit::textChanged, context, [this] { runKanaSearch(); });
    connectMenuKeys(context);
    // A key press appends to the box, and the textChanged connection above then runs the search.
    QObject::connect(keyboard, &KanaKeyboard::characterPressed, context,
                     [this](const QString &ch) { txtMojiSearch->setText(txtMojiSearch->text() + ch); });

    QObject::connect(chkCoo, &QCheckBox::toggled, context, [this](bool on) { cboCoo->setEnabled(on); });
    QObject::connect(chkTime, &QCheckBox::toggled, context, [this](bool on) {
        dtpTime->setEnabled(on);
        cboFun->setEnabled(on);
    });
    // activated fires only on a user choice, so filling the list or resetting its index never
    // moves the requested time.
    QObject::connect(cboFun, &QComboBox::activated, context, [this] { cboFun_Click(); });
    QObject::connect(cmdHai, &QPushButton::clicked, context, [this] { cmdHai_Click(); });
    QObject::connect(txtHai, &QLineEdit::returnPressed, context, [this] { cmdHai_Click(); });
    // m_siteiText follows both typed and chosen text so that fillDeliverTo can restore it after
    // refilling the list.
    QObject::connect(cboSitei, &QComboBox::editTextChanged, context, [this](const QString &t) { m_siteiText = t; });
    QObject::connect(cboSitei, &QComboBox::activated, context, [this] { m_siteiText = cboSitei->currentText(); });
}

void OrderMenuArea::fillFixedLists()
{
    // The search mode preference gets its default stored once, before anything reads it.
    if (!Prefs::MenuSearchMode.isStored())
        Prefs::MenuSearchMode.storeDefault();
    txtHai->setText(QString::number(Prefs::DeliveryFee.get()));
    // Each entry holds its minutes as item data, which cboFun_Click adds to the current time. For
    // example, "45 分後" holds 45.
    for (int minutes : {30, 40, 45, 50, 60, 90, 120})
        cboFun->addItem(QStringLiteral("%1 分後").arg(minutes), minutes);
    // No entry is chosen at first, so the requested time stays as it is until the user picks one.
    cboFun->setCurrentIndex(-1);
    cboCoo->addItems(ServiceDiscountChoices());
    cboCoo->setCurrentIndex(-1);
    cboCoo->setEditText(QString());
    // Index 0 is the kana panel, 1 the groups and 2 the board. These are the same numbers
    // showSearchPanel uses for stkPanels' pages.
    cbo5g->addItems({QStringLiteral("50音検索"), QStringLiteral("ｸﾞﾙｰﾌﾟ検索"), QStringLiteral("ボード検索")});
}

int OrderMenuArea::SavedSearchMode()
{
    return Prefs::MenuSearchMode.get();
}

void OrderMenuArea::showSearchPanel(int mode)
{
    // Set first so that updateAddButton, and any later runKanaSearch, see the new panel.
    m_searchMode = mode;
    {
        // Blocked so that a handler of cbo5g's change signals does not run for this change made in
        // code.
        const QSignalBlocker block(cbo5g);
        cbo5g->setCurrentIndex(mode);
    }
    stkPanels->setCurrentIndex(mode);
    // The board fills the whole left side; the candidate list is of no use beside it.
    lsvPick->setVisible(mode != 2);
    // With the board, grid row 1 takes all the spare height. Otherwise row 2 takes it.
    if (auto *grid = qobject_cast<QGridLayout *>(fraMenu->layout())) {
        grid->setRowStretch(1, mode == 2 ? 1 : 0);
        grid->setRowStretch(2, mode == 2 ? 0 : 1);
    }
    updateAddButton();
}

void OrderMenuArea::switchSearchPanel(int mode)
{
    // Only a choice made here is saved; showSearchPanel alone leaves the preference as it was. The
    // candidates are emptied because they came from the panel being left.
    Prefs::MenuSearchMode.set(mode);
    lsvPick->clear();
    showSearchPanel(mode);
}

void OrderMenuArea::fillGroups()
{
    lsvGroup->clear();
    m_groupNames.clear();
    QString last;
    // MenuTable is read from index 1. A run of consecutive entries with the same group gives one
    // item: groups A, A, B give the items A and B.
    for (size_t i = 1; i < m_data.settings.MenuTable.size(); ++i) {
        const QString &group = m_data.settings.MenuTable[i].Group;
        if (group.isEmpty() || group == last)
            continue;
        last = group;
        m_groupNames << group;
        auto *item = new QTreeWidgetItem(lsvGroup, {group});
        item->setIcon(0, closedIcon());
    }
    // m_groupPos is 1-based. After a refill the remembered group becomes current again if it still
    // exists, but its candidates are not listed here.
    if (m_groupPos >= 1 && m_groupPos <= lsvGroup->topLevelItemCount()) {
        QTreeWidgetItem *item = lsvGroup->topLevelItem(m_groupPos - 1);
        lsvGroup->setCurrentItem(item);
        lsvGroup->scrollToItem(item);
    }
}

void OrderMenuArea::lsvGroup_Click(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Every folder is closed first, so only the clicked group shows open.
    for (int i = 0; i < lsvGroup->topLevelItemCount(); ++i)
        lsvGroup->topLevelItem(i)->setIcon(0, closedIcon());
    item->setIcon(0, openIcon());
    // Kept 1-based so that fillGroups and refreshCandidates can go back to this group.
    m_groupPos = lsvGroup->indexOfTopLevelItem(item) + 1;
    lsvPick->clear();
    const QString group = item->text(0);
    for (size_t i = 1; i < m_data.settings.MenuTable.size(); ++i) {
        const MenuEntry &e = m_data.settings.MenuTable[i];
        // Entries without a name are skipped, and candidates keep MenuTable's order.
        if (e.Group == group && !e.MenuName.isEmpty())
            addCandidate(lsvPick, e);
    }
    updateAddButton();
}

void OrderMenuArea::refreshCandidates()
{
    // On the board nothing is listed again, and in group mode nothing is listed until a group is
    // current. Only the add button is updated then.
    if (m_searchMode == 0)
        runKanaSearch();
    else if (m_searchMode == 1 && lsvGroup->currentItem())
        lsvGroup_Click(lsvGroup->currentItem());
    updateAddButton();
}

void OrderMenuArea::runKanaSearch()
{
    // textChanged from the reading box can arrive while another panel is shown, and this return
    // ignores it.
    if (m_searchMode != 0)
        return;
    const QString typed = txtMojiSearch->text();
    // KanaSearch also gets the previous text length and may return a text other than the one
    // typed. That text is written back with signals blocked, so this method does not run again for
    // its own change.
    const KanaSearchResult result = KanaSearch(typed, m_lastSearchLength, MenuReadings(m_data.settings.MenuTable));
    if (result.Text != typed) {
        const QSignalBlocker block(txtMojiSearch);
        txtMojiSearch->setText(result.Text);
    }
    // Taken from the returned text, not the typed one, for the next call.
    m_lastSearchLength = int(result.Text.size());
    lsvPick->clear();
    for (int pos : result.Matches)
        addCandidate(lsvPick, m_data.settings.MenuTable[size_t(pos)]);
    // While the menu section is disabled, every key is disabled instead of following the
    // characters that could come next.
    if (fraMenu->isEnabled())
        keyboard->setNextCharacters(result.NextCharacters);
    else
        keyboard->disableAll();
    cmdMojiClear->setEnabled(result.ClearEnabled);
    cmdMojiAllClear->setEnabled(result.ClearEnabled);
    updateAddButton();
}

void OrderMenuArea::updateAddButton()
{
    // On the board the add button stays off. On the other panels it needs at least one candidate.
    cmdAdd->setEnabled(m_searchMode != 2 && lsvPick->topLevelItemCount() > 0);
}

bool OrderMenuArea::PickedCandidate(QString &menuName, qint64 &price) const
{
    // Reads the current candidate, not the selected one. When there is no current item it returns
    // false and leaves both outputs as they were.
    QTreeWidgetItem *item = lsvPick->currentItem();
    if (!item)
        return false;
    menuName = item->text(0);
    price = item->data(0, kPriceRole).toLongLong();
    return true;
}

void OrderMenuArea::lsvPick_DblClick()
{
    QString name;
    qint64 price = 0;
    if (!PickedCandidate(name, price))
        return;
    // Checked before either path, so neither quick add nor the dialog goes past kMaxLinesPerOrder
    // lines.
    if (lsvMenu->topLevelItemCount() >= kMaxLinesPerOrder) {
        ShowLineLimitWarning();
        return;
    }
    // With quick add, one of the item without an option goes straight into the lines. Otherwise
    // the dialog asks.
    if (Prefs::QuickAddMenu.get())
        quickAdd(name, price);
    else
        openLineDialog(false);
}

void OrderMenuArea::cmdAdd_Click()
{
    if (lsvMenu->topLevelItemCount() >= kMaxLinesPerOrder) {
        ShowLineLimitWarning();
        return;
    }
    openLineDialog(false);
}

void OrderMenuArea::quickAdd(const QString &name, qint64 price)
{
    // AddOrMerge is given quantity 1 and kNoOption, and LinesChanged is then left to the window.
    OrderLineList::AddOrMerge(lsvMenu, OrderLine{name, kNoOption, price, 1});
    LinesChanged();
}

void OrderMenuArea::openLineDialog(bool changeMode)
{
    // Change mode needs a current line that is also selected. Add mode opens in every case.
    if (changeMode && !(lsvMenu->currentItem() && lsvMenu->currentItem()->isSelected()))
        return;
    {
        // Scoped so the dialog is destroyed before LineDialogClosed runs.
        frmMenuIn dialog(m_data.settings, *this, changeMode ? frmMenuIn::Mode::Change : frmMenuIn::Mode::Add,
                         areaWindow());
        dialog.exec();
    }
    LineDialogClosed(changeMode);
}

void OrderMenuArea::boardButtonPressed(int cell)
{
    // PressBoardButton is given a callback that opens the add dialog, together with m_boardCellNo,
    // which BoardCellNo reports.
    PressBoardButton(
        cell, m_data.settings, *this, [this] { openLineDialog(false); }, m_boardCellNo);
}

void OrderMenuArea::ClearReadingSearch()
{
    txtMojiSearch->clear();
}

QTreeWidget *OrderMenuArea::OrderLines()
{
    return lsvMenu;
}

bool OrderMenuArea::removeSelectedLine()
{
    QTreeWidgetItem *item = lsvMenu->currentItem();
    if (!item || !item->isSelected())
        return false;
    // Deleting a QTreeWidgetItem also takes it out of its tree.
    delete item;
    return true;
}

void OrderMenuArea::removeAllLines()
{
    lsvMenu->clear();
}

bool OrderMenuArea::updateLineButtonsOnly()
{
    const bool any = lsvMenu->topLevelItemCount() > 0;
    // Deleting and changing work on the selected line; resetting on all of them.
    const QTreeWidgetItem *current = lsvMenu->currentItem();
    // Delete and change need the current line to be selected. Reset only needs some line to exist,
    // and that is what is returned.
    const bool selected = any && current && current->isSelected();
    cmdDel->setEnabled(selected);
    cmdReset->setEnabled(any);
    cmdNumChange->setEnabled(selected);
    return any;
}

void OrderMenuArea::sortByHeader(QTreeWidget *list, int column)
{
    // Index 0 holds the candidate list's sort state and index 1 the order lines'.
    const int which = list == lsvPick ? 0 : 1;
    // Clicking the same header again reverses the order, and a new column starts ascending. Price,
    // price, name gives ascending, descending, ascending.
    m_sortOrder[which] = m_sortColumn[which] == column ? Reversed(m_sortOrder[which]) : SortOrder::Ascending;
    m_sortColumn[which] = column;
    // The price column and the quantity column sort as numbers.
    const bool numeric = column == 2 || (list == lsvMenu && column == 1);
    // SortListByColumn is given the header's 0-based section plus one.
    SortListByColumn(list, column + 1, numeric ? SortKind::Number : SortKind::Text, m_sortOrder[which]);
}

void OrderMenuArea::showTotals()
{
    const std::vector<OrderLine> lines = OrderLineList::Lines(lsvMenu);
    // With no lines, zeros are shown without calling ComputeTotals.
    if (lines.empty()) {
        lblNum->setText(QStringLiteral("0"));
        lblpreTotal->setText(FormatYen(0));
        lblTax->setText(FormatYen(0));
        lblTotal->setText(FormatYen(0));
        return;
    }
    // The tax rate comes from the shop settings on each call.
    const OrderTotals totals = ComputeTotals(lines, m_data.settings.Shop.TaxRate);
    // The quantity count is cast to qint16 before it is shown.
    lblNum->setText(QString::number(qint16(totals.QtyCount)));
    lblpreTotal->setText(FormatYen(totals.Subtotal));
    lblTax->setText(FormatYen(totals.Tax));
    lblTotal->setText(FormatYen(totals.Total));
}

QString OrderMenuArea::TotalText() const
{
    return lblTotal->text();
}

void OrderMenuArea::pointDiscountOff()
{
    lblPoi[0]->clear();
    lblPoi[1]->clear();
    cmdPoi->setText(kPoiCaption);
    m_poiOn = false;
    m_poiYen = 0;
}

bool OrderMenuArea::pointDiscountOn(qint32 points)
{
    const PointRules rules = PointRules::FromShop(m_data.settings.Shop);
    const std::vector<OrderLine> lines = OrderLineList::Lines(lsvMenu);
    // Both the yen off and the points used come from the current lines and the shop's rules. The
    // labels show them negated: 300 yen and 30 points read -300円 and -30P.
    const qint64 yen = PointDiscountYen(lines, points, rules);
    const qint64 used = PointsToRedeem(lines, points, rules);
    lblPoi[0]->setText(QString::number(-yen) + QStringLiteral("円"));
    lblPoi[1]->setText(QString::number(-used) + QStringLiteral("P"));
    if (yen != 0) {
        cmdPoi->setText(kPoiCancelCaption);
        m_poiOn = true;
        m_poiYen = yen;
        return true;
    }
    // A discount worth nothing shows the warning, then pointDiscountOff clears the labels just
    // set.
    ShowNoPointsWarning(points);
    pointDiscountOff();
    return false;
}

bool OrderMenuArea::cmdHai_Click()
{
    // Text that is not numeric is warned about and cleared. The cleared text then also gets the
    // empty-field warning below.
    if (!IsNumericInput(txtHai->text())) {
        ShowNotNumericWarning();
        txtHai->clear();
    }
    if (txtHai->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("配達料が未入力"), QStringLiteral("配達料を入力して下さい。"));
        txtHai->setFocus();
        return false;
    }
    if (lsvMenu->topLevelItemCount() >= kMaxLinesPerOrder) {
        ShowLineLimitWarning();
        return false;
    }
    // The fee line's price is the typed text rounded to whole yen by YenOf.
    const OrderLine fee{QStringLiteral("配達料"), kNoOption, YenOf(txtHai->text()), 1};
    // Appended rather than merged, so each press adds another fee line.
    OrderLineList::Append(lsvMenu, fee);
    LinesChanged();
    // The fee is saved as the next default only after the line was added.
    Prefs::DeliveryFee.set(fee.UnitPrice);
    return true;
}

void OrderMenuArea::cboFun_Click()
{
    const int minutes = cboFun->currentData().toInt();
    // Zero or missing minutes (no entry chosen) leave the time alone. 30 at 12:10 sets 12:40.
    if (minutes > 0)
        dtpTime->setDateTime(Clock::Now().addSecs(qint64(minutes) * 60));
}

void OrderMenuArea::fillStaff(const QString &select)
{
    const QSignalBlocker block(cboStaff);
    cboStaff->clear();
    const QStringList &staff = m_data.settings.StaffList;
    // Names start at index 1, and the list stops at the first empty one.
    for (int i = 1; i < staff.size() && !staff[i].isEmpty(); ++i)
        cboStaff->addItem(staff[i]);
    // findText gives -1 for an unknown name, which leaves nothing chosen.
    cboStaff->setCurrentIndex(cboStaff->findText(select));
}

void OrderMenuArea::fillDeliverTo()
{
    // Kept before the clear, which signals are blocked for. Without the block, editTextChanged
    // would overwrite m_siteiText. The kept text is put back as edit text even when it is not in
    // the list.
    const QString keep = m_siteiText;
    const QSignalBlocker block(cboSitei);
    cboSitei->clear();
    cboSitei->addItem(kNoOption);
    const QStringList &places = m_data.settings.DeliverToList;
    for (int i = 1; i < places.size() && !places[i].isEmpty(); ++i)
        cboSitei->addItem(places[i]);
    cboSitei->setCurrentIndex(cboSitei->findText(keep));
    cboSitei->setEditText(keep);
    m_siteiText = keep;
}

LeaveFieldCheck::Rule ServiceDiscountRule()
{
    return [](const QString &text) {
        // The result always goes to the warning, and leaving the field is allowed only on Ok.
        const ServiceDiscountCheck result = CheckServiceDiscount(text);
        ShowServiceDiscountWarning(result);
        return result == ServiceDiscountCheck::Ok;
    };
}

bool OrderMenuArea::discountsAcceptable(qint64 pointYen, qint64 subtotal)
{
    const bool serviceOn = chkCoo->isChecked();
    const QString serviceText = cboCoo->currentText().trimmed();
    // A button press may not have taken the focus, so the field check may not have run.
    if (serviceOn && !serviceText.isEmpty()) {
        const ServiceDiscountCheck field = CheckServiceDiscount(serviceText);
        if (field != ServiceDiscountCheck::Ok) {
            ShowServiceDiscountWarning(field);
            keepFocusIn(cboCoo);
            return false;
        }
    }
    // Then both discounts are checked against the subtotal. Only a missing service discount sends
    // the focus back to its list.
    const DiscountConfirmCheck check = CheckDiscountsAtConfirm(serviceOn, serviceText, m_poiOn, pointYen, subtotal);
    if (check == DiscountConfirmCheck::Ok)
        return true;
    ShowDiscountConfirmWarning(check);
    if (check == DiscountConfirmCheck::ServiceMissing)
        keepFocusIn(cboCoo);
    return false;
}

qint64 OrderMenuArea::YenOf(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    return RoundHalfEven(t.toDouble());
}
