/*
 * Implements the prompt service with Qt message boxes and file dialogs, each parented to the
 * active window. ask builds a box with labelled buttons for the requested set, picks its escape
 * and default buttons, runs it modally and maps the clicked button back to an answer. Each file
 * picker holds a RestoreDataFolder, so the current directory is reset to the data folder when the
 * dialog returns, whether a file was chosen or not.
 */
#include "platform/ui/messageboxprompt.h"

#include "platform/datafolder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace
{

// PromptIcon::None falls through the switch to NoIcon.
QMessageBox::Icon toIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Critical:
        return QMessageBox::Critical;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// After any file dialog the data folder is the current directory again.
struct RestoreDataFolder {
    ~RestoreDataFolder() { QDir::setCurrent(DataFolderPath()); }
};

} // namespace

PromptAnswer MessageBoxPrompt::ask(const PromptRequest &request)
{
    // Line endings are made plain newlines: "a\r\nb\rc" becomes "a\nb\nc"; the CRLF pairs go first
    // so each pair yields one newline, not two.
    QMessageBox box(toIcon(request.icon), request.title,
                    QString(request.text)
                        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                        .replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::NoButton, QApplication::activeWindow());
    // Buttons outside the requested set stay null; the escape choice, the default lookup and the
    // answer matching all rely on that.
    QPushButton *ok = nullptr, *cancel = nullptr, *yes = nullptr, *no = nullptr, *retry = nullptr;
    switch (request.buttons) {
    case PromptButtons::Ok:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case PromptButtons::OkCancel:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        break;
    case PromptButtons::YesNo:
        yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        break;
    case PromptButtons::YesNoCancel:
        yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        break;
    case PromptButtons::RetryCancel:
        retry = box.addButton(QStringLiteral("再試行(&R)"), QMessageBox::AcceptRole);
        cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        break;
    }
    // Escape prefers Cancel, then No, then OK: YesNo escapes to No, Ok to OK, RetryCancel to
    // Cancel.
    if (cancel)
        box.setEscapeButton(cancel);
    else if (no)
        box.setEscapeButton(no);
    else if (ok)
        box.setEscapeButton(ok);
    // Indexed by the integer value of PromptAnswer, so this order must follow the enum's order; a
    // default answer whose button is not in the set finds null and leaves Qt's own default.
    QPushButton *byAnswer[] = {ok, cancel, yes, no, retry};
    if (request.defaultAnswer) {
        if (QPushButton *chosen = byAnswer[int(*request.defaultAnswer)])
            box.setDefaultButton(chosen);
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // Cancel has no case of its own: clicking it, or closing the box another way, reaches the
    // final return.
    if (clicked && clicked == ok)
        return PromptAnswer::Ok;
    if (clicked && clicked == yes)
        return PromptAnswer::Yes;
    if (clicked && clicked == no)
        return PromptAnswer::No;
    if (clicked && clicked == retry)
        return PromptAnswer::Retry;
    // Example: an OkCancel box closed with Cancel answers Cancel, while an Ok-only box answers Ok
    // however it is closed.
    return request.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
}

QString MessageBoxPrompt::openFileName(const QString &title, const QString &folder, const QString &filter)
{
    // The destructor runs after the dialog returns, including when the dialog is cancelled.
    RestoreDataFolder restore;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

QString MessageBoxPrompt::saveFileName(const QString &title, const QString &path, const QString &filter,
                                       SaveOverwrite overwrite)
{
    RestoreDataFolder restore;
    // With CallerAsks the dialog does not confirm overwriting an existing file, leaving the caller
    // to ask; otherwise the dialog asks itself.
    const QFileDialog::Options options =
        overwrite == SaveOverwrite::CallerAsks ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, path, filter, nullptr, options);
}

QString MessageBoxPrompt::folderName(const QString &title, const QString &folder)
{
    RestoreDataFolder restore;
    // The chosen folder comes back as returned by QFileDialog; cancelling gives an empty string.
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
}
