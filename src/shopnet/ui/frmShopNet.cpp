/*
 * Builds the modal phone-pairing dialog around a DeviceBook opened on the data folder. The
 * constructor lays out the server address, a staff picker with the code text and a QR square
 * beside it, and the list of paired devices, then wires the buttons and lists the devices once.
 * Pressing pair asks the book for a one-time code and draws a QR of the address plus "/pair#" plus
 * the code. Revoking asks first, revokes by the device id kept in the row, then lists the devices
 * again.
 */
#include "shopnet/ui/frmShopNet.h"

#include "platform/clock.h"
#include "platform/prompt.h"
#include "platform/shell.h"
#include "platform/ui/widgetnaming.h"
#include "shopnet/http/qrcode.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
const QString kTitle = QStringLiteral("スマートフォン連携");
constexpr int kQrScale = 6;
constexpr int kHelpTopic = 170;

// An invalid time gives empty text, so a never-used device shows a blank cell; a valid one is
// turned to local time and shown to the minute.
QString shownTime(const QDateTime &t)
{
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
}
} // namespace

frmShopNet::frmShopNet(const QString &dataFolder, const QString &address, const QStringList &staff, QWidget *parent)
    : QDialog(parent), m_devices(dataFolder), m_address(address)
{
    named(this, "frmShopNet");
    setWindowTitle(kTitle);
    setModal(true);

    lblAddress = named(new QLabel, "lblAddress", QStringLiteral("アドレス"));
    lblAddress->setText(address.isEmpty()
                            ? QStringLiteral("停止中です。詳細設定の「スマートフォン連携」で有効にしてください。")
                            : QStringLiteral("アドレス： ") + address);
    lblAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cboStaff = named(new QComboBox, "cboStaff", QStringLiteral("担当者"));
    // The loop starts at index 1, so the first entry of the staff list is never offered, and blank
    // names are skipped; the combo can hold fewer names than the list.
    for (qsizetype i = 1; i < staff.size(); ++i) {
        if (!staff[i].isEmpty())
            cboStaff->addItem(staff[i]);
    }
    cmdPair = named(new QPushButton(QStringLiteral("登録コードを表示(&P)")), "cmdPair",
                    QStringLiteral("登録コードを表示(&P)"));
    // A code needs both a running server (a non-empty address) and at least one staff name to
    // issue it to; otherwise the button stays disabled for the dialog's life.
    cmdPair->setEnabled(!address.isEmpty() && cboStaff->count() > 0);
    picQr = named(new QLabel, "picQr", QStringLiteral("登録用QRコード"));
    picQr->setFixedSize(260, 260);
    picQr->setAlignment(Qt::AlignCenter);
    // Until a code is shown the square says what will appear there, so it does not look broken.
    picQr->setFrameShape(QFrame::StyledPanel);
    picQr->setWordWrap(true);
    picQr->setMargin(16);
    // Placeholder styling only; cmdPair_Click removes the frame and margin once a real QR replaces
    // the text.
    picQr->setForegroundRole(QPalette::PlaceholderText);
    picQr->setText(address.isEmpty() ? QStringLiteral("サーバーが停止中のため、\nQRコードは表示されません。")
                                     : QStringLiteral("担当者を選んで\n「登録コードを表示」を押すと、\n"
                                                      "ここにQRコードが表示されます。\n\n"
                                                      "スマートフォンのカメラで\n読み取ります。"));
    lblCode = named(new QLabel, "lblCode", QStringLiteral("登録コード"));
    lblCode->setWordWrap(true);
    QFont big = lblCode->font();
    big.setPointSize(big.pointSize() + 6);
    lblCode->setFont(big);
    lblCode->setTextInteractionFlags(Qt::TextSelectableByMouse);

    lsvDevices = named(new QTreeWidget, "lsvDevices", QStringLiteral("登録済みの端末"));
    lsvDevices->setHeaderLabels(
        {QStringLiteral("担当者"), QStringLiteral("最終利用"), QStringLiteral("登録日時"), QStringLiteral("端末")});
    lsvDevices->setRootIsDecorated(false);
    // Widths that read whole names and times even before a device is listed.
    const QFontMetrics fm(lsvDevices->font());
    // Columns are sized from the current font's measured width of a sample time and of a
    // nine-character name, plus fixed padding, so they follow the font size.
    const int timeWidth = fm.horizontalAdvance(QStringLiteral("0000/00/00 00:00")) + 24;
    lsvDevices->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("担当者担当者担当者")) + 24);
    lsvDevices->setColumnWidth(1, timeWidth);
    lsvDevices->setColumnWidth(2, timeWidth);
    lsvDevices->header()->setStretchLastSection(true);
    cmdRevoke = named(new QPushButton(QStringLiteral("登録解除(&R)")), "cmdRevoke", QStringLiteral("登録解除(&R)"));
    cmdHelp = named(new QPushButton(QStringLiteral("ﾍﾙﾌﾟ(&H)")), "cmdHelp", QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    cmdClose = named(new QPushButton(QStringLiteral("閉じる(&C)")), "cmdClose", QStringLiteral("閉じる(&C)"));

    auto *pairRow = new QHBoxLayout;
    pairRow->addWidget(caption(QStringLiteral("担当者(&S)："), cboStaff));
    pairRow->addWidget(cboStaff, 1);
    pairRow->addWidget(cmdPair);
    auto *codeColumn = new QVBoxLayout;
    codeColumn->addLayout(pairRow);
    codeColumn->addWidget(lblCode);
    codeColumn->addStretch(1);
    auto *codeRow = new QHBoxLayout;
    codeRow->addLayout(codeColumn, 1);
    codeRow->addWidget(picQr);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cmdRevoke);
    bottom->addStretch(1);
    bottom->addWidget(cmdHelp);
    bottom->addWidget(cmdClose);
    auto *root = new QVBoxLayout(this);
    root->addWidget(lblAddress);
    root->addLayout(codeRow);
    root->addWidget(caption(QStringLiteral("登録済みの端末(&D)："), lsvDevices));
    root->addWidget(lsvDevices, 1);
    root->addLayout(bottom);

    connect(cmdPair, &QPushButton::clicked, this, &frmShopNet::cmdPair_Click);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmShopNet::cmdRevoke_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdHelp, &QPushButton::clicked, this, [] { OpenHelp(kHelpTopic); });
    // Revoke is enabled exactly when some row is selected; FillDevices turns it off again after
    // each refill.
    connect(lsvDevices, &QTreeWidget::itemSelectionChanged, this,
            [this] { cmdRevoke->setEnabled(!lsvDevices->selectedItems().isEmpty()); });
    FillDevices();
    resize(640, 520);
}

void frmShopNet::FillDevices()
{
    // Each row keeps the device id in column 0's user role as well as in the visible last column;
    // cmdRevoke_Click reads the role, not the text.
    lsvDevices->clear();
    for (const PairedDevice &d : m_devices.Devices()) {
        auto *item = new QTreeWidgetItem(lsvDevices, {d.staff, shownTime(d.lastUse), shownTime(d.pairedAt), d.id});
        item->setData(0, Qt::UserRole, d.id);
    }
    cmdRevoke->setEnabled(false);
}

void frmShopNet::cmdPair_Click()
{
    // An empty code is taken as a failure to store it, and no QR or code is shown.
    const QString code = m_devices.IssueCode(cboStaff->currentText());
    if (code.isEmpty()) {
        ShowWarning(kTitle, QStringLiteral("登録コードを保存できませんでした。データフォルダーを確かめてください。"));
        return;
    }
    // The code travels after "#": the phone's browser never sends it in a request line.
    const QImage qr = QrCodeImage((m_address + QStringLiteral("/pair#") + code).toUtf8(), kQrScale);
    picQr->setFrameShape(QFrame::NoFrame);
    picQr->setMargin(0);
    picQr->setPixmap(QPixmap::fromImage(qr));
    // The code is shown split after four characters, e.g. "ABCD1234" as "ABCD-1234"; the expiry is
    // now plus kCodeMinutes minutes, e.g. 14:05 with a 10-minute limit shows 14:15.
    lblCode->setText(QStringLiteral("%1 さんの登録コード\n%2-%3\n%4 まで有効（一度だけ使えます）")
                         .arg(cboStaff->currentText(), code.left(4), code.mid(4),
                              Clock::Now().addSecs(DeviceBook::kCodeMinutes * 60).toString(QStringLiteral("HH:mm"))));
}

void frmShopNet::cmdRevoke_Click()
{
    const QList<QTreeWidgetItem *> selected = lsvDevices->selectedItems();
    if (selected.isEmpty())
        return;
    // Only the first selected row is revoked, even if more are selected.
    const QTreeWidgetItem *item = selected.front();
    if (!AskYesNoKeeping(kTitle,
                         QStringLiteral("%1 さんの端末の登録を解除しますか？\nこの端末からは、すぐに使えなくなります。")
                             .arg(item->text(0))))
        return;
    // The list is filled again whether or not the revoke succeeded, so it always shows what the
    // book now holds.
    if (!m_devices.Revoke(item->data(0, Qt::UserRole).toString()))
        ShowWarning(kTitle, QStringLiteral("登録を解除できませんでした。もう一度お試しください。"));
    FillDevices();
}
