/*
 * Provides the page for the head-office connection: fields for the PostgreSQL server, shop code,
 * account, TLS and send interval, and a group that shows the send status from ChainService. The
 * constructor fills the fields from stored ChainSettings and asks for the account's stored
 * password before hooking up the edit signals. Because of that order, loading values does not
 * count as a change. Test and Join run checkComplete, then hand the shown settings and the typed
 * password to the service. Its connectionTested, joinProgress and joinFinished signals drive the
 * message boxes and a progress dialog. Save stores the shown settings and remembers the password
 * under host, port and user.
 */
#include "chain/ui/chainpage.h"

#include "chain/chainpassword.h"
#include "chain/chainservice.h"
#include "platform/prompt.h"
#include "platform/ui/widgetnaming.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// The title used by this page's warnings, confirmation and join dialog.
const QString kTitle = QStringLiteral("本部連携");
// The progress bar counts in thousandths: record counts pass int's range.
constexpr int kProgressSteps = 1000;

} // namespace

ChainPage::ChainPage(ChainService *service, QWidget *parent) : QWidget(parent), m_service(service)
{
    named(this, "pageChain");
    // With no service given, the page makes one in the current directory and owns it through
    // m_own, so it lives as long as the page.
    if (!m_service) {
        m_own = std::make_unique<ChainService>(QDir::currentPath(), nullptr);
        m_service = m_own.get();
    }
    buildFields();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraChain);
    layout->addWidget(buildState());
    layout->addStretch(1);

    showSettings(ChainSettings::Load());
    recallPassword();
    showState();
    // Connected after the stored settings are shown, so only the staff's edits count as changes.
    for (QLineEdit *field :
         {txtChainHost, txtChainDatabase, txtChainShop, txtChainUser, txtChainPassword, txtChainCaFile})
        connect(field, &QLineEdit::textEdited, this, &ChainPage::changed);
    for (QSpinBox *box : {txtChainPort, txtChainInterval})
        connect(box, &QSpinBox::valueChanged, this, &ChainPage::changed);
    connect(chkChainTls, &QCheckBox::toggled, this, &ChainPage::changed);
    // The CA file field and its button are usable only while server verification is on.
    connect(chkChainTls, &QCheckBox::toggled, this, [this](bool on) {
        txtChainCaFile->setEnabled(on);
        cmdChainCaFile->setEnabled(on);
    });
    // Another account brings its own password, when one is known.
    for (QLineEdit *field : {txtChainHost, txtChainUser})
        connect(field, &QLineEdit::editingFinished, this, [this] {
            // Only an empty password field is filled, so a password the staff typed is never
            // replaced.
            if (txtChainPassword->text().isEmpty())
                recallPassword();
        });
    connect(cmdChainCaFile, &QPushButton::clicked, this, &ChainPage::chooseCaFile);
    connect(cmdChainTest, &QPushButton::clicked, this, &ChainPage::testConnection);
    connect(cmdChainJoin, &QPushButton::clicked, this, &ChainPage::join);
    connect(m_service, &ChainService::statusChanged, this, &ChainPage::showState);
    connect(m_service, &ChainService::connectionTested, this, [this](bool ok, const QString &text) {
        // A result that arrives while no test from this page is pending is ignored.
        if (!m_testing)
            return;
        m_testing = false;
        cmdChainTest->setEnabled(true);
        if (ok)
            ShowInformation(QStringLiteral("接続テスト"), text);
        else
            ShowWarning(QStringLiteral("接続テスト"), text);
    });
}

ChainPage::~ChainPage() = default;

void ChainPage::buildFields()
{
    fraChain = named(new QGroupBox(QStringLiteral("本部のデータベース（PostgreSQL）：")), "fraChain");
    txtChainHost = named(new QLineEdit, "txtChainHost");
    txtChainPort = named(new QSpinBox, "txtChainPort");
    // A stored port outside this range is shown as 5432 by showSettings.
    txtChainPort->setRange(1, 65535);
    txtChainPort->setMinimumWidth(90);
    txtChainDatabase = named(new QLineEdit, "txtChainDatabase");
    txtChainShop = named(new QLineEdit, "txtChainShop");
    // Kept to 16 characters, as the hint beside the field says.
    txtChainShop->setMaxLength(16);
    txtChainUser = named(new QLineEdit, "txtChainUser");
    txtChainPassword = named(new QLineEdit, "txtChainPassword");
    txtChainPassword->setEchoMode(QLineEdit::Password);
    const QString tlsCaption = QStringLiteral("サーバー証明書を確認して暗号化する（推奨）(&V)");
    chkChainTls = named(new QCheckBox(tlsCaption), "chkChainTls", tlsCaption);
    txtChainCaFile = named(new QLineEdit, "txtChainCaFile");
    cmdChainCaFile =
        named(new QPushButton(QStringLiteral("参照(&R)...")), "cmdChainCaFile", QStringLiteral("CAファイルの参照"));
    txtChainInterval = named(new QSpinBox, "txtChainInterval");
    txtChainInterval->setRange(1, 60);
    txtChainInterval->setSuffix(QStringLiteral(" 分"));
    txtChainInterval->setMinimumWidth(90);
    cmdChainTest = named(new QPushButton(QStringLiteral("接続テスト(&T)")), "cmdChainTest");
    cmdChainJoin = named(new QPushButton(QStringLiteral("本部に参加(&J)...")), "cmdChainJoin");

    auto *grid = new QGridLayout(fraChain);
    auto *hostRow = new QHBoxLayout;
    hostRow->addWidget(txtChainHost, 1);
    hostRow->addWidget(caption(QStringLiteral("ポート(&P)："), txtChainPort));
    hostRow->addWidget(txtChainPort);
    grid->addWidget(caption(QStringLiteral("サーバー(&S)："), txtChainHost), 0, 0);
    grid->addLayout(hostRow, 0, 1);
    grid->addWidget(caption(QStringLiteral("データベース(&D)："), txtChainDatabase), 1, 0);
    grid->addWidget(txtChainDatabase, 1, 1);
    grid->addWidget(caption(QStringLiteral("店舗コード(&C)："), txtChainShop), 2, 0);
    auto *shopRow = new QHBoxLayout;
    shopRow->addWidget(txtChainShop, 1);
    shopRow->addWidget(hint(QStringLiteral("（半角英数字と - _、16文字まで）"), txtChainShop));
    grid->addLayout(shopRow, 2, 1);
    grid->addWidget(caption(QStringLiteral("ユーザー名(&U)："), txtChainUser), 3, 0);
    grid->addWidget(txtChainUser, 3, 1);
    grid->addWidget(caption(QStringLiteral("パスワード(&W)："), txtChainPassword), 4, 0);
    grid->addWidget(txtChainPassword, 4, 1);
    grid->addWidget(chkChainTls, 5, 0, 1, 2);
    auto *caRow = new QHBoxLayout;
    caRow->addWidget(txtChainCaFile, 1);
    caRow->addWidget(cmdChainCaFile);
    grid->addWidget(caption(QStringLiteral("CAファイル(&F)："), txtChainCaFile), 6, 0);
    grid->addLayout(caRow, 6, 1);
    auto *lastRow = new QHBoxLayout;
    lastRow->addWidget(txtChainInterval);
    lastRow->addStretch(1);
    lastRow->addWidget(cmdChainTest);
    lastRow->addWidget(cmdChainJoin);
    grid->addWidget(caption(QStringLiteral("自動送信の間隔(&I)："), txtChainInterval), 7, 0);
    grid->addLayout(lastRow, 7, 1);
    grid->setColumnStretch(1, 1);
}

QGroupBox *ChainPage::buildState()
{
    fraChainState = named(new QGroupBox(QStringLiteral("送信の状況：")), "fraChainState");
    lblChainLastSent = named(new QLabel, "lblChainLastSent", QStringLiteral("最終送信"));
    lblChainWaiting = named(new QLabel, "lblChainWaiting", QStringLiteral("送信待ち"));
    lblChainError = named(new QLabel, "lblChainError", QStringLiteral("エラー"));
    lblChainError->setWordWrap(true);
    // The error text is drawn in dark red through the palette's WindowText.
    QPalette alarm = lblChainError->palette();
    alarm.setColor(QPalette::WindowText, QColor(0x90, 0x00, 0x00));
    lblChainError->setPalette(alarm);
    auto *layout = new QVBoxLayout(fraChainState);
    layout->addWidget(lblChainLastSent);
    layout->addWidget(lblChainWaiting);
    layout->addWidget(lblChainError);
    return fraChainState;
}

void ChainPage::showSettings(const ChainSettings &s)
{
    txtChainHost->setText(s.host);
    // 5432 is PostgreSQL's default port.
    txtChainPort->setValue(s.port >= 1 && s.port <= 65535 ? s.port : 5432);
    txtChainDatabase->setText(s.database);
    txtChainShop->setText(s.shopCode);
    txtChainUser->setText(s.user);
    chkChainTls->setChecked(s.verifyServer);
    txtChainCaFile->setText(s.caFile);
    // The enabling is set here because the toggled handler is not connected yet when the
    // constructor calls this, and setChecked with an unchanged value emits nothing.
    txtChainCaFile->setEnabled(s.verifyServer);
    cmdChainCaFile->setEnabled(s.verifyServer);
    txtChainInterval->setValue(s.intervalMinutes);
}

ChainSettings ChainPage::Shown() const
{
    // All text fields are trimmed. The password is not part of ChainSettings; callers read it from
    // its field separately.
    ChainSettings s;
    s.host = txtChainHost->text().trimmed();
    s.port = txtChainPort->value();
    s.database = txtChainDatabase->text().trimmed();
    s.shopCode = txtChainShop->text().trimmed();
    s.user = txtChainUser->text().trimmed();
    s.verifyServer = chkChainTls->isChecked();
    s.caFile = txtChainCaFile->text().trimmed();
    s.intervalMinutes = txtChainInterval->value();
    return s;
}

void ChainPage::recallPassword()
{
    const ChainSettings s = Shown();
    // A password is stored per host, port and user, so without a host and a user there is nothing
    // to look up.
    if (s.host.isEmpty() || s.user.isEmpty())
        return;
    // The keychain may answer late: the password goes in only if the page is still there, shows
    // the same account, and nobody typed one meanwhile.
    const QPointer<ChainPage> page(this);
    ChainPasswords().recall(s.host, s.port, s.user, [page, s](const QString &password) {
        // The QPointer turns null if the page was destroyed. The captured `s` holds the account
        // the request was made for.
        if (!page || !page->txtChainPassword->text().isEmpty() || page->Shown().host != s.host ||
            page->Shown().port != s.port || page->Shown().user != s.user)
            return;
        page->txtChainPassword->setText(password);
    });
}

bool ChainPage::CheckShown()
{
    // A completely empty page passes without a warning; anything else must be complete.
    return Shown().IsEmpty() || checkComplete();
}

bool ChainPage::checkComplete()
{
    const ChainSettings s = Shown();
    const QString problem = s.Problem();
    if (problem.isEmpty())
        return true;
    ShowWarning(kTitle, problem);
    const QString field = s.ProblemField();
    // Each field name from ProblemField maps to its widget, and any other name, including an empty
    // one, focuses the host field.
    QWidget *focus = field == QLatin1String("port")       ? static_cast<QWidget *>(txtChainPort)
                     : field == QLatin1String("database") ? txtChainDatabase
                     : field == QLatin1String("shop")     ? txtChainShop
                     : field == QLatin1String("user")     ? txtChainUser
                     : field == QLatin1String("ca")       ? txtChainCaFile
                                                          : txtChainHost;
    focus->setFocus();
    return false;
}

void ChainPage::Save()
{
    const ChainSettings s = Shown();
    s.Save();
    // Stored under the same host, port and user key that recallPassword asks for.
    if (!s.host.isEmpty() && !s.user.isEmpty())
        ChainPasswords().remember(s.host, s.port, s.user, txtChainPassword->text());
}

void ChainPage::chooseCaFile()
{
    const QString current = txtChainCaFile->text().trimmed();
    // The file dialog starts in the folder of the current path, or in the home folder when the
    // field is empty.
    const QString folder = current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath();
    const QString chosen = Prompt().openFileName(QStringLiteral("CAファイルの選択"), folder,
                                                 QStringLiteral("証明書 (*.pem *.crt *.cer);;すべてのファイル (*)"));
    if (chosen.isEmpty())
        return;
    txtChainCaFile->setText(chosen);
    // setText does not emit textEdited, so the change is reported by hand.
    emit changed();
}

void ChainPage::testConnection()
{
    if (!checkComplete())
        return;
    m_testing = true;
    // The button stays disabled until connectionTested arrives.
    cmdChainTest->setEnabled(false);
    m_service->TestConnection(Shown(), txtChainPassword->text());
}

void ChainPage::join()
{
    if (!checkComplete())
        return;
    // A join is refused while the service is busy, before the staff is asked anything.
    if (m_service->busy()) {
        ShowWarning(kTitle, QStringLiteral("本部へ送信中です。しばらくしてからもう一度押して下さい。"));
        return;
    }
    if (!AskYesNoKeeping(kTitle, QStringLiteral("この店のお客様と注文の記録をすべて本部へ送り、これからの記録も"
                                                "自動で送るようにします。\nよろしいですか？")))
        return;
    // The sends that follow use what is shown now.
    Save();
    // If Join refuses, no progress dialog is shown.
    if (!m_service->Join(Shown(), txtChainPassword->text()))
        return;
    auto *dialog = named(new QProgressDialog(QStringLiteral("本部へ記録を送っています..."), QStringLiteral("中断(&S)"),
                                             0, kProgressSteps, this),
                         "dlgChainJoin");
    dialog->setWindowTitle(kTitle);
    // Neither auto-close nor auto-reset is used, so the dialog stays open at full until
    // joinFinished closes it; WA_DeleteOnClose then deletes it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_progress = dialog;
    // The dialog is this connection's context, so the connection ends when the dialog is deleted.
    // The counts are multiplied in qint64 before the cast: 1,500,000 done of 3,000,000 gives
    // 1,500,000 × 1000 / 3,000,000 = 500.
    connect(m_service, &ChainService::joinProgress, dialog, [dialog](qint64 done, qint64 total) {
        dialog->setValue(total > 0 ? int(done * kProgressSteps / total) : 0);
    });
    // The dialog's cancel button stops the service's job.
    connect(dialog, &QProgressDialog::canceled, m_service, &ChainService::Cancel);
    // SingleShotConnection drops the handler after the first joinFinished, so a later join does
    // not show its message twice.
    connect(
        m_service, &ChainService::joinFinished, this,
        [this](bool ok, const QString &text) {
            if (m_progress)
                m_progress->close();
            if (ok)
                ShowInformation(kTitle, text);
            else
                ShowWarning(kTitle, text);
        },
        Qt::SingleShotConnection);
    dialog->show();
}

void ChainPage::showState()
{
    const ChainStatus &s = m_service->status();
    lblChainLastSent->setText(QStringLiteral("最終送信：") +
                              (s.lastSent.isValid() ? s.lastSent.toString(QStringLiteral("yyyy/MM/dd HH:mm"))
                                                    : QStringLiteral("まだありません")));
    // Shows a not-joined note when not joined, the count when waiting is 0 or more, and a dash
    // when waiting is negative.
    lblChainWaiting->setText(QStringLiteral("送信待ち：") + (!s.joined ? QStringLiteral("（本部に参加していません）")
                                                             : s.waiting >= 0 ? QStringLiteral("%1件").arg(s.waiting)
                                                                              : QStringLiteral("－")));
    lblChainError->setText(s.error.isEmpty() ? QString() : QStringLiteral("エラー：") + s.error);
    // The error line takes space only while there is an error.
    lblChainError->setVisible(!s.error.isEmpty());
}
