/*
 * A dialog that adds or changes one building, a name with its address, for the input-support list.
 * OK starts disabled and follows CanAcceptBuilding as either box is edited. On OK the address is
 * normalised and, when adding, checked against the other buildings before the result is stored and
 * the dialog is accepted.
 */
#include "settings/ui/frmMenuBuilding.h"

#include "platform/prompt.h"
#include "platform/ui/buttonrow.h"
#include "platform/ui/widgetnaming.h"
#include "store/ui/inputlayer.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMenuBuilding::frmMenuBuilding(Mode mode, const std::vector<InputSupport::Building> &others,
                                 const InputSupport::Building &current, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_others(others)
{
    named(this, "frmMenuBuilding");
    setWindowTitle(mode == Mode::Add ? QStringLiteral("マンション名等の追加") : QStringLiteral("マンション名等の変更"));

    txtBuilding = named(new QLineEdit(this), "txtBuilding");
    txtAddress = named(new QLineEdit(this), "txtAddress");
    // The name goes into a customer's 40-byte building field.
    InputLayer::Equip(txtBuilding, InputKind::Japanese, 40, InputSupport::kBuildingNameLength);
    InputLayer::Equip(txtAddress, InputKind::Japanese, 0);
    // Makes the address box at least 20 hiragana wide.
    txtAddress->setMinimumWidth(fontMetrics().horizontalAdvance(QString(20, QChar(0x3042))));
    auto *form = new QFormLayout;
    form->addRow(caption(QStringLiteral("マンション名："), txtBuilding, this), txtBuilding);
    form->addRow(caption(QStringLiteral("マンション所在地："), txtAddress, this), txtAddress);

    auto *fraNotes = named(new QGroupBox(QStringLiteral("マンション所在地入力時の注意事項："), this), "fraNotes");
    auto *notes = new QVBoxLayout(fraNotes);
    for (const QString &text :
         {QStringLiteral("■ 「丁目」、「番地」等は使用せず、すべて数字で入力して下さい。"),
          QStringLiteral("×　2丁目1番地5号"), QStringLiteral("○　2-1-5"),
          QStringLiteral("■ 都道府県名は含めないで下さい。"), QStringLiteral("■ 部屋番号は入れないで下さい。")})
        notes->addWidget(new QLabel(text, fraNotes));

    const ButtonRow buttons = OkCancelRow(this);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fraNotes);
    layout->addLayout(buttons.layout);

    // In Change mode the texts are set before textChanged is connected, so loading them leaves OK
    // disabled until the first edit.
    if (mode == Mode::Change) {
        txtBuilding->setText(current.name);
        txtAddress->setText(current.address);
    }
    connect(txtBuilding, &QLineEdit::textChanged, this, &frmMenuBuilding::updateOk);
    connect(txtAddress, &QLineEdit::textChanged, this, &frmMenuBuilding::updateOk);
    connect(cmdOK, &QPushButton::clicked, this, &frmMenuBuilding::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // An unchanged entry has nothing to confirm.
    cmdOK->setEnabled(false);
    txtBuilding->setFocus();
}

void frmMenuBuilding::updateOk()
{
    // Re-evaluated on every keystroke in either box.
    cmdOK->setEnabled(InputSupport::CanAcceptBuilding(txtBuilding->text(), txtAddress->text()));
}

void frmMenuBuilding::cmdOK_Click()
{
    // Enter reaches the default button even while it is disabled.
    if (!cmdOK->isEnabled())
        return;
    // Normalised before both the duplicate check and storing, so typed variants of one address
    // compare equal.
    const QString address = InputSupport::NormalizedAddress(txtAddress->text());
    // Duplicates are refused only when adding; a changed entry may keep an address HasAddress
    // would find among m_others.
    if (m_mode == Mode::Add && InputSupport::HasAddress(m_others, address)) {
        ShowWarning(QStringLiteral("マンション名等の重複"), QStringLiteral("同一の番地で既に登録されています。"));
        txtAddress->setFocus();
        return;
    }
    // The stored address is the normalised one, not the text as typed.
    m_result = {txtBuilding->text(), address};
    accept();
}
