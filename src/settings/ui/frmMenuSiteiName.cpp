/*
 * Asks for one delivery-place name, either to add a new entry or to change an existing one, and
 * hands it back only if it is acceptable and not already among the names passed in. The
 * constructor builds the field and the OK/Cancel row, fills in and selects the current name in
 * Change mode, and keeps OK disabled until an edit makes the text acceptable. cmdOK_Click checks
 * the name against m_names. On a duplicate it warns and reselects the text; otherwise it stores
 * the name in m_result and accepts.
 */
#include "settings/ui/frmMenuSiteiName.h"

#include "platform/prompt.h"
#include "platform/ui/buttonrow.h"
#include "platform/ui/widgetnaming.h"
#include "settings/inputsupport.h"
#include "store/ui/inputlayer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMenuSiteiName::frmMenuSiteiName(Mode mode, const QStringList &names, const QString &current, QWidget *parent)
    : QDialog(parent), m_names(names)
{
    named(this, "frmMenuSiteiName");
    setWindowTitle(mode == Mode::Add ? QStringLiteral("特定配達先の追加") : QStringLiteral("特定配達先の変更"));

    txtSiteiName = named(new QLineEdit(this), "txtSiteiName");
    // The place is stored in an order's 36-byte delivery-place field.
    InputLayer::Equip(txtSiteiName, InputKind::Japanese, 36, InputSupport::kDeliverToLength);
    // Wide enough for 21 copies of one wide sample character in the dialog's font.
    txtSiteiName->setMinimumWidth(fontMetrics().horizontalAdvance(QString(21, QChar(0x3042))));
    auto *row = new QHBoxLayout;
    row->addWidget(caption(QStringLiteral("特定配達先："), txtSiteiName, this));
    row->addWidget(txtSiteiName, 1);

    const ButtonRow buttons = OkCancelRow(this);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons.layout);

    if (mode == Mode::Change) {
        // The text is set before the textChanged connection below, so filling in the current name
        // does not enable OK.
        txtSiteiName->setText(current);
        txtSiteiName->selectAll();
    }
    connect(txtSiteiName, &QLineEdit::textChanged, this,
            [this](const QString &text) { cmdOK->setEnabled(InputSupport::CanAcceptDeliverTo(text)); });
    connect(cmdOK, &QPushButton::clicked, this, &frmMenuSiteiName::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    cmdOK->setEnabled(false);
    txtSiteiName->setFocus();
}

void frmMenuSiteiName::cmdOK_Click()
{
    // Returning here means a call made while the text is unacceptable never stores a result.
    if (!cmdOK->isEnabled())
        return;
    // The name being changed counts too: confirming it unchanged would change nothing.
    const QString name = txtSiteiName->text();
    if (InputSupport::HasDeliverTo(m_names, name)) {
        ShowWarning(QStringLiteral("特定配達先の重複"), QStringLiteral("同一の特定配達先が既に存在します。"));
        txtSiteiName->setFocus();
        txtSiteiName->selectAll();
        return;
    }
    // The caller reads this through result() after exec() reports Accepted.
    m_result = name;
    accept();
}
