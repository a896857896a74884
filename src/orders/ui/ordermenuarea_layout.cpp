// The controls of the menu section and the pricing area and their places inside the frames the
// window gives them: candidates on the left, the line buttons, the order lines on the right;
// the amounts, the discounts and extras, then who and where.
#include "orders/ui/ordermenuarea.h"

#include "orders/ui/kanakeyboard.h"
#include "orders/ui/menuboardpanel.h"
#include "orders/ui/orderlinelist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/spokennames.h"
#include "platform/ui/widgetnaming.h"
#include "store/ui/inputlayer.h"

namespace
{

// An amount label: right-aligned in a sunken box, like a display.
QLabel *amountLabel(const char *name, QWidget *parent, bool large = false)
{
    auto *label = named(new QLabel(parent), name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(96);
    // A large label scales its point size by 1.5 and turns bold, so a 10-point font becomes
    // 15-point; here only lblTotal asks for it.
    if (large) {
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * 1.5);
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

} // namespace

void OrderMenuArea::buildMenuControls(QGroupBox *frame)
{
    // Only creates the controls; they enter the grid through placeMenuControls(false) at the end,
    // which reads m_menuGrid, so that member must be set first.
    fraMenu = frame;
    auto *grid = new QGridLayout(fraMenu);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);

    cbo5g = named(new QComboBox(fraMenu), "cbo5g", QStringLiteral("検索方法"));

    // Its pages are added in the order kana, groups, board, the same order as the m_searchMode
    // cases 0, 1 and other that focusCandidatePanel handles.
    stkPanels = named(new QStackedWidget(fraMenu), "stkPanels");

    // Kana keyboard panel: the keys themselves are placed above the search text.
    picKana = named(new QWidget(stkPanels), "picKana");
    auto *kana = new QVBoxLayout(picKana);
    kana->setContentsMargins(0, 0, 0, 0);
    kana->setSpacing(3);
    auto *searchRow = new QHBoxLayout;
    txtMojiSearch = named(new QLineEdit(picKana), "txtMojiSearch", QStringLiteral("読み"));
    InputLayer::Equip(txtMojiSearch, InputKind::HalfWidthKana, 0);
    cmdMojiClear = named(new QPushButton(QStringLiteral("<"), picKana), "cmdMojiClear", QStringLiteral("1文字クリア"));
    cmdMojiAllClear =
        named(new QPushButton(QStringLiteral("<<"), picKana), "cmdMojiAllClear", QStringLiteral("全てクリア"));
    for (QPushButton *b : {cmdMojiClear, cmdMojiAllClear})
        b->setFixedWidth(40);
    searchRow->addWidget(txtMojiSearch, 1);
    searchRow->addWidget(cmdMojiClear);
    searchRow->addWidget(cmdMojiAllClear);
    keyboard = named(new KanaKeyboard(picKana), "keyboard", QStringLiteral("50音"));
    // Left-aligned, the keyboard keeps its own width instead of stretching, and the closing
    // stretch keeps the keys and the search row at the top.
    kana->addWidget(keyboard, 0, Qt::AlignLeft);
    kana->addLayout(searchRow);
    kana->addStretch(1);
    stkPanels->addWidget(picKana);

    picGroup = named(new QWidget(stkPanels), "picGroup");
    auto *groups = new QVBoxLayout(picGroup);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(2);
    lsvGroup = named(new QTreeWidget(picGroup), "lsvGroup");
    lsvGroup->setHeaderHidden(true);
    lsvGroup->setRootIsDecorated(false);
    lsvGroup->setColumnCount(1);
    groups->addWidget(caption(QStringLiteral("メニューグループ："), lsvGroup, picGroup));
    groups->addWidget(lsvGroup, 1);
    stkPanels->addWidget(picGroup);

    picFrame = named(new MenuBoardPanel(stkPanels), "picFrame");
    stkPanels->addWidget(picFrame);

    lsvPick = named(new QTreeWidget(fraMenu), "lsvPick", QStringLiteral("メニュー候補"));
    lsvPick->setColumnCount(3);
    lsvPick->setHeaderLabels({QStringLiteral("メニュー"), QStringLiteral("カナ"), QStringLiteral("単価")});
    lsvPick->setRootIsDecorated(false);
    lsvPick->setUniformRowHeights(true);
    lsvPick->setAllColumnsShowFocus(true);
    lsvPick->header()->setSectionsClickable(true);
    lsvPick->header()->setSortIndicatorShown(false);
    // The name takes what the reading and the price leave.
    lsvPick->header()->setStretchLastSection(false);
    lsvPick->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lsvPick->setColumnWidth(1, 110);
    lsvPick->setColumnWidth(2, 70);

    lsvMenu = named(new QTreeWidget(fraMenu), "lsvMenu", QStringLiteral("注文品目"));
    OrderLineList::Configure(lsvMenu);
    lsvMenu->header()->setSectionsClickable(true);
    // Configure runs first, so these settings override whatever it set for the header and column
    // widths.
    lsvMenu->header()->setStretchLastSection(false);
    lsvMenu->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lsvMenu->setColumnWidth(1, 40);
    lsvMenu->setColumnWidth(2, 70);

    cmdAdd = named(new QPushButton(QStringLiteral("ｵﾌﾟｼｮﾝ(&A) >>"), fraMenu), "cmdAdd");
    cmdDel = named(new QPushButton(QStringLiteral("<< 削除(&D)"), fraMenu), "cmdDel");
    cmdReset = named(new QPushButton(QStringLiteral("<< ﾘｾｯﾄ(&R)"), fraMenu), "cmdReset");
    cmdNumChange = named(new QPushButton(QStringLiteral("変更(&C)"), fraMenu), "cmdNumChange");
    cmdMenuSet = named(new QPushButton(QStringLiteral("ﾒﾆｭｰ設定(&M)"), fraMenu), "cmdMenuSet");
    // Built without a parent so that placeMenuControls can put it into either arrangement. Stretch
    // 1 above and 2 below the four line buttons splits spare height one to two, and cmdMenuSet
    // stays at the bottom.
    m_lineButtons = new QVBoxLayout;
    m_lineButtons->setSpacing(4);
    m_lineButtons->addStretch(1);
    for (QPushButton *b : {cmdAdd, cmdDel, cmdReset, cmdNumChange})
        m_lineButtons->addWidget(b);
    m_lineButtons->addStretch(2);
    m_lineButtons->addWidget(cmdMenuSet);

    m_menuGrid = grid;
    // The panel is never narrower than the kana keyboard plus 4 pixels, whichever page shows.
    stkPanels->setMinimumWidth(keyboard->sizeHint().width() + 4);
    placeMenuControls(false);
}

// Can run any number of times. It takes the four widgets and the button layout out of the grid,
// clears the stretch factors of rows and columns 0 to 2, then places everything again.
void OrderMenuArea::placeMenuControls(bool compact)
{
    QGridLayout *grid = m_menuGrid;
    for (QWidget *w : {static_cast<QWidget *>(cbo5g), static_cast<QWidget *>(stkPanels),
                       static_cast<QWidget *>(lsvPick), static_cast<QWidget *>(lsvMenu)})
        grid->removeWidget(w);
    grid->removeItem(m_lineButtons);
    // removeItem leaves the grid as the layout's parent, and Qt refuses to add a layout that
    // already has a parent, so it is detached before it is added again.
    m_lineButtons->setParent(nullptr);
    // Without this reset, factors from the other arrangement would linger, such as column 2's
    // stretch of 4.
    for (int i = 0; i < 3; ++i) {
        grid->setRowStretch(i, 0);
        grid->setColumnStretch(i, 0);
    }
    // The candidate list takes the height the panel leaves; the board (no list) takes it all,
    // also when the window opens in board mode and is laid out after the mode was chosen.
    grid->setRowStretch(1, m_searchMode == 2 ? 1 : 0);
    // In board mode, row 1 (the panel) takes all spare height. In modes 0 and 1, row 2 (lsvPick,
    // and lsvMenu when compact) takes it.
    grid->setRowStretch(2, m_searchMode == 2 ? 0 : 1);
    if (!compact) {
        // Candidates on the left, the line buttons, the lines on the right over the full height.
        grid->addWidget(cbo5g, 0, 0);
        grid->addWidget(stkPanels, 1, 0);
        grid->addWidget(lsvPick, 2, 0);
        grid->addLayout(m_lineButtons, 0, 1, 3, 1);
        grid->addWidget(lsvMenu, 0, 2, 3, 1);
        // Spare width is split 5 to 4, so 900 extra pixels give 500 to the candidates and 400 to
        // the order lines, while the button column keeps its natural width.
        grid->setColumnStretch(0, 5);
        grid->setColumnStretch(2, 4);
        lsvMenu->setMinimumWidth(230);
    } else {
        // A narrow screen: the line buttons beside the panel, the candidates and the lines
        // side by side under it.
        grid->addWidget(cbo5g, 0, 0, 1, 2);
        grid->addWidget(stkPanels, 1, 0, 1, 2);
        // The buttons sit in column 2 over rows 0 and 1, beside the combo and the panel, and
        // lsvMenu below spans columns 1 and 2.
        grid->addLayout(m_lineButtons, 0, 2, 2, 1);
        grid->addWidget(lsvPick, 2, 0);
        grid->addWidget(lsvMenu, 2, 1, 1, 2);
        // Candidates and lines share spare width equally; column 2 has no stretch, so the buttons
        // keep their natural width.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        lsvMenu->setMinimumWidth(200);
    }
}

// Fills the price frame with three inner grids and keeps the outer grid and the third one so
// placePriceControls can move it. It returns that third grid and sets freeRow to its first empty
// row, 2, for the caller's own widgets.
QGridLayout *OrderMenuArea::buildPriceControls(QGroupBox *frame, int &freeRow)
{
    fraPrice = frame;
    auto *grid = new QGridLayout(fraPrice);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(12);

    lblNum = amountLabel("lblNum", fraPrice);
    lblpreTotal = amountLabel("lblpreTotal", fraPrice);
    lblTax = amountLabel("lblTax", fraPrice);
    lblTotal = amountLabel("lblTotal", fraPrice, true);
    lblPoi[0] = amountLabel("lblPoi0", fraPrice);
    lblPoi[1] = amountLabel("lblPoi1", fraPrice);
    // This overrides the 96-pixel minimum that amountLabel gives, so the two point labels fit
    // beside cmdPoi.
    lblPoi[0]->setMinimumWidth(60);
    lblPoi[1]->setMinimumWidth(60);
    SpeakAsValueDisplay(lblPoi[0], QStringLiteral("ﾎﾟｲﾝﾄ値引"));
    SpeakAsValueDisplay(lblPoi[1], QStringLiteral("使用ﾎﾟｲﾝﾄ"));
    cmdPoi = named(new QPushButton(QStringLiteral("割引(&P)"), fraPrice), "cmdPoi");
    chkCoo = named(new QCheckBox(QStringLiteral("有"), fraPrice), "chkCoo");
    cboCoo = named(new QComboBox(fraPrice), "cboCoo", QStringLiteral("ｻｰﾋﾞｽ割引額"));
    // The amount can be typed, and NoInsert keeps typed text out of the list of choices.
    cboCoo->setEditable(true);
    cboCoo->setInsertPolicy(QComboBox::NoInsert);
    cboCoo->setMinimumWidth(80);
    InputLayer::Equip(cboCoo, InputKind::InputMethodOff, 0);
    txtHai = named(new QLineEdit(fraPrice), "txtHai");
    txtHai->setAlignment(Qt::AlignRight);
    txtHai->setMaximumWidth(70);
    InputLayer::Equip(txtHai, InputKind::InputMethodOff, 0);
    cmdHai = named(new QPushButton(QStringLiteral("配達料追加(&H)"), fraPrice), "cmdHai");
    chkTime = named(new QCheckBox(QStringLiteral("有"), fraPrice), "chkTime");
    dtpTime = named(new QDateTimeEdit(fraPrice), "dtpTime", QStringLiteral("指定時刻"));
    // Only hours and minutes are shown and edited.
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm"));
    cboFun = named(new QComboBox(fraPrice), "cboFun", QStringLiteral("何分後"));
    cboStaff = named(new QComboBox(fraPrice), "cboStaff");
    cboSitei = named(new QComboBox(fraPrice), "cboSitei");
    cboSitei->setEditable(true);
    cboSitei->setInsertPolicy(QComboBox::NoInsert);
    // The place is stored in the order's 36-byte delivery-place field.
    InputLayer::Equip(cboSitei, InputKind::Japanese, 36);

    // Three columns: the amounts, the discounts and extras, then who and where with the
    // confirm button.
    auto *outer = grid;
    // Each call adds a new inner grid at row 0 of the outer grid in the given column; addLayout
    // makes the outer grid its parent.
    const auto column = [&](int col) {
        auto *g = new QGridLayout;
        g->setVerticalSpacing(3);
        g->setHorizontalSpacing(4);
        outer->addLayout(g, 0, col);
        return g;
    };
    QGridLayout *amounts = column(0);
    int row = 0;
    for (auto [text, value] : {std::pair{QStringLiteral("数量："), lblNum},
                               {QStringLiteral("小計："), lblpreTotal},
                               {QStringLiteral("税："), lblTax},
                               {QStringLiteral("合計："), lblTotal}}) {
        // Each pair fills one row: the caption right-aligned in column 0, the amount in column 1.
        amounts->addWidget(caption(text, value, fraPrice), row, 0, Qt::AlignRight);
        amounts->addWidget(value, row++, 1);
    }
    // After the loop row is 4; stretching that empty row keeps the four amount rows at the top.
    amounts->setRowStretch(row, 1);

    QGridLayout *extras = column(1);
    row = 0;
    extras->addWidget(caption(QStringLiteral("ﾎﾟｲﾝﾄ使用："), cmdPoi, fraPrice), row, 0, Qt::AlignRight);
    auto *poi = new QHBoxLayout;
    poi->setSpacing(3);
    poi->addWidget(lblPoi[0]);
    poi->addWidget(lblPoi[1]);
    poi->addWidget(cmdPoi);
    // Each extras row has a caption in column 0 and a horizontal box in column 1; row counts up to
    // 4 for the closing stretch below.
    extras->addLayout(poi, row++, 1);
    extras->addWidget(caption(QStringLiteral("ｻｰﾋﾞｽ割引："), chkCoo, fraPrice), row, 0, Qt::AlignRight);
    auto *coo = new QHBoxLayout;
    coo->setSpacing(3);
    coo->addWidget(chkCoo);
    coo->addWidget(cboCoo, 1);
    coo->addWidget(new QLabel(QStringLiteral("円"), fraPrice));
    extras->addLayout(coo, row++, 1);
    extras->addWidget(caption(QStringLiteral("配達料："), txtHai, fraPrice), row, 0, Qt::AlignRight);
    auto *hai = new QHBoxLayout;
    hai->setSpacing(3);
    hai->addWidget(txtHai);
    hai->addWidget(cmdHai, 1);
    extras->addLayout(hai, row++, 1);
    extras->addWidget(caption(QStringLiteral("時間指定："), chkTime, fraPrice), row, 0, Qt::AlignRight);
    auto *time = new QHBoxLayout;
    time->setSpacing(3);
    time->addWidget(chkTime);
    time->addWidget(dtpTime);
    time->addWidget(cboFun, 1);
    extras->addLayout(time, row++, 1);
    extras->setRowStretch(row, 1);

    QGridLayout *who = column(2);
    // placePriceControls reads both members, so it can only run after this function.
    m_priceGrid = outer;
    m_priceWho = who;
    row = 0;
    who->addWidget(caption(QStringLiteral("受付ｽﾀｯﾌ："), cboStaff, fraPrice), row, 0, Qt::AlignRight);
    who->addWidget(cboStaff, row++, 1);
    who->addWidget(caption(QStringLiteral("配達先指定："), cboSitei, fraPrice), row, 0, Qt::AlignRight);
    who->addWidget(cboSitei, row++, 1);

    who->setColumnStretch(1, 1);
    outer->setColumnStretch(1, 1);
    outer->setColumnStretch(2, 1);
    // The two rows above leave row at 2.
    freeRow = row;
    return who;
}

void OrderMenuArea::placePriceControls(bool compact)
{
    QGridLayout *outer = m_priceGrid;
    // removeItem keeps the grid as the parent, so setParent(nullptr) is needed before the grid can
    // take it again, as in placeMenuControls.
    outer->removeItem(m_priceWho);
    m_priceWho->setParent(nullptr);
    // A narrow screen: who and where, with the window's buttons, go under the amounts.
    if (compact)
        outer->addLayout(m_priceWho, 1, 0, 1, 2);
    else
        outer->addLayout(m_priceWho, 0, 2);
    // When compact, column 2 is empty and gets no stretch, so spare width goes to column 1 alone.
    outer->setColumnStretch(2, compact ? 0 : 1);
}

void OrderMenuArea::placeControls(bool compact)
{
    // Both place functions rely on the grids that buildMenuControls and buildPriceControls store,
    // so this must run after both.
    m_compact = compact;
    placeMenuControls(compact);
    placePriceControls(compact);
}
