/*
 * Sends every message box and question through one PromptService. Prompt() returns the service
 * installed with SetPromptService or, while none is set, a console service that writes the title
 * and text to standard error and answers at once from the button set alone. Each shorthand builds
 * a PromptRequest and, where it returns bool, compares the answer with Yes.
 */
#include "platform/prompt.h"

#include <cstdio>

namespace
{

class ConsolePrompt final : public PromptService
{
  public:
    PromptAnswer ask(const PromptRequest &request) override
    {
        QString text = request.text;
        // Each carriage return becomes a line break, so "a\r\nb" prints as "a", an empty line,
        // then "b".
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "%s: %s\n", request.title.toUtf8().constData(), text.toUtf8().constData());
        // No user is asked: OK sets answer Ok, yes-no questions answer No, and RetryCancel answers
        // Cancel, whatever defaultAnswer holds.
        switch (request.buttons) {
        case PromptButtons::Ok:
        case PromptButtons::OkCancel:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
        case PromptButtons::YesNoCancel:
            return PromptAnswer::No;
        case PromptButtons::RetryCancel:
            return PromptAnswer::Cancel;
        }
        // Reached only for a value outside the listed enumerators.
        return PromptAnswer::Cancel;
    }
    // The empty text is what callers read as a cancelled dialog.
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &, SaveOverwrite) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
};

ConsolePrompt consolePrompt;
PromptService *current = nullptr;

} // namespace

PromptService &Prompt()
{
    return current ? *current : consolePrompt;
}

void SetPromptService(PromptService *service)
{
    current = service;
}

void ShowWarning(const QString &title, const QString &text)
{
    Prompt().ask({PromptIcon::Warning, title, text, PromptButtons::Ok});
}

void ShowInformation(const QString &title, const QString &text)
{
    Prompt().ask({PromptIcon::Information, title, text, PromptButtons::Ok});
}

// True only for the answer Yes, so under the console service it is false.
bool AskYesNo(const QString &title, const QString &text, PromptIcon icon)
{
    return Prompt().ask({icon, title, text, PromptButtons::YesNo}) == PromptAnswer::Yes;
}

PromptAnswer AskYesNoCancel(const QString &title, const QString &text, PromptIcon icon)
{
    return Prompt().ask({icon, title, text, PromptButtons::YesNoCancel});
}

bool AskYesNoKeeping(const QString &title, const QString &text, PromptIcon icon)
{
    // Enter gives No here, unlike AskYesNo, whose request leaves the default unset.
    return Prompt().ask({icon, title, text, PromptButtons::YesNo, PromptAnswer::No}) == PromptAnswer::Yes;
}

PromptAnswer AskYesNoCancelKeeping(const QString &title, const QString &text, PromptIcon icon)
{
    return Prompt().ask({icon, title, text, PromptButtons::YesNoCancel, PromptAnswer::Cancel});
}
