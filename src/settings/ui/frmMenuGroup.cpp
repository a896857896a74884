/*
 * Modal dialog that asks for a menu group's name, either for a new group or to rename one. OK
 * closes the dialog only when the name is not empty and MenuCatalogue::IsTaken does not find it in
 * the names passed in as taken. The opener reads the result through GroupName after exec returns
 * Accepted.
 */
#include "settings/ui/frmMenuGroup.h"

#include "platform/prompt.h"
#include "platform/ui/buttonrow.h"
#include "platform/ui/widgetnaming.h"
#include "settings/menucatalogue.h"
#include "store/ui/inputlayer.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMenuGroup::frmMenuGroup(Mode mode, const QStringList &taken, const QString &current, QWidget *parent)
    : QDialog(parent), m_taken(taken)
{
    setObjectName(QStringLiteral("frmMenuGroup"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("グループの追加") : QStringLiteral("グループ名の変更"));
    setModal(true);

    txtGroup = named(new QLineEdit(this), "txtGroup");
    InputLayer::Equip(txtGroup, InputKind::Japanese, 0, MenuCatalogue::kGroupMaxLength);
    // The minimum width fits sixteen of the character 0x3042 in the field's own font, so the width
    // follows the font rather than a fixed pixel count.
    txtGroup->setMinimumWidth(QFontMetrics(txtGroup->font()).horizontalAdvance(QString(16, QChar(0x3042))));

    const ButtonRow buttons = OkCancelRow(this);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;

    auto *field = new QHBoxLayout;
    field->addWidget(caption(QStringLiteral("グループ名："), txtGroup, this));
    field->addWidget(txtGroup, 1);
    auto *root = new QVBoxLayout(this);
    root->addLayout(field);
    root->addLayout(buttons.layout);

    if (mode == Mode::Change) {
        txtGroup->setText(current);
        txtGroup->selectAll();
    }
    // In Change mode the unchanged name is nothing to confirm: OK waits for an edit.
    cmdOK->setEnabled(false);
    // textEdited fires only for the user's edits, so the setText call in Change mode leaves OK
    // disabled; any edit that leaves some text enables it.
    connect(txtGroup, &QLineEdit::textEdited, this,
            [this](const QString &text) { cmdOK->setEnabled(!text.isEmpty()); });
    // textChanged also fires for changes made in code, so an empty field disables OK however it
    // became empty.
    connect(txtGroup, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            cmdOK->setEnabled(false);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmMenuGroup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMenuGroup::reject);
    txtGroup->setFocus();
}

QString frmMenuGroup::GroupName() const
{
    return txtGroup->text();
}

void frmMenuGroup::cmdOK_Click()
{
    // An empty name is ignored without a message, and the dialog stays open.
    if (GroupName().isEmpty())
        return;
    // On a duplicate the whole name is selected, so the next keystroke replaces it; the dialog
    // stays open.
    if (MenuCatalogue::IsTaken(m_taken, GroupName())) {
        ShowWarning(QStringLiteral("グループ名の重複"), QStringLiteral("同一名のグループが既に存在します。"));
        txtGroup->setFocus();
        txtGroup->selectAll();
        return;
    }
    accept();
}
