/*
 * A top-level help window that shows HTML pages in a text browser, with contents, back and forward
 * buttons and a search within the page. ShowPage records the index page of the page's folder as
 * the contents target and loads the page. Clicked links are either resolved against the current
 * page or handed to the shell, and each page change clears the search note and puts the page's
 * title in the window title. ShowHelpWindow keeps a single window through a guarded static pointer
 * and makes a new one after the old one closes and deletes itself.
 */
#include "platform/ui/frmHelp.h"

#include "platform/shell.h"
#include "platform/ui/widgetnaming.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

frmHelp::frmHelp(QWidget *parent) : QWidget(parent, Qt::Window)
{
    named(this, "frmHelp");
    // Closing deletes the window, which nulls the QPointer in ShowHelpWindow so its next call
    // builds a fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ソラノワ ヘルプ"));

    cmdContents = named(new QPushButton(QStringLiteral("目次(&C)"), this), "cmdContents");
    cmdBack = named(new QPushButton(QStringLiteral("戻る(&B)"), this), "cmdBack");
    cmdForward = named(new QPushButton(QStringLiteral("進む(&F)"), this), "cmdForward");
    txtFind = named(new QLineEdit(this), "txtFind");
    cmdFind = named(new QPushButton(QStringLiteral("次を検索(&N)"), this), "cmdFind");
    lblFind = named(new QLabel(this), "lblFind");
    txtPage = named(new QTextBrowser(this), "txtPage", QStringLiteral("ヘルプの本文"));
    // Web addresses go to the browser; the pages themselves stay in this window.
    txtPage->setOpenExternalLinks(false);
    // The browser follows no link by itself; it only emits anchorClicked, and the handler below
    // decides where each link goes.
    txtPage->setOpenLinks(false);
    // Both start disabled until the backwardAvailable and forwardAvailable signals report history
    // to move through.
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(cmdContents);
    bar->addWidget(cmdBack);
    bar->addWidget(cmdForward);
    bar->addSpacing(16);
    bar->addWidget(caption(QStringLiteral("検索(&S)："), txtFind, this));
    bar->addWidget(txtFind, 1);
    bar->addWidget(cmdFind);
    bar->addWidget(lblFind);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(txtPage, 1);
    resize(760, 560);

    connect(cmdContents, &QPushButton::clicked, this, [this] { ShowPage(m_contents); });
    connect(cmdBack, &QPushButton::clicked, txtPage, &QTextBrowser::backward);
    connect(cmdForward, &QPushButton::clicked, txtPage, &QTextBrowser::forward);
    connect(txtPage, &QTextBrowser::backwardAvailable, cmdBack, &QWidget::setEnabled);
    connect(txtPage, &QTextBrowser::forwardAvailable, cmdForward, &QWidget::setEnabled);
    connect(txtPage, &QTextBrowser::sourceChanged, this, &frmHelp::onSourceChanged);
    connect(txtPage, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        if (link.isLocalFile() || link.isRelative())
            txtPage->setSource(txtPage->source().resolved(link));
        else
            Shell().openUrl(link);
    });
    connect(cmdFind, &QPushButton::clicked, this, &frmHelp::FindNext);
    connect(txtFind, &QLineEdit::returnPressed, this, &frmHelp::FindNext);
    // Editing the search text removes the not-found note.
    connect(txtFind, &QLineEdit::textChanged, lblFind, &QLabel::clear);
}

void frmHelp::ShowPage(const QUrl &page)
{
    m_contents = page.resolved(QUrl(QStringLiteral("index.html")));
    // A page that is already shown is not loaded again.
    if (page != txtPage->source())
        txtPage->setSource(page);
}

QUrl frmHelp::CurrentPage() const
{
    return txtPage->source();
}

bool frmHelp::FindNext()
{
    const QString text = txtFind->text();
    if (text.isEmpty())
        return false;
    // The search runs forward from the current cursor or selection.
    if (txtPage->find(text))
        return true;
    // Past the last occurrence the search starts again at the top of the page.
    QTextCursor top = txtPage->textCursor();
    top.movePosition(QTextCursor::Start);
    txtPage->setTextCursor(top);
    // A second miss, now starting from the top, means the page has no occurrence at all.
    if (txtPage->find(text))
        return true;
    lblFind->setText(QStringLiteral("見つかりません。"));
    return false;
}

void frmHelp::onSourceChanged(const QUrl &)
{
    lblFind->clear();
    // The title comes from the loaded page; a page without one leaves the bare window title.
    const QString title = txtPage->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("ソラノワ ヘルプ") : QStringLiteral("ソラノワ ヘルプ - ") + title);
}

bool ShowHelpWindow(const QUrl &page)
{
    // The guarded pointer turns null once the window deletes itself on close.
    static QPointer<frmHelp> window;
    if (!window)
        window = new frmHelp;
    window->ShowPage(page);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void InstallHelpWindow()
{
    // OpenHelp falls back to ShowHelpWindow from this call on.
    SetHelpViewer(&ShowHelpWindow);
}
