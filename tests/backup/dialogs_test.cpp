// The backup and restore dialogs: their place, every message, the files they leave, and memory sticks.
#include "backup/backupflow.h"
#include "backup/backupfolder.h"
#include "backup/lzhreader.h"
#include "backup/ui/frmBackup.h"
#include "backup/ui/frmRestore.h"

#include "mock/modal.h"
#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "platform/datafolder.h"
#include "platform/ui/messageboxprompt.h"
#include "store/appdata.h"
#include "store/textfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

namespace
{

struct BackupDialogTest : ::testing::Test {
    TestDataFolder folder;
    TestPrompt prompt;
    QTemporaryDir media;
    AppData data{folder.path()};

    void SetUp() override
    {
        // The record files are open before each test because the tests check afterwards whether
        // backup and restore leave them open or closed.
        ASSERT_TRUE(data.records.OpenRecordFiles());
        // Shop.snw holds a known content so a restore can be seen bringing it back.
        folder.write(QStringLiteral("Shop.snw"), QByteArray("shop\r\n"));
    }
    // Writes BackUp.snw as two quoted CP932 lines, folder then file name, the same form a finished
    // backup writes; the dialogs open on the place it names.
    void placeIn(const QString &dir, const QString &name)
    {
        ASSERT_TRUE(
            WriteCp932Lines(folder.file(QStringLiteral("BackUp.snw")),
                            {QLatin1Char('"') + dir + QLatin1Char('"'), QLatin1Char('"') + name + QLatin1Char('"')}));
    }
    QString archive() const { return media.filePath(QStringLiteral("shop.snb")); }
};

// With no BackUp.snw written, the dialog opens on the program folder's Backup folder and
// Soranowa.snb.
TEST_F(BackupDialogTest, OpensWithTheDefaultsAndBrowsingOrResettingChangesThePlace)
{
    frmBackup dialog(data.records);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("バックアップ"));
    EXPECT_EQ(dialog.lblFolder->text(), ProgramFolder() + QStringLiteral("/Backup"));
    EXPECT_EQ(dialog.txtFileName->text(), QStringLiteral("Soranowa.snb"));

    prompt.fileNext(media.filePath(QStringLiteral("monday")));
    dialog.cmdBrowse->click();
    EXPECT_EQ(prompt.fileDialogTitles, QStringList{QStringLiteral("バックアップファイルの保存")});
    // The backup asks its own question before replacing an archive; the file dialog does not.
    EXPECT_EQ(prompt.saveOverwrites, QList<SaveOverwrite>{SaveOverwrite::CallerAsks});
    EXPECT_EQ(dialog.lblFolder->text(), media.path());
    EXPECT_EQ(dialog.txtFileName->text(), QStringLiteral("monday.snb"));
    // Browsing leaves the process's current folder where it was.
    EXPECT_EQ(QDir::currentPath(), folder.path());

    prompt.fileNext(QString()); // cancelled: nothing changes
    dialog.cmdBrowse->click();
    EXPECT_EQ(dialog.place().BackupFileName, QStringLiteral("monday.snb"));

    dialog.txtFileName->clear();
    QTest::keyClicks(dialog.txtFileName, QStringLiteral("typed.snb"));
    // Typing into the name field changes place() at once, without another button.
    EXPECT_EQ(dialog.place().BackupFileName, QStringLiteral("typed.snb"));

    // The default button puts back both the folder and the name the dialog opened with.
    dialog.cmdDefault->click();
    EXPECT_EQ(dialog.lblFolder->text(), ProgramFolder() + QStringLiteral("/Backup"));
    EXPECT_EQ(dialog.txtFileName->text(), QStringLiteral("Soranowa.snb"));
}

TEST_F(BackupDialogTest, ChoosingAnExistingArchiveInTheFileDialogAsksNothingThere)
{
    WriteBytes(archive(), QByteArray("an earlier archive"));
    placeIn(media.path(), QStringLiteral("shop.snb"));
    frmBackup dialog(data.records);
    // The window program's own file dialog, as the staff see it.
    MessageBoxPrompt real;
    // The message-box prompt service makes cmdBrowse open Qt's real file dialog; the recording
    // prompt is installed again right after so the later questions are counted.
    SetPromptService(&real);
    bool confirms = true;
    QString title;
    // Handles each modal window as it opens; any window that is not the file dialog is closed.
    ModalHandler choose([&](QWidget *w) {
        auto *files = qobject_cast<QFileDialog *>(w);
        if (!files)
            return w->close();
        title = files->windowTitle();
        confirms = !files->testOption(QFileDialog::DontConfirmOverwrite);
        if (confirms) // accepting would bring up a second question nobody answers
            return files->close();
        // Selects the existing archive and accepts as the save button does, which reaches the
        // program only because the dialog was opened without Qt's overwrite question.
        files->selectFile(archive());
        static_cast<QDialog *>(files)->accept(); // as the save button does
        return true;
    });
    dialog.cmdBrowse->click();
    SetPromptService(&prompt);
    EXPECT_TRUE(choose.done());
    EXPECT_EQ(title, QStringLiteral("バックアップファイルの保存"));
    EXPECT_FALSE(confirms);
    EXPECT_EQ(dialog.lblFolder->text(), media.path());
    EXPECT_EQ(dialog.txtFileName->text(), QStringLiteral("shop.snb"));

    // The one question comes when the backup runs.
    prompt.answerNext(PromptAnswer::Cancel);
    dialog.cmdBackup->click();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("上書きの許可"));
    // Cancelling the overwrite question leaves the earlier archive byte for byte.
    EXPECT_EQ(ReadBytes(archive()), QByteArray("an earlier archive"));
}

TEST_F(BackupDialogTest, BackupAsksForANameWaitsForTheDriveAndAsksBeforeOverwriting)
{
    placeIn(media.path(), QStringLiteral("shop.snb"));
    frmBackup dialog(data.records);
    dialog.show();

    // The name field is emptied by keystrokes, as a person would do it.
    dialog.txtFileName->clear();
    QTest::keyClicks(dialog.txtFileName, QStringLiteral("x"));
    QTest::keyClick(dialog.txtFileName, Qt::Key_Backspace);
    dialog.cmdBackup->click();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("ファイル名確認"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("バックアップファイル名を入力して下さい"));
    EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
    QTest::keyClicks(dialog.txtFileName, QStringLiteral("shop.snb"));

    prompt.clear();
    dialog.cmdBackup->click();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("バックアップの完了"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("バックアップが完了しました。"));
    // A finished backup closes the dialog as accepted and leaves the record files open.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(data.records.IsOpen());
    EXPECT_TRUE(ReadLzhArchive(archive(), QString(), [](const LzhEntry &) { return true; }).has_value());
    // The place used is saved back to BackUp.snw in the two-line quoted form, each line ended by
    // CR LF.
    EXPECT_EQ(folder.read(QStringLiteral("BackUp.snw")),
              (QLatin1Char('"') + media.path() + QStringLiteral("\"\r\n\"shop.snb\"\r\n")).toUtf8());

    // Again to the same name: asked first; Cancel leaves the archive as it was.
    QFile f(archive());
    // The first archive's bytes are kept to show that a cancelled overwrite does not touch it.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    // A new dialog opens on the place the first backup saved, so it aims at the same file.
    frmBackup second(data.records);
    prompt.clear();
    prompt.answerNext(PromptAnswer::Cancel);
    second.cmdBackup->click();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("上書きの許可"));
    EXPECT_EQ(prompt.last().text,
              QStringLiteral("shop.snb は既に存在します。\r\nバックアップファイルを上書きしてもよろしいですか？"));
    EXPECT_EQ(prompt.last().buttons, PromptButtons::OkCancel);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
    f.close();

    // A drive that is not there: asked to retry until the user cancels.
    const QString missing = media.filePath(QStringLiteral("shop.snb")) + QStringLiteral("/usb");
    placeIn(missing, QStringLiteral("shop.snb"));
    frmBackup third(data.records);
    prompt.clear();
    // Retry asks again and Cancel ends it: two identical questions in all.
    prompt.answerNext(PromptAnswer::Retry);
    prompt.answerNext(PromptAnswer::Cancel);
    third.cmdBackup->click();
    ASSERT_EQ(prompt.count(), 2);
    for (const PromptRequest &r : prompt.asked) {
        EXPECT_EQ(r.title, QStringLiteral("デバイスアクセスエラー"));
        EXPECT_EQ(r.text, missing + QStringLiteral(" にアクセスできません。\r\n\r\nデバイスの準備ができていません。"));
        EXPECT_EQ(r.buttons, PromptButtons::RetryCancel);
    }
    // Giving up on the drive leaves the record files open.
    EXPECT_TRUE(data.records.IsOpen());
}

TEST_F(BackupDialogTest, RestoreAsksFirstThenReplacesTheDataAndAsksForARestart)
{
    placeIn(media.path(), QStringLiteral("shop.snb"));
    {
        frmBackup backup(data.records);
        backup.cmdBackup->click();
    }
    // Changing Shop.snw after the backup lets the restore be seen replacing it.
    folder.write(QStringLiteral("Shop.snw"), QByteArray("changed after the backup"));

    frmRestore dialog(data.records);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("バックアップファイルの復元"));
    EXPECT_EQ(dialog.txtFileName->text(), QStringLiteral("shop.snb"));
    prompt.clear();
    // Browsing cancelled in the file dialog leaves the name from BackUp.snw in place.
    prompt.fileNext(QString());
    dialog.cmdBrowse->click();
    EXPECT_EQ(prompt.fileDialogTitles.last(), QStringLiteral("バックアップファイルの復元"));

    // Declined: nothing changes.
    prompt.answerNext(PromptAnswer::No);
    dialog.cmdRestore->click();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("データ消去の確認"));
    // No is the default answer, so a stray Enter does not erase the data.
    EXPECT_EQ(prompt.last().defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(prompt.last().text,
              QStringLiteral(
                  "バックアップデータを復元すると現在のデータが消去されます。\r\n復元してもよろしいですか？\r\n\r\n"
                  "（現在のデータを復元したいバックアップデータとは別名でバックアップされることを強く推奨します。）"));
    EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
    EXPECT_EQ(prompt.last().buttons, PromptButtons::YesNo);
    EXPECT_EQ(folder.read(QStringLiteral("Shop.snw")), QByteArray("changed after the backup"));
    EXPECT_FALSE(dialog.restored());

    prompt.clear();
    // Asked again with no No queued, the restore goes ahead: the erase question and then the
    // restart notice make two prompts.
    dialog.cmdRestore->click();
    ASSERT_EQ(prompt.count(), 2);
    EXPECT_EQ(prompt.last().title, QStringLiteral("ソラノワの再起動"));
    EXPECT_EQ(prompt.last().text,
              QStringLiteral("バックアップデータの復元が完了しました。\r\n\r\nソラノワの再起動が必要です。\r\n"
                             "一度終了しますのでソラノワを再度起動して下さい。"));
    EXPECT_TRUE(dialog.restored());
    EXPECT_EQ(folder.read(QStringLiteral("Shop.snw")), QByteArray("shop\r\n"));
    // The records are left closed after a restore.
    EXPECT_FALSE(data.records.IsOpen()) << "the program ends without touching the files again";
}

TEST_F(BackupDialogTest, RestoreRefusesAMissingOrDamagedArchiveAndKeepsWorking)
{
    // BackUp.snw names a file that is not there.
    placeIn(media.path(), QStringLiteral("none.snb"));
    frmRestore dialog(data.records);
    dialog.cmdRestore->click();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("ファイル名確認"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("指定したバックアップファイルが存在しません。"));

    dialog.txtFileName->clear();
    QTest::keyClicks(dialog.txtFileName, QStringLiteral("a"));
    QTest::keyClick(dialog.txtFileName, Qt::Key_Backspace);
    prompt.clear();
    dialog.cmdRestore->click();
    ASSERT_EQ(prompt.count(), 1);
    // An empty name gives its own message, different from the backup dialog's wording.
    EXPECT_EQ(prompt.last().text, QStringLiteral("バックアップファイル名を選択して下さい"));

    // A file with the archive's extension but no archive in it.
    QFile bad(media.filePath(QStringLiteral("bad.snb")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is no archive");
    bad.close();
    QTest::keyClicks(dialog.txtFileName, QStringLiteral("bad.snb"));
    prompt.clear();
    dialog.cmdRestore->click();
    ASSERT_EQ(prompt.count(), 2); // the question, then the failure
    EXPECT_EQ(prompt.last().title, QStringLiteral("復元の失敗"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("バックアップデータの復元に失敗しました"));
    EXPECT_FALSE(dialog.restored());
    // A failed restore leaves the records open and Shop.snw as it was.
    EXPECT_TRUE(data.records.IsOpen());
    EXPECT_EQ(folder.read(QStringLiteral("Shop.snw")), QByteArray("shop\r\n"));
}

// A backup to a memory stick: made on the stick when it is there, refused with the device
// question when it is not, and never written to the machine's own disk instead.
QString notReadyText(const QString &folder)
{
    // The device question's text for a given folder, shared by every check of that question below.
    return folder + QStringLiteral(" にアクセスできません。\r\n\r\nデバイスの準備ができていません。");
}

// What was asked and answered for one backup attempt that must stop at the device question.
void expectRefusedWithTheDeviceQuestion(TestPrompt &prompt, RecordStore &records, const BackupSettings &place)
{
    prompt.clear();
    // Cancel is queued so the retry loop ends after the first question.
    prompt.answerNext(PromptAnswer::Cancel);
    EXPECT_FALSE(RunBackup(records, place));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("デバイスアクセスエラー"));
    EXPECT_EQ(prompt.last().text, notReadyText(place.BackupFolder));
    EXPECT_EQ(prompt.last().buttons, PromptButtons::RetryCancel);
    // No archive may be left at the place, whatever was asked.
    EXPECT_FALSE(QFileInfo::exists(place.BackupFolder + QStringLiteral("/") + place.BackupFileName));
    EXPECT_TRUE(records.IsOpen());
}

// The temporary media folder stands for the folders where the desktop mounts memory sticks.
struct BackupPlaceTest : BackupDialogTest {
    void SetUp() override
    {
        BackupDialogTest::SetUp();
        // The temporary media folder is the only removable-media root for these tests; TearDown
        // clears the list again.
        SetRemovableMediaRoots({media.path()});
    }
    void TearDown() override { SetRemovableMediaRoots({}); }
};

TEST_F(BackupPlaceTest, OnlyAMissingLastFolderIsCreated)
{
    QTemporaryDir disk;
    // Two missing levels, gone and Backup, under a folder that exists: refused with the device
    // question.
    const BackupSettings deep{disk.filePath(QStringLiteral("gone/Backup")), QStringLiteral("shop.snb")};
    expectRefusedWithTheDeviceQuestion(prompt, data.records, deep);
    EXPECT_FALSE(QFileInfo::exists(disk.filePath(QStringLiteral("gone"))));

    const BackupSettings last{disk.filePath(QStringLiteral("Backup")), QStringLiteral("shop.snb")};
    prompt.clear();
    // Only the last level is missing, so it is made and the backup succeeds.
    EXPECT_TRUE(RunBackup(data.records, last));
    EXPECT_EQ(prompt.last().title, QStringLiteral("バックアップの完了"));
    EXPECT_TRUE(QFileInfo(disk.filePath(QStringLiteral("Backup/shop.snb"))).isFile());

    // Under the media folder with no device mounted anywhere: the machine's own disk.
    const BackupSettings unmounted{media.filePath(QStringLiteral("Backup")), QStringLiteral("shop.snb")};
    // A folder directly under a media root with nothing mounted there counts as a device that is
    // not ready.
    expectRefusedWithTheDeviceQuestion(prompt, data.records, unmounted);
    EXPECT_TRUE(QDir(media.path()).isEmpty());
}

// A stand-in memory stick: a small tmpfs mounted under the media folder, unmounted to pull it out.
struct RemovableMediaTest : BackupPlaceTest {
    QString stick = media.filePath(QStringLiteral("STICK"));
    bool mounted = false;

    void SetUp() override
    {
        BackupPlaceTest::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a stand-in memory stick needs root";
        ASSERT_TRUE(QDir().mkpath(stick));
        // A 4 MB tmpfs stands for the stick.
        if (::mount("tmpfs", QFile::encodeName(stick).constData(), "tmpfs", 0, "size=4m") != 0)
            GTEST_SKIP() << "this system does not let the test mount a tmpfs: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override
    {
        unplug();
        BackupPlaceTest::TearDown();
    }
    // Detaches the tmpfs and clears mounted, so TearDown after an unplug in the test does not
    // unmount twice.
    void unplug()
    {
        if (mounted)
            ASSERT_EQ(::umount2(QFile::encodeName(stick).constData(), MNT_DETACH), 0) << std::strerror(errno);
        mounted = false;
    }
};

TEST_F(RemovableMediaTest, ABackupToAStickThatIsOutNeverLandsOnTheLocalDisk)
{
    const BackupSettings place{stick + QStringLiteral("/Backup"), QStringLiteral("shop.snb")};
    const QString archive = place.BackupFolder + QStringLiteral("/shop.snb");

    // Plugged in: its missing folder is made on the stick and the archive goes there.
    ASSERT_TRUE(RunBackup(data.records, place)) << prompt.last().text.toStdString();
    EXPECT_EQ(prompt.last().title, QStringLiteral("バックアップの完了"));
    EXPECT_TRUE(QFileInfo(archive).isFile());

    // Pulled out, its mount point left behind: asked, nothing made on the machine's disk.
    unplug();
    // The archive lived only on the tmpfs, so detaching it takes the file away.
    EXPECT_FALSE(QFileInfo::exists(archive)); // it was on the stick
    expectRefusedWithTheDeviceQuestion(prompt, data.records, place);
    // Nothing was written into the bare mount point.
    EXPECT_TRUE(QDir(stick).isEmpty());

    // A folder of that name made on the machine's disk while the stick was out is not the stick.
    ASSERT_TRUE(QDir().mkpath(place.BackupFolder));
    expectRefusedWithTheDeviceQuestion(prompt, data.records, place);
    EXPECT_TRUE(QDir(place.BackupFolder).isEmpty());
    ASSERT_TRUE(QDir(place.BackupFolder).removeRecursively());

    // The mount point removed as well, as the desktop does: asked, nothing made.
    ASSERT_TRUE(QDir(stick).removeRecursively());
    expectRefusedWithTheDeviceQuestion(prompt, data.records, place);
    EXPECT_FALSE(QFileInfo::exists(stick));
}

} // namespace
