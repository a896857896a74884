// The detail settings window: what it shows for the stored preferences and what it stores.
#include <gtest/gtest.h>

#include "backup/passwordstore.h"
#include "chain/chainpassword.h"
#include "chain/ui/chainpage.h"
#include "mock/shellrecorder.h"
#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "settings/ui/frmSettei.h"
#include "store/preferences.h"
#include "store/prefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace
{

QString S(const char *utf8)
{
    // Builds a QString from a UTF-8 literal, for the Japanese texts compared below.
    return QString::fromUtf8(utf8);
}

// Keys of the SET section, in the same order as the option groups read by checked().
const char *const kKeys[] = {"ORDER", "MENU", "SHINKO", "PRINT", "NOHIN"};

class DetailWindow : public ::testing::Test
{
  protected:
    void open()
    {
        // The old dialog is destroyed before the new one is built, so only one frmSettei exists at
        // a time and each open() shows the stored preferences as they are now.
        dlg.reset();
        dlg = std::make_unique<frmSettei>();
        dlg->show();
        // The window is made active and waited for, because click() sends key presses that need
        // keyboard focus inside it.
        QApplication::setActiveWindow(dlg.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    QRadioButton *option(const char *name)
    {
        auto *r = dlg->findChild<QRadioButton *>(QString::fromLatin1(name));
        // A missing name fails the test, with the name in the message.
        EXPECT_NE(r, nullptr) << name;
        return r;
    }
    QPushButton *button(const char *name) { return dlg->findChild<QPushButton *>(QString::fromLatin1(name)); }
    void click(QAbstractButton *b)
    {
        // A page shown for the first time is laid out by the event loop.
        QApplication::processEvents();
        // A hidden button cannot take the key press, so the test stops here if the page holding it
        // is not shown.
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        // Chosen from the keyboard, as the mnemonics invite.
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    // The checked option of each of the five groups, in the order of the keys.
    QString checked()
    {
        QString out;
        for (const char *group : {"optOrder", "optMenu", "optShinko", "optPrint", "optNohin"})
            for (int i = 0; i < 3; ++i) {
                // Options are named group plus index 0 to 2; a group with none checked adds no
                // digit, so a shorter result shows it.
                auto *r = dlg->findChild<QRadioButton *>(QStringLiteral("%1%2").arg(QLatin1String(group)).arg(i));
                if (r && r->isChecked())
                    out += QString::number(i);
            }
        return out;
    }
    QString stored()
    {
        QString out;
        // Each value is followed by '|', so an unset key shows as an empty field: five unset keys
        // give "|||||".
        for (const char *key : kKeys)
            out += GetPref(QStringLiteral("SET"), QString::fromLatin1(key)) + QLatin1Char('|');
        return out;
    }

    TestDataFolder folder;
    TestPrompt prompt;
    std::unique_ptr<frmSettei> dlg;
};

} // namespace

TEST_F(DetailWindow, ShowsTheDefaultsThenStoresWhatIsChosen)
{
    open();
    EXPECT_EQ(dlg->windowTitle(), S("詳細設定"));
    auto *tabs = dlg->findChild<QTabWidget *>("tabSettei");
    ASSERT_EQ(tabs->count(), 5);
    // Nothing stored: every group shows its first choice, the one marked as the initial value.
    EXPECT_EQ(checked(), "00000");
    for (const char *name : {"optOrder0", "optMenu0", "optShinko0", "optPrint0", "optNohin0"})
        EXPECT_TRUE(option(name)->text().contains(S("（初期値）"))) << name;
    // Apply stays disabled until an option changes.
    EXPECT_FALSE(button("cmdApply")->isEnabled());

    // Apply stores all five and stays open.
    click(option("optOrder1"));
    // Options on a hidden tab cannot be clicked, so each group's tab is shown first: index 1 for
    // optShinko, index 2 for optNohin.
    tabs->setCurrentIndex(1);
    click(option("optShinko2"));
    tabs->setCurrentIndex(2);
    click(option("optNohin1"));
    EXPECT_TRUE(button("cmdApply")->isEnabled());
    click(button("cmdApply"));
    // Stored in key order ORDER, MENU, SHINKO, PRINT, NOHIN: the three chosen options give 1, 2
    // and 1, and the others keep 0.
    EXPECT_EQ(stored(), "1|0|2|0|1|");
    EXPECT_FALSE(button("cmdApply")->isEnabled());
    EXPECT_TRUE(dlg->isVisible());
    // Apply also updates the live preference: ORDER 1 reads as CompleteAtConfirm.
    EXPECT_EQ(Prefs::ProgressMode.get(), ProgressMode::CompleteAtConfirm);

    // Closing with a change asks; Cancel stays, No discards.
    tabs->setCurrentIndex(0);
    click(option("optMenu1"));
    prompt.answerNext(PromptAnswer::Cancel);
    click(button("cmdCancel"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, S("保存確認"));
    EXPECT_EQ(prompt.last().text, S("設定が変更されています。保存しますか？"));
    EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
    EXPECT_EQ(prompt.last().buttons, PromptButtons::YesNoCancel);
    // Cancel on the question keeps both the dialog and the change.
    EXPECT_TRUE(dlg->isVisible());
    prompt.answerNext(PromptAnswer::No);
    click(button("cmdCancel"));
    EXPECT_FALSE(dlg->isVisible());
    // optMenu1 was discarded, so MENU is still 0.
    EXPECT_EQ(stored(), "1|0|2|0|1|");

    // Reopened, it shows what is stored; Yes on closing saves as OK does.
    open();
    EXPECT_EQ(checked(), "10201");
    EXPECT_FALSE(button("cmdApply")->isEnabled());
    tabs = dlg->findChild<QTabWidget *>("tabSettei");
    tabs->setCurrentIndex(2);
    click(option("optPrint1"));
    tabs->setCurrentIndex(1);
    click(option("optShinko1"));
    prompt.clear();
    prompt.answerNext(PromptAnswer::Yes);
    click(button("cmdCancel"));
    EXPECT_EQ(prompt.count(), 1);
    EXPECT_FALSE(dlg->isVisible());
    // Yes saves and accepts the dialog, as OK does.
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(stored(), "1|0|1|1|1|");

    // OK stores and closes without asking.
    open();
    dlg->findChild<QTabWidget *>("tabSettei")->setCurrentIndex(0);
    click(option("optOrder0"));
    prompt.clear();
    click(button("cmdOK"));
    EXPECT_EQ(prompt.count(), 0);
    EXPECT_FALSE(dlg->isVisible());
    // Only ORDER changed, back to 0.
    EXPECT_EQ(stored(), "0|0|1|1|1|");
}

TEST_F(DetailWindow, UnreadableValuesShowTheInitialChoiceAndHelpOpensItsPage)
{
    // A SHINKO of 7 matches none of the options, so its group shows the first one; MENU 1 is shown
    // as stored.
    SavePref(QStringLiteral("SET"), QStringLiteral("SHINKO"), QStringLiteral("7"));
    SavePref(QStringLiteral("SET"), QStringLiteral("MENU"), QStringLiteral("1"));
    ShellRecorder shell;
    open();
    EXPECT_EQ(checked(), "01000");
    // Closing untouched asks nothing and stores nothing.
    click(button("cmdHelp"));
    // Help asks the shell to open exactly one topic page, recorded by the ShellRecorder.
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], HelpTopicUrl(160));
    click(button("cmdCancel"));
    EXPECT_EQ(prompt.count(), 0);
    // The unreadable 7 is kept as it was, and ORDER, never set, stays empty.
    EXPECT_EQ(GetPref(QStringLiteral("SET"), QStringLiteral("SHINKO")), "7");
    EXPECT_EQ(GetPref(QStringLiteral("SET"), QStringLiteral("ORDER")), "");
}

TEST_F(DetailWindow, PhonesServerIsOffAtFirstAndItsSwitchAndPortAreStored)
{
    open();
    // Defaults: switch off, port 8080.
    EXPECT_FALSE(dlg->chkShopNet->isChecked());
    EXPECT_EQ(dlg->txtShopNetPort->value(), 8080);
    EXPECT_EQ(dlg->chkShopNet->accessibleName(), S("配達担当と厨房に注文を表示する"));
    // The switch is on the tab at index 3, shown first so the key press reaches it.
    dlg->findChild<QTabWidget *>("tabSettei")->setCurrentIndex(3);
    click(dlg->chkShopNet);
    dlg->txtShopNetPort->setValue(8765);
    EXPECT_TRUE(button("cmdApply")->isEnabled());
    click(button("cmdOK"));
    // OK stores the switch as "1" and the port under the NET section.
    EXPECT_EQ(GetPref(QStringLiteral("NET"), QStringLiteral("ON")), "1");
    EXPECT_EQ(GetPref(QStringLiteral("NET"), QStringLiteral("PORT")), "8765");

    open();
    EXPECT_TRUE(dlg->chkShopNet->isChecked());
    EXPECT_EQ(dlg->txtShopNetPort->value(), 8765);
    // Reopened with its stored values, the dialog counts nothing as changed.
    EXPECT_FALSE(button("cmdApply")->isEnabled());
}

TEST_F(DetailWindow, HeadOfficeTabChecksStoresAndKeepsThePasswordInTheKeychainOnly)
{
    // The in-memory store is installed before opening so the dialog reads and writes passwords
    // there; secrets keeps a pointer to it after ownership moves.
    auto keychain = std::make_unique<MemoryPasswordStore>();
    MemoryPasswordStore *secrets = keychain.get();
    SetChainPasswordStore(std::move(keychain));
    // A CA file that exists in the folder, for the file dialog to return later.
    folder.write(QStringLiteral("chain-ca.pem"), "-----BEGIN CERTIFICATE-----\n");
    open();
    ChainPage *page = dlg->pageChain;
    ASSERT_NE(page, nullptr);
    // Defaults: port 5432, TLS on, send interval 5.
    EXPECT_EQ(page->txtChainPort->value(), 5432);
    EXPECT_TRUE(page->chkChainTls->isChecked());
    EXPECT_EQ(page->txtChainInterval->value(), 5);
    EXPECT_EQ(page->lblChainWaiting->text(), S("送信待ち：（本部に参加していません）"));

    // Joining is refused until the settings are complete.
    dlg->tabSettei->setCurrentWidget(page);
    // Join checks the settings first; with nothing entered, the first gap named is the server.
    click(page->cmdChainJoin);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, S("本部連携"));
    EXPECT_EQ(prompt.last().text, S("サーバーを入力して下さい。"));

    // Half-filled settings are not stored: the box names the first gap and the tab stays.
    page->txtChainHost->setText(QStringLiteral("hq.example.jp"));
    page->txtChainDatabase->setText(QStringLiteral("chain"));
    page->txtChainShop->setText(S("渋谷店"));
    page->txtChainUser->setText(QStringLiteral("shop01"));
    page->txtChainPassword->setText(QStringLiteral("s3cret'pw"));
    // OK is pressed from another tab to show that a failed check switches back to the head office
    // page.
    dlg->tabSettei->setCurrentIndex(0);
    click(button("cmdOK"));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->tabSettei->currentWidget(), page);
    // The shop code may hold only up to 16 half-width letters, digits, "-" or "_", so the Japanese
    // name is refused and focus goes to that field.
    EXPECT_EQ(prompt.last().text, S("店舗コードは半角英数字と「-」「_」の16文字以内で入力して下さい。"));
    EXPECT_EQ(QApplication::focusWidget(), page->txtChainShop);
    page->txtChainShop->setText(QStringLiteral("SHIBUYA-01"));
    click(button("cmdOK"));
    // With TLS on, a CA file is required next; nothing is stored while any check fails.
    EXPECT_EQ(prompt.last().text, S("サーバー証明書を確認するCAファイルを指定して下さい。"));
    EXPECT_EQ(GetPref(QStringLiteral("CHAIN"), QStringLiteral("HOST")), QString());

    // The CA file comes from the file dialog.
    prompt.fileNext(folder.file(QStringLiteral("chain-ca.pem")));
    click(page->cmdChainCaFile);
    EXPECT_EQ(prompt.fileDialogTitles.last(), S("CAファイルの選択"));
    EXPECT_EQ(page->txtChainCaFile->text(), folder.file(QStringLiteral("chain-ca.pem")));
    page->txtChainInterval->setValue(10);
    // Counting boxes before OK shows that complete settings save without a box.
    const int boxes = prompt.count();
    click(button("cmdOK"));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(prompt.count(), boxes);
    EXPECT_EQ(GetPref(QStringLiteral("CHAIN"), QStringLiteral("HOST")), QStringLiteral("hq.example.jp"));
    EXPECT_EQ(GetPref(QStringLiteral("CHAIN"), QStringLiteral("SHOP")), QStringLiteral("SHIBUYA-01"));
    EXPECT_EQ(GetPref(QStringLiteral("CHAIN"), QStringLiteral("CAFILE")), folder.file(QStringLiteral("chain-ca.pem")));
    EXPECT_EQ(GetPref(QStringLiteral("CHAIN"), QStringLiteral("INTERVAL")), QStringLiteral("10"));
    // The password goes to the keychain under a key built from user, host and port.
    EXPECT_EQ(secrets->secrets().value(QStringLiteral("postgresql://shop01@hq.example.jp:5432")),
              QStringLiteral("s3cret'pw"));
    // SyncPrefs writes the preferences out to prefs.ini, so the file on disk can be checked for
    // the shop code and for the absence of the password.
    SyncPrefs();
    const QByteArray onDisk = folder.read(QStringLiteral("prefs.ini"));
    EXPECT_TRUE(onDisk.contains("SHIBUYA-01"));
    EXPECT_FALSE(onDisk.contains("s3cret")) << onDisk.constData();

    // Opened again: everything as stored, the password from the keychain.
    open();
    page = dlg->pageChain;
    EXPECT_EQ(page->txtChainHost->text(), QStringLiteral("hq.example.jp"));
    EXPECT_EQ(page->txtChainDatabase->text(), QStringLiteral("chain"));
    EXPECT_EQ(page->txtChainUser->text(), QStringLiteral("shop01"));
    // The password shown comes back from the keychain, not from prefs.ini.
    EXPECT_EQ(page->txtChainPassword->text(), QStringLiteral("s3cret'pw"));
    EXPECT_EQ(page->txtChainInterval->value(), 10);
    EXPECT_FALSE(button("cmdApply")->isEnabled());
    // A fresh empty store is installed so later tests do not see this password.
    SetChainPasswordStore(std::make_unique<MemoryPasswordStore>());
}
