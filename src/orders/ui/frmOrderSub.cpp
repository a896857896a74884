/*
 * Picks a customer by the kana reading of the name; choosing a row keeps its phone number and
 * accepts the dialog. The readings are built once at construction. Each text change runs search,
 * which asks KanaSearchNoCompletion for matches and next characters, refills the list from
 * CustomerIndex and enables OK only when a row exists. The kana keyboard appends and the clear
 * button drops the last character, both by changing the text, so both end in search.
 */
#include "orders/ui/frmOrderSub.h"

#include "orders/kanasearch.h"
#include "orders/ui/kanakeyboard.h"
#include "platform/ui/enterkeys.h"
#include "platform/ui/buttonrow.h"
#include "platform/ui/widgetnaming.h"
#include "store/recordstore.h"
#include "store/recordwidths.h"
#include "store/ui/inputlayer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmOrderSub::frmOrderSub(const RecordStore &records, QWidget *parent)
    : QDialog(parent), m_records(records), m_readings(CustomerReadings(records))
{
    named(this, "frmOrderSub");
    setWindowTitle(QStringLiteral("顧客検索"));
    setModal(true);

    auto *fraSearch = new QGroupBox(QStringLiteral("顧客名を50音で検索"), this);
    keyboard = named(new KanaKeyboard(fraSearch), "kanaKeyboard", QStringLiteral("50音キーボード"));

    txtMojiSearch = named(new QLineEdit(fraSearch), "txtMojiSearch");
    // Typing is limited to half-width kana, at the width of a customer's name reading.
    InputLayer::Equip(txtMojiSearch, InputKind::HalfWidthKana, CustomerFieldWidth::NameKana);
    QLabel *lblName = caption(QStringLiteral("ﾅﾏｴ："), txtMojiSearch, fraSearch);
    cmdMojiClear = named(new QPushButton(QStringLiteral("1文字クリア(&M)"), fraSearch), "cmdMojiClear");

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(lblName);
    searchRow->addWidget(txtMojiSearch, 1);
    searchRow->addWidget(cmdMojiClear);
    auto *frameLayout = new QVBoxLayout(fraSearch);
    frameLayout->addWidget(keyboard);
    frameLayout->addLayout(searchRow);

    lsvCust = named(new QTreeWidget(this), "lsvCust", QStringLiteral("顧客一覧"));
    lsvCust->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("電話番号")});
    lsvCust->setRootIsDecorated(false);
    lsvCust->setUniformRowHeights(true);
    lsvCust->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvCust->header()->resizeSection(0, 220);

    const ButtonRow buttons = OkCancelRow(this, QStringLiteral("顧客入力"), "cmdGo");
    cmdGo = buttons.ok;
    cmdCancel = buttons.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraSearch);
    layout->addWidget(lsvCust, 1);
    layout->addLayout(buttons.layout);

    // Keyboard characters are appended to the box; the textChanged connection then reruns search.
    connect(keyboard, &KanaKeyboard::characterPressed, this,
            [this](const QString &ch) { txtMojiSearch->setText(txtMojiSearch->text() + ch); });
    connect(txtMojiSearch, &QLineEdit::textChanged, this, &frmOrderSub::search);
    connect(cmdMojiClear, &QPushButton::clicked, this, [this] {
        // Drops the last character. On empty text chop does nothing, and search disables this
        // button when the result says so.
        QString text = txtMojiSearch->text();
        text.chop(1);
        txtMojiSearch->setText(text);
    });
    // OK, a double-click and Enter all go to choose, which ignores a null item, as when the list
    // is empty.
    connect(cmdGo, &QPushButton::clicked, this, [this] { choose(lsvCust->currentItem()); });
    connect(lsvCust, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { choose(item); });
    TakeRowOnEnter(lsvCust, [this] { choose(lsvCust->currentItem()); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The first search sets the list and the keyboard for the empty box before any typing.
    search();
    txtMojiSearch->setFocus();
}

frmOrderSub::~frmOrderSub() = default;

void frmOrderSub::search()
{
    const KanaSearchResult result = KanaSearchNoCompletion(txtMojiSearch->text(), m_readings);
    keyboard->setNextCharacters(result.NextCharacters);
    cmdMojiClear->setEnabled(result.ClearEnabled);

    // Repainting is held off while the list is rebuilt, and the rows are added in one batch.
    lsvCust->setUpdatesEnabled(false);
    lsvCust->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(result.Matches.size()));
    for (int pos : result.Matches) {
        const CustomerIndexEntry &e = m_records.CustomerIndex[size_t(pos)];
        auto *item = new QTreeWidgetItem({e.NameKana, e.Tel});
        // Each row keeps its position in CustomerIndex.
        item->setData(0, Qt::UserRole, pos);
        items << item;
    }
    lsvCust->addTopLevelItems(items);
    // The first match is selected so OK and Enter have a row to take.
    if (!items.isEmpty())
        lsvCust->setCurrentItem(items.first());
    lsvCust->setUpdatesEnabled(true);
    cmdGo->setEnabled(!items.isEmpty());
}

void frmOrderSub::choose(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Column 1 is the phone number; it is kept in m_chosenTel before accept closes the dialog.
    m_chosenTel = item->text(1);
    accept();
}
