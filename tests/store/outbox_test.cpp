// Every change of the customer and sales files leaves one outbox entry, numbered in order, in the
// same undo group as the change; a damaged tail is read up to the last whole entry; a trim keeps
// the numbering going.
#include "storetest.h"

#include "store/outbox.h"

#include <QFile>

namespace
{

class OutboxTest : public StoreTest
{
  protected:
    void SetUp() override
    {
        writeCustomers({CustomerNo(1, "0311111111"), CustomerNo(2, "0322222222")});
        writeSales({SaleOf("20040115", 1, 1, 1)});
        ASSERT_TRUE(Outbox::Create(outboxPath())); // the shop belongs to a chain
    }
    QString outboxPath() const { return folder.file(Outbox::kFileName); }
    OutboxContents outbox() const { return Outbox::Read(outboxPath()); }

    static SalesRecord newSale(qint16 no)
    {
        SalesRecord s;
        s.OrderDate = QStringLiteral("20040116");
        s.OrderNo = no;
        s.CustomerId = 2;
        s.ItemName[1] = U("ラーメン");
        s.ItemQty[1] = 2;
        s.ItemPrice[1] = YenToCurrency(650);
        return s;
    }
};

} // namespace

TEST_F(OutboxTest, EachChangeLeavesOneNumberedEntryHoldingTheRecordsAsWritten)
{
    RecordStore &r = open();
    ASSERT_TRUE(r.AddSale(newSale(1)));
    SalesRecord changed = *r.ReadSale(2);
    changed.Status = 1;
    ASSERT_TRUE(r.UpdateSale(2, changed));
    ASSERT_TRUE(r.DeleteCustomer(1));
    CustomerRecord imported;
    imported.Tel = QStringLiteral("0333333333");
    ASSERT_TRUE(r.RecordAddAll({imported, imported}));
    PhoneBookRecord entry;
    entry.Tel = QStringLiteral("0344444444");
    ASSERT_TRUE(r.AppendPhoneBookEntries({entry})); // the head office keeps no phone book

    const OutboxContents c = outbox();
    ASSERT_EQ(c.entries.size(), 4u);
    EXPECT_EQ(c.tornBytes, 0);
    for (size_t i = 0; i < c.entries.size(); ++i)
        EXPECT_EQ(c.entries[i].seq, i + 1);

    const OutboxEntry &added = c.entries[0];
    EXPECT_EQ(added.file, 1);
    EXPECT_EQ(added.firstRecordNo, 2);
    EXPECT_TRUE(added.keyBefore.isEmpty());         // appended, nothing replaced
    EXPECT_EQ(added.records, newSale(1).toBytes()); // as first written, before the change below

    EXPECT_EQ(c.entries[1].records, saleRecordOnFile(2));
    EXPECT_EQ(c.entries[1].keyBefore, saleRecordOnFile(2).left(10));

    // The deleted customer's record no longer holds its number; the entry keeps the old one.
    const OutboxEntry &deleted = c.entries[2];
    EXPECT_EQ(deleted.file, 0);
    EXPECT_EQ(CustomerRecord::fromBytes(deleted.records.constData()).CustomerId, -1);
    EXPECT_EQ(CustomerRecord::fromBytes((deleted.keyBefore + QByteArray(300, ' ')).constData()).CustomerId, 1);

    const OutboxEntry &batch = c.entries[3];
    EXPECT_EQ(batch.count, 2);
    EXPECT_EQ(batch.firstRecordNo, 3);
    EXPECT_EQ(batch.records, folder.read(RecordStore::kCustomerFile).mid(2 * kCustomerRecordLength));

    // Compaction drops what the head office keeps anyway and renumbers records it does not use.
    ASSERT_TRUE(r.CompactSales());
    EXPECT_EQ(outbox().entries.size(), 4u);
    EXPECT_EQ(prompt.count(), 0);
}

TEST_F(OutboxTest, AShopOutsideAChainWritesNoOutboxAndOneThatJoinsStartsAtTheNextChange)
{
    QFile::remove(outboxPath());
    RecordStore &r = open();
    ASSERT_TRUE(r.AddSale(newSale(1)));
    EXPECT_FALSE(QFile::exists(outboxPath()));

    ASSERT_TRUE(Outbox::Create(outboxPath()));
    ASSERT_TRUE(r.AddSale(newSale(2)));
    const OutboxContents c = outbox();
    ASSERT_EQ(c.entries.size(), 1u);
    EXPECT_EQ(c.entries[0].seq, 1u);
    EXPECT_EQ(SalesRecord::fromBytes(c.entries[0].records.constData()).OrderNo, 2);
    EXPECT_TRUE(Outbox::Create(outboxPath())); // already there: kept as it is
    EXPECT_EQ(outbox().entries.size(), 1u);
}

TEST_F(OutboxTest, AGroupCutShortTakesItsEntriesWithItAndAFinishedOneKeepsThemAll)
{
    RecordStore &r = open();
    ASSERT_TRUE(r.AddSale(newSale(1)));
    r.BeginGroup();
    ASSERT_TRUE(r.AddSale(newSale(2)));
    CustomerRecord c = *r.ReadCustomer(2);
    c.Points += 30;
    ASSERT_TRUE(r.UpdateCustomer(2, c));
    EXPECT_EQ(outbox().entries.size(), 3u);
    store.reset(); // stopped inside the group

    RecordStore &reopened = open();
    EXPECT_EQ(reopened.SalesCount(), 2);
    ASSERT_EQ(outbox().entries.size(), 1u); // only the finished order's entry

    // The numbers the undone entries had are given again, so none is skipped.
    reopened.BeginGroup();
    ASSERT_TRUE(reopened.AddSale(newSale(2)));
    ASSERT_TRUE(reopened.UpdateCustomer(2, c));
    EXPECT_TRUE(reopened.EndGroup());
    const OutboxContents done = outbox();
    ASSERT_EQ(done.entries.size(), 3u);
    EXPECT_EQ(done.entries[2].seq, 3u);
    EXPECT_FALSE(QFile::exists(folder.file(RecordJournal::kFileName)));
}

TEST_F(OutboxTest, ATornTailIsReadToTheLastWholeEntryAndTheNextWriteFollowsThatEntry)
{
    RecordStore &r = open();
    for (qint16 no = 1; no <= 3; ++no)
        ASSERT_TRUE(r.AddSale(newSale(no)));
    const QByteArray whole = folder.read(Outbox::kFileName);
    const OutboxContents three = Outbox::Parse(whole);
    ASSERT_EQ(three.entries.size(), 3u);

    // Every cut inside the last entry keeps the first two.
    const qint64 lastStart = three.wholeLength - Outbox::EncodeEntry(three.entries[2]).size();
    for (qint64 cut = lastStart + 1; cut < whole.size(); cut += 97) {
        const OutboxContents torn = Outbox::Parse(whole.left(qsizetype(cut)));
        ASSERT_EQ(torn.entries.size(), 2u) << cut;
        EXPECT_EQ(torn.wholeLength, lastStart);
        EXPECT_EQ(torn.tornBytes, cut - lastStart);
    }
    // A flipped byte inside an entry stops the reading there too.
    QByteArray flipped = whole;
    flipped[qsizetype(lastStart + 40)] = char(flipped[qsizetype(lastStart + 40)] ^ 0x20);
    EXPECT_EQ(Outbox::Parse(flipped).entries.size(), 2u);
    EXPECT_EQ(Outbox::Parse(whole.left(10)).tornBytes, 10); // not even a header

    folder.write(Outbox::kFileName, whole.left(qsizetype(lastStart + 100)));
    store.reset();
    RecordStore &reopened = open();
    ASSERT_TRUE(reopened.AddSale(newSale(4)));
    const OutboxContents mended = outbox();
    ASSERT_EQ(mended.entries.size(), 3u);
    EXPECT_EQ(mended.tornBytes, 0);
    EXPECT_EQ(mended.entries[2].seq, 3u);
    EXPECT_EQ(SalesRecord::fromBytes(mended.entries[2].records.constData()).OrderNo, 4);
}

TEST_F(OutboxTest, ATrimCutsOffTheConfirmedEntriesAndTheNumbersGoOn)
{
    RecordStore &r = open();
    for (qint16 no = 1; no <= 3; ++no)
        ASSERT_TRUE(r.AddSale(newSale(no)));
    ASSERT_TRUE(Outbox::Trim(outboxPath(), 2));
    OutboxContents c = outbox();
    ASSERT_EQ(c.entries.size(), 1u);
    EXPECT_EQ(c.entries[0].seq, 3u);
    EXPECT_EQ(c.baseSeq, 3u);

    ASSERT_TRUE(r.AddSale(newSale(4))); // the writer notices the file was replaced
    ASSERT_TRUE(Outbox::Trim(outboxPath(), 4));
    c = outbox();
    EXPECT_TRUE(c.entries.empty());
    EXPECT_EQ(c.nextSeq(), 5u);
    ASSERT_TRUE(Outbox::Trim(outboxPath(), 1)); // an older confirmation changes nothing
    EXPECT_EQ(outbox().nextSeq(), 5u);

    ASSERT_TRUE(r.AddSale(newSale(5)));
    c = outbox();
    ASSERT_EQ(c.entries.size(), 1u);
    EXPECT_EQ(c.entries[0].seq, 5u);
    EXPECT_FALSE(QFile::exists(outboxPath() + QStringLiteral(".tmp")));
}
