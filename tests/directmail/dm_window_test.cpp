// The direct-mail windows driven as the staff use them: an extraction, a customer declining mail
// in the detail window, registering and deleting history, closing, and the paper window's checks.
#include "dmtest.h"

#include "customers/ui/frmCust.h"
#include "directmail/ui/frmDM.h"
#include "directmail/ui/frmDMPaper.h"
#include "mock/modal.h"
#include "mock/waitfor.h"
#include "store/cp932.h"
#include "store/prefs.h"
#include "store/settingfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QHeaderView>
#include <QFile>

namespace
{

// Adds to DmTest a screenshot helper and a way to pick the extraction target the way a user's
// choice would.
class DmWindow : public DmTest
{
  protected:
    // With SORANOWA_SHOTS set to a folder, the window as the staff see it at the frame sizes the
    // program runs in (the child area of 1366x768 and 1024x768 screens).
    static void shoot(QWidget &w, const char *name)
    {
        const QString dir = qEnvironmentVariable("SORANOWA_SHOTS");
        if (dir.isEmpty())
            return;
        const QSize original = w.size();
        // Only frmDM is resized to each frame size; any other window, such as the paper dialog, is
        // saved twice at its own size, once per file name.
        for (const QSize &size : {QSize(1300, 600), QSize(980, 600)}) {
            if (qobject_cast<frmDM *>(&w))
                w.resize(size);
            // Files are named by window and width, for example frmDM-pick-1300.png and
            // frmDM-pick-980.png.
            w.grab().save(QStringLiteral("%1/%2-%3.png").arg(dir, QString::fromLatin1(name)).arg(size.width()));
        }
        // Restores the size so later steps of the test see the window unchanged.
        w.resize(original);
    }
    void chooseTarget(frmDM &w, int target)
    {
        w.cboTar->setCurrentIndex(target);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice;
        // emitting it runs the window's reaction to the new target, such as preset conditions and
        // enabled dates.
        emit w.cboTar->activated(target);
    }
};

TEST_F(DmWindow, ExtractDeclineInDetailRegisterDeleteAndCloseWritesHistory)
{
    standardSet();
    std::vector<std::pair<qint64, qint64>> progress;
    // The callback collects each (value, maximum) progress pair the window reports while it builds
    // its snapshot; at least two are expected, the first already complete.
    auto *w = new frmDM(*data, [&](qint64 v, qint64 m) { progress.emplace_back(v, m); });
    w->resize(900, 600);
    w->show();
    EXPECT_EQ(w->SnapshotSize(), 6);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), std::make_pair(qint64(7), qint64(7)));
    // Opening state: 全顧客, すべて, the conditions and the result buttons disabled.
    EXPECT_EQ(w->cboTar->currentText(), QStringLiteral("全顧客"));
    EXPECT_EQ(w->cboMoku->currentText(), QStringLiteral("季節の挨拶"));
    EXPECT_TRUE(w->optPic[1]->isChecked());
    EXPECT_FALSE(w->chkCon[0]->isEnabled());
    EXPECT_EQ(w->cboKaisu->currentText(), QStringLiteral("50"));
    EXPECT_EQ(w->dtpFirst->date(), kNow.date());
    for (QPushButton *b : {w->cmdCustView, w->cmdGo[0], w->cmdGo[1], w->cmdRegist, w->cmdEx})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(w->cmdDel[0]->isEnabled());

    // 休眠顧客 on 2024/03/01: last order on or before the day, and the one who never ordered.
    chooseTarget(*w, 3);
    EXPECT_TRUE(w->optPic[0]->isChecked());
    EXPECT_TRUE(w->chkCon[1]->isChecked());
    EXPECT_FALSE(w->dtpFirst->isEnabled());
    EXPECT_TRUE(w->dtpLast->isEnabled());
    EXPECT_EQ(w->cboLast->currentText(), QStringLiteral("以前"));
    w->dtpLast->setDate(kDay);
    // Index 2 of the purpose list is the one the history row below shows as 利用促進.
    w->cboMoku->setCurrentIndex(2);
    QTest::mouseClick(w->cmdPic, Qt::LeftButton);
    // Three of the six customers qualify; the last row, a customer with no orders, shows dashes
    // for both dates and a count of 000.
    ASSERT_EQ(w->ResultCount(), 3);
    EXPECT_EQ(w->lblNum->text(), QStringLiteral("3名"));
    EXPECT_EQ(w->ResultRowTexts(0),
              (QStringList{QStringLiteral("00001"), QStringLiteral("ｱｵｷ"), QStringLiteral("2024/03/01"),
                           QStringLiteral("2024/03/01"), QStringLiteral("005")}));
    EXPECT_EQ(w->ResultRowTexts(2),
              (QStringList{QStringLiteral("00004"), QStringLiteral("ｴﾉﾓﾄ"), QStringLiteral("-----"),
                           QStringLiteral("-----"), QStringLiteral("000")}));
    EXPECT_TRUE(w->cmdRegist->isEnabled());
    shoot(*w, "frmDM-pick");

    // The second row's detail: "しない" and OK take the customer off the list.
    w->lsvList->setCurrentIndex(w->lsvList->model()->index(1, 0));
    // Handles the modal frmCust that cmdCustView opens: it picks the second DM option (しない) and
    // presses OK.
    ModalHandler detail([](QWidget *dialog) {
        auto *cust = qobject_cast<frmCust *>(dialog);
        ASSERT_NE(cust, nullptr);
        QTest::mouseClick(cust->optDM[1], Qt::LeftButton);
        QTest::mouseClick(cust->cmdOk[0], Qt::LeftButton);
    });
    // Returns after the modal closes; done() confirms the handler ran, and the declined customer
    // is gone with the last row moving up to index 1.
    QTest::mouseClick(w->cmdCustView, Qt::LeftButton);
    EXPECT_TRUE(detail.done());
    ASSERT_EQ(w->ResultCount(), 2);
    EXPECT_EQ(w->ResultRowTexts(1).at(0), QStringLiteral("00004"));
    EXPECT_EQ(w->lblNum->text(), QStringLiteral("2名"));
    // A detail window opened elsewhere is heard through the slot, at the next refresh.
    w->DirectMailDeclined(QStringLiteral("4"));
    EXPECT_EQ(w->ResultCount(), 2);
    w->Re_view();
    EXPECT_EQ(w->ResultCount(), 1);

    // Registering asks first; No registers nothing.
    prompt.answerNext(PromptAnswer::No);
    QTest::mouseClick(w->cmdRegist, Qt::LeftButton);
    EXPECT_EQ(w->HistoryCount(), 0);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録確認"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("DM宛名印刷履歴に登録してもよろしいですか？"));
    EXPECT_EQ(prompt.last().icon, PromptIcon::Information);
    QTest::mouseClick(w->cmdRegist, Qt::LeftButton);
    ASSERT_EQ(w->HistoryCount(), 1);
    // The condition text is sixteen spaces and then the last-order clause, compared whole both in
    // the list and in the file.
    const QString condition = QString(16, QLatin1Char(' ')) + QStringLiteral("2024/03/01以前、");
    // Columns are registration day, target, purpose, condition and the count 0001 for the one
    // customer left.
    EXPECT_EQ(w->HistoryRowTexts(0), (QStringList{QStringLiteral("2024/05/10"), QStringLiteral("休眠顧客"),
                                                  QStringLiteral("利用促進"), condition, QStringLiteral("0001")}));
    EXPECT_TRUE(w->cmdDel[1]->isEnabled());

    // A second entry with everyone, then sorted by 人数 descending: the file follows the list.
    chooseTarget(*w, 0);
    QTest::mouseClick(w->cmdPic, Qt::LeftButton);
    // The two who declined stay off the list, though the snapshot is older than their choice.
    EXPECT_EQ(w->ResultCount(), 3);
    QTest::mouseClick(w->cmdRegist, Qt::LeftButton);
    ASSERT_EQ(w->HistoryCount(), 2);
    // Two clicks on the 人数 header leave the list descending, so the entry counting three comes
    // first.
    emit w->lsvRireki->header()->sectionClicked(4);
    emit w->lsvRireki->header()->sectionClicked(4);
    EXPECT_EQ(w->HistoryRowTexts(0).at(4), QStringLiteral("0003"));

    // Deleting the selected entry asks, then a third entry is deleted again.
    QTest::mouseClick(w->cmdRegist, Qt::LeftButton);
    ASSERT_EQ(w->HistoryCount(), 3);
    // Row 2 is the entry just added; cmdDel[0] deletes the selected entry, while cmdDel[1] in the
    // next test clears all.
    w->lsvRireki->setCurrentItem(w->lsvRireki->topLevelItem(2));
    // The prompt offers No as its default, yet with no answer queued the deletion goes ahead and
    // the count drops to two.
    QTest::mouseClick(w->cmdDel[0], Qt::LeftButton);
    EXPECT_EQ(prompt.last().title, QStringLiteral("削除確認"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("削除してもよろしいですか？"));
    EXPECT_EQ(prompt.last().defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(w->HistoryCount(), 2);

    w->tabMain->setCurrentIndex(1);
    shoot(*w, "frmDM-history");
    w->close();
    // Each line of dm.snw is quoted and tab-separated: timestamp, target index, purpose index,
    // condition and count, in CP932 with CRLF endings.
    const QByteArray expected = ToCp932(QStringLiteral("\"2024/05/10 18:45:12\t0\t2\tすべて\t3\"\r\n"
                                                       "\"2024/05/10 18:45:12\t3\t2\t%1\t1\"\r\n")
                                            .arg(condition));
    EXPECT_EQ(folder.read(QStringLiteral("dm.snw")), expected);
    ASSERT_EQ(data->settings.DmHistory.size(), 3u);
    EXPECT_EQ(data->settings.DmHistory[1].DmCount, 3);
}

TEST_F(DmWindow, DeleteAllEmptiesTheHistoryAndClosingRemovesTheFile)
{
    // One customer, so the window has something to list while its history comes from the file.
    add(QStringLiteral("ｱｵｷ"), 0, 0, 0);
    folder.write(QStringLiteral("dm.snw"), ToCp932(QStringLiteral("\"2023/12/01 09:05:00\t0\t1\tすべて\t12\"\r\n")));
    // Loaded into the settings before the window is built, since the window shows the history it
    // finds there.
    ASSERT_TRUE(LoadDmHistory(data->settings));
    auto *w = new frmDM(*data);
    ASSERT_EQ(w->HistoryCount(), 1);
    // Target index 0 in the file appears as 全顧客 in the list.
    EXPECT_EQ(w->HistoryRowTexts(0).at(1), QStringLiteral("全顧客"));
    EXPECT_TRUE(w->cmdDel[0]->isEnabled());
    prompt.answerNext(PromptAnswer::No);
    // cmdDel[1] clears every entry; the queued No keeps the one entry, and the second click with
    // no queued answer removes it.
    QTest::mouseClick(w->cmdDel[1], Qt::LeftButton);
    EXPECT_EQ(w->HistoryCount(), 1);
    QTest::mouseClick(w->cmdDel[1], Qt::LeftButton);
    EXPECT_EQ(w->HistoryCount(), 0);
    // With no entries left, both delete buttons are disabled.
    EXPECT_FALSE(w->cmdDel[0]->isEnabled());
    EXPECT_FALSE(w->cmdDel[1]->isEnabled());
    w->close();
    // An empty history on close removes dm.snw instead of writing an empty file.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("dm.snw"))));
}

TEST_F(DmWindow, ExportAsksForAFileAndReportsCompletion)
{
    add(QStringLiteral("ﾔﾏﾀﾞ"), 0, 0, 0, 0, QStringLiteral("1600023"));
    frmDM w(*data);
    QTest::mouseClick(w.cmdPic, Qt::LeftButton);
    ASSERT_EQ(w.ResultCount(), 1);
    // An empty file name is what a cancelled dialog returns; no message is shown and nothing is
    // written.
    prompt.fileNext(QString()); // cancelled: nothing written, nothing said
    QTest::mouseClick(w.cmdEx, Qt::LeftButton);
    EXPECT_EQ(prompt.count(), 0);
    prompt.fileNext(folder.file(QStringLiteral("list.csv")));
    QTest::mouseClick(w.cmdEx, Qt::LeftButton);
    // Each exported line is the name, the postcode with a hyphen and two address fields, quoted,
    // comma-separated, in CP932 with CRLF.
    EXPECT_EQ(folder.read(QStringLiteral("list.csv")),
              ToCp932(QStringLiteral("\"ﾔﾏﾀﾞ\",\"160-0023\",\"新宿区西新宿2-8-1\",\"空ビル2F\"\r\n")));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("完了"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("エクスポートが完了しました。"));
}

TEST_F(DmWindow, PaperWindowChecksFieldsAndTheA4Limits)
{
    frmDMPaper w;
    w.show();
    // The window is made active so focus changes and Tab reach its fields, which the checks on
    // leaving a field depend on.
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    EXPECT_EQ(w.txtA[0]->text(), QStringLiteral("23.5"));
    EXPECT_EQ(w.txtA[4]->text(), QStringLiteral("7"));
    EXPECT_FALSE(w.cmdApply->isEnabled());
    shoot(w, "frmDMPaper");

    // Leaving a field: not a number, out of range, a label lower than 24.6 mm.
    w.txtA[3]->setFocus();
    w.txtA[3]->setText(QStringLiteral("abc"));
    QTest::keyClick(w.txtA[3], Qt::Key_Tab);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("数字以外は入力できません。"));
    // After the warning, focus returns to the field so the value can be corrected.
    EXPECT_TRUE(w.txtA[3]->hasFocus() || QApplication::focusWidget() == w.txtA[3]);
    prompt.clear();
    w.txtA[3]->setText(QStringLiteral("20"));
    QTest::keyClick(w.txtA[3], Qt::Key_Tab);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("不正な値"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("24.6mm未満は設定できません。"));
    prompt.clear();
    w.txtA[3]->setText(QStringLiteral("33.9"));
    w.txtA[2]->setFocus();
    w.txtA[2]->setText(QStringLiteral("201"));
    QTest::keyClick(w.txtA[2], Qt::Key_Tab);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("不正な数値が入力されました。"));
    prompt.clear();

    // 7 + 3 x 68 = 211 is refused and nothing is stored; 67.6 fits.
    QTest::keyClicks(w.txtA[2], QStringLiteral("x"));
    w.txtA[2]->setText(QStringLiteral("68"));
    EXPECT_TRUE(w.cmdApply->isEnabled());
    QTest::mouseClick(w.cmdApply, Qt::LeftButton);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("不正な設定"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("横幅がA4サイズ（210mm）を超えています。"));
    // PAPER/WIDTH stays empty, so a failed check on Apply stores nothing.
    EXPECT_EQ(GetPref(QStringLiteral("PAPER"), QStringLiteral("WIDTH")), QString());
    // 7 + 3 x 67.6 = 209.8 fits the width, and eight rows give 23.5 + 33.9 x 8 = 294.7, within
    // 297.
    w.txtA[2]->setText(QStringLiteral("67.6"));
    w.txtA[4]->setText(QStringLiteral("8"));
    QTest::mouseClick(w.cmdApply, Qt::LeftButton);
    // Still one message: the valid settings saved without any new prompt.
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(GetPref(QStringLiteral("PAPER"), QStringLiteral("WIDTH")), QStringLiteral("67.6"));
    EXPECT_EQ(GetPref(QStringLiteral("PAPER"), QStringLiteral("TATE")), QStringLiteral("8"));
    // Saving clears the changed state, so cmdApply is disabled again.
    EXPECT_FALSE(w.cmdApply->isEnabled());
    // 23.5 + 33.9 x 9 = 328.6 is too tall.
    QTest::keyClicks(w.txtA[4], QStringLiteral("9"));
    w.txtA[4]->setText(QStringLiteral("9"));
    // OK runs the same checks as Apply and keeps the window open when they fail.
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(prompt.last().text, QStringLiteral("縦幅がA4サイズ（297mm）を超えています。"));
    EXPECT_TRUE(w.isVisible());

    // The defaults come back; closing asks, Cancel stays, No closes without saving.
    QTest::mouseClick(w.cmdAone, Qt::LeftButton);
    EXPECT_EQ(w.txtA[2]->text(), QStringLiteral("64"));
    prompt.answerNext(PromptAnswer::Cancel);
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(prompt.last().text, QStringLiteral("用紙設定が変更されています。保存しますか？"));
    EXPECT_TRUE(w.isVisible());
    prompt.answerNext(PromptAnswer::No);
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // Closing with No keeps the width last saved by Apply.
    EXPECT_EQ(GetPref(QStringLiteral("PAPER"), QStringLiteral("WIDTH")), QStringLiteral("67.6"));
}

} // namespace
