/*
 * A dialog that adds one order line, or changes the selected one, in the host window's line list.
 * The constructor builds the name, quantity, option and unit-price fields, then fillFields fills
 * them from one of three sources: the current line (Change), the host's menu-board cell (search
 * mode 2), or the candidate the host has picked. OK checks a quantity of 1 to 99 and a whole-yen
 * price, then writes the line through OrderLineList and calls the host's LinesChanged. It also
 * adds a newly typed option to the shared option table and, when ticked, clears the host's reading
 * search. The reset choice lives in a file-level flag, so it outlives each dialog.
 */
#include "orders/ui/frmMenuIn.h"

#include "orders/ui/orderlinelist.h"
#include "platform/ui/buttonrow.h"
#include "platform/ui/enterkeys.h"
#include "platform/ui/widgetnaming.h"
#include "platform/prompt.h"
#include "store/numbertext.h"
#include "store/preferences.h"
#include "store/records.h"
#include "store/ui/inputlayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

const QString kRefusedTitle = QStringLiteral("不正な入力");
const QString kNotNumber = QStringLiteral("数字以外は入力できません。");
const QString kQtyRange = QStringLiteral("1～99の範囲で入力して下さい。");

// Lives as long as the program: the staff set it once and it holds for every later line.
bool g_resetCandidates = false;

// A whole number typed into a box; nullopt for anything else (fractions included:
// lines hold whole yen, and a silently rounded price would be a wrong bill).
std::optional<qint64> wholeNumber(const QString &text)
{
    // The number test comes first. The parsed amount is in currency units, and any remainder
    // against kCurrencyScale means a fraction, so "12.5" gives nullopt and no rounded value.
    if (!IsNumberText(text))
        return std::nullopt;
    const auto currency = ParseCurrencyText(text);
    if (!currency || *currency % kCurrencyScale != 0)
        return std::nullopt;
    return CurrencyToYen(*currency);
}

void selectAllIn(QWidget *field)
{
    // Covers both kinds of field that refuse passes. A combo without a line edit selects nothing.
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

} // namespace

// Read and written by other windows through these two static functions; the dialog's checkbox
// writes the same flag.
bool frmMenuIn::ResetCandidatesChoice()
{
    return g_resetCandidates;
}

void frmMenuIn::SetResetCandidatesChoice(bool on)
{
    g_resetCandidates = on;
}

frmMenuIn::frmMenuIn(SettingTables &tables, OrderWindowHost &host, Mode mode, QWidget *parent)
    : QDialog(parent), m_tables(tables), m_host(host), m_mode(mode)
{
    named(this, "frmMenuIn");
    // One dialog class serves both commands; only the title and fillFields' source differ by mode.
    setWindowTitle(mode == Mode::Add ? QStringLiteral("注文品目の追加") : QStringLiteral("注文品目の変更"));

    txtName = named(new QLineEdit, "txtName");
    txtName->setMinimumWidth(260);
    // Item names and options fill the order's 30-byte line fields.
    InputLayer::Equip(txtName, InputKind::Japanese, 30);

    cboNum = named(new QComboBox, "cboNum");
    cboNum->setEditable(true);
    cboNum->setInsertPolicy(QComboBox::NoInsert);
    // Offers 1 to 10, but the box is editable and cmdOk_Click accepts any whole number up to 99.
    for (int i = 1; i <= 10; ++i)
        cboNum->addItem(QString::number(i));
    InputLayer::Equip(cboNum, InputKind::InputMethodOff, 0);

    cboSub = named(new QComboBox, "cboSub");
    cboSub->setEditable(true);
    cboSub->setInsertPolicy(QComboBox::NoInsert);
    cboSub->addItem(kNoOption);
    InputLayer::Equip(cboSub, InputKind::Japanese, 30);
    // Starts at index 1, so entry 0 of the option table is never offered. Empty entries are
    // skipped as well.
    for (int i = 1; i < m_tables.MenuOptionList.size(); ++i) {
        if (!m_tables.MenuOptionList.at(i).isEmpty())
            cboSub->addItem(m_tables.MenuOptionList.at(i));
    }

    txtMoney = named(new QLineEdit, "txtMoney");
    txtMoney->setAlignment(Qt::AlignRight);
    txtMoney->setMaximumWidth(110);
    InputLayer::Equip(txtMoney, InputKind::InputMethodOff, 0);

    chkReset = named(new QCheckBox(QStringLiteral("メニュー候補をリセット")), "chkReset");
    // The box starts from the program-wide flag and is shown only in search mode 0. Toggling
    // writes the flag at once, so the choice holds even if the dialog is cancelled.
    chkReset->setChecked(g_resetCandidates);
    chkReset->setVisible(Prefs::MenuSearchMode.get() == 0);
    connect(chkReset, &QCheckBox::toggled, this, [](bool on) { g_resetCandidates = on; });

    const ButtonRow buttons = OkCancelRow(this, QStringLiteral("OK"), "cmdOk");
    cmdOk = buttons.ok;
    cmdCancel = buttons.cancel;

    auto *form = new QFormLayout;
    const auto addRow = [&](const QString &caption, QWidget *field, QLayout *row = nullptr) {
        // The lambda's parameter is named caption, so the global label function is reached with
        // ::.
        QLabel *label = ::caption(caption, field);
        if (row)
            form->addRow(label, row);
        else
            form->addRow(label, field);
    };
    addRow(QStringLiteral("メニュー名："), txtName);
    auto *numRow = new QHBoxLayout;
    numRow->addWidget(cboNum);
    numRow->addStretch();
    cboNum->setMinimumWidth(80);
    addRow(QStringLiteral("数量："), cboNum, numRow);
    addRow(QStringLiteral("補助項目："), cboSub);
    auto *moneyRow = new QHBoxLayout;
    moneyRow->addWidget(txtMoney);
    moneyRow->addWidget(new QLabel(QStringLiteral("円")));
    moneyRow->addStretch();
    addRow(QStringLiteral("単価："), txtMoney, moneyRow);

    // The reset box sits at the left end of the OK/Cancel row.
    buttons.layout->insertWidget(0, chkReset);

    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addSpacing(6);
    top->addLayout(buttons.layout);

    connect(cmdOk, &QPushButton::clicked, this, &frmMenuIn::cmdOk_Click);
    // One Enter on the preselected quantity (or a typed one, or an option) is OK.
    EnterClicks(cboNum, cmdOk);
    EnterClicks(cboSub, cmdOk);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Runs last, after every field and its item list exist.
    fillFields();
}

void frmMenuIn::fillFields()
{
    QString name;
    qint64 price = 0;
    bool have = false;
    qint64 qty = 1;
    QString option = kNoOption;

    // Change with no current line leaves the name and price empty and the quantity at 1.
    if (m_mode == Mode::Change) {
        if (QTreeWidgetItem *item = m_host.OrderLines()->currentItem()) {
            const OrderLine line = OrderLineList::LineOf(item);
            name = line.MenuName;
            option = line.Option.isEmpty() ? kNoOption : line.Option;
            price = line.UnitPrice;
            qty = line.Qty;
            have = true;
        }
    } else if (Prefs::MenuSearchMode.get() == 2) {
        const int k = m_host.BoardCellNo();
        // The board is indexed by the cell number itself, so only 1 to kMenuBoardSlots are read. A
        // cell named "00000" counts as empty.
        if (k >= 1 && k <= kMenuBoardSlots) {
            const MenuBoardSlot &slot = m_tables.MenuBoard[size_t(k)];
            if (!slot.BoardMenuName.isEmpty() && slot.BoardMenuName != QLatin1String("00000")) {
                name = slot.BoardMenuName;
                price = CurrencyToYen(slot.BoardPrice);
                have = true;
            }
        }
    } else {
        have = m_host.PickedCandidate(name, price);
    }

    txtName->setText(name);
    // The price is shown only when a source supplied one; otherwise the box is empty and the staff
    // must type it before OK passes.
    txtMoney->setText(have ? QString::number(price) : QString());
    cboNum->setEditText(QString::number(qty));
    // A known option selects its entry; an unknown one (such as an option typed on an earlier
    // line) is put in as edit text.
    const int optionIndex = cboSub->findText(option);
    if (optionIndex >= 0)
        cboSub->setCurrentIndex(optionIndex);
    else
        cboSub->setEditText(option);
}

void frmMenuIn::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The quantity is what the staff change most; after showing, so the selection survives.
    QTimer::singleShot(0, this, [this] {
        cboNum->setFocus();
        selectAllIn(cboNum);
    });
}

void frmMenuIn::refuse(QWidget *field, const QString &text)
{
    ShowWarning(kRefusedTitle, text);
    field->setFocus();
    selectAllIn(field);
}

void frmMenuIn::rememberOption(const QString &option)
{
    // Only a real option that is not listed yet is kept. It is appended to the shared table, so
    // dialogs built later list it too.
    if (option == kNoOption || cboSub->findText(option, Qt::MatchExactly) >= 0)
        return;
    m_tables.MenuOptionList.append(option);
    cboSub->addItem(option);
}

void frmMenuIn::cmdOk_Click()
{
    const QString qtyText = cboNum->currentText().trimmed();
    // Two messages for two cases: "abc" fails here with the not-a-number text, while "0", "100" or
    // "1.5" pass here and are refused below with the 1–99 text.
    if (!IsNumberText(qtyText)) {
        refuse(cboNum, kNotNumber);
        return;
    }
    // A quantity is a whole number: "1.5" is refused rather than rounded into the order.
    const auto qty = wholeNumber(qtyText);
    if (!qty || *qty <= 0 || *qty > 99) {
        refuse(cboNum, kQtyRange);
        return;
    }
    // The price has no range check here, only that it is a whole number.
    const auto price = wholeNumber(txtMoney->text().trimmed());
    if (!price) {
        refuse(txtMoney, kNotNumber);
        return;
    }

    // A cleared sub-item means none: the line must never carry an empty option.
    QString option = cboSub->currentText().trimmed();
    if (option.isEmpty())
        option = kNoOption;
    const OrderLine line{txtName->text(), option, *price, *qty};

    QTreeWidget *lines = m_host.OrderLines();
    if (m_mode == Mode::Change) {
        QTreeWidgetItem *item = lines->currentItem();
        // The selected line may have gone while the dialog was open; then nothing is written.
        if (!item) {
            reject();
            return;
        }
        OrderLineList::SetLine(item, line);
        // Leaves the changed line as the only selection.
        lines->clearSelection();
        item->setSelected(true);
    } else {
        // AddOrMerge decides whether the new line joins an existing one or is appended.
        OrderLineList::AddOrMerge(lines, line);
    }
    // Called before accept, so the host refreshes totals and buttons while the dialog is still
    // open.
    m_host.LinesChanged();

    rememberOption(option);
    if (chkReset->isChecked())
        m_host.ClearReadingSearch();
    accept();
}
