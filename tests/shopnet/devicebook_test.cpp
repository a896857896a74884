// Pairing codes and sessions as the device book keeps them in the data folder.
#include "mock/testfolder.h"
#include "platform/clock.h"
#include "shopnet/devicebook.h"

#include <gtest/gtest.h>

#include <QFile>

namespace
{

struct DeviceBookTest : ::testing::Test {
    TestDataFolder folder;
    const QDateTime start{QDate(2024, 5, 10), QTime(12, 0)};
    void SetUp() override { Clock::Pin(start); }
    void TearDown() override { Clock::Unpin(); }
};

TEST_F(DeviceBookTest, CodeIsOneTimeAndExpiresAfterFiveMinutes)
{
    DeviceBook book(folder.path());
    const QString code = book.IssueCode("佐藤");
    ASSERT_EQ(code.size(), 8);
    // The headless tool and the program are two processes: a code issued by one redeems in the other.
    DeviceBook other(folder.path());
    const auto session = other.Redeem(code);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->device.staff, "佐藤");
    EXPECT_FALSE(book.Redeem(code)) << "a replayed code pairs a second device";

    const QString late = book.IssueCode("田中");
    Clock::Pin(start.addSecs(5 * 60 - 1));
    const QString inTime = book.IssueCode("田中");
    Clock::Pin(start.addSecs(5 * 60));
    EXPECT_FALSE(book.Redeem(late)) << "a code five minutes old still pairs";
    EXPECT_TRUE(book.Redeem(inTime));
    EXPECT_FALSE(book.Redeem("00000000"));
}

TEST_F(DeviceBookTest, SessionsRevokeAtOnceExpireUnusedAndAreNotStoredInTheFile)
{
    DeviceBook book(folder.path());
    const auto a = book.Redeem(book.IssueCode("佐藤"));
    const auto b = book.Redeem(book.IssueCode("田中"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->token.size(), 32);
    EXPECT_NE(a->token, b->token);
    EXPECT_NE(a->device.requestToken, a->token);
    ASSERT_TRUE(book.SessionFor(a->token));
    EXPECT_EQ(book.SessionFor(b->token)->staff, "田中");
    // One character changed, whatever the token happened to end with.
    const QChar last = a->token.back() == '0' ? '1' : '0';
    EXPECT_FALSE(book.SessionFor(a->token.left(31) + last));

    const QByteArray file = folder.read(DeviceBook::kFileName);
    EXPECT_FALSE(file.contains(a->token.toLatin1())) << "a copy of the file would let a phone in";

    ASSERT_TRUE(book.Revoke(a->device.id));
    EXPECT_FALSE(book.SessionFor(a->token)) << "a revoked phone still gets in";
    EXPECT_FALSE(book.Revoke(a->device.id));
    ASSERT_EQ(book.Devices().size(), 1u);

    // Used now and then, a session stays; unused for 30 days it ends.
    Clock::Pin(start.addDays(20));
    ASSERT_TRUE(book.SessionFor(b->token));
    EXPECT_EQ(book.Devices().front().lastUse, start.addDays(20));
    Clock::Pin(start.addDays(49));
    EXPECT_TRUE(book.SessionFor(b->token));
    Clock::Pin(start.addDays(80));
    EXPECT_FALSE(book.SessionFor(b->token));
    EXPECT_TRUE(book.Devices().empty());
}

TEST_F(DeviceBookTest, DamagedFileLetsNobodyIn)
{
    DeviceBook book(folder.path());
    const auto a = book.Redeem(book.IssueCode("佐藤"));
    ASSERT_TRUE(a);
    folder.write(DeviceBook::kFileName, "{\"devices\": [ {\"id\": 1");
    EXPECT_FALSE(book.SessionFor(a->token));
    EXPECT_TRUE(book.Devices().empty());
    // And pairing works again on a fresh book.
    EXPECT_TRUE(book.Redeem(book.IssueCode("佐藤")));
}

} // namespace
