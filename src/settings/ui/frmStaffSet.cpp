/*
 * A modal dialog that edits the ordered staff list held in SettingTables. It shows a tree with one
 * fixed top item, and fillTree loads that item's children from m_tables.StaffList. Adding,
 * changing, deleting, moving and sorting touch only the tree items, and each sets m_changed.
 * Nothing reaches the tables until cmdSave_Click passes StaffNamesShown() to StaffNames::Save.
 * Toolbar and context-menu actions share the same slots, and updateButtons enables the staff-only
 * actions only while a child of the top item is current. Cancel and closing both go through
 * reject, which offers to save pending changes.
 */
#include "settings/ui/frmStaffSet.h"

#include "platform/prompt.h"
#include "platform/ui/savequestion.h"
#include "platform/ui/buttonrow.h"
#include "platform/ui/widgetnaming.h"
#include "settings/staffnames.h"
#include "settings/ui/frmStaffName.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Label of the single top-level item; StaffNamesShown reads only its children, so this text never
// reaches the saved list.
const QString kRootText = QStringLiteral("スタッフ一覧");

// A small figure of a person, drawn so the window needs no image files.
QIcon PersonIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x6e, 0xa5));
    p.drawEllipse(QRectF(5, 1, 6, 6));
    p.drawRoundedRect(QRectF(2.5, 8, 11, 7.5), 3, 3);
    return QIcon(pm);
}

// Two figures side by side, used for the top item that holds every staff member.
QIcon GroupIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8a, 0x5c, 0xb8));
    p.drawEllipse(QRectF(1, 2, 5, 5));
    p.drawEllipse(QRectF(10, 2, 5, 5));
    p.drawRoundedRect(QRectF(0, 8, 7, 7), 2, 2);
    p.drawRoundedRect(QRectF(9, 8, 7, 7), 2, 2);
    return QIcon(pm);
}

// Each action gets an object name, so it can be looked up by name.
QAction *Action(QObject *parent, const QString &text, const char *name)
{
    auto *a = new QAction(text, parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

frmStaffSet::frmStaffSet(SettingTables &tables, QWidget *parent) : QDialog(parent), m_tables(tables)
{
    setObjectName(QStringLiteral("frmStaffSet"));
    setWindowTitle(QStringLiteral("スタッフ設定"));
    setModal(true);

    fraStaff = named(new QGroupBox(QStringLiteral("スタッフ設定"), this), "fraStaff");
    tvwStaff = named(new QTreeWidget, "tvwStaff", QStringLiteral("スタッフ一覧"));
    tvwStaff->setHeaderHidden(true);
    tvwStaff->setColumnCount(1);
    // The list is one level deep and always open.
    tvwStaff->setItemsExpandable(false);
    // With expanding turned off, a double-click is left entirely to the change handler connected
    // below.
    tvwStaff->setExpandsOnDoubleClick(false);
    // A custom menu lets the handler make the clicked item current before the menu appears, so the
    // menu acts on that item.
    tvwStaff->setContextMenuPolicy(Qt::CustomContextMenu);
    tvwStaff->setMinimumSize(260, 280);
    // Both builders must run before the layout uses the toolbars, and before fillTree calls
    // updateButtons, which touches every action they create.
    buildToolbars();
    buildContextMenu();

    auto *bars = new QHBoxLayout;
    bars->addWidget(tlbMain);
    bars->addStretch(1);
    bars->addWidget(named(new QLabel(QStringLiteral("並び順："), this), "lblSort"));
    bars->addWidget(tlbSort);
    bars->addWidget(tlbSort50);
    auto *frame = new QVBoxLayout(fraStaff);
    frame->addLayout(bars);
    frame->addWidget(tvwStaff, 1);

    const ButtonRow buttons = OkCancelRow(this, QStringLiteral("OK"), "cmdSave");
    cmdSave = buttons.ok;
    cmdCancel = buttons.cancel;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraStaff, 1);
    layout->addLayout(buttons.layout);

    // The dialog closes only when saving succeeds; after a failed save it stays open with every
    // edit intact.
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        if (cmdSave_Click())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmStaffSet::reject);
    // Any collapse, by keyboard or by mouse, is undone at once, so the root stays open.
    connect(tvwStaff, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) { item->setExpanded(true); });
    connect(tvwStaff, &QTreeWidget::itemSelectionChanged, this, &frmStaffSet::updateButtons);
    connect(tvwStaff, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Double-clicking the root does nothing; only a staff item opens the change dialog.
        if (item && item != root())
            btnChange_Click();
    });
    connect(tvwStaff, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right-click on empty space keeps the current item. updateButtons then matches the menu
        // to whatever item it will act on.
        if (QTreeWidgetItem *item = tvwStaff->itemAt(pos))
            tvwStaff->setCurrentItem(item);
        updateButtons();
        mnuStaff->popup(tvwStaff->viewport()->mapToGlobal(pos));
    });

    // fillTree runs last because updateButtons needs every action and the menu to exist.
    fillTree();
}

void frmStaffSet::buildToolbars()
{
    tlbMain = named(new QToolBar, "tlbMain", QStringLiteral("スタッフの編集"));
    tlbMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnSAdd = Action(this, QStringLiteral("スタッフ追加"), "btnSAdd");
    btnChange = Action(this, QStringLiteral("変更"), "btnChange");
    btnDel = Action(this, QStringLiteral("削除"), "btnDel");
    tlbMain->addAction(btnSAdd);
    tlbMain->addSeparator();
    tlbMain->addAction(btnChange);
    tlbMain->addAction(btnDel);

    tlbSort = named(new QToolBar, "tlbSort", QStringLiteral("並び順"));
    tlbSort->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnUp = Action(this, QStringLiteral("上へ"), "btnUp");
    btnDown = Action(this, QStringLiteral("下へ"), "btnDown");
    tlbSort->addAction(btnUp);
    tlbSort->addAction(btnDown);

    tlbSort50 = named(new QToolBar, "tlbSort50", QStringLiteral("50音順"));
    tlbSort50->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btn50 = Action(this, QStringLiteral("50音順"), "btn50");
    tlbSort50->addAction(btn50);

    connect(btnSAdd, &QAction::triggered, this, &frmStaffSet::btnSAdd_Click);
    connect(btnChange, &QAction::triggered, this, &frmStaffSet::btnChange_Click);
    connect(btnDel, &QAction::triggered, this, &frmStaffSet::btnDel_Click);
    connect(btnUp, &QAction::triggered, this, &frmStaffSet::btnUp_Click);
    connect(btnDown, &QAction::triggered, this, &frmStaffSet::btnDown_Click);
    connect(btn50, &QAction::triggered, this, &frmStaffSet::btn50_Click);
}

// These menu actions are separate objects from the toolbar ones but trigger the same slots;
// mnuSAdd, like btnSAdd, is never disabled.
void frmStaffSet::buildContextMenu()
{
    mnuStaff = named(new QMenu(QStringLiteral("スタッフ設定(&S)"), this), "mnuStaff");
    mnuSAdd = Action(mnuStaff, QStringLiteral("スタッフ追加(&S)"), "mnuSAdd");
    mnuChange = Action(mnuStaff, QStringLiteral("変更(&M)"), "mnuChange");
    mnuDel = Action(mnuStaff, QStringLiteral("削除(&D)"), "mnuDel");
    mnuStaff->addAction(mnuSAdd);
    mnuStaff->addAction(mnuChange);
    mnuStaff->addAction(mnuDel);
    connect(mnuSAdd, &QAction::triggered, this, &frmStaffSet::btnSAdd_Click);
    connect(mnuChange, &QAction::triggered, this, &frmStaffSet::btnChange_Click);
    connect(mnuDel, &QAction::triggered, this, &frmStaffSet::btnDel_Click);
}

void frmStaffSet::fillTree()
{
    // Clearing deletes every item, root included, so a refill discards any unsaved edits in the
    // tree.
    tvwStaff->clear();
    auto *top = new QTreeWidgetItem(tvwStaff, QStringList{kRootText});
    top->setIcon(0, GroupIcon());
    for (const QString &name : StaffNames::FromTable(m_tables.StaffList))
        addStaffNode(name);
    top->setExpanded(true);
    // Selecting the root at the start leaves every staff-only action disabled until a name is
    // picked.
    tvwStaff->setCurrentItem(top);
    updateButtons();
}

QTreeWidgetItem *frmStaffSet::root() const
{
    // Valid only after fillTree has created the single top-level item.
    return tvwStaff->topLevelItem(0);
}

QTreeWidgetItem *frmStaffSet::selectedStaff() const
{
    QTreeWidgetItem *item = tvwStaff->currentItem();
    // Null for no selection and for the root itself, so each edit slot needs only this one test.
    return item && item->parent() == root() ? item : nullptr;
}

QTreeWidgetItem *frmStaffSet::addStaffNode(const QString &name)
{
    // New names are appended at the end; the order of children is the order that gets saved.
    auto *item = new QTreeWidgetItem(root(), QStringList{name});
    item->setIcon(0, PersonIcon());
    return item;
}

QStringList frmStaffSet::StaffNamesShown() const
{
    QStringList names;
    for (int i = 0; i < root()->childCount(); ++i)
        names << root()->child(i)->text(0);
    return names;
}

void frmStaffSet::updateButtons()
{
    const bool onStaff = selectedStaff() != nullptr;
    // btn50 is also tied to a staff selection, although the sort itself uses the selected item
    // only to keep it selected.
    for (QAction *a : {btnChange, btnDel, btnUp, btnDown, btn50, mnuChange, mnuDel})
        a->setEnabled(onStaff);
}

void frmStaffSet::setChanged()
{
    m_changed = true;
}

void frmStaffSet::btnSAdd_Click()
{
    // The duplicate check runs against the names currently shown, unsaved edits included, not
    // against the stored table.
    frmStaffName dialog(frmStaffName::Mode::Add, StaffNamesShown(), {}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Making the new item current also runs updateButtons through itemSelectionChanged.
    tvwStaff->setCurrentItem(addStaffNode(dialog.StaffName()));
    setChanged();
}

void frmStaffSet::btnChange_Click()
{
    QTreeWidgetItem *item = selectedStaff();
    if (!item)
        return;
    // The current name prefills the field, and only an edited, non-duplicate name comes back.
    frmStaffName dialog(frmStaffName::Mode::Change, StaffNamesShown(), item->text(0), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    item->setText(0, dialog.StaffName());
    setChanged();
}

void frmStaffSet::btnDel_Click()
{
    QTreeWidgetItem *item = selectedStaff();
    if (!item)
        return;
    if (!AskYesNoKeeping(QStringLiteral("削除確認"),
                         QStringLiteral("「") + item->text(0) + QStringLiteral("」を削除してもよろしいですか？"),
                         PromptIcon::Question))
        return;
    // Deleting the item removes it from the root. The explicit updateButtons then matches the
    // actions to whichever item is now current.
    delete item;
    setChanged();
    updateButtons();
}

// Moves the selected item one step in either direction. For example, with A, B, C and B selected,
// an offset of -1 gives to = 0 and the order B, A, C. Moving the first item up gives to = -1, so
// nothing moves and m_changed stays as it was.
void frmStaffSet::swapWith(int offset)
{
    QTreeWidgetItem *item = selectedStaff();
    if (!item)
        return;
    QTreeWidgetItem *top = root();
    const int from = top->indexOfChild(item);
    const int to = from + offset;
    if (to < 0 || to >= top->childCount())
        return;
    top->takeChild(from);
    top->insertChild(to, item);
    // takeChild removes the item from the view along with its selection, so it is made current
    // again after reinsertion.
    tvwStaff->setCurrentItem(item);
    setChanged();
}

void frmStaffSet::btnUp_Click()
{
    swapWith(-1);
}

void frmStaffSet::btnDown_Click()
{
    swapWith(+1);
}

void frmStaffSet::btn50_Click()
{
    if (!selectedStaff())
        return;
    const QString selected = selectedStaff()->text(0);
    const QStringList sorted = StaffNames::SortedByReading(StaffNamesShown());
    // The items stay where they are; only their texts are rewritten in sorted order.
    for (int i = 0; i < sorted.size(); ++i)
        root()->child(i)->setText(0, sorted[i]);
    // The selection follows the name, not the place.
    for (int i = 0; i < sorted.size(); ++i) {
        // If two items share the selected name, the last match ends up current.
        if (sorted[i] == selected)
            tvwStaff->setCurrentItem(root()->child(i));
    }
    // Marked changed even when the sort left the order as it was.
    setChanged();
}

bool frmStaffSet::cmdSave_Click()
{
    if (!StaffNames::Save(m_tables, StaffNamesShown()))
        return false; // the writer has reported it; the changes stay in the window
    // Cleared only after a successful save, so closing afterwards asks nothing.
    m_changed = false;
    return true;
}

void frmStaffSet::reject()
{
    // Escape, Cancel and the window's close box all end up here. Whether to ask depends on
    // m_changed, and cmdSave_Click serves as the save step.
    CloseWithSaveQuestion(*this, m_changed, QStringLiteral("スタッフ"), [this] { return cmdSave_Click(); });
}
