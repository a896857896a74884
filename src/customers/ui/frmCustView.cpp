/*
 * The customer search window: a telephone frame, a customer ID frame and a half-width kana name
 * frame with an on-screen keypad all fill one shared hit list, which the menu, popup menu and
 * toolbar act on. Every search hands its hits to showHits, which sorts them by the current header
 * column, gives them to the CustomerHitModel, selects the first row and re-enables the commands.
 * Detail goes through the openDetail callback with the customer's CustomerIndex position, and
 * Re_view then refreshes that row from the index. Deletion drops a row only once the record is off
 * file. The sort column and order outlive each search, so a new hit list arrives in the order the
 * header shows.
 */
#include "customers/ui/frmCustView.h"

#include "customers/customersearch.h"
#include "customers/ui/customerhitmodel.h"
#include "platform/ui/enterkeys.h"
#include "platform/prompt.h"
#include "platform/ui/kanakeypad.h"
#include "platform/ui/toolicons.h"
#include "platform/ui/widgetnaming.h"
#include "store/appdata.h"
#include "store/helpers.h"
#include "store/recordwidths.h"
#include "store/ui/fieldcheck.h"
#include "store/ui/inputlayer.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

// The keypad as the kana table: one row per consonant row (ア to ワ), the small kana beside
// their row, the marks at the end.
KanaKeypadLayout keypadLayout()
{
    // Each string becomes one row of keys, one key per character. The caption lambda labels every
    // key through its keypad code, the same code nameSearch later uses to enable or disable keys.
    KanaKeypadLayout layout;
    // clang-format off
    layout.rows = {
        QStringLiteral("ｱｲｳｴｵｧｨｩｪｫ"),
        QStringLiteral("ｶｷｸｹｺ"),
        QStringLiteral("ｻｼｽｾｿ"),
        QStringLiteral("ﾀﾁﾂﾃﾄｯ"),
        QStringLiteral("ﾅﾆﾇﾈﾉ"),
        QStringLiteral("ﾊﾋﾌﾍﾎ"),
        QStringLiteral("ﾏﾐﾑﾒﾓ"),
        QStringLiteral("ﾔ・ﾕ・ﾖｬ・ｭ・ｮ"),
        QStringLiteral("ﾗﾘﾙﾚﾛ"),
        QStringLiteral("ﾜ・ｦ・ﾝﾞﾟｰ"),
    };
    // clang-format on
    layout.caption = [](QChar ch) { return KeypadCaption(KeypadCode(ch)); };
    layout.namePrefix = QStringLiteral("cmd50_");
    layout.keySize = QSize(30, 26);
    return layout;
}

// Twips at the 96 dots per inch the list's column widths were drawn for.
constexpr int twips(int t)
{
    // At 96 dots per inch a pixel is 15 twips, and integer division truncates: twips(800) gives 53
    // pixels and twips(1450) gives 96, not 97.
    return t / 15;
}

// Pads the magnitude to at least five digits and puts any sign in front: 42 gives "00042", -42
// gives "-00042", and 123456 stays "123456".
QString idText(qint64 id)
{
    const QString digits = QStringLiteral("%1").arg(qAbs(id), 5, 10, QLatin1Char('0'));
    return id < 0 ? QLatin1Char('-') + digits : digits;
}

// setText emits textChanged, so the field's live search runs again on the shortened text. An empty
// field is left alone and nothing is searched.
void removeLastCharacter(QLineEdit *field)
{
    const QString text = field->text();
    if (!text.isEmpty())
        field->setText(text.left(text.size() - 1));
}

} // namespace

frmCustView::frmCustView(AppData &data, QWidget *parent) : QWidget(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmCustView"));
    setWindowTitle(QStringLiteral("顧客検索"));
    // Must come before the layout below, which places mnuBar and tlbCustView.
    buildMenus();

    m_model = new CustomerHitModel(this);
    lsvCust = named(new QTreeView(this), "lsvCust", QStringLiteral("検索結果"));
    lsvCust->setModel(m_model);
    lsvCust->setRootIsDecorated(false);
    lsvCust->setUniformRowHeights(true); // a long hit list is laid out without measuring each row
    lsvCust->setItemsExpandable(false);
    lsvCust->setAllColumnsShowFocus(true);
    lsvCust->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvCust->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvCust->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvCust->setContextMenuPolicy(Qt::CustomContextMenu);
    lsvCust->header()->setSectionsClickable(true);
    lsvCust->header()->setSortIndicatorShown(true);
    // The indicator starts on m_sortColumn as ascending. After that, headerClicked keeps the
    // indicator and m_sortOrder in step.
    lsvCust->header()->setSortIndicator(m_sortColumn, Qt::AscendingOrder);
    lsvCust->header()->setStretchLastSection(true);
    // Only the first two columns get fixed widths. The last one stretches to fill the rest.
    lsvCust->setColumnWidth(0, twips(800));
    lsvCust->setColumnWidth(1, twips(1450));

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(mnuBar);
    layout->addWidget(tlbCustView);
    // buildSearchFrames creates the line edits, buttons and keypad that the field checks and
    // connections below refer to, so it has to run before them.
    layout->addWidget(buildSearchFrames());
    // The list takes the height left below the search frames, following the frame's size.
    layout->addWidget(lsvCust, 1);

    // cmdIDSearch_Click consults this check before searching, so a badly formed ID is caught
    // there.
    m_fieldCheck = new LeaveFieldCheck(this);
    m_fieldCheck->watch(txtTelSearch, LeaveFieldCheck::Phone());
    m_fieldCheck->watch(txtIDSearch, LeaveFieldCheck::Number());

    // The telephone and name fields search on every keystroke. The ID field searches only on its
    // button or Enter, and the button is enabled only while the field has text.
    connect(txtTelSearch, &QLineEdit::textChanged, this, &frmCustView::telSearch);
    connect(txtMojiSearch, &QLineEdit::textChanged, this, &frmCustView::nameSearch);
    connect(txtIDSearch, &QLineEdit::textChanged, this,
            [this](const QString &text) { cmdIDSearch->setEnabled(!text.isEmpty()); });
    // Enter in an empty ID field does nothing, because the button is disabled then.
    connect(txtIDSearch, &QLineEdit::returnPressed, this, [this] {
        if (cmdIDSearch->isEnabled())
            cmdIDSearch_Click();
    });
    connect(cmdTelClear, &QPushButton::clicked, this, [this] { removeLastCharacter(txtTelSearch); });
    connect(cmdMojiClear, &QPushButton::clicked, this, [this] { removeLastCharacter(txtMojiSearch); });
    connect(cmdIDSearch, &QPushButton::clicked, this, &frmCustView::cmdIDSearch_Click);
    // Appending sets the text and so fires textChanged, which runs nameSearch. That narrows both
    // the list and the keys that stay enabled.
    connect(cmd50, &KanaKeypad::characterPressed, this,
            [this](const QString &ch) { txtMojiSearch->setText(txtMojiSearch->text() + ch); });
    // Double-click or Enter on an empty list opens nothing. mnuDetail_Click checks for a selected
    // hit as well.
    const auto takeRow = [this] {
        if (RowCount() > 0)
            mnuDetail_Click();
    };
    connect(lsvCust, &QAbstractItemView::doubleClicked, this, takeRow);
    TakeRowOnEnter(lsvCust, takeRow);
    // A scroll area reports the context-menu position in viewport coordinates, so it is mapped
    // from the viewport. The popup carries the same actions as the menu.
    connect(lsvCust, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { mnuPopup->popup(lsvCust->viewport()->mapToGlobal(at)); });
    connect(lsvCust->header(), &QHeaderView::sectionClicked, this, &frmCustView::headerClicked);

    // Opening: the shop's area code ready to be continued, and the first letters on the keypad.
    txtTelSearch->setText(areaCode());
    txtTelSearch->setSelection(0, 10);
    // setText above already ran telSearch through textChanged. The ID field's textChanged never
    // fired, so its button is disabled here by hand.
    cmdIDSearch->setEnabled(false);
    // Runs last, so at opening the list shows the name search's hits, replacing those the area
    // code produced through telSearch. It also sets which keypad keys are enabled.
    nameSearch();
    txtTelSearch->setFocus();
}

frmCustView::~frmCustView() = default;

// Each command exists three ways: a menu action, the same action in the popup, and a toolbar
// action. The menu and toolbar actions of a pair are wired to the same slot, and updateCommands
// enables them together.
void frmCustView::buildMenus()
{
    mnuBar = named(new QMenuBar(this), "mnuBar");
    // Keeps the bar inside the window, where the layout's setMenuBar places it.
    mnuBar->setNativeMenuBar(false);
    mnuKensaku = mnuBar->addMenu(QStringLiteral("顧客検索"));
    mnuKensaku->setObjectName(QStringLiteral("mnuKensaku"));
    mnuDetail = mnuKensaku->addAction(QStringLiteral("顧客詳細(&K)"));
    mnuDetail->setObjectName(QStringLiteral("mnuDetail"));
    mnuReset = mnuKensaku->addAction(QStringLiteral("検索ﾘｾｯﾄ(&R)"));
    mnuReset->setObjectName(QStringLiteral("mnuReset"));
    mnuDel = mnuKensaku->addAction(QStringLiteral("顧客削除(&D)"));
    mnuDel->setObjectName(QStringLiteral("mnuDel"));
    mnuPopup = named(new QMenu(this), "mnuPopup");
    // The popup shares the menu's QAction objects, so disabling mnuDetail or mnuDel disables the
    // popup entry too.
    mnuPopup->addActions(mnuKensaku->actions());

    tlbCustView = named(new QToolBar(this), "tlbCustView");
    tlbCustView->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tlbDetail = tlbCustView->addAction(ToolIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("顧客詳細　"));
    tlbDetail->setObjectName(QStringLiteral("tlbDetail"));
    tlbDetail->setData(QStringLiteral("Detail"));
    tlbReset = tlbCustView->addAction(ToolIcon(QStyle::SP_BrowserReload), QStringLiteral("検索ﾘｾｯﾄ"));
    tlbReset->setObjectName(QStringLiteral("tlbReset"));
    tlbReset->setData(QStringLiteral("Reset"));
    tlbDel = tlbCustView->addAction(ToolIcon(QStyle::SP_TrashIcon), QStringLiteral("顧客削除"));
    tlbDel->setObjectName(QStringLiteral("tlbDel"));
    tlbDel->setData(QStringLiteral("Del"));

    for (QAction *a : {mnuDetail, tlbDetail})
        connect(a, &QAction::triggered, this, &frmCustView::mnuDetail_Click);
    for (QAction *a : {mnuReset, tlbReset})
        connect(a, &QAction::triggered, this, &frmCustView::mnuReset_Click);
    for (QAction *a : {mnuDel, tlbDel})
        connect(a, &QAction::triggered, this, &frmCustView::mnuDel_Click);
}

// Telephone sits over ID in a left column, with stretch beneath them, and the name frame sits to
// the right. Extra width is shared 2:3:1 between the left column, the name frame and the trailing
// stretch.
QWidget *frmCustView::buildSearchFrames()
{
    auto *area = new QWidget(this);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);

    fraTel = named(new QGroupBox(QStringLiteral("電話番号で検索"), area), "fraTel");
    txtTelSearch = named(new QLineEdit(fraTel), "txtTelSearch", fraTel->title());
    InputLayer::Equip(txtTelSearch, InputKind::InputMethodOff, CustomerFieldWidth::Tel);
    cmdTelClear = named(new QPushButton(QStringLiteral("1文字クリア(&T)"), fraTel), "cmdTelClear",
                        QStringLiteral("電話番号を1文字クリア"));
    auto *telRow = new QHBoxLayout(fraTel);
    telRow->addWidget(txtTelSearch, 1);
    telRow->addWidget(cmdTelClear);

    fraID = named(new QGroupBox(QStringLiteral("顧客IDで検索"), area), "fraID");
    txtIDSearch = named(new QLineEdit(fraID), "txtIDSearch", fraID->title());
    InputLayer::Equip(txtIDSearch, InputKind::InputMethodOff, 10);
    cmdIDSearch = named(new QPushButton(QStringLiteral("検索(&S)"), fraID), "cmdIDSearch");
    auto *idRow = new QHBoxLayout(fraID);
    idRow->addWidget(txtIDSearch, 1);
    idRow->addWidget(cmdIDSearch);

    auto *left = new QVBoxLayout;
    left->addWidget(fraTel);
    left->addWidget(fraID);
    left->addStretch(1);

    fraMoji = named(new QGroupBox(QStringLiteral("50音で検索"), area), "fraMoji");
    txtMojiSearch = named(new QLineEdit(fraMoji), "txtMojiSearch", fraMoji->title());
    InputLayer::Equip(txtMojiSearch, InputKind::HalfWidthKana, CustomerFieldWidth::NameKana);
    cmdMojiClear = named(new QPushButton(QStringLiteral("1文字クリア(&M)"), fraMoji), "cmdMojiClear",
                         QStringLiteral("名前を1文字クリア"));
    cmd50 = named(new KanaKeypad(keypadLayout(), fraMoji), "cmd50", QStringLiteral("50音キー"));
    auto *moji = new QGridLayout(fraMoji);
    moji->addWidget(txtMojiSearch, 0, 0);
    moji->addWidget(cmdMojiClear, 0, 1);
    moji->addWidget(cmd50, 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    moji->setColumnStretch(0, 1);

    row->addLayout(left, 2);
    row->addWidget(fraMoji, 3);
    row->addStretch(1);
    return area;
}

// The first ShopTel entry serves as the area code placed in the telephone field at opening and on
// reset. showEvent compares the field against it to tell whether the clerk has typed yet.
QString frmCustView::areaCode() const
{
    return m_data.settings.Shop.ShopTel[0];
}

// Runs on each textChanged of the telephone field. The clear button is enabled only while there is
// something to clear.
void frmCustView::telSearch()
{
    const QString text = txtTelSearch->text();
    cmdTelClear->setEnabled(!text.isEmpty());
    showHits(SearchByTel(m_data.records.CustomerIndex, text));
}

void frmCustView::nameSearch()
{
    const QString text = txtMojiSearch->text();
    cmdMojiClear->setEnabled(!text.isEmpty());
    NameSearchResult result = SearchByName(m_data.records.CustomerIndex, text);
    cmd50->setEnabledCodes([&result](int code) { return result.isEnabled(code); });
    showHits(std::move(result.hits));
}

// Sorting before the model receives the hits makes the list match the header indicator.
// selectRow(0) does nothing on an empty list.
void frmCustView::showHits(std::vector<CustomerHit> hits)
{
    SortHits(hits, HitColumn(m_sortColumn), m_sortOrder);
    m_model->setHits(std::move(hits));
    selectRow(0);
    updateCommands();
}

// An out-of-range row is ignored. This covers the -1 that mnuDel_Click passes once the last row is
// gone.
void frmCustView::selectRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    lsvCust->setCurrentIndex(m_model->index(row, 0));
}

// Callers treat a null result as no selection.
const CustomerHit *frmCustView::SelectedHit() const
{
    return m_model->hitAt(lsvCust->currentIndex().row());
}

int frmCustView::RowCount() const
{
    return m_model->rowCount();
}

// Detail needs both a row and an openDetail callback, while delete needs only a row.
void frmCustView::updateCommands()
{
    const bool rows = RowCount() > 0;
    const bool detail = rows && bool(openDetail);
    mnuDetail->setEnabled(detail);
    tlbDetail->setEnabled(detail);
    mnuDel->setEnabled(rows);
    tlbDel->setEnabled(rows);
}

// The commands are re-evaluated on every show, so an openDetail assigned since the last check is
// picked up. The focus fix below runs only on the first show.
void frmCustView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateCommands();
    if (m_shown)
        return;
    m_shown = true;
    // The frame hands the focus around while a child window opens, and a line edit drops its
    // selection when it loses the focus: the area code is selected again once that has settled,
    // so the first digit typed replaces it.
    QTimer::singleShot(0, this, [this] {
        // If the clerk has already changed the field, the text and cursor are left as they are.
        if (txtTelSearch->text() != areaCode())
            return;
        txtTelSearch->setFocus();
        txtTelSearch->setSelection(0, 10);
    });
}

// Stops when the focused field fails its leave check. A non-numeric ID warns and keeps the focus
// in the field. An ID with no hit shows the padded ID, so 42 appears as "00042", and returns the
// focus for another try.
void frmCustView::cmdIDSearch_Click()
{
    if (!m_fieldCheck->checkFocusedField())
        return;
    const std::optional<qint64> id = CustomerIdOfText(txtIDSearch->text());
    if (!id) {
        ShowNotNumericWarning();
        m_fieldCheck->keepFocusIn(txtIDSearch);
        return;
    }
    showHits(SearchById(m_data.records.CustomerIndex, *id));
    if (RowCount() == 0) {
        ShowInformation(QStringLiteral("該当IDなし"),
                        QStringLiteral("顧客ID：") + idText(*id) + QStringLiteral("での登録はございません。"));
        txtIDSearch->setFocus();
    }
}

// Positions below 1 mean the customer is not in the index. Re_view runs once openDetail returns,
// refreshing the selected row from the index.
void frmCustView::mnuDetail_Click()
{
    const CustomerHit *hit = SelectedHit();
    if (!hit || !openDetail)
        return;
    const int pos = m_data.records.FindCustomerPos(hit->CustomerId);
    if (pos < 1)
        return;
    openDetail(pos);
    Re_view();
}

void frmCustView::mnuDel_Click()
{
    const CustomerHit *hit = SelectedHit();
    if (!hit)
        return;
    // The row and ID are read before the question is asked. The index position is looked up again
    // by ID only after the clerk confirms.
    const int row = lsvCust->currentIndex().row();
    const qint32 id = hit->CustomerId;
    const QString question = QStringLiteral("顧客ID：") + HitText(*hit, HitColumn::Id) + QStringLiteral(" を\r\n") +
                             QStringLiteral("削除してもよろしいですか？");
    if (AskYesNoKeeping(QStringLiteral("顧客データの削除確認"), question)) {
        const int pos = m_data.records.FindCustomerPos(id);
        // A customer whose deletion failed stays listed: it is still on file. One already gone
        // (deleted elsewhere) leaves the list at once.
        if (pos < 1 || m_data.records.DeleteCustomer(pos)) {
            m_model->removeHit(row);
            // Deleting row 4 of five selects the new last row, 3. Deleting the only row gives -1,
            // which selects nothing.
            selectRow(std::min(row, RowCount() - 1));
        }
    }
    // Runs whether or not the clerk confirmed, so the commands go dark once the list is empty.
    updateCommands();
}

// The signal blockers stop setText and clear from running telSearch and nameSearch each. Only the
// single nameSearch below runs, so cmdTelClear is updated by hand, since telSearch never ran.
void frmCustView::mnuReset_Click()
{
    txtIDSearch->clear();
    {
        const QSignalBlocker blockTel(txtTelSearch);
        const QSignalBlocker blockName(txtMojiSearch);
        txtTelSearch->setText(areaCode());
        txtMojiSearch->clear();
    }
    cmdTelClear->setEnabled(!txtTelSearch->text().isEmpty());
    // The keypad offers the first letters again; the list starts empty.
    nameSearch();
}

// Rebuilds the selected row from its CustomerIndex entry, so a telephone or kana name changed in
// the detail window shows at once. The row keeps its place and is not re-sorted. A customer no
// longer found leaves the row unchanged.
void frmCustView::Re_view()
{
    const CustomerHit *hit = SelectedHit();
    if (!hit)
        return;
    const int pos = m_data.records.FindCustomerPos(hit->CustomerId);
    if (pos < 1)
        return;
    const CustomerIndexEntry &entry = m_data.records.CustomerIndex[size_t(pos)];
    m_model->setHit(lsvCust->currentIndex().row(), CustomerHit{entry.CustomerId, entry.Tel, entry.NameKana});
}

// Clicking the sorted column flips its order, while clicking another column starts it ascending.
// The hits already listed are re-sorted in the model rather than searched again.
void frmCustView::headerClicked(int column)
{
    m_sortOrder = column == m_sortColumn ? Reversed(m_sortOrder) : SortOrder::Ascending;
    m_sortColumn = column;
    lsvCust->header()->setSortIndicator(column,
                                        m_sortOrder == SortOrder::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The selected customer stays selected wherever the sort puts it.
    const CustomerHit *hit = SelectedHit();
    // With nothing selected, the ID is 0. If no row matches after sorting, row 0 is selected.
    const qint32 selectedId = hit ? hit->CustomerId : 0;
    m_model->sortHits(HitColumn(column), m_sortOrder);
    const std::vector<CustomerHit> &hits = m_model->hits();
    for (size_t row = 0; row < hits.size(); ++row) {
        if (hits[row].CustomerId == selectedId) {
            selectRow(int(row));
            return;
        }
    }
    selectRow(0);
}
