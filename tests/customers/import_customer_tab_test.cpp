// The customer import tab driven offscreen by objectName: a CSV file as shops get them from
// other programs, checked in the stored record bytes, the index table and importErr.txt.
#include "importtest.h"

#include "customers/customerimport.h"
#include "customers/ui/CustomerImportTab.h"
#include "platform/clock.h"
#include "store/oledate.h"
#include "store/records.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <memory>

namespace
{

using namespace RecordBytes;

// Collects one column's text from every top-level row in order, so a test can compare a whole list
// column against one expected QStringList.
QStringList Column(QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// An export of a spreadsheet: header line, quoted commas and line breaks, full-width digits,
// hyphens and blanks in numbers, a blank line, a line without a name.
const QByteArray kShopList = Cp932Lines(
    {QStringLiteral("電話番号,氏名,〒,住所1,住所2,建物"),
     QStringLiteral("03-1234-5678,ヤマダ　タロウ,160-0023,新宿区西新宿,\"2-8-1, 3F\",空野ハイツ"),
     QStringLiteral("０３（１１１１）２２２２,ｽｽﾞｷ,1000001,千代田区,1-1,"),
     QStringLiteral("０９０－１１１１－２２２２,サトウ ハナコ,１５００００２,\"渋谷区\r\n渋谷\",２－２１－１,"),
     QString(), QStringLiteral("0311112222,,1000001,,,"), QStringLiteral("048 111 2222,タナカ,,さいたま市,,")});

class CustomerImportWindow : public ImportTest
{
  protected:
    // Each test runs with the clock pinned, so every imported record stores the same edit time,
    // which the byte comparisons rebuild from Clock::Now(). The destructor unpins it so later
    // tests see the real clock.
    CustomerImportWindow() { Clock::Pin(QDateTime(QDate(2024, 5, 10), QTime(14, 30))); }
    ~CustomerImportWindow() override { Clock::Unpin(); }

    // The store is opened before the tab is built because the tab is given the store's data. The
    // wait for exposure lets the synthesized mouse clicks reach a visible widget.
    void open()
    {
        openStore();
        tab = std::make_unique<CustomerImportTab>(data);
        tab->resize(640, 520);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    }
    void click(QPushButton *button)
    {
        // A click on a disabled button would be silently ignored, so the assert turns that into a
        // failure naming the button. processEvents lets the slots the click triggers finish before
        // the test checks anything.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    void choose(const QString &path)
    {
        // Queues the path for the next file dialog, then presses the browse button (cmdSan) and
        // Next. Next stays disabled until a file has been chosen.
        prompt.fileNext(path);
        click(tab->cmdSan);
        click(tab->cmdNext);
    }
    void map(int target, int source)
    {
        // target is a zero-based row of the target list, while source is the one-based column
        // number shown as [01], [02]… in the data list, hence source - 1.
        tab->lsvList->setCurrentItem(tab->lsvList->topLevelItem(target));
        tab->lsvData->setCurrentItem(tab->lsvData->topLevelItem(source - 1));
        click(tab->cmdSet);
    }
    void mapAll()
    {
        // Maps the targets straight onto the first columns in order, matching the six-column shop
        // list.
        for (int t = 0; t < CustomerImport::TargetCount; ++t)
            map(t, t + 1);
    }
    QByteArray customerFile() const { return folder.read(RecordStore::kCustomerFile); }

    std::unique_ptr<CustomerImportTab> tab;
};

} // namespace

TEST_F(CustomerImportWindow, ImportsARealWorldFileAsStoredRecordsWithTheirLog)
{
    CustomerRecord existing;
    existing.CustomerId = 41;
    existing.Tel = QStringLiteral("0311112222");
    existing.NameKana = QStringLiteral("ｷｿﾞﾝ");
    folder.write(RecordStore::kCustomerFile, existing.toBytes());
    folder.write(QStringLiteral("list.csv"), kShopList);
    // The existing customer has id 41 and the number 0311112222. New customers must be numbered
    // after it, and a file line with that number must not become a second customer.
    open();

    EXPECT_FALSE(tab->cmdNext->isEnabled());
    EXPECT_FALSE(tab->cmdInport->isEnabled());
    EXPECT_EQ(Column(tab->lsvList, 0), CustomerImport::TargetCaptions());
    EXPECT_EQ(Column(tab->lsvList, 1), QStringList(6, QStringLiteral("---未設定---")));
    choose(folder.file(QStringLiteral("list.csv")));
    EXPECT_EQ(prompt.fileDialogTitles, QStringList{QStringLiteral("顧客データのインポート")});
    EXPECT_EQ(Column(tab->lsvData, 0),
              (QStringList{QStringLiteral("[01]電話番号"), QStringLiteral("[02]氏名"), QStringLiteral("[03]〒"),
                           QStringLiteral("[04]住所1"), QStringLiteral("[05]住所2"), QStringLiteral("[06]建物")}));
    // Once a target is mapped, the second column of the target list shows the chosen source
    // caption.
    mapAll();
    EXPECT_EQ(Column(tab->lsvList, 1)[1], QStringLiteral("[02]氏名"));
    {
        // As the new-customer window shows it: the second of two tabs, above the window's close button.
        QDialog host;
        auto *layout = new QVBoxLayout(&host);
        auto *tabs = new QTabWidget;
        tabs->addTab(new QWidget, QStringLiteral("新規入力"));
        // The tab is detached from any parent before addTab reparents it into the tab widget.
        tab->setParent(nullptr);
        tabs->addTab(tab.get(), QStringLiteral("外部データのインポート"));
        tabs->setCurrentIndex(1);
        layout->addWidget(tabs);
        layout->addWidget(new QPushButton(QStringLiteral("閉じる")), 0, Qt::AlignRight);
        host.resize(640, 560);
        host.show();
        Shoot(&host, QStringLiteral("CustomerImportTab"));
        host.resize(host.minimumSizeHint());
        Shoot(&host, QStringLiteral("CustomerImportTab_small"));
        // The tab must leave the host before the host is destroyed at the end of the block.
        // Otherwise the dialog would delete a widget that the unique_ptr still owns.
        tab->setParent(nullptr);
        tab->show();
    }
    ASSERT_TRUE(tab->cmdInport->isEnabled());

    // Two prompts follow: the confirmation, answered yes by default, and the result. The count of
    // 7 includes the header line and the blank line.
    click(tab->cmdInport);
    ASSERT_EQ(prompt.count(), 2);
    EXPECT_EQ(prompt.asked[0].title, QStringLiteral("インポートの確認"));
    EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.asked[0].text, QStringLiteral("7 件のデータをインポートしてもよろしいですか？"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("インポート結果"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("7 件中 3 件のインポートに成功しました。\r\n"
                                                 "失敗したデータはデスクトップの importErr.txt を参照して下さい。"));
    // lblSin shows lines processed over lines read.
    EXPECT_EQ(tab->lblSin->text(), QStringLiteral("7/7"));
    EXPECT_TRUE(tab->cmdInport->isEnabled());

    // The stored records, byte for byte after the one that was there.
    const QByteArray file = customerFile();
    // The existing record is still at the start, followed by exactly the three lines that were
    // accepted.
    ASSERT_EQ(file.size(), 4 * kCustomerRecordLength);
    const double edited = ToOleDate(Clock::Now());
    // Rebuilds one stored customer record. The id is an int32 at 0, the text fields sit at fixed
    // offsets and widths, bytes 152–155 and 196–213 stay zero, there is an int16 of -1 at 214 and
    // the edit time as an OLE date at 216.
    auto expected = [&](qint32 id, const char *tel, const QString &name, const char *zip, const QString &city,
                        const QString &banchi, const QString &building) {
        QByteArray r(kCustomerRecordLength, '\0');
        PutInt32(r.data(), id);
        r.replace(4, 14, Field(QString::fromLatin1(tel), 14));
        r.replace(18, 30, Field(name, 30));
        r.replace(48, 8, Field(QString::fromLatin1(zip), 8));
        r.replace(56, 50, Field(city, 50));
        r.replace(106, 46, Field(banchi, 46));
        r.replace(156, 40, Field(building, 40));
        PutInt16(r.data() + 214, -1);
        PutDouble(r.data() + 216, edited);
        r.replace(224, 50, Field(QString(), 50));
        return r;
    };
    // Id 42 follows the largest id, 41. The full-width katakana name loses its ideographic blank
    // and becomes half-width, the zip loses its hyphen, and the quoted comma stays in the cell.
    EXPECT_EQ(file.mid(kCustomerRecordLength, kCustomerRecordLength),
              expected(42, "0312345678", QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ"), "1600023", QStringLiteral("新宿区西新宿"),
                       QStringLiteral("2-8-1, 3F"), QStringLiteral("空野ハイツ")));
    // The full-width digits in the number and zip are converted, but the lot number keeps its
    // full-width characters. The quoted line break stays inside the city cell.
    EXPECT_EQ(file.mid(2 * kCustomerRecordLength, kCustomerRecordLength),
              expected(43, "09011112222", QStringLiteral("ｻﾄｳﾊﾅｺ"), "1500002", QStringLiteral("渋谷区\r\n渋谷"),
                       QStringLiteral("２－２１－１"), QString()));
    // Spaces inside the number are removed, and an empty zip stays empty.
    EXPECT_EQ(
        file.mid(3 * kCustomerRecordLength, kCustomerRecordLength),
        expected(44, "0481112222", QStringLiteral("ﾀﾅｶ"), "", QStringLiteral("さいたま市"), QString(), QString()));
    ASSERT_EQ(data.records.CustomerCount(), 4);
    // CustomerIndex is numbered from 1, so entry 4 is the last record appended.
    EXPECT_EQ(data.records.CustomerIndex[4].CustomerId, 44);
    EXPECT_EQ(data.records.CustomerIndex[4].Tel, QStringLiteral("0481112222"));

    // Log lines are numbered by failure, not by file line, and each quotes the first three cells.
    // The blank line is reported as an empty name and quoted as ",,". The line with the registered
    // number and no name is refused for the name before any number check.
    EXPECT_EQ(FileBytes(errorLogPath()),
              Cp932Lines({QStringLiteral("1:電話番号が不正：電話番号,氏名,〒"),
                          QStringLiteral("2:電話番号が不正：０３（１１１１）２２２２,ｽｽﾞｷ,1000001"),
                          QStringLiteral("3:名前が空白：,,"), QStringLiteral("4:名前が空白：0311112222,,1000001")}));
}

TEST_F(CustomerImportWindow, ARepeatedNumberInTheFileAndARegisteredNumberAreRefused)
{
    folder.write(QStringLiteral("two.csv"),
                 Cp932Lines({QStringLiteral("0312345678,ﾔﾏﾀﾞ"), QStringLiteral("0312345678,ﾔﾏﾀﾞ2")}));
    open();
    choose(folder.file(QStringLiteral("two.csv")));
    map(CustomerImport::TelTarget, 1);
    map(CustomerImport::NameTarget, 2);
    click(tab->cmdInport);
    // The second line would be a second customer with the first one's number.
    EXPECT_EQ(prompt.last().text.left(22), QStringLiteral("2 件中 1 件のインポートに成功しました。"));
    EXPECT_EQ(FileBytes(errorLogPath()), Cp932Lines({QStringLiteral("1:電話番号の重複：0312345678,ﾔﾏﾀﾞ2")}));
    ASSERT_EQ(data.records.CustomerCount(), 1);
    EXPECT_EQ(data.records.CustomerIndex[1].NameKana, QStringLiteral("ﾔﾏﾀﾞ"));

    // The same file again: the number is now registered.
    click(tab->cmdInport);
    EXPECT_EQ(prompt.last().text.left(22), QStringLiteral("2 件中 0 件のインポートに成功しました。"));
    EXPECT_EQ(FileBytes(errorLogPath()), Cp932Lines({QStringLiteral("1:電話番号の重複：0312345678,ﾔﾏﾀﾞ"),
                                                     QStringLiteral("2:電話番号の重複：0312345678,ﾔﾏﾀﾞ2")}));
    ASSERT_EQ(data.records.CustomerCount(), 1);
    EXPECT_EQ(customerFile().size(), kCustomerRecordLength);
}

TEST_F(CustomerImportWindow, EveryLineRefusedLeavesTheFileAndNoStaleMapping)
{
    CustomerRecord existing;
    existing.CustomerId = 7;
    existing.Tel = QStringLiteral("0311112222");
    existing.NameKana = QStringLiteral("ｷｿﾞﾝ");
    folder.write(RecordStore::kCustomerFile, existing.toBytes());
    folder.write(QStringLiteral("bad.csv"),
                 Cp932Lines({QStringLiteral("TEL,NAME"), QStringLiteral(",ﾀﾅｶ"), QStringLiteral("03-1111-2222,ﾀﾅｶ")}));
    folder.write(QStringLiteral("empty.csv"), {});
    open();
    const QByteArray before = customerFile();
    choose(folder.file(QStringLiteral("bad.csv")));
    map(CustomerImport::TelTarget, 1);
    map(CustomerImport::NameTarget, 2);
    // Answering No to the confirmation ends the import with no further prompt. The next click
    // takes the default answer and goes ahead.
    prompt.answerNext(PromptAnswer::No);
    click(tab->cmdInport);
    EXPECT_EQ(prompt.count(), 1);
    click(tab->cmdInport);
    EXPECT_EQ(prompt.last().text.left(22), QStringLiteral("3 件中 0 件のインポートに成功しました。"));
    // Three refusals (header, empty number, registered number written with hyphens) leave the
    // customer file byte for byte as it was.
    EXPECT_EQ(customerFile(), before);
    EXPECT_EQ(data.records.CustomerCount(), 1);
    EXPECT_EQ(FileBytes(errorLogPath()),
              Cp932Lines({QStringLiteral("1:電話番号が不正：TEL,NAME"), QStringLiteral("2:電話番号が不正：,ﾀﾅｶ"),
                          QStringLiteral("3:電話番号の重複：03-1111-2222,ﾀﾅｶ")}));

    // An empty file is told and changes nothing; reading a file again resets every target.
    prompt.clear();
    choose(folder.file(QStringLiteral("empty.csv")));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("読み込めません"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("指定したファイルは中身がありません。"));
    // Reading the empty file failed before anything was replaced, so the earlier mapping is still
    // shown.
    EXPECT_EQ(Column(tab->lsvList, 1)[0], QStringLiteral("[01]TEL"));
    choose(folder.file(QStringLiteral("bad.csv")));
    // A successful read clears every mapping, which disables import again.
    EXPECT_EQ(Column(tab->lsvList, 1), QStringList(6, QStringLiteral("---未設定---")));
    EXPECT_FALSE(tab->cmdInport->isEnabled());

    // The desktop cannot be written: told once with the log's own code.
    map(CustomerImport::TelTarget, 1);
    // Points the folder the log is written to at a path that does not exist, so writing
    // importErr.txt fails.
    SetSpecialFolderOverride(0, folder.file(QStringLiteral("no/such/desktop")));
    prompt.clear();
    click(tab->cmdInport);
    ASSERT_EQ(prompt.count(), 3);
    EXPECT_EQ(prompt.last().title, QStringLiteral("エラー"));
    EXPECT_EQ(prompt.last().text, ErrorBoxText(16, QStringLiteral("インポートログファイル書き込みエラー")));
}
