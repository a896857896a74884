/*
 * Builds the detail-settings dialog, a tab widget with five radio-button groups for DetailOptions,
 * a switch and port for the phone server kept in Prefs, and a ChainPage tab. optionGroup records
 * each group's buttons in m_choices in the order they are given, so a button's position is the
 * stored choice value. The constructor shows the stored values first and only then connects change
 * signals, so Apply is enabled only by the staff's own edits. SaveOptions checks the chain page,
 * then writes all three stores and disables Apply. reject treats an enabled Apply as unsaved
 * changes.
 */
#include "settings/ui/frmSettei.h"

#include "chain/ui/chainpage.h"

#include "platform/prompt.h"
#include "platform/ui/savequestion.h"
#include "platform/shell.h"
#include "platform/ui/buttonrow.h"
#include "platform/ui/widgetnaming.h"

#include "store/preferences.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// Passed unchanged to OpenHelp by the Help button.
constexpr int kHelpTopic = 160;

// Indexed by DetailOptions::Option; each entry is the object-name prefix of that option's radio
// buttons, e.g. "optShinko" with index 2 gives "optShinko2".
const char *const kOptionNames[DetailOptions::Count] = {"optOrder", "optMenu", "optShinko", "optPrint", "optNohin"};
} // namespace

frmSettei::frmSettei(QWidget *parent, ChainService *chain) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettei"));
    setWindowTitle(QStringLiteral("詳細設定"));
    setModal(true);

    using O = DetailOptions;
    fraOrder =
        optionGroup(O::Order, QStringLiteral("[注文確定]ボタンクリック時の処理："), "fraOrder",
                    {QStringLiteral("注文確定のみ（初期値）(&O)"), QStringLiteral("注文確定と納品書の印刷を行う(&P)")});
    fraMenu = optionGroup(O::Menu, QStringLiteral("注文時のメニューリストをダブルクリックした時の処理："), "fraMenu",
                          {QStringLiteral("オプション入力画面を表示（初期値）(&V)"),
                           QStringLiteral("オプション入力画面を表示しない(&D)")},
                          QStringLiteral("（数量1で注文リストに直接追加されます）"));
    fraShinko = optionGroup(O::Shinko, QStringLiteral("配達進行状況の設定："), "fraShinko",
                            {QStringLiteral("通常（初期値）(&N)"), QStringLiteral("容器回収を行わない(&Y)"),
                             QStringLiteral("注文確定時に完了にする(&A)")});
    fraNohin = optionGroup(O::Nohin, QStringLiteral("納品書の形式："), "fraNohin",
                           {QStringLiteral("A5縦（文字大）（初期値）(&S)"),
                            QStringLiteral("A5横（文字小、店舗控・配達控・お客様用3分割）(&W)")});
    fraPrint = optionGroup(O::Print, QStringLiteral("納品書印刷時のプリンター設定ダイアログ："), "fraPrint",
                           {QStringLiteral("表示させる（初期値）(&T)"), QStringLiteral("表示させない(&F)")});
    // Copies the buttons built by optionGroup into the fixed public arrays. Each array's size must
    // not exceed the number of choices given for its option. For example, optShinko has 3 slots
    // and fraShinko is given three choices.
    const auto copy = [this](auto &members, O::Option option) {
        for (std::size_t i = 0; i < members.size(); ++i)
            members[i] = m_choices[option][i];
    };
    copy(optOrder, O::Order);
    copy(optMenu, O::Menu);
    copy(optShinko, O::Shinko);
    copy(optPrint, O::Print);
    copy(optNohin, O::Nohin);

    // Stacks the given group boxes at the top of a new tab page, with the stretch below taking any
    // spare height.
    const auto page = [](const char *name, std::initializer_list<QGroupBox *> groups) {
        auto *w = named(new QWidget, name);
        auto *layout = new QVBoxLayout(w);
        for (QGroupBox *g : groups)
            layout->addWidget(g);
        layout->addStretch(1);
        return w;
    };
    tabSettei = named(new QTabWidget, "tabSettei", QStringLiteral("詳細設定"));
    tabSettei->addTab(page("pageOrder", {fraOrder, fraMenu}), QStringLiteral("注文受付"));
    tabSettei->addTab(page("pageShinko", {fraShinko}), QStringLiteral("進捗管理"));
    tabSettei->addTab(page("pagePrint", {fraNohin, fraPrint}), QStringLiteral("印刷"));
    fraShopNet = shopNetGroup();
    tabSettei->addTab(page("pageShopNet", {fraShopNet}), QStringLiteral("スマートフォン連携"));
    pageChain = new ChainPage(chain);
    tabSettei->addTab(pageChain, QStringLiteral("本部連携"));

    cmdHelp = named(new QPushButton(QStringLiteral("ﾍﾙﾌﾟ(&H)"), this), "cmdHelp");
    const ButtonRow buttons = OkCancelRow(this);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    cmdApply = named(new QPushButton(QStringLiteral("適用(&A)"), this), "cmdApply");
    // Help is put in front of the OK/Cancel pair and Apply after it. All four get the same minimum
    // width below.
    buttons.layout->insertWidget(0, cmdHelp);
    buttons.layout->addWidget(cmdApply);
    for (QPushButton *b : {cmdHelp, cmdOK, cmdApply, cmdCancel})
        b->setMinimumWidth(88);

    auto *root = new QVBoxLayout(this);
    root->addWidget(tabSettei);
    root->addLayout(buttons.layout);

    const DetailOptions stored = DetailOptions::Load();
    for (int o = 0; o < O::Count; ++o) {
        const auto &choices = m_choices[o];
        // A stored value outside the option's range falls back to the first choice. For example, a
        // stored 5 for Shinko, which has three choices, shows choice 0.
        const int index = stored.choice[o] >= 0 && stored.choice[o] < int(choices.size()) ? stored.choice[o] : 0;
        // Each group is a QButtonGroup, which is exclusive by default, so checking one button
        // unchecks the rest of its group.
        choices[index]->setChecked(true);
    }
    cmdApply->setEnabled(false);
    // Connected after the stored choices are shown, so only the staff's choices count as changes.
    for (const auto &choices : m_choices)
        for (QRadioButton *r : choices)
            connect(r, &QRadioButton::toggled, this, [this] { cmdApply->setEnabled(true); });
    connect(chkShopNet, &QCheckBox::toggled, this, [this] { cmdApply->setEnabled(true); });
    connect(txtShopNetPort, &QSpinBox::valueChanged, this, [this] { cmdApply->setEnabled(true); });
    connect(pageChain, &ChainPage::changed, this, [this] { cmdApply->setEnabled(true); });

    connect(cmdHelp, &QPushButton::clicked, this, [] { OpenHelp(kHelpTopic); });
    // OK closes only when the save went through. A chain problem leaves the window open on the
    // chain tab.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (SaveOptions())
            accept();
    });
    // Apply ignores the result. On a refusal, Apply simply stays enabled.
    connect(cmdApply, &QPushButton::clicked, this, &frmSettei::SaveOptions);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSettei::reject);
}

QGroupBox *frmSettei::optionGroup(DetailOptions::Option option, const QString &caption, const char *name,
                                  std::initializer_list<QString> choices, const QString &note)
{
    auto *box = named(new QGroupBox(caption), name);
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    int i = 0;
    for (const QString &text : choices) {
        // The button's id in the group and its index in m_choices are both i, e.g. "optMenu1" is
        // choice 1 of the Menu option.
        auto *r = named(new QRadioButton(text), QStringLiteral("%1%2").arg(QLatin1String(kOptionNames[option])).arg(i));
        group->addButton(r, i++);
        layout->addWidget(r);
        m_choices[option].push_back(r);
    }
    if (!note.isEmpty()) {
        // The note is tied to the last choice and indented 24 px, so it sits under that button's
        // text rather than under the circle.
        QLabel *label = hint(note, m_choices[option].back(), box);
        label->setContentsMargins(24, 0, 0, 0);
        layout->addWidget(label);
    }
    return box;
}

QGroupBox *frmSettei::shopNetGroup()
{
    auto *box = named(new QGroupBox(QStringLiteral("お店のネットワークのスマートフォン・タブレット：")), "fraShopNet");
    const QString switchCaption = QStringLiteral("配達担当と厨房に注文を表示する(&W)");
    chkShopNet = named(new QCheckBox(switchCaption), "chkShopNet", switchCaption);
    txtShopNetPort = named(new QSpinBox, "txtShopNetPort");
    txtShopNetPort->setRange(1024, 65535);
    txtShopNetPort->setMinimumWidth(100);
    chkShopNet->setChecked(Prefs::ShopNetOn.get());
    const qint64 port = Prefs::ShopNetPort.get();
    // A stored port outside 1024–65535 shows 8080 instead of being clamped by the spin box to one
    // end of its range.
    txtShopNetPort->setValue(port >= 1024 && port <= 65535 ? int(port) : 8080);
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(caption(QStringLiteral("ポート番号(&T)："), txtShopNetPort));
    portRow->addWidget(txtShopNetPort);
    portRow->addStretch(1);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(chkShopNet);
    layout->addLayout(portRow);
    layout->addWidget(hint(QStringLiteral("（登録した端末だけが、お店のネットワークの中から使えます。\n"
                                          "登録はメニュー「スマートフォン連携」で行います）"),
                           chkShopNet, box));
    return box;
}

// For each option, this reports the index of its checked button. If no button is checked, that
// option keeps the value a default-constructed DetailOptions gives it.
DetailOptions frmSettei::Shown() const
{
    DetailOptions o;
    for (int option = 0; option < DetailOptions::Count; ++option) {
        const auto &choices = m_choices[option];
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (choices[i]->isChecked())
                o.choice[option] = int(i);
    }
    return o;
}

bool frmSettei::SaveOptions()
{
    // An empty chain configuration is allowed as it is. Only a partly filled one is checked for
    // problems.
    const ChainSettings chain = pageChain->Shown();
    if (!chain.IsEmpty() && !chain.Problem().isEmpty()) {
        // The tab first, so that the field the box names can take the focus.
        tabSettei->setCurrentWidget(pageChain);
        pageChain->CheckShown();
        return false;
    }
    pageChain->Save();
    Shown().Save();
    Prefs::ShopNetOn.set(chkShopNet->isChecked());
    Prefs::ShopNetPort.set(qint64(txtShopNetPort->value()));
    // This is the pending-changes flag that reject passes on, so it is cleared only after
    // everything above is written.
    cmdApply->setEnabled(false);
    return true;
}

void frmSettei::reject()
{
    // Passes whether changes are pending (Apply enabled) and SaveOptions as the save step, so a
    // refused save reports false back.
    CloseWithSaveQuestion(*this, cmdApply->isEnabled(), QStringLiteral("設定"), [this] { return SaveOptions(); });
}
