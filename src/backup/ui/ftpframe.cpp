/*
 * A group box holding the FTP host, port, user and password fields, one action button, a progress
 * bar and a status line, placed inside a backup dialog. Host, port and user start from the
 * preferences. The password is then looked up for that account, and the answer may arrive later.
 * account() writes changed fields back to the preferences before returning them with the password.
 * view() hands the transfer code callbacks that drive the status label, the progress bar and the
 * dialog's busy state.
 */
#include "backup/ui/ftpframe.h"

#include "backup/ftppassword.h"
#include "platform/prompt.h"
#include "platform/ui/widgetnaming.h"
#include "store/preferences.h"
#include "store/ui/fieldcheck.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace
{

const int kDefaultPort = 21;

// Empty stands for the usual FTP port.
int portOf(const QString &text)
{
    // Blank text gives 21, "990" gives 990, and text that toInt cannot parse gives 0.
    return text.trimmed().isEmpty() ? kDefaultPort : text.trimmed().toInt();
}

bool portAccepted(const QString &text)
{
    // A value the generic number check refuses is rejected here without the range warning below.
    if (!LeaveFieldCheck::Number()(text))
        return false;
    const int port = portOf(text);
    // Only 1 through 65535 pass, and an empty field passes as 21. For example, "0" or "70000" gets
    // the warning and false.
    if (port >= 1 && port <= 65535)
        return true;
    ShowWarning(QStringLiteral("ポート番号確認"), QStringLiteral("ポート番号は1～65535の数字で入力して下さい。"));
    return false;
}

} // namespace

FtpFrame::FtpFrame(const QString &title, const QString &actionCaption, const QString &actionName, QWidget *dialog)
    : QGroupBox(title, dialog), m_dialog(dialog)
{
    named(this, "fraServer");
    txtHost = named(new QLineEdit(this), "txtHost");
    txtPort = named(new QLineEdit(this), "txtPort");
    // Five characters are enough for the largest port, 65535.
    txtPort->setMaxLength(5);
    txtPort->setFixedWidth(txtPort->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    txtUser = named(new QLineEdit(this), "txtUser");
    txtPassword = named(new QLineEdit(this), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdAction = named(new QPushButton(actionCaption, this), actionName);
    prgFtp = named(new QProgressBar(this), "prgFtp");
    prgFtp->setAccessibleName(QStringLiteral("進行状況"));
    prgFtp->setTextVisible(false);
    prgFtp->setValue(0);
    sbrFtp = named(new QStatusBar(this), "sbrFtp");
    sbrFtp->setSizeGripEnabled(false);
    lblStatus = named(new QLabel(sbrFtp), "lblStatus");
    lblStatus->setAccessibleName(QStringLiteral("状態"));
    sbrFtp->addWidget(lblStatus, 1);

    m_grid = new QGridLayout(this);
    auto *hostRow = new QHBoxLayout;
    hostRow->addWidget(txtHost, 1);
    hostRow->addWidget(caption(QStringLiteral("ﾎﾟｰﾄ："), txtPort, this));
    hostRow->addWidget(txtPort);
    m_grid->addWidget(caption(QStringLiteral("ｻｰﾊﾞｰ："), txtHost, this), 0, 0);
    m_grid->addLayout(hostRow, 0, 1);
    m_grid->addWidget(caption(QStringLiteral("ﾕｰｻﾞｰ名："), txtUser, this), 1, 0);
    m_grid->addWidget(txtUser, 1, 1);
    m_grid->addWidget(caption(QStringLiteral("ﾊﾟｽﾜｰﾄﾞ："), txtPassword, this), 2, 0);
    m_grid->addWidget(txtPassword, 2, 1);
    m_grid->addWidget(cmdAction, 0, 2, 3, 1, Qt::AlignTop);
    m_grid->addWidget(prgFtp, 4, 0, 1, 3);
    m_grid->addWidget(sbrFtp, 5, 0, 1, 3);
    m_grid->setColumnStretch(1, 1);

    // The checker is parented to the dialog, not to this frame. The port field's value is
    // validated by portAccepted.
    m_check = new LeaveFieldCheck(dialog);
    m_check->watch(txtPort, &portAccepted);

    txtHost->setText(Prefs::FtpHost.get());
    txtPort->setText(QString::number(Prefs::FtpPort.get()));
    txtUser->setText(Prefs::FtpUser.get());
    // This must follow the three setText calls, because recallPassword reads host, port and user
    // back from the fields.
    recallPassword();
    // Another account brings its own password, when one is known.
    for (QLineEdit *field : {txtHost, txtPort, txtUser})
        connect(field, &QLineEdit::editingFinished, this, [this] {
            // A password already in the field, whether typed or recalled, is kept when the account
            // fields change.
            if (txtPassword->text().isEmpty())
                recallPassword();
        });
}

void FtpFrame::recallPassword()
{
    bool number = true;
    txtPort->text().trimmed().toInt(&number);
    // A lookup needs a non-blank host, a non-empty user, and a port that is either empty or parses
    // as a number. Otherwise nothing is asked.
    if (txtHost->text().trimmed().isEmpty() || txtUser->text().isEmpty() || (!number && !txtPort->text().isEmpty()))
        return;
    const QString host = txtHost->text().trimmed();
    const int port = portOf(txtPort->text());
    const QString user = txtUser->text();
    // The keychain may answer late (after unlocking its keyring): the password goes in only if
    // the frame is still there, shows the same account, and nobody typed one meanwhile.
    const QPointer<FtpFrame> frame(this);
    FtpPasswords().recall(host, port, user, [frame, host, port, user](const QString &password) {
        // Each field is compared the same way it was read above: host trimmed, port through
        // portOf, user as typed.
        if (!frame || !frame->txtPassword->text().isEmpty() || frame->txtHost->text().trimmed() != host ||
            portOf(frame->txtPort->text()) != port || frame->txtUser->text() != user)
            return;
        frame->txtPassword->setText(password);
    });
}

void FtpFrame::addNote(const QString &text)
{
    auto *note = named(new QLabel(text, this), "lblNote");
    note->setWordWrap(true);
    // The constructor leaves row 3 free, between the password row and the progress bar, for this
    // note.
    m_grid->addWidget(note, 3, 0, 1, 3);
}

bool FtpFrame::checkFields()
{
    // The focused field's own check runs first. The port is then checked again even when focus is
    // elsewhere, and focus is kept in the port field when it is refused.
    if (!m_check->checkFocusedField())
        return false;
    if (!portAccepted(txtPort->text())) {
        m_check->keepFocusIn(txtPort);
        return false;
    }
    return true;
}

FtpAccount FtpFrame::account() const
{
    const QString host = txtHost->text().trimmed();
    const int port = portOf(txtPort->text());
    // Each preference is written only when its value differs from the stored one.
    if (Prefs::FtpHost.get() != host)
        Prefs::FtpHost.set(host);
    if (Prefs::FtpPort.get() != port)
        Prefs::FtpPort.set(port);
    if (Prefs::FtpUser.get() != txtUser->text())
        Prefs::FtpUser.set(txtUser->text());
    // The certificate comes from the preferences; no field of this frame edits it.
    return {host, port, txtUser->text(), txtPassword->text(), Prefs::FtpCertificate.get()};
}

FtpView FtpFrame::view()
{
    FtpView v;
    v.status = [this](const QString &text) {
        lblStatus->setText(text);
        // Painted at once, for the same reason the progress bar is below.
        lblStatus->repaint();
    };
    v.busy = [this](bool on) {
        // Disabling the whole dialog blocks input during a transfer. The cursor is restored only
        // if an override cursor is set, so busy(false) with nothing set leaves the cursor alone.
        m_dialog->setEnabled(!on);
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    // A bar with no range shows the busy animation; a tiny archive still shows an empty bar.
    v.setMaximum = [this](int maximum) { prgFtp->setMaximum(qMax(1, maximum)); };
    v.setProgress = [this](int value) {
        prgFtp->setValue(value);
        prgFtp->repaint(); // the transfer runs on this thread: paint now, not after it
    };
    return v;
}
