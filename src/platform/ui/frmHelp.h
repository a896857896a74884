#pragma once
// The program's own help window, for desktops without a program for HTML pages: the shipped pages
// with the contents, back and forward, and a search within the page.
#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

class frmHelp : public QWidget
{
    Q_OBJECT
  public:
    explicit frmHelp(QWidget *parent = nullptr);

    // Shows `page`; the contents are the index page of the same folder.
    void ShowPage(const QUrl &page);
    QUrl CurrentPage() const;
    // Selects the next occurrence of the search text after the selection, from the top again
    // after the last one; false (and a word under the field) when the page has none.
    bool FindNext();

    QPushButton *cmdContents;
    QPushButton *cmdBack;
    QPushButton *cmdForward;
    QLineEdit *txtFind;
    QPushButton *cmdFind;
    QLabel *lblFind;
    QTextBrowser *txtPage;

  private:
    void onSourceChanged(const QUrl &page);
    QUrl m_contents;
};

// Shows the one help window on `page`, opening it when closed; returns true.
bool ShowHelpWindow(const QUrl &page);
// Makes the help window the viewer OpenHelp falls back to.
void InstallHelpWindow();
