/*
 * A modal editor of the menu board: a tree of the menu table on the left and a grid of buttons on
 * the right, onto which menu items are dragged. Edits go into m_working, which starts from
 * tables.MenuBoard. A drop opens frmMenuBoardK and a click on a filled button opens frmMenuBCheck,
 * and RefreshCaptions redraws the buttons after each. eventFilter handles drag feedback and drops
 * for the grid and every button. The board is written back only by SaveBoard, called from OK or
 * from the save question shown on closing while m_changed is set.
 */
#include "settings/ui/frmMenuBoard.h"

#include "platform/prompt.h"
#include "platform/ui/savequestion.h"
#include "platform/ui/buttonrow.h"
#include "platform/ui/widgetnaming.h"
#include "settings/ui/frmMenuBCheck.h"
#include "settings/ui/frmMenuBoardK.h"
#include "store/numbertext.h"

#include <QApplication>
#include <algorithm>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Marks the root and group nodes so MenuTree refuses to drag them; a menu item node carries its
// ItemTag text instead.
const QString kRootTag = QStringLiteral("1");
const QString kGroupTag = QStringLiteral("2");
constexpr int kTagRole = Qt::UserRole;

// Twips of the original layout, at 15 twips a pixel.
constexpr int kWideButton = 1230 / 15;
// At 15 twips a pixel: normal buttons are 44 pixels wide and the button height is 19.
constexpr int kButton = 660 / 15;
constexpr int kButtonHeight = 290 / 15;
// The row pitch is 22 pixels, so rows are spaced 22 - 19 = 3 pixels apart.
constexpr int kRowPitch = 330 / 15;

// Pressing an item node starts a drag that carries the item's tag.
class MenuTree : public QTreeWidget
{
  public:
    using QTreeWidget::QTreeWidget;

  protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The base handler runs first so that pressing still selects the item before the drag
        // starts.
        QTreeWidget::mousePressEvent(event);
        QTreeWidgetItem *item = itemAt(event->position().toPoint());
        if (event->button() != Qt::LeftButton || !item)
            return;
        const QString tag = item->data(0, kTagRole).toString();
        if (tag == kRootTag || tag == kGroupTag)
            return;
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setText(tag);
        drag->setMimeData(mime);
        // exec blocks until the drag ends; the drop itself is handled by
        // frmMenuBoard::eventFilter.
        drag->exec(Qt::CopyAction);
    }
};

} // namespace

// Background of the button under a drag; DragOver restores every other button to the dialog's own
// button colour.
const QColor frmMenuBoard::kHighlight(255, 255, 192);

frmMenuBoard::frmMenuBoard(SettingTables &tables, QWidget *parent)
    : QDialog(parent), m_tables(tables), m_working(tables.MenuBoard)
{
    setObjectName(QStringLiteral("frmMenuBoard"));
    setWindowTitle(QStringLiteral("よく使うメニューのボード設定"));
    setModal(true);

    tvwMenu = named(new MenuTree, "tvwMenu", QStringLiteral("メニュー一覧"));
    tvwMenu->setHeaderHidden(true);
    tvwMenu->setMinimumWidth(220);

    auto *hintLabel = new QLabel(QStringLiteral("登録したいボタン上にメニュー名をドラッグして下さい"));
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrBoard"));
    // The grid keeps its own size, so the fixed-size buttons never stretch and the scroll area
    // shows the rest.
    scroll->setWidget(buildGrid());
    scroll->setWidgetResizable(false);
    auto *right = new QVBoxLayout;
    right->addWidget(hintLabel);
    right->addWidget(scroll, 1);

    auto *body = new QHBoxLayout;
    body->addWidget(tvwMenu);
    body->addLayout(right, 1);

    const ButtonRow buttons = OkCancelRow(this);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    cmdOK->setAutoDefault(false);
    auto *root = new QVBoxLayout(this);
    root->addLayout(body, 1);
    root->addLayout(buttons.layout);
    resize(720, 560);

    connect(cmdOK, &QPushButton::clicked, this, &frmMenuBoard::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMenuBoard::reject);

    // The grid is already built at this point, so cmdMenu is filled when RefreshCaptions sets the
    // captions.
    fillTree();
    RefreshCaptions();
}

QWidget *frmMenuBoard::buildGrid()
{
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("picDraw"));
    // The grid itself takes drags between buttons; eventFilter treats it as button 0, which only
    // clears the highlight.
    m_grid->setAcceptDrops(true);
    m_grid->installEventFilter(this);
    auto *grid = new QGridLayout(m_grid);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(kRowPitch - kButtonHeight);
    for (int r = 1; r <= MenuBoardLayout::kRows; ++r) {
        auto *number = new QLabel(QString::number(r));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(number, r - 1, 0);
    }
    // Buttons are numbered 1..kButtons and cmdMenu[0] stays unused, which is why eventFilter
    // searches from begin() + 1.
    for (int k = 1; k <= MenuBoardLayout::kButtons; ++k) {
        auto *b = named(new QPushButton, QStringLiteral("cmdMenu%1").arg(k));
        // An empty button still has to be found by a screen reader.
        b->setAccessibleName(QStringLiteral("ボタン%1").arg(k));
        // Column 1 holds the wide buttons; the height is kButtonHeight + 6 = 25 pixels.
        b->setFixedSize(MenuBoardLayout::ColumnOf(k) == 1 ? kWideButton : kButton, kButtonHeight + 6);
        // With auto-default off, a focused board button does not become the dialog's default
        // button.
        b->setAutoDefault(false);
        b->setAcceptDrops(true);
        b->setAutoFillBackground(true);
        b->installEventFilter(this);
        grid->addWidget(b, MenuBoardLayout::RowOf(k) - 1, MenuBoardLayout::ColumnOf(k));
        connect(b, &QPushButton::clicked, this, [this, k] { cmdMenu_Click(k); });
        cmdMenu[k] = b;
    }
    m_grid->adjustSize();
    return m_grid;
}

void frmMenuBoard::fillTree()
{
    tvwMenu->clear();
    const QStyle *st = style();
    auto *root = new QTreeWidgetItem(tvwMenu, {QStringLiteral("出前メニュー")});
    root->setData(0, kTagRole, kRootTag);
    root->setIcon(0, st->standardIcon(QStyle::SP_DirHomeIcon));
    QTreeWidgetItem *group = root;
    QString groupName;
    // Entry 0 of the menu table is skipped. A new group node starts whenever Group is non-empty
    // and differs from the previous one. Entries before the first group go under the root, and an
    // entry with an empty Group stays in the current group. An entry without a name can still open
    // a group but adds no item.
    for (size_t i = 1; i < m_tables.MenuTable.size(); ++i) {
        const MenuEntry &e = m_tables.MenuTable[i];
        if (!e.Group.isEmpty() && e.Group != groupName) {
            groupName = e.Group;
            group = new QTreeWidgetItem(root, {groupName});
            group->setData(0, kTagRole, kGroupTag);
            group->setIcon(0, st->standardIcon(QStyle::SP_DirClosedIcon));
        }
        if (e.MenuName.isEmpty())
            continue;
        auto *item = new QTreeWidgetItem(group, {MenuBoardLayout::TreeItemText(e)});
        item->setData(0, kTagRole, MenuBoardLayout::ItemTag(e));
        item->setIcon(0, st->standardIcon(QStyle::SP_FileIcon));
    }
    root->setExpanded(true);
    tvwMenu->setCurrentItem(root);
}

void frmMenuBoard::RefreshCaptions()
{
    for (int k = 1; k <= MenuBoardLayout::kButtons; ++k)
        cmdMenu[k]->setText(MenuBoardLayout::ShownCaption(m_working[k]));
}

void frmMenuBoard::DragOver(int k)
{
    // Each button is repainted on every call; k = 0 matches no button and so clears the highlight
    // everywhere.
    for (int i = 1; i <= MenuBoardLayout::kButtons; ++i) {
        QPalette p = cmdMenu[i]->palette();
        p.setColor(QPalette::Button, i == k ? kHighlight : palette().color(QPalette::Button));
        cmdMenu[i]->setPalette(p);
    }
}

void frmMenuBoard::DropOnButton(int k, const QString &text)
{
    // The highlight is cleared first so it never stays lit, even when the drop is ignored.
    DragOver(0);
    const auto item = MenuBoardLayout::ParseDrop(text);
    if (!item || k < 1 || k > MenuBoardLayout::kButtons)
        return;
    // Marked as changed before the dialog runs, so even a cancelled registration makes closing ask
    // about saving.
    m_changed = true;
    frmMenuBoardK dialog(m_working, k, *item, this);
    dialog.exec();
    RefreshCaptions();
}

bool frmMenuBoard::eventFilter(QObject *watched, QEvent *event)
{
    // The grid counts as 0, and a button counts as its index in cmdMenu. An object not found gives
    // the array's size, which is past kButtons, so that object goes to the base filter.
    const int k = watched == m_grid ? 0 : int(std::find(cmdMenu.begin() + 1, cmdMenu.end(), watched) - cmdMenu.begin());
    if (watched != m_grid && k > MenuBoardLayout::kButtons)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // A drag without text is not accepted, so no drop arrives for it.
        if (!drag->mimeData()->hasText())
            return false;
        DragOver(k);
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        // Returns false so the default leave handling still runs after the highlight is cleared.
        DragOver(0);
        return false;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString text = drop->mimeData()->text();
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The dialog opens once the drag has finished, not inside it.
        if (k > 0)
            QMetaObject::invokeMethod(
                this, [this, k, text] { DropOnButton(k, text); }, Qt::QueuedConnection);
        else
            DragOver(0);
        // The drop is accepted on the grid too; between buttons it only clears the highlight.
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void frmMenuBoard::cmdMenu_Click(int k)
{
    // Any click marks the board as changed, even on an empty button or a cancelled dialog.
    m_changed = true;
    if (MenuBoardLayout::IsEmptyName(m_working[k])) {
        ShowInformation(QStringLiteral("未登録"), QStringLiteral("登録されていません"));
        return;
    }
    frmMenuBCheck dialog(m_working, k, this);
    dialog.exec();
    RefreshCaptions();
}

bool frmMenuBoard::SaveBoard()
{
    // m_changed is cleared only after a successful save, so a failed save keeps the closing
    // question.
    if (!MenuBoardLayout::Save(m_working, m_tables)) {
        ShowWarning(QStringLiteral("保存エラー"), QStringLiteral("メニューボードファイルを保存できませんでした。"));
        return false;
    }
    m_changed = false;
    return true;
}

void frmMenuBoard::cmdOK_Click()
{
    if (SaveBoard())
        accept();
}

void frmMenuBoard::reject()
{
    // Cancel, Escape and closing the window all come here. When the board has changed, the user is
    // asked whether to save it first, and SaveBoard runs only if they agree.
    CloseWithSaveQuestion(*this, m_changed, QStringLiteral("メニューボード登録内容"), [this] { return SaveBoard(); });
}
