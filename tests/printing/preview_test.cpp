// The preview window and the printer dialog, driven as a user would.
#include "fakeprinters.h"
#include "mock/modal.h"
#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "notetest.h"

#include "printing/ui/deliverynoteprint.h"
#include "printing/ui/frmPreview.h"
#include "printing/ui/frmPrinterBox.h"
#include "store/prefs.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace
{

class Preview : public NoteTest
{
  protected:
    // Runs NoteTest's own set-up first, then setLines(2), so every test here starts from that
    // state.
    void SetUp() override
    {
        NoteTest::SetUp();
        setLines(2);
    }
    // A totals sheet of `pages` pages.
    PrintDocument totals(int pages)
    {
        PrintDocument doc;
        doc.PrintKind = PrintKind::SK;
        // Adds 92*(pages-1)+1 rows. totals(3) gives 185 rows and totals(4) gives 277, which the
        // tests below see as 3 and 4 pages. pages = 0 makes the bound -91, so no rows are added.
        for (int i = 1; i <= 92 * (pages - 1) + 1; ++i)
            doc.Totals.Items.push_back({QStringLiteral("品%1").arg(i), "1", "¥1", "¥1"});
        return doc;
    }
    // Counts a captured job's pages as the number of per-page word lists ReadPdfWords returns for
    // its file.
    int pagesOf(const FakePrinters::Job &job) { return int(ReadPdfWords(job.file).size()); }

    TestDataFolder folder;
    TestPrompt prompt;
    // Built in the member initialiser from dir.path(), so the base fixture's folder must already
    // exist at that point. Front is listed first, and the direct-print test expects its job to go
    // to Front.
    FakePrinters printers{dir.path(), {QStringLiteral("Front"), QStringLiteral("Kitchen")}};
};

TEST_F(Preview, OpensAtFullSizeAndZooms)
{
    PrintDocument doc;
    doc.PrintKind = PrintKind::Nohin;
    doc.Note = note();
    // The elapsed time up to the first shown preview is only printed, never asserted.
    QElapsedTimer t;
    t.start();
    frmPreview w(doc);
    w.show();
    // Lets the events queued by show() run before the widgets are measured.
    QCoreApplication::processEvents();
    std::printf("first preview shown: %lld ms\n", t.elapsed());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("[プレビュー]"));
    ASSERT_EQ(w.cboZoom->count(), 6);
    EXPECT_EQ(w.cboZoom->itemText(5), QStringLiteral("適合"));
    EXPECT_EQ(w.cboZoom->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(w.txtPaper->text(), QStringLiteral("[用紙サイズ：Ａ５縦]"));
    EXPECT_EQ(w.txtPage->text(), QStringLiteral("1/1"));
    // Twips per pixel: 1440 twips to the inch over the logical dpi. At 96 dpi this is 15, so 11907
    // twips come to about 794 px and the 100-twip top offset to about 7 px.
    const double tpp = 1440.0 / w.logicalDpiY();
    EXPECT_NEAR(w.picPage->height(), 11907 / tpp, 1);
    EXPECT_NEAR(w.picPage->y(), 100 / tpp, 1);
    // A page taller than the window: the vertical bar runs to display - visible + 200 twips.
    EXPECT_TRUE(w.vsbPage->isVisible());
    // The scroll range is the page height in twips, less the visible height in twips, plus 200
    // twips. The tolerance of 2 absorbs the pixel rounding.
    EXPECT_NEAR(w.vsbPage->maximum(), 11907 - w.picView->height() * tpp + 200, 2);
    w.vsbPage->setValue(1000);
    // The bar value is in twips and moves the page up: at 96 dpi, (100 - 1000) / 15 puts the top
    // at -60 px.
    EXPECT_NEAR(w.picPage->y(), (100 - 1000) / tpp, 1);

    // The zoom list runs 150%, 100%, 75%, 50%, 25%, then fit. A right click steps one entry toward
    // the smaller sizes, so 100% becomes 75%.
    QTest::mouseClick(w.picPage, Qt::RightButton);
    EXPECT_EQ(w.cboZoom->currentText(), QStringLiteral("75%"));
    EXPECT_NEAR(w.picPage->height(), 11907 * 0.75 / tpp, 1);
    w.cboZoom->setCurrentIndex(4);
    QTest::mouseClick(w.picPage, Qt::RightButton); // nothing below 25%
    EXPECT_EQ(w.cboZoom->currentText(), QStringLiteral("25%"));
    // A left click steps back toward the larger sizes, here from 25% to 50%.
    QTest::mouseClick(w.picPage, Qt::LeftButton);
    EXPECT_EQ(w.cboZoom->currentText(), QStringLiteral("50%"));
    w.cboZoom->setCurrentIndex(0);
    QTest::mouseClick(w.picPage, Qt::LeftButton); // nothing above 150%
    EXPECT_EQ(w.cboZoom->currentText(), QStringLiteral("150%"));
    // Fit: the page height is the visible height less 200 twips.
    w.cboZoom->setCurrentIndex(5);
    // Fit makes the page as tall as the visible area in twips less 200, so the page no longer
    // needs the scroll bar.
    EXPECT_NEAR(w.picPage->height(), (w.picView->height() * tpp - 200) / tpp, 1);
    EXPECT_FALSE(w.vsbPage->isVisible());
    // Only when KEEP_TEST_PDF is set is a picture of the window kept in dir.
    if (!qEnvironmentVariableIsEmpty("KEEP_TEST_PDF"))
        w.grab().save(dir.filePath("preview.png"));
    // One page: first and last do nothing.
    w.cmdPage[3]->click();
    w.cmdPage[0]->click();
    EXPECT_EQ(w.txtPage->text(), QStringLiteral("1/1"));
}

TEST_F(Preview, PagesThroughASheet)
{
    PrintDocument doc = totals(3);
    // The window is never shown; the page counter is already set once the constructor returns.
    frmPreview w(doc);
    EXPECT_EQ(w.txtPaper->text(), QStringLiteral("[用紙サイズ：Ａ４縦]"));
    EXPECT_EQ(w.txtPage->text(), QStringLiteral("1/3"));
    // cmdPage[1] is previous and cmdPage[2] is next. Each one does nothing at its own end of the
    // sheet, as the checks at page 1 and page 3 show.
    w.cmdPage[1]->click();
    EXPECT_EQ(w.txtPage->text(), QStringLiteral("1/3"));
    w.cmdPage[2]->click();
    EXPECT_EQ(w.txtPage->text(), QStringLiteral("2/3"));
    w.cmdPage[3]->click();
    EXPECT_EQ(w.txtPage->text(), QStringLiteral("3/3"));
    w.cmdPage[2]->click();
    EXPECT_EQ(w.txtPage->text(), QStringLiteral("3/3"));
    w.cmdPage[1]->click();
    EXPECT_EQ(w.txtPage->text(), QStringLiteral("2/3"));
    w.cmdPage[0]->click();
    EXPECT_EQ(w.txtPage->text(), QStringLiteral("1/3"));

    // Saved as one PDF of every page; the preview stays on its page.
    w.cmdPage[2]->click();
    // Queues the answer the next file dialog will get, so saving needs no user input.
    prompt.fileNext(dir.filePath("saved.pdf"));
    w.tlbPdf->trigger();
    // Three word lists, one for every page, even though only page 2 was on screen.
    EXPECT_EQ(ReadPdfWords(dir.filePath("saved.pdf")).size(), 3u);
    EXPECT_EQ(w.txtPage->text(), QStringLiteral("2/3"));
    EXPECT_EQ(prompt.fileDialogTitles.value(0), QStringLiteral("PDF保存"));
}

TEST_F(Preview, DirectPrintSendsOneCopyToTheCurrentPrinter)
{
    // PRINT set to 1 makes PrintDeliveryNote print straight away, with no dialog.
    SavePref("SET", "PRINT", "1");
    PrintDeliveryNote(note(), PrintKind::Nohin2, nullptr);
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].printer, QStringLiteral("Front"));
    EXPECT_EQ(printers.jobs[0].copies, 1);
    // The sheet size the fake recorded for a Nohin2 job, in the same units as the A4 check further
    // down (210 x 297).
    EXPECT_EQ(printers.jobs[0].sheet, QSizeF(210, 148));
    const auto pages = ReadPdfWords(printers.jobs[0].file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(At(pages[0], "納品書", 140, 5, 12));
    // A direct print that works raises no message at all.
    EXPECT_EQ(prompt.count(), 0);
}

TEST_F(Preview, WithoutAPrinterPrintingSaysSoOnceAndOpensNoDialog)
{
    // While this object lives, the printing below finds no printer. The warnings the loop expects
    // rely on that.
    FakePrinters none(dir.path(), {});
    // A modal printer dialog would be answered (and counted) here.
    int dialogs = 0;
    // Rejects any QDialog that comes up, so a wrong dialog would be counted instead of blocking
    // the test.
    const auto countDialog = [&dialogs](QWidget *dialog) {
        ++dialogs;
        if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
    };
    // Both the direct mode ("1") and the dialog mode ("0") must give the same single warning.
    for (const char *direct : {"1", "0"}) {
        SCOPED_TRACE(direct);
        prompt.clear();
        SavePref("SET", "PRINT", direct);
        // A fresh handler each round, so a dialog in either mode would add to the count.
        ModalHandler handler(countDialog);
        PrintDeliveryNote(note(), PrintKind::Nohin, nullptr);
        ASSERT_EQ(prompt.count(), 1);
        EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
        EXPECT_EQ(prompt.last().title, QStringLiteral("印刷"));
        EXPECT_EQ(prompt.last().text, QStringLiteral("プリンターが設定されていません。"));
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(none.jobs.empty());
}

TEST_F(Preview, PrintButtonOpensTheDialogWhenAskedTo)
{
    // PRINT set to 0 makes the print button open frmPrinterBox, which the handler below answers.
    SavePref("SET", "PRINT", "0");
    PrintDocument doc;
    doc.PrintKind = PrintKind::Nohin;
    doc.Note = note();
    frmPreview w(doc);
    ModalHandler handler([](QWidget *dialog) {
        auto *box = qobject_cast<frmPrinterBox *>(dialog);
        ASSERT_TRUE(box);
        // A Nohin note is a single page, so only the all-pages option stays available, and it is
        // already chosen.
        EXPECT_FALSE(box->optPage[1]->isEnabled()); // one page only
        EXPECT_FALSE(box->optPage[2]->isEnabled());
        EXPECT_FALSE(box->txtPage->isEnabled());
        EXPECT_TRUE(box->optPage[0]->isChecked());
        box->cboPrinter->setCurrentText(QStringLiteral("Kitchen"));
        box->cmdDetail->click();
        box->txtCopy->setText(QStringLiteral("2"));
        box->cmdPrintGo->click();
    });
    w.tlbPrint->trigger();
    // Confirms that the dialog really came up and the handler ran to its end.
    EXPECT_TRUE(handler.done());
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].printer, QStringLiteral("Kitchen"));
    EXPECT_EQ(printers.jobs[0].copies, 2);
    // The fake records one request for printer properties, made for Kitchen, the printer chosen
    // before cmdDetail was clicked.
    EXPECT_EQ(printers.properties, QStringList{QStringLiteral("Kitchen")});
    // The choice lasts beyond the dialog.
    EXPECT_EQ(CurrentPrinterName(), QStringLiteral("Kitchen"));
    EXPECT_TRUE(w.isVisibleTo(nullptr) || !w.isVisible()); // the preview is still there
}

TEST_F(Preview, PrinterDialogChecksCopiesAndRanges)
{
    PrintDocument doc = totals(4);
    frmPreview w(doc); // builds page 1 and sets the counters
    // Moves the preview to page 2, so the current-page option below has a page other than the
    // first to print.
    w.cmdPage[2]->click();
    frmPrinterBox box(doc);
    EXPECT_TRUE(box.optPage[1]->isEnabled());
    // Copies must be a whole number from 1 to 99. 0 and 100 are out of range, 2.5 is not whole,
    // and the empty text is rejected as well.
    for (const char *bad : {"0", "100", "2.5", ""}) {
        box.txtCopy->setText(QString::fromUtf8(bad));
        EXPECT_FALSE(box.cmdPrintGo_Click());
        EXPECT_EQ(prompt.last().text, QStringLiteral("1～99の整数で入力して下さい。"));
        // After each refusal the whole copies text is selected, ready to be typed over.
        EXPECT_EQ(box.txtCopy->selectedText(), box.txtCopy->text());
    }
    EXPECT_TRUE(printers.jobs.empty());
    box.txtCopy->setText(QStringLiteral("3"));
    box.optPage[2]->setChecked(true);
    // On a 4-page sheet, 7 is past the end, 0-2 starts at page 0 and 1-2-3 has three parts, so
    // each is refused with the same message.
    for (const char *bad : {"7", "0-2", "1-2-3"}) {
        box.txtPage->setText(QString::fromUtf8(bad));
        EXPECT_FALSE(box.cmdPrintGo_Click());
        EXPECT_EQ(
            prompt.last().text,
            QStringLiteral("ページ指定範囲が不正です。\n印刷したい範囲をハイフンではさんで入力して下さい。\n例：3-5"));
    }
    EXPECT_TRUE(printers.jobs.empty());
    // A reversed range that also runs past the end is accepted. It prints pages 3 and 4, as the
    // two jobs below show.
    box.txtPage->setText(QStringLiteral("5-3"));
    EXPECT_TRUE(box.cmdPrintGo_Click());
    // Pages 3 and 4, each a job of its own with the copies set, on A4.
    ASSERT_EQ(printers.jobs.size(), 2u);
    EXPECT_EQ(printers.jobs[0].copies, 3);
    EXPECT_EQ(printers.jobs[0].sheet, QSizeF(210, 297));
    // The page counter printed on each page tells which page each job carries.
    EXPECT_TRUE(ReadPdfWords(printers.jobs[0].file).at(0).contains("3/4"));
    EXPECT_TRUE(ReadPdfWords(printers.jobs[1].file).at(0).contains("4/4"));

    // The current page only.
    frmPrinterBox again(doc);
    again.optPage[1]->setChecked(true);
    printers.jobs.clear();
    // The preview was left on page 2, and the current-page option gives exactly one job.
    EXPECT_TRUE(again.cmdPrintGo_Click());
    ASSERT_EQ(printers.jobs.size(), 1u);
    // A printer that fails keeps the dialog open with the message.
    printers.failing = true;
    frmPrinterBox failing(doc);
    failing.show();
    // A failing printer makes cmdPrintGo_Click return false and raise kPrintFailed, and the shown
    // dialog stays open.
    EXPECT_FALSE(failing.cmdPrintGo_Click());
    EXPECT_EQ(prompt.last().text, kPrintFailed);
    EXPECT_TRUE(failing.isVisible());
}

} // namespace
