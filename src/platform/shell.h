#pragma once
// Opening web pages and the help in the user's browser. Tests install a recorder.
#include <QString>
#include <QUrl>

#include <functional>

class ShellService
{
  public:
    virtual ~ShellService() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

ShellService &Shell();
void SetShellService(ShellService *service);

// The product's two web pages.
QUrl ProductTopPageUrl();
QUrl ProductInfoPageUrl();
// The web map of a postal code.
QUrl MapUrlForZip(const QString &zip);
// The help page of a topic (0 = contents), shipped as HTML in the program folder's "help".
QUrl HelpTopicUrl(int topic);
// Opens the help at a topic in the desktop's browser, or, when the desktop has no program for
// HTML pages, in the help viewer the windows installed; returns false when nothing could open it.
bool OpenHelp(int topic = 0);
// The program's own help viewer: shows a page and returns true when it could.
using HelpViewer = std::function<bool(const QUrl &)>;
void SetHelpViewer(HelpViewer viewer);
// True when the desktop names a program for HTML pages (xdg-open and its default for text/html):
// without one, the desktop's open request starts nothing and says nothing.
bool DesktopOpensHtml();
