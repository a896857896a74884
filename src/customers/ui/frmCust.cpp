// The customer detail window: opening, the editable record and saving.
#include "customers/ui/frmCust.h"

#include "platform/clock.h"
#include "platform/prompt.h"
#include "platform/ui/widgetnaming.h"
#include "store/appdata.h"
#include "store/helpers.h"
#include "store/ui/fieldcheck.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// The window whose captions and field limits this file asks for; it must agree with the withPoints
// option given in buildCustomerTab.
constexpr CustomerWindow kWindow = CustomerWindow::Detail;

// A sunken, selectable label for figures the user may copy but not change.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = named(new QLabel(parent), name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(150);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

frmCust::frmCust(AppData &data, int customerPos, QWidget *parent) : QDialog(parent), m_data(data)
{
    named(this, "frmCust");
    setModal(true);
    setMinimumWidth(500);

    tabMain = named(new QTabWidget(this), "tabMain", QStringLiteral("顧客情報"));
    tabCustomer = buildCustomerTab();
    tabHistory = buildHistoryTab();
    tabMain->addTab(tabCustomer, QStringLiteral("顧客情報"));
    tabMain->addTab(tabHistory, QStringLiteral("注文履歴"));

    cmdOk[0] = named(new QPushButton(QStringLiteral("OK"), this), "cmdOk0");
    cmdOk[1] = named(new QPushButton(QStringLiteral("適用(&A)"), this), "cmdOk1");
    cmdCancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "cmdCancel");
    cmdOk[0]->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk[0]);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOk[1]);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabMain, 1);
    layout->addLayout(buttons);

    // Every edit of a text field or motive enables 適用. That button's enabled state is the window's
    // only record of unsaved changes (see IsChanged); a DM choice alone does not set it.
    ConnectCustomerEditors(this, *this, m_data.settings.BuildingList, [this] { cmdOk[1]->setEnabled(true); });
    m_fieldCheck = new LeaveFieldCheck(this);
    m_fieldCheck->watch(txtTel, LeaveFieldCheck::Phone());
    // txtPoint exists here only because buildCustomerTab asked for points.
    m_fieldCheck->watch(txtPoint, LeaveFieldCheck::Number());
    connect(cmdOk[0], &QPushButton::clicked, this, [this] { Save(true); });
    connect(cmdOk[1], &QPushButton::clicked, this, [this] { Save(false); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmCust::reject);
    // The order history is filled lazily, the first time another tab is shown while the list is
    // empty. A customer with no orders is therefore filled again on each visit.
    connect(tabMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != 0 && lsvSales->topLevelItemCount() == 0)
            fillSales();
    });

    // Loading comes after the connections, so showing the record fires the change signals;
    // openWindow undoes their effect on 適用 at its end.
    openWindow(customerPos);
}

QWidget *frmCust::buildCustomerTab()
{
    auto *page = named(new QWidget, "tabCustomer");
    CustomerEditorOptions options;
    options.zipCaption = QStringLiteral("参照(&S)...");
    options.withPoints = true;
    options.motives = m_data.settings.MotiveList;
    // Assigns the built widgets to this window's inherited CustomerEditors part, so txtTel and the
    // rest become the window's own members before the layout below uses them.
    static_cast<CustomerEditors &>(*this) = MakeCustomerEditors(page, options);
    lblID = valueLabel(page, "lblID");
    lblFirstDay = valueLabel(page, "lblFirstDay");
    lblLastDay = valueLabel(page, "lblLastDay");
    lblCount = valueLabel(page, "lblCount");
    lblKinyu = valueLabel(page, "lblKinyu");

    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Each row is a caption whose buddy is the field, or `buddy` when given. The field then spans
    // two columns, or takes one with `beside` in the third.
    const auto addRow = [&](const QString &text, QWidget *field, QWidget *beside = nullptr, QWidget *buddy = nullptr) {
        grid->addWidget(caption(text, buddy ? buddy : field, page), row, 0);
        if (beside) {
            grid->addWidget(field, row, 1);
            grid->addWidget(beside, row, 2);
        } else {
            grid->addWidget(field, row, 1, 1, 2);
        }
        ++row;
    };
    // Wraps a widget in a holder that caps its width and leaves the spare space to the right, so
    // short values such as the ID and points do not stretch across the row.
    const auto fixedWidth = [](QWidget *w, int width) {
        auto *box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        w->setMaximumWidth(width);
        box->addWidget(w);
        box->addStretch(1);
        auto *holder = new QWidget;
        holder->setLayout(box);
        return holder;
    };
    addRow(QStringLiteral("顧客ID："), fixedWidth(lblID, 120), nullptr, lblID);
    addRow(CustomerFieldCaption("txtTel", kWindow), txtTel);
    addRow(CustomerFieldCaption("txtNameKana", kWindow), txtNameKana);
    addRow(CustomerFieldCaption("txtZip", kWindow), txtZip, cmdZip);
    addRow(CustomerFieldCaption("txtShiku", kWindow), txtShiku);
    addRow(CustomerFieldCaption("txtBanchi", kWindow), txtBanchi);
    addRow(CustomerFieldCaption("txtBuilding", kWindow), txtBuilding, cmdBuilding);
    addRow(QStringLiteral("利用動機："), cboDouki);
    auto *dm = new QHBoxLayout;
    dm->addWidget(optDM[0]);
    dm->addWidget(optDM[1]);
    dm->addStretch(1);
    auto *dmCaption = new QLabel(QStringLiteral("DM送付："), page);
    dmCaption->setBuddy(optDM[0]);
    grid->addWidget(dmCaption, row, 0);
    // The DM row is laid out by hand because its two radio buttons form a layout, which addRow
    // does not take.
    grid->addLayout(dm, row++, 1, 1, 2);
    addRow(CustomerFieldCaption("txtEtc", kWindow), txtEtc);
    addRow(QStringLiteral("ポイント："), fixedWidth(txtPoint, 100), nullptr, txtPoint);

    // The usage figures the orders keep: shown, never typed.
    auto *usage = new QGridLayout;
    int urow = 0;
    for (const auto &[text, label] :
         {std::pair{QStringLiteral("初回利用日："), lblFirstDay}, std::pair{QStringLiteral("最終利用日："), lblLastDay},
          std::pair{QStringLiteral("利用回数："), lblCount}, std::pair{QStringLiteral("最終記入日："), lblKinyu}}) {
        usage->addWidget(caption(text, label, page), urow, 0);
        usage->addWidget(label, urow++, 1);
    }
    usage->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    auto *line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addLayout(usage);
    layout->addStretch(1);
    txtShiku->setMinimumWidth(300);
    return page;
}

void frmCust::openWindow(int pos)
{
    m_pos = pos;
    // pos is the CustomerIndex position; the optional is empty when the customer could not be
    // read.
    const std::optional<CustomerRecord> record = LoadCustomerForDetail(m_data, pos);
    // A customer that could not be read is never written back: its fields would overwrite the
    // record with blanks.
    m_loaded = record.has_value();
    // An unread customer shows the fields of an empty record.
    m_record = record.value_or(CustomerRecord());
    // The trimmed phone number as loaded, which Save passes along when it tests whether the typed
    // number is taken.
    m_loadedTel = TrimField(m_record.Tel);
    m_loadedFields = FieldsOfCustomer(m_record);

    showFields(m_loadedFields);
    if (m_loaded) {
        lblID->setText(FormatCustomerNo(m_record.CustomerId));
        lblKinyu->setText(LastEditText(m_record.LastEditDate));
        lblCount->setText(QString::number(m_record.UseCount));
        lblFirstDay->setText(UseDateText(m_record.FirstUseDate));
        lblLastDay->setText(UseDateText(m_record.LastUseDate));
    } else {
        // Without a record the points field is cleared; the ID and usage labels are not set.
        txtPoint->clear();
    }
    setWindowTitle(DetailCaption(TrimField(m_record.NameKana)));
    // Showing the fields fired textChanged and enabled 適用. Disabling it afterwards makes the
    // freshly shown record count as unchanged.
    cmdOk[1]->setEnabled(false);
    tabMain->setCurrentWidget(tabCustomer);
    txtTel->setFocus();
}

bool frmCust::IsChanged() const
{
    return cmdOk[1]->isEnabled();
}

bool frmCust::Save(bool closeAfter)
{
    // An unread customer is never written: OK closes the window as cancelled, and 適用 does nothing.
    if (!m_loaded) {
        if (closeAfter)
            done(QDialog::Rejected);
        return false;
    }
    // A click can leave the focus in a watched field that was never checked on leaving, so that
    // field's check runs first; a refusal keeps the window open.
    if (!m_fieldCheck->checkFocusedField())
        return false;
    const CustomerFormFields typed = fields();
    // The typed number is tested with the number as loaded and this customer's position. A refusal
    // returns to the customer tab with the phone text selected for retyping.
    if (TelTakenOnChange(m_data.records, typed.Tel, m_loadedTel, m_pos)) {
        ShowTelTakenOnChange();
        tabMain->setCurrentWidget(tabCustomer);
        txtTel->setFocus();
        // Selects from the start up to 13 characters, so typing replaces the number.
        txtTel->setSelection(0, 13);
        return false;
    }
    CustomerRecord changed = m_record;
    // Nothing changed is nothing to write: a long stored value stays as the file has it.
    if (ApplyEditedCustomerFields(changed, m_loadedFields, typed, Clock::Now())) {
        // A failed write returns with the window, the typed fields and 適用 left as they were, so
        // the user can retry.
        if (!m_data.records.UpdateCustomer(m_pos, changed))
            return false;
        // The written record and the typed fields become the baseline the next save compares
        // against.
        m_record = changed;
        m_loadedFields = typed;
    }
    // Runs even when nothing was written, after which 適用 is disabled and the window counts as
    // saved.
    lblKinyu->setText(LastEditText(m_record.LastEditDate));
    cmdOk[1]->setEnabled(false);
    // Emitted on every successful save while the record holds "しない", not only when that choice
    // changed.
    if (m_record.DmFlag == 1)
        emit directMailDeclined(QString::number(m_record.CustomerId));
    if (closeAfter)
        done(QDialog::Accepted);
    return true;
}

void frmCust::reject()
{
    // IsChanged reads the 適用 button, which a load or a save disables.
    if (IsChanged()) {
        switch (AskYesNoCancel(QStringLiteral("保存確認"), QStringLiteral("顧客情報が変更されています。保存しますか？"),
                               PromptIcon::Warning)) {
        case PromptAnswer::Yes:
            // A refused or failed save keeps the window and what was typed.
            Save(true);
            return;
        case PromptAnswer::No:
            break;
        // Cancel, or any answer other than Yes and No, keeps the window open.
        default:
            return;
        }
    }
    done(QDialog::Rejected);
}
