/*
 * Each box and file dialog is first appended to the public logs, and only then is its answer
 * chosen. A box takes the front of the queued answers, or else a default that depends on its
 * buttons. A file or folder dialog takes the front queued path, or else an empty string.
 * Constructing the object installs it as the prompt service and destroying it passes null, so one
 * instance has to outlive the code under test.
 */
#include "testprompt.h"

TestPrompt::TestPrompt()
{
    SetPromptService(this);
}

TestPrompt::~TestPrompt()
{
    SetPromptService(nullptr);
}

PromptAnswer TestPrompt::ask(const PromptRequest &request)
{
    asked.append(request);
    if (!answers.empty()) {
        PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // When the queue is empty: Yes for question boxes, Cancel for retry boxes, Ok for any other
    // kind.
    switch (request.buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Yes;
    case PromptButtons::RetryCancel:
        return PromptAnswer::Cancel;
    default:
        return PromptAnswer::Ok;
    }
}

static QString nextFile(std::deque<QString> &files)
{
    if (files.empty())
        return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

QString TestPrompt::openFileName(const QString &title, const QString &, const QString &)
{
    fileDialogTitles << title;
    return nextFile(files);
}

QString TestPrompt::saveFileName(const QString &title, const QString &, const QString &, SaveOverwrite overwrite)
{
    fileDialogTitles << title;
    saveOverwrites << overwrite;
    return nextFile(files);
}

QString TestPrompt::folderName(const QString &title, const QString &)
{
    fileDialogTitles << title;
    return nextFile(files);
}
