/*
 * Asks for one sub-item name, for adding or changing, and accepts only a non-empty name that
 * MenuCatalogue::IsTaken does not find among the names passed in. OK's enabled state is driven by
 * two signals: textEdited fires only on the staff's own typing and can turn OK on, while
 * textChanged also fires on programmatic changes and can only turn it off when the field is empty.
 * No result is stored. The caller reads SubItemName(), which is the field's live text, after
 * exec() returns Accepted.
 */
#include "settings/ui/frmMenuSubName.h"

#include "platform/prompt.h"
#include "platform/ui/buttonrow.h"
#include "platform/ui/widgetnaming.h"
#include "settings/menucatalogue.h"
#include "store/ui/inputlayer.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMenuSubName::frmMenuSubName(Mode mode, const QStringList &taken, const QString &current, QWidget *parent)
    : QDialog(parent), m_taken(taken)
{
    setObjectName(QStringLiteral("frmMenuSubName"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("補助項目の追加") : QStringLiteral("補助項目の変更"));
    setModal(true);

    txtSubName = named(new QLineEdit(this), "txtSubName");
    // A sub-item is stored in an order line's 30-byte option field.
    InputLayer::Equip(txtSubName, InputKind::Japanese, 30, MenuCatalogue::kSubItemMaxLength);
    txtSubName->setMinimumWidth(QFontMetrics(txtSubName->font()).horizontalAdvance(QString(16, QChar(0x3042))));

    const ButtonRow buttons = OkCancelRow(this);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;

    auto *field = new QHBoxLayout;
    field->addWidget(caption(QStringLiteral("補助項目："), txtSubName, this));
    field->addWidget(txtSubName, 1);
    auto *root = new QVBoxLayout(this);
    root->addLayout(field);
    root->addLayout(buttons.layout);

    if (mode == Mode::Change) {
        txtSubName->setText(current);
        txtSubName->selectAll();
    }
    // In Change mode the unchanged name is nothing to confirm: OK waits for an edit.
    cmdOK->setEnabled(false);
    // Only typing enables OK, so the setText above in Change mode leaves it off, as the comment
    // above requires.
    connect(txtSubName, &QLineEdit::textEdited, this,
            [this](const QString &text) { cmdOK->setEnabled(!text.isEmpty()); });
    // Any change that empties the field, typed or not, disables OK again.
    connect(txtSubName, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            cmdOK->setEnabled(false);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmMenuSubName::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMenuSubName::reject);
    txtSubName->setFocus();
}

// Read straight from the field, so after a rejected dialog it still holds whatever was typed.
QString frmMenuSubName::SubItemName() const
{
    return txtSubName->text();
}

void frmMenuSubName::cmdOK_Click()
{
    // This guards a call made with an empty field, since OK is disabled in that state.
    if (SubItemName().isEmpty())
        return;
    if (MenuCatalogue::IsTaken(m_taken, SubItemName())) {
        ShowWarning(QStringLiteral("補助項目名の重複"), QStringLiteral("同一の補助項目が既に存在します。"));
        txtSubName->setFocus();
        txtSubName->selectAll();
        return;
    }
    accept();
}
