// The menu section from the keyboard: kana typed into the reading box, the hits chosen with the
// arrow keys and taken with Enter, the groups chosen with the arrow keys, Enter on a line.
#include "orders/ui/ordermenuarea.h"

#include "orders/ui/kanasearchinput.h"
#include "orders/ui/menuboardpanel.h"
#include "platform/ui/enterkeys.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

void OrderMenuArea::connectMenuKeys(QObject *context)
{
    txtMojiSearch->setReadOnly(false);
    txtMojiSearch->setValidator(new KanaSearchValidator(txtMojiSearch));
    SearchFieldDrivesList(txtMojiSearch, lsvPick, [this] {
        lsvPick_DblClick();
        // The next reading typed replaces this one.
        m_lastSearchLength = 0;
        txtMojiSearch->selectAll();
    });
    // Enter is taken here so that a dialog's default button does not run as well.
    TakeRowOnEnter(lsvPick, [this] { lsvPick_DblClick(); });
    TakeRowOnEnter(lsvMenu, [this] { openLineDialog(true); });
    KeepEnterIn(txtHai);
    // A group is chosen as soon as it is current: arrow keys list its items at once.
    QObject::connect(lsvGroup, &QTreeWidget::currentItemChanged, context, [this](QTreeWidgetItem *item) {
        if (m_searchMode == 1 && item)
            lsvGroup_Click(item);
    });
    TakeRowOnEnter(lsvGroup, [this] { lsvPick->setFocus(); });
}

void OrderMenuArea::focusCandidatePanel()
{
    switch (m_searchMode) {
    case 0:
        txtMojiSearch->setFocus();
        txtMojiSearch->selectAll();
        m_lastSearchLength = 0;
        break;
    case 1:
        lsvGroup->setFocus();
        break;
    default:
        for (int k = 1; k <= MenuBoardPanel::kButtons; ++k) {
            QPushButton *b = picFrame->cmdMenu[size_t(k)];
            if (b->isVisible() && b->isEnabled()) {
                b->setFocus();
                break;
            }
        }
        break;
    }
}
