// The counter's window of the phones: a code with its QR code, the paired devices, revoking.
#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "platform/clock.h"
#include "shopnet/ui/frmShopNet.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>

namespace
{

// Clock pinned at noon, so a code shows an expiry of 12:05 and a device first used now shows
// 12:00; the empty first staff entry is left out of the combo, which is why three names give two
// choices.
struct FrmShopNetTest : ::testing::Test {
    TestDataFolder folder;
    TestPrompt prompt;
    const QStringList staff{QString(), "田中", "佐藤"};
    void SetUp() override { Clock::Pin(QDateTime(QDate(2024, 5, 10), QTime(12, 0))); }
    void TearDown() override { Clock::Unpin(); }
};

TEST_F(FrmShopNetTest, ShownCodePairsTheChosenStaffMembersPhoneOnce)
{
    frmShopNet w(folder.path(), "http://192.168.1.10:8080", staff);
    ASSERT_EQ(w.cboStaff->count(), 2);
    // With the empty name dropped, index 1 is 佐藤, as the label's first line confirms.
    w.cboStaff->setCurrentIndex(1);
    w.cmdPair->click();
    // The label holds three lines: a heading naming the staff member, the code, and its expiry.
    const QStringList lines = w.lblCode->text().split('\n');
    ASSERT_EQ(lines.size(), 3) << w.lblCode->text().toStdString();
    EXPECT_EQ(lines[0], "佐藤 さんの登録コード");
    EXPECT_EQ(lines[2], "12:05 まで有効（一度だけ使えます）");
    ASSERT_FALSE(w.picQr->pixmap().isNull());
    EXPECT_GT(w.picQr->pixmap().width(), 100);
    // SORANOWA_SHOTS=FOLDER keeps a picture of the window, to look at.
    if (const QString shots = qEnvironmentVariable("SORANOWA_SHOTS"); !shots.isEmpty())
        w.grab().save(shots + "/frmShopNet.png");

    // The code is shown with dashes for reading aloud; they are removed before redeeming.
    QString code = lines[1];
    code.remove('-');
    // A separate book on the same folder redeems the code, as the phone-facing server would.
    DeviceBook book(folder.path());
    const auto session = book.Redeem(code);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->device.staff, "佐藤");
    // The list is refilled by hand, since the redemption went through another book.
    w.FillDevices();
    ASSERT_EQ(w.lsvDevices->topLevelItemCount(), 1);
    EXPECT_EQ(w.lsvDevices->topLevelItem(0)->text(0), "佐藤");
    EXPECT_EQ(w.lsvDevices->topLevelItem(0)->text(1), "2024/05/10 12:00");
    // Pairing asks nothing of the user.
    EXPECT_EQ(prompt.count(), 0);
}

TEST_F(FrmShopNetTest, QrCodeReadsAsThePairingAddressWithTheCodeAfterTheHash)
{
    // The check needs an outside QR reader and is skipped where it is not installed.
    const QString reader = QStandardPaths::findExecutable("zbarimg");
    if (reader.isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is missing";
    frmShopNet w(folder.path(), "http://192.168.1.10:8080", staff);
    w.cmdPair->click();
    const QString picture = folder.file("qr.png");
    ASSERT_TRUE(w.picQr->pixmap().save(picture));
    QProcess zbar;
    zbar.start(reader, {"--quiet", "--raw", picture});
    ASSERT_TRUE(zbar.waitForFinished(10000));
    // value(1) gives an empty code rather than failing if the label has fewer lines.
    QString code = w.lblCode->text().split('\n').value(1);
    code.remove('-');
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), "http://192.168.1.10:8080/pair#" + code);
}

TEST_F(FrmShopNetTest, RevokeAsksAndEndsTheSessionAtOnce)
{
    DeviceBook book(folder.path());
    // 田中 pairs at 12:00 and 佐藤 at 12:30, so 佐藤 is the more recent and sorts to the top row.
    const auto kept = book.Redeem(book.IssueCode("田中"));
    Clock::Pin(QDateTime(QDate(2024, 5, 10), QTime(12, 30)));
    const auto lost = book.Redeem(book.IssueCode("佐藤"));
    ASSERT_TRUE(kept && lost);
    frmShopNet w(folder.path(), "http://192.168.1.10:8080", staff);
    ASSERT_EQ(w.lsvDevices->topLevelItemCount(), 2);
    // Revoke stays disabled until a device row is selected.
    EXPECT_FALSE(w.cmdRevoke->isEnabled());
    // Most recently used first.
    w.lsvDevices->setCurrentItem(w.lsvDevices->topLevelItem(0));
    ASSERT_TRUE(w.cmdRevoke->isEnabled());

    // Answering No leaves the session working.
    prompt.answerNext(PromptAnswer::No);
    w.cmdRevoke->click();
    EXPECT_TRUE(book.SessionFor(lost->token));
    // The top row is selected again before the second click, whose prompt the test expects to go
    // through.
    w.lsvDevices->setCurrentItem(w.lsvDevices->topLevelItem(0));
    w.cmdRevoke->click();
    ASSERT_EQ(prompt.count(), 2);
    EXPECT_EQ(prompt.last().title, "スマートフォン連携");
    EXPECT_EQ(prompt.last().text, "佐藤 さんの端末の登録を解除しますか？\nこの端末からは、すぐに使えなくなります。");
    EXPECT_FALSE(book.SessionFor(lost->token));
    EXPECT_TRUE(book.SessionFor(kept->token));
    ASSERT_EQ(w.lsvDevices->topLevelItemCount(), 1);
    EXPECT_EQ(w.lsvDevices->topLevelItem(0)->text(0), "田中");
}

TEST_F(FrmShopNetTest, StoppedServerOffersNoCode)
{
    // An empty address stands for a stopped server.
    frmShopNet w(folder.path(), QString(), staff);
    EXPECT_FALSE(w.cmdPair->isEnabled());
    EXPECT_EQ(w.lblAddress->text(), "停止中です。詳細設定の「スマートフォン連携」で有効にしてください。");
}

} // namespace
