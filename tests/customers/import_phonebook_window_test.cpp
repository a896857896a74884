// The phone-book import window driven offscreen: rows checked against the phone book and
// against each other, the stored entries byte for byte, the log, and deleting the phone book.
#include "importtest.h"

#include "customers/phonebookimport.h"
#include "customers/ui/frmTelDataIn.h"
#include "store/records.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace
{

// Same driving helpers as the customer tab fixture, aimed at the modal phone-book dialog
// frmTelDataIn.
class PhoneBookWindow : public ImportTest
{
  protected:
    void open()
    {
        openStore();
        dlg = std::make_unique<frmTelDataIn>(data);
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
    void click(QPushButton *button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    void choose(const QString &path)
    {
        prompt.fileNext(path);
        click(dlg->cmdSan);
        click(dlg->cmdNext);
    }
    void map(int target, int source)
    {
        dlg->lsvList->setCurrentItem(dlg->lsvList->topLevelItem(target));
        dlg->lsvData->setCurrentItem(dlg->lsvData->topLevelItem(source - 1));
        click(dlg->cmdSet);
    }
    // One stored phone-book entry is these four fixed-width fields back to back, with no id:
    // number 11, name 30, zip 7, address 50.
    QByteArray entry(const char *tel, const QString &name, const char *zip, const QString &address) const
    {
        return Field(QString::fromLatin1(tel), 11) + Field(name, 30) + Field(QString::fromLatin1(zip), 7) +
               Field(address, 50);
    }

    std::unique_ptr<frmTelDataIn> dlg;
};

} // namespace

TEST_F(PhoneBookWindow, ImportsRowsRefusesDuplicatesAndDeletesThePhoneBook)
{
    // The registered number 0322223333 makes the file's fourth line a duplicate.
    PhoneBookRecord known;
    known.Tel = QStringLiteral("0322223333");
    known.Name = QStringLiteral("ｷｿﾝ");
    folder.write(RecordStore::kPhoneBookFile, known.toBytes());
    folder.write(
        QStringLiteral("tel.csv"),
        Cp932Lines({QStringLiteral("電話,名前,郵便,住所"),
                    QStringLiteral("０３－１２３４－５６７８,ヤマダ　タロウ,160-0023,\"新宿区西新宿2-8-1, 3F\""),
                    QStringLiteral("03 1234 5678,ﾆｼﾞｭｳ,,"), QStringLiteral("0322223333,ｷｿﾝ2,,"),
                    QStringLiteral("090-1111-2222,\"ｽｽﾞｷ\r\nｲﾁﾛｳ\",1000001,千代田区")}));
    open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("電話帳データのインポート"));
    EXPECT_TRUE(dlg->isModal());
    EXPECT_TRUE(dlg->cmdDel->isEnabled()); // the phone book holds an entry
    EXPECT_FALSE(dlg->cmdNext->isEnabled());
    EXPECT_FALSE(dlg->cmdInport->isEnabled());

    // The mapping is set in a different order from the targets, so each assignment must stand on
    // its own.
    choose(folder.file(QStringLiteral("tel.csv")));
    map(PhoneBookImport::NameTarget, 2);
    map(PhoneBookImport::ZipTarget, 3);
    map(PhoneBookImport::TelTarget, 1);
    map(PhoneBookImport::AddressTarget, 4);
    Shoot(dlg.get(), QStringLiteral("frmTelDataIn"));
    dlg->resize(dlg->minimumSizeHint());
    Shoot(dlg.get(), QStringLiteral("frmTelDataIn_small"));
    // Of five lines, the header is refused as a number. "03 1234 5678" matches the second line
    // once converted, and 0322223333 is already registered, so two entries are appended.
    click(dlg->cmdInport);
    ASSERT_EQ(prompt.count(), 2);
    EXPECT_EQ(prompt.asked[0].text, QStringLiteral("5 件のデータをインポートしてもよろしいですか？"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("インポート結果"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("5 件中 2 件のインポートに成功しました。\r\n"
                                                 "失敗したデータはデスクトップの importErr.txt を参照して下さい。"));
    // Unlike the customer tab, this dialog leaves lblSin empty after an import.
    EXPECT_TRUE(dlg->lblSin->text().isEmpty());
    // The names are converted as for customers, and the quoted comma and quoted line break stay in
    // their cells.
    EXPECT_EQ(folder.read(RecordStore::kPhoneBookFile),
              known.toBytes() +
                  entry("0312345678", QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ"), "1600023", QStringLiteral("新宿区西新宿2-8-1, 3F")) +
                  entry("09011112222", QStringLiteral("ｽｽﾞｷ\r\nｲﾁﾛｳ"), "1000001", QStringLiteral("千代田区")));
    EXPECT_EQ(data.records.PhoneBookCount(), 3);
    EXPECT_EQ(data.records.PhoneBookIndex[3].Tel, QStringLiteral("09011112222"));
    // A repeat within the file and a number already in the phone book give the same refusal. The
    // empty third cell shows as a trailing comma.
    EXPECT_EQ(FileBytes(errorLogPath()), Cp932Lines({QStringLiteral("1:電話番号が不正：電話,名前,郵便"),
                                                     QStringLiteral("2:電話番号の重複：03 1234 5678,ﾆｼﾞｭｳ,"),
                                                     QStringLiteral("3:電話番号の重複：0322223333,ｷｿﾝ2,")}));

    // Cancel keeps the phone book; OK deletes it and leaves an empty file.
    prompt.clear();
    prompt.answerNext(PromptAnswer::Cancel);
    click(dlg->cmdDel);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("削除確認"));
    EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
    EXPECT_EQ(prompt.last().buttons, PromptButtons::OkCancel);
    EXPECT_EQ(prompt.last().text, QStringLiteral("登録済みの電話帳データを全て削除してもよろしいですか？"));
    EXPECT_EQ(prompt.last().defaultAnswer, PromptAnswer::Cancel);
    EXPECT_EQ(data.records.PhoneBookCount(), 3);
    // With no answer queued, the second press confirms, and a completion message follows.
    click(dlg->cmdDel);
    EXPECT_EQ(prompt.last().title, QStringLiteral("削除完了"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("電話帳データの削除が完了しました"));
    EXPECT_EQ(data.records.PhoneBookCount(), 0);
    EXPECT_FALSE(dlg->cmdDel->isEnabled());
    // Deletion empties the file but keeps it, and the delete button is disabled while the phone
    // book is empty.
    EXPECT_TRUE(QFileInfo::exists(folder.file(RecordStore::kPhoneBookFile)));
    EXPECT_EQ(QFileInfo(folder.file(RecordStore::kPhoneBookFile)).size(), 0);

    // The same file again into the empty phone book: now only the file's own repeat is refused,
    // and the appends start again at the first record.
    prompt.clear();
    // With the phone book empty, only the header and the in-file repeat are refused. The three
    // appended entries are numbered again from record 1.
    click(dlg->cmdInport);
    EXPECT_EQ(prompt.last().text.left(22), QStringLiteral("5 件中 3 件のインポートに成功しました。"));
    EXPECT_EQ(data.records.PhoneBookIndex[1].RecordNo, 1);
    EXPECT_EQ(folder.read(RecordStore::kPhoneBookFile).size(), 3 * kPhoneBookRecordLength);
    EXPECT_TRUE(dlg->cmdDel->isEnabled());
}

TEST_F(PhoneBookWindow, EveryRowRefusedLeavesTheFileUnchangedAndBadFilesAreTold)
{
    folder.write(QStringLiteral("names.csv"), Cp932Lines({QStringLiteral("ﾔﾏﾀﾞ,0312"), QStringLiteral("ｽｽﾞｷ")}));
    // The file holds binary bytes rather than text, so reading fails with error box 5 and the data
    // list stays empty.
    folder.write(QStringLiteral("binary.csv"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    open();
    EXPECT_FALSE(dlg->cmdDel->isEnabled());
    choose(folder.file(QStringLiteral("binary.csv")));
    EXPECT_EQ(prompt.last().text, ErrorBoxText(5, QStringLiteral("インポートファイル読み込みエラー")));
    EXPECT_EQ(dlg->lsvData->topLevelItemCount(), 0);
    // gone.csv was never written, so the dialog reports a missing file instead of a read error.
    choose(folder.file(QStringLiteral("gone.csv")));
    EXPECT_EQ(prompt.last().title, QStringLiteral("ファイルを開けません"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("指定したファイルは存在しません。"));

    choose(folder.file(QStringLiteral("names.csv")));
    // Mapping the names column as the numbers makes every row fail the number check. The
    // phone-book file stays empty and deletion stays disabled.
    map(PhoneBookImport::TelTarget, 1); // the names column taken for the numbers
    click(dlg->cmdInport);
    EXPECT_EQ(prompt.last().text.left(22), QStringLiteral("2 件中 0 件のインポートに成功しました。"));
    EXPECT_EQ(folder.read(RecordStore::kPhoneBookFile), QByteArray());
    EXPECT_FALSE(dlg->cmdDel->isEnabled());
    // The one-cell row is quoted at the two-cell width of the file's first line.
    EXPECT_EQ(FileBytes(errorLogPath()),
              Cp932Lines({QStringLiteral("1:電話番号が不正：ﾔﾏﾀﾞ,0312"), QStringLiteral("2:電話番号が不正：ｽｽﾞｷ,")}));
}
