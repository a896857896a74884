// Qt's own texts (standard buttons, the context menus of text fields, the child-window area's
// system menu and buttons, the file and printer dialogs) speak Japanese whatever the locale.
#include "app/programwindows.h"

#include "app/frmMain.h"
#include "platform/qttranslations.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace
{

// An English word as Qt writes its texts ("Close", "Select All", "&Undo"); the program's own
// captions use Latin letters only for abbreviations (CTI, DM, FTP, TEL).
bool looksEnglish(QString text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z][a-z]{2,}"));
    // The program's own captions in English: the frame's "Close", the change calculator's keys.
    static const QStringList own{QStringLiteral("Close"), QStringLiteral("Back"), QStringLiteral("Clear")};
    text.remove(QLatin1Char('&'));
    // A menu item's shortcut ("\tCtrl+Z") is a key name, not a word.
    text = text.section(QLatin1Char('\t'), 0, 0);
    return !own.contains(text) && word.match(text).hasMatch();
}

void addTexts(QStringList &english, const QString &where, const QStringList &texts)
{
    for (const QString &t : texts)
        if (looksEnglish(t))
            english << QStringLiteral("%1 \"%2\"").arg(where, t);
}

QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions)
        texts << a->text() << a->toolTip();
    return texts;
}

// Made by Qt rather than by the program: every control of the program's own carries its name.
bool madeByQt(const QObject *o)
{
    return o->objectName().isEmpty() || o->objectName().startsWith(QLatin1String("qt_"));
}

// Every text of Qt's making a person sees in `window`. Qt's own dialogs name their controls, so
// `all` reads every control there.
QStringList englishTextsOf(QWidget *window, bool all = false)
{
    QStringList english;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (all || madeByQt(b))
            addTexts(english, b->objectName(), {b->text(), b->toolTip(), b->accessibleName()});
    for (QLabel *l : window->findChildren<QLabel *>())
        if (all || madeByQt(l))
            addTexts(english, l->objectName(), {l->text()});
    for (QAction *a : window->findChildren<QAction *>())
        if (all || madeByQt(a))
            addTexts(english, a->objectName(), {a->text()});
    for (QLineEdit *e : window->findChildren<QLineEdit *>()) {
        std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
        addTexts(english, e->objectName() + QStringLiteral(" context menu"), actionTexts(menu->actions()));
    }
    return english;
}

class QtTexts : public ProgramWindowsTest
{
  protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        // The C locale of a server or a fresh account: nothing would pick Japanese by itself.
        previous = QLocale();
        QLocale::setDefault(QLocale::c());
        loaded = InstallQtTranslations();
    }
    void TearDown() override
    {
        for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(previous);
        ProgramWindowsTest::TearDown();
    }
    QLocale previous;
    int loaded = 0;
};

} // namespace

TEST_F(QtTexts, EveryWindowSpeaksJapaneseInTheCLocale)
{
    ASSERT_GE(loaded, 1) << "Qt's Japanese translations are missing from " << QtTranslationsFolder().toStdString();
    int windows = 0;
    forEachWindow([&](const char *window, QWidget *w) {
        ++windows;
        const QStringList english = englishTextsOf(w);
        EXPECT_TRUE(english.isEmpty()) << window << ": " << english.join(QStringLiteral(", ")).toStdString();
    });
    EXPECT_GE(windows, 45);
}

TEST_F(QtTexts, TheChildWindowAreaAndTheStandardDialogsSpeakJapanese)
{
    ASSERT_GE(loaded, 1);
    frmMain frame(data);
    frame.show();
    QMdiSubWindow *board = frame.mdiArea()->activeSubWindow();
    ASSERT_NE(board, nullptr);
    board->showMaximized();
    QApplication::processEvents();
    QStringList english;
    addTexts(english, QStringLiteral("system menu"), actionTexts(board->systemMenu()->actions()));
    // The buttons a maximized child puts beside the menu bar.
    for (QWidget *w : frame.menuBar()->findChildren<QWidget *>())
        addTexts(english, QStringLiteral("menu bar corner"), {w->toolTip(), w->accessibleName()});
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(board->systemMenu()->actions().constFirst()->text().remove(QLatin1Char('&')).left(2),
              QStringLiteral("元に"));

    // Qt's own file dialog: its captions and buttons.
    QFileDialog files(nullptr, QStringLiteral("ファイルを開く"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.show();
    english.clear();
    addTexts(english, QStringLiteral("file dialog"),
             {files.labelText(QFileDialog::LookIn), files.labelText(QFileDialog::Accept),
              files.labelText(QFileDialog::Reject)});
    english += englishTextsOf(&files, true);
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(", ")).toStdString();

    // The printer dialogs also show what the installed queues say of themselves (a driver's
    // model, a location), which is the system's text, not Qt's.
    QStringList printerTexts;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        printerTexts << info.printerName() << info.description() << info.makeAndModel() << info.location();
    const auto qtsOwn = [&](QStringList texts) {
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [&](const QString &t) {
                                       return std::any_of(
                                           printerTexts.begin(), printerTexts.end(),
                                           [&](const QString &p) { return !p.isEmpty() && t.contains(p); });
                                   }),
                    texts.end());
        return texts;
    };
    QPrinter printer;
    QPrintDialog print(&printer);
    english = qtsOwn(englishTextsOf(&print, true));
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(", ")).toStdString();
    QPageSetupDialog setup(&printer);
    english = qtsOwn(englishTextsOf(&setup, true));
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(", ")).toStdString();
}

TEST(QtTranslations, AFolderWithoutThemLoadsNothingAndChangesNothing)
{
    EXPECT_EQ(InstallQtTranslations(QStringLiteral("/nonexistent")), 0);
    EXPECT_TRUE(qApp->findChildren<QTranslator *>().isEmpty());
}
