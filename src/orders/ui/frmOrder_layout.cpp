// The order window's controls and their places. Three columns: the caller (sections 1 and 2),
// the menu (section 3) and the amounts with the confirm button.
#include "orders/ui/frmOrder.h"

#include "customers/ui/customerfieldedits.h"
#include "orders/pricing.h"
#include "orders/ui/callercardpanel.h"
#include "orders/ui/kanakeyboard.h"
#include "orders/ui/menuboardpanel.h"
#include "orders/ui/orderlinelist.h"

#include <QAction>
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
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/ui/widgetnaming.h"

// Both captions are padded with spaces, which updateConfirmTip trims before adding the confirm
// key. The print caption is shown when printing on confirm is on.
const QString frmOrder::kConfirmPrintCaption = QStringLiteral(" 注文確定＆印刷 ");
const QString frmOrder::kConfirmCaption = QStringLiteral("     注文確定     ");

void frmOrder::buildLayout()
{
    setObjectName(QStringLiteral("frmOrder"));
    setWindowTitle(QStringLiteral("注文受付"));

    // Column 0 holds the phone section in row 0 and the customer section with the caller card
    // across rows 1 and 2. Column 1 holds the menu across rows 0 and 1 and the price section in
    // row 2. Only column 1 and row 1 stretch.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Left: who calls; right: what they order, with the amounts under it.
    fraCard = new CallerCardPanel(this);
    grid->addWidget(buildPhoneSection(), 0, 0);
    // The customer and the caller card share one column, so the card never lengthens the
    // menu side's rows.
    auto *caller = new QVBoxLayout;
    caller->setSpacing(4);
    caller->addWidget(buildCustomerSection());
    caller->addWidget(fraCard);
    caller->addStretch(1);
    grid->addLayout(caller, 1, 0, 2, 1);
    grid->addWidget(buildMenuSection(), 0, 1, 2, 1);
    grid->addWidget(buildPriceSection(), 2, 1);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    // Measured once all sections exist; showEvent measures again once the style's sizes are final.
    measureLayouts();
}

// placeControls is given the mode first; then the three left-column boxes get a fixed width of 264
// when compact or 300 when wide.
void frmOrder::placeAll(bool compact)
{
    placeControls(compact);
    // The caller's sections give up a little width on a narrow screen.
    fraTel->setFixedWidth(compact ? 264 : 300);
    fraCust->setFixedWidth(compact ? 264 : 300);
    fraCard->setFixedWidth(compact ? 264 : 300);
}

// Lays the window out narrow and then wide to read each minimum size, keeps the wide one in
// m_wideMinimum, and returns to the arrangement it found. The window minimum is the narrow width
// with the taller height. With narrow 800×600 and wide 1000×580 it is 800×600, and widths from 800
// to 999 get the compact layout.
void frmOrder::measureLayouts()
{
    const bool compact = IsCompact();
    placeAll(true);
    layout()->activate();
    const QSize narrow = layout()->minimumSize();
    placeAll(false);
    layout()->activate();
    m_wideMinimum = layout()->minimumSize();
    placeAll(compact);
    // The window may be given less than the wide layout needs; it then turns compact.
    setMinimumSize(narrow.width(), std::max(narrow.height(), m_wideMinimum.height()));
}

// Re-places only when the width crosses m_wideMinimum's width; with 1000 there, 999 turns compact
// and 1000 turns back.
void frmOrder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = width() < m_wideMinimum.width();
    if (compact != IsCompact())
        placeAll(compact);
}

void frmOrder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The style's sizes are final once the window is polished and shown.
    if (!m_measuredShown) {
        m_measuredShown = true;
        measureLayouts();
        const bool compact = width() < m_wideMinimum.width();
        if (compact != IsCompact())
            placeAll(compact);
    }
}

QGroupBox *frmOrder::buildPhoneSection()
{
    fraTel = named(new QGroupBox(QStringLiteral("１．注文者電話番号"), this), "fraTel");
    auto *grid = new QGridLayout(fraTel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);

    txtTel = named(new QLineEdit(fraTel), "txtTel", CustomerFieldCaption("txtTel", CustomerWindow::Order));
    // The phone number is shown bold at 1.3 times the default size.
    QFont big = txtTel->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    txtTel->setFont(big);
    // Input methods are asked for dialable characters only.
    txtTel->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Full-width digits typed with the input method on arrive as ASCII.
    EquipCustomerField(txtTel, CustomerWindow::Order);
    QLabel *telHint = hint(QStringLiteral("（ハイホンなしで入力）"), txtTel, fraTel);
    cmdCheck = named(new QPushButton(QStringLiteral("顧客チェック(&G)"), fraTel), "cmdCheck");

    cmdCTI = named(new QPushButton(QStringLiteral("自動入力（CTI）(&T)"), fraTel), "cmdCTI");
    cmdRireki = named(new QPushButton(QStringLiteral("▼"), fraTel), "cmdRireki");
    cmdRireki->setFixedWidth(26);
    lblRireki = named(new QLabel(QStringLiteral("（履歴）"), fraTel), "lblRireki");
    lblRireki->setBuddy(cmdRireki);
    cmdTel = named(new QPushButton(QStringLiteral("☎"), fraTel), "cmdTel", QStringLiteral("着信電話番号の保存"));
    cmdTel->setToolTip(QStringLiteral("着信電話番号の保存"));
    cmdTel->setFixedWidth(30);
    cmdOut = named(new QPushButton(QStringLiteral("店頭お持帰り(&O)"), fraTel), "cmdOut");

    // Four columns: the number across three beside the check button, then the hint, then the CTI
    // row with the history button, its label and the save button, then the take-out button.
    grid->addWidget(txtTel, 0, 0, 1, 3);
    grid->addWidget(cmdCheck, 0, 3);
    grid->addWidget(telHint, 1, 0, 1, 4);
    auto *cti = new QHBoxLayout;
    cti->setSpacing(3);
    cti->addWidget(cmdCTI);
    cti->addWidget(cmdRireki);
    cti->addWidget(lblRireki);
    cti->addWidget(cmdTel);
    cti->addStretch(1);
    grid->addLayout(cti, 2, 0, 1, 4);
    grid->addWidget(cmdOut, 3, 0, 1, 4);
    return fraTel;
}

QGroupBox *frmOrder::buildCustomerSection()
{
    fraCust = named(new QGroupBox(QStringLiteral("２．注文者データ"), this), "fraCust");
    auto *grid = new QGridLayout(fraCust);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);

    lblMsg = named(new QLabel(fraCust), "lblMsg");
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setFrameShape(QFrame::StyledPanel);
    lblMsg->setMinimumHeight(26);
    lblMsg->setAutoFillBackground(true);
    QFont bold = lblMsg->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblMsg->setFont(bold);

    txtNameKana = named(new QLineEdit(fraCust), "txtNameKana");
    txtZip = named(new QLineEdit(fraCust), "txtZip");
    cmdZip = named(new QPushButton(QStringLiteral("参照(&S)..."), fraCust), "cmdZip");
    txtShiku = named(new QLineEdit(fraCust), "txtShiku");
    txtBanchi = named(new QLineEdit(fraCust), "txtBanchi");
    txtBuilding = named(new QLineEdit(fraCust), "txtBuilding");
    cmdBuilding = named(new QPushButton(QStringLiteral("参照(&S)..."), fraCust), "cmdBuilding");
    cboDouki = named(new QComboBox(fraCust), "cboDouki");
    txtEtc = named(new QLineEdit(fraCust), "txtEtc");
    // Each edit from customerEdits() gets the same per-field setup as txtTel, for the order
    // window.
    for (QLineEdit *edit : customerEdits())
        EquipCustomerField(edit, CustomerWindow::Order);
    cmdNew = named(new QPushButton(QStringLiteral("顧客新規登録(&N)"), fraCust), "cmdNew");
    cmdChange = named(new QPushButton(QStringLiteral("登録内容変更(&H)"), fraCust), "cmdChange");
    cmdCust = named(new QPushButton(QStringLiteral("顧客詳細(&K)"), fraCust), "cmdCust");

    // row advances after each completed row, so inserting a field shifts everything under it.
    int row = 0;
    grid->addWidget(lblMsg, row++, 0, 1, 3);
    grid->addWidget(caption(CustomerFieldCaption("txtNameKana", CustomerWindow::Order), txtNameKana, fraCust), row, 0);
    grid->addWidget(txtNameKana, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("（半角ｶﾅ）"), fraCust), row++, 2);
    grid->addWidget(caption(CustomerFieldCaption("txtZip", CustomerWindow::Order), txtZip, fraCust), row, 0);
    grid->addWidget(txtZip, row, 1);
    grid->addWidget(cmdZip, row++, 2);
    grid->addWidget(caption(CustomerFieldCaption("txtShiku", CustomerWindow::Order), txtShiku, fraCust), row, 0);
    grid->addWidget(txtShiku, row++, 1, 1, 2);
    grid->addWidget(caption(CustomerFieldCaption("txtBanchi", CustomerWindow::Order), txtBanchi, fraCust), row, 0);
    grid->addWidget(txtBanchi, row++, 1, 1, 2);
    grid->addWidget(caption(CustomerFieldCaption("txtBuilding", CustomerWindow::Order), txtBuilding, fraCust), row, 0);
    grid->addWidget(txtBuilding, row, 1);
    grid->addWidget(cmdBuilding, row++, 2);
    grid->addWidget(caption(QStringLiteral("利用動機："), cboDouki, fraCust), row, 0);
    grid->addWidget(cboDouki, row++, 1, 1, 2);
    grid->addWidget(caption(CustomerFieldCaption("txtEtc", CustomerWindow::Order), txtEtc, fraCust), row, 0);
    grid->addWidget(txtEtc, row++, 1, 1, 2);
    auto *buttons = new QGridLayout;
    buttons->setSpacing(3);
    buttons->addWidget(cmdNew, 0, 0);
    buttons->addWidget(cmdChange, 0, 1);
    buttons->addWidget(cmdCust, 1, 0);
    // The caller card's repeat button sits among the customer buttons, though it belongs to
    // fraCard.
    buttons->addWidget(fraCard->cmdRepeat, 1, 1);
    grid->addLayout(buttons, row++, 0, 1, 3);
    // A stretching row under the buttons keeps the fields together at the top, and column 1, the
    // edits, takes the extra width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return fraCust;
}

QGroupBox *frmOrder::buildMenuSection()
{
    buildMenuControls(named(new QGroupBox(QStringLiteral("３．注文メニュー"), this), "fraMenu"));
    return fraMenu;
}

// The confirm command is an action in a toolbar. cmdGo is the button the toolbar makes for it, so
// triggering tlbGoConfirm from the keys acts through the same command.
QGroupBox *frmOrder::buildPriceSection()
{
    int row = 0;
    QGridLayout *who = buildPriceControls(named(new QGroupBox(this), "fraPrice"), row);
    tlbGo = named(new QToolBar(fraPrice), "tlbGo");
    tlbGo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tlbGoConfirm = named(new QAction(kConfirmCaption, tlbGo), "tlbGoConfirm");
    tlbGo->addAction(tlbGoConfirm);
    // widgetForAction returns a plain QWidget; the toolbar's widget for an action is a
    // QToolButton.
    cmdGo = qobject_cast<QToolButton *>(tlbGo->widgetForAction(tlbGoConfirm));
    cmdGo->setObjectName(QStringLiteral("cmdGo"));
    cmdGo->setMinimumHeight(44);
    cmdGo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont go = cmdGo->font();
    go.setBold(true);
    go.setPointSizeF(go.pointSizeF() * 1.3);
    cmdGo->setFont(go);
    // Off, so the button is drawn raised rather than flat like a toolbar button.
    cmdGo->setAutoRaise(false);
    // The toolbar takes the next free row after the price controls, and the row under it
    // stretches.
    who->addWidget(tlbGo, row++, 0, 1, 2);
    who->setRowStretch(row, 1);
    return fraPrice;
}
