/*
 * A modal dialog that asks for one staff name, either a new one or a replacement for `current`,
 * and accepts only a non-empty name that StaffNames::IsTaken does not find in `taken`. The caller
 * reads the result through StaffName() once exec() has returned Accepted. OK starts disabled. Only
 * the user's own edits can enable it, while any change that empties the field disables it again.
 */
#include "settings/ui/frmStaffName.h"

#include "platform/prompt.h"
#include "platform/ui/buttonrow.h"
#include "platform/ui/widgetnaming.h"
#include "settings/staffnames.h"
#include "store/ui/inputlayer.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmStaffName::frmStaffName(Mode mode, const QStringList &taken, const QString &current, QWidget *parent)
    : QDialog(parent), m_taken(taken)
{
    setObjectName(QStringLiteral("frmStaffName"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("スタッフの追加") : QStringLiteral("スタッフ名の変更"));
    setModal(true);

    txtStaff = named(new QLineEdit(this), "txtStaff");
    // Names are typed in hiragana and stored in the orders' 20-byte staff fields.
    InputLayer::Equip(txtStaff, InputKind::Japanese, 20, StaffNames::kMaxLength);
    const QFontMetrics fm(txtStaff->font());
    // The field is wide enough for kMaxLength + 1 copies of one full-width kana character,
    // measured in the field's own font, plus 12 pixels of margin.
    txtStaff->setMinimumWidth(fm.horizontalAdvance(QString(StaffNames::kMaxLength + 1, QChar(0x3042))) + 12);

    const ButtonRow buttons = OkCancelRow(this);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;

    auto *field = new QHBoxLayout;
    field->addWidget(caption(QStringLiteral("スタッフ名："), txtStaff, this));
    field->addWidget(txtStaff, 1);
    auto *root = new QVBoxLayout(this);
    root->addLayout(field);
    root->addLayout(buttons.layout);

    if (mode == Mode::Change) {
        txtStaff->setText(current);
        txtStaff->selectAll();
    }
    // In Change mode the unchanged name is nothing to confirm: OK waits for an edit.
    cmdOK->setEnabled(false);
    // textEdited fires only for the user's edits, never for setText, so the prefilled name in
    // Change mode leaves OK disabled.
    connect(txtStaff, &QLineEdit::textEdited, this,
            [this](const QString &text) { cmdOK->setEnabled(!text.isEmpty()); });
    // textChanged also fires for setText and clear, so it may only disable; enabling here would
    // undo the wait for an edit.
    connect(txtStaff, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            cmdOK->setEnabled(false);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmStaffName::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmStaffName::reject);
    txtStaff->setFocus();
}

QString frmStaffName::StaffName() const
{
    return txtStaff->text();
}

void frmStaffName::cmdOK_Click()
{
    // An empty name is never accepted, whatever path reaches this slot.
    if (StaffName().isEmpty())
        return;
    // On a duplicate the dialog stays open, with the whole name selected so the next keystroke
    // replaces it.
    if (StaffNames::IsTaken(m_taken, StaffName())) {
        ShowWarning(QStringLiteral("スタッフ名の重複"), QStringLiteral("同一名のスタッフが既に存在します。"));
        txtStaff->setFocus();
        txtStaff->selectAll();
        return;
    }
    accept();
}
