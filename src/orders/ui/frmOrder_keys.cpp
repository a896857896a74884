// The order window from the keyboard alone: the confirm key, Enter on buttons, the buttons'
// own keys ahead of the frame's menus, and Tab in the order the window is read.
#include "orders/ui/frmOrder.h"

#include "orders/ui/callercardpanel.h"
#include "orders/ui/menuboardpanel.h"
#include "platform/ui/composition.h"
#include "platform/ui/enterkeys.h"
#include "platform/ui/windowkeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>

const QKeySequence frmOrder::kConfirmKey{Qt::CTRL | Qt::Key_Return};

void frmOrder::connectKeys()
{
    // Conversion keys belong to the input method while it composes.
    CompositionGuard::Install();

    // The confirm command has a key of its own; the keypad's Enter works alike.
    for (const QKeySequence &key : {kConfirmKey, QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Enter)}) {
        auto *confirm = new QShortcut(key, this, [this] {
            if (tlbGoConfirm->isEnabled())
                tlbGoConfirm->trigger();
        });
        confirm->setContext(Qt::WidgetWithChildrenShortcut);
    }
    cmdGo->setFocusPolicy(Qt::StrongFocus);
    EnterPressesFocusedButton(this);

    // Alt+H adds the delivery fee and Alt+S looks up the postal code, on every order; changing
    // the customer's data and the building lookup, used far less, keep keys of their own.
    cmdChange->setShortcut(QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_H));
    cmdBuilding->setShortcut(QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_S));
    for (QPushButton *b : {cmdChange, cmdBuilding})
        b->setToolTip(b->shortcut().toString(QKeySequence::NativeText));
    // Inside the order window its own buttons come before the frame's menus (ﾒﾆｭｰ(&M), ﾂｰﾙ(&T),
    // ﾍﾙﾌﾟ(&H)).
    PreferWindowKeys(this, {cmdCheck, cmdCTI, cmdOut, cmdZip, cmdBuilding, cmdNew, cmdChange, cmdCust, cmdAdd, cmdDel,
                            cmdReset, cmdNumChange, cmdMenuSet, cmdPoi, cmdHai});

    orderTabs();
}

void frmOrder::orderTabs()
{
    // Down the caller's column, then the menu section, the amounts and the confirm button.
    const QList<QWidget *> chain = {txtTel,
                                    cmdCheck,
                                    cmdCTI,
                                    cmdRireki,
                                    cmdTel,
                                    cmdOut,
                                    txtNameKana,
                                    txtZip,
                                    cmdZip,
                                    txtShiku,
                                    txtBanchi,
                                    txtBuilding,
                                    cmdBuilding,
                                    cboDouki,
                                    txtEtc,
                                    cmdNew,
                                    cmdChange,
                                    cmdCust,
                                    fraCard->cmdRepeat,
                                    cbo5g,
                                    txtMojiSearch,
                                    cmdMojiClear,
                                    cmdMojiAllClear,
                                    lsvGroup,
                                    picFrame,
                                    lsvPick,
                                    cmdAdd,
                                    cmdDel,
                                    cmdReset,
                                    cmdNumChange,
                                    cmdMenuSet,
                                    lsvMenu,
                                    cmdPoi,
                                    chkCoo,
                                    cboCoo,
                                    txtHai,
                                    cmdHai,
                                    chkTime,
                                    dtpTime,
                                    cboFun,
                                    cboStaff,
                                    cboSitei,
                                    cmdGo};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void frmOrder::updateConfirmTip()
{
    tlbGoConfirm->setToolTip(tlbGoConfirm->text().trimmed() + QStringLiteral(" (") +
                             kConfirmKey.toString(QKeySequence::NativeText) + QLatin1Char(')'));
}
