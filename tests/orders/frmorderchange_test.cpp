// The order change window on a stored order, driven offscreen by objectName; what reaches the
// files is read back through a fresh store on the data folder.
#include "orderdata.h"

#include "mock/modal.h"

#include "board/orderdetail.h"
#include "orders/pricing.h"
#include "orders/ui/frmOrderChange.h"
#include "store/prefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace
{

// Title and text of the question asked when the window is closed with unsaved line changes;
// SaveQuestionAndLineButtons checks the prompt against both.
const QString kSaveTitle = QStringLiteral("保存確認");
const QString kSaveText = QStringLiteral("注文品目が変更されています。保存しますか？");

// Fixture that stores one order per test through the shared record store and opens the change
// window on it. Results are read back through a second store, so only what reached the files is
// compared.
class OrderChangeWindow : public OrderDataTest
{
  protected:
    void SetUp() override
    {
        OrderDataTest::SetUp();
        // Tax at 8 percent: the 1,000 yen order of the first test shows a total of ¥1,080.
        data->settings.Shop.TaxRate = "8";
        // Each list starts with an empty entry. The stored order's staff and destination (佐藤, 裏口)
        // are in the lists so the combo boxes can show them selected.
        data->settings.StaffList = {QString(), QStringLiteral("山田"), QStringLiteral("佐藤")};
        data->settings.DeliverToList = {QString(), QStringLiteral("裏口")};
        SavePref(QStringLiteral("SET"), QStringLiteral("SEARCH"), QStringLiteral("0"));
        // With the point service on, the window works with the balance less the points the order
        // earned: at 1 point per 100 yen, a 1,000 yen order accounts for 10.
        pointServiceOn();
    }

    // A stored order of `lines` (name, price) for customer `customerId`, selected as on the
    // order board.
    void storeSale(qint32 customerId, const std::vector<std::pair<QString, qint64>> &lines, qint32 pointDiscount = 0,
                   qint16 serviceDiscount = 0)
    {
        SalesRecord s;
        s.OrderDate = QStringLiteral("20240510");
        s.OrderNo = 7;
        s.CustomerId = customerId;
        // The order is taken at 18:05 and departs at 18:30, both before the pinned clock of 18:45;
        // done and collect stay unset, as status 2 has them.
        s.OrderTime = ToOleDate(QDateTime(QDate(2024, 5, 10), QTime(18, 5)));
        s.DepartTime = ToOleDate(QDateTime(QDate(2024, 5, 10), QTime(18, 30)));
        s.DoneTime = s.CollectTime = kUnsetTime;
        s.DeliveryStaff = QStringLiteral("佐藤");
        s.Status = 2;
        s.OrderStaff = QStringLiteral("佐藤");
        s.DeliverTo = QStringLiteral("裏口");
        s.DesignatedTime = kUnsetTime;
        s.PointDiscount = pointDiscount;
        s.ServiceDiscount = serviceDiscount;
        // Item arrays are indexed from 1, so line i of `lines` goes to slot i + 1. Each line has
        // quantity 1 and no option.
        for (size_t i = 0; i < lines.size(); ++i) {
            s.ItemName[i + 1] = lines[i].first;
            s.ItemOption[i + 1] = kNoOption;
            s.ItemPrice[i + 1] = YenToCurrency(lines[i].second);
            s.ItemQty[i + 1] = 1;
        }
        ASSERT_TRUE(records().AddSale(s));
        // The order must also be found the way the board shows it before the window is opened on
        // its key.
        ASSERT_TRUE(ShowOrderDetail(records(), s.OrderKey()).Order);
        selectedKey = s.OrderKey();
    }

    // Opens on the selected order, read as the board hands it over.
    std::unique_ptr<frmOrderChange> open()
    {
        // ASSERT cannot be used in a function that returns a value, so a missing order is reported
        // with EXPECT. The window then opens on an empty order, and the test fails on its checks
        // instead of crashing.
        const std::optional<StoredOrder> order = ReadStoredOrderByKey(records(), selectedKey);
        EXPECT_TRUE(order);
        auto w = std::make_unique<frmOrderChange>(*data, order.value_or(StoredOrder()));
        w->show();
        return w;
    }
    // The customer just added by addCustomer is taken to be the last entry of the index.
    qint32 lastCustomerId() { return records().CustomerIndex.back().CustomerId; }

    // Sale 1 is read from a freshly opened store and serialized to its fixed record length, so two
    // calls compare byte for byte. A failed read gives the bytes of a default record.
    QByteArray storedSaleBytes()
    {
        auto r = reopened();
        QByteArray b(kSalesRecordLength, '\0');
        r->ReadSale(1).value_or(SalesRecord()).toBytes(b.data());
        return b;
    }
    SalesRecord storedSale()
    {
        auto r = reopened();
        return r->ReadSale(1).value_or(SalesRecord());
    }
    // Points of the customer at index position pos, as a fresh store reads them from the files.
    qint32 storedPoints(int pos)
    {
        auto r = reopened();
        return r->ReadCustomer(pos).value_or(CustomerRecord()).Points;
    }
    // A failing ASSERT here only leaves this helper and the test goes on, so a missing or disabled
    // button also shows up in the checks that follow.
    static void click(QWidget *w, const char *name)
    {
        auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }

    // Key of the order storeSale stored; open reads the order back by it.
    QString selectedKey;
};

TEST_F(OrderChangeWindow, OpeningAndClosingUnchangedKeepsOrderAndPoints)
{
    // 1,000 yen earned 10 points; the balance on file is what that order left.
    const int pos = addCustomer("0311112222", QStringLiteral("ﾔﾏﾀﾞ"), 310);
    storeSale(lastCustomerId(), {{QStringLiteral("カツ丼"), 800}, {QStringLiteral("配達料"), 200}});
    const QByteArray before = storedSaleBytes();
    {
        auto w = open();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("注文品目の変更"));
        EXPECT_EQ(w->lsvMenu->topLevelItemCount(), 2);
        EXPECT_EQ(w->lsvMenu->topLevelItem(1)->text(2), QStringLiteral("¥200"));
        // 800 + 200 = 1,000 yen, plus 8% tax, gives ¥1,080.
        EXPECT_EQ(w->lblTotal->text(), QStringLiteral("¥1,080"));
        EXPECT_EQ(w->cboStaff->currentText(), QStringLiteral("佐藤"));
        EXPECT_EQ(w->cboSitei->currentText(), QStringLiteral("裏口"));
        EXPECT_FALSE(w->chkTime->isChecked());
        EXPECT_FALSE(w->dtpTime->isEnabled());
        // The 310 on file less the 10 points this order earned leaves 300 while the window is
        // open.
        EXPECT_EQ(w->WorkingPoints(), 300);
        EXPECT_TRUE(w->cmdPoi->isEnabled());
        EXPECT_FALSE(w->IsChanged());
        w->close();
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(prompt.count(), 0);
    // Closing an unchanged window asks nothing, leaves the stored sale byte-identical and keeps
    // the balance at 310, so the reversal shown at open is not written as a loss.
    EXPECT_EQ(storedSaleBytes(), before);
    EXPECT_EQ(storedPoints(pos), 310);

    // A balance lower than the points the order earned: the reversal stops at 0.
    CustomerRecord low = records().ReadCustomer(pos).value();
    low.Points = 4;
    ASSERT_TRUE(records().UpdateCustomer(pos, low));
    open()->close();
    // A balance of 4 cannot lose 10, so the reversal stops at 0; after closing the file holds 10,
    // the order's points counted on top of that 0.
    EXPECT_EQ(storedPoints(pos), 10);
    EXPECT_EQ(prompt.count(), 0);
}

TEST_F(OrderChangeWindow, PointDiscountShownAsStoredAndRecomputedAtOk)
{
    // 950 yen with -200 points: 7 earned, 200 spent.
    const int pos = addCustomer("0311112222", QStringLiteral("ﾔﾏﾀﾞ"), 500);
    // 800 + 150 = 950 yen, less 200 yen of points, leaves 750, which earns 7 points.
    storeSale(lastCustomerId(), {{QStringLiteral("カツ丼"), 800}, {QStringLiteral("サラダ"), 150}}, -200);
    const SalesRecord before = storedSale();
    auto w = open();
    EXPECT_EQ(w->lblPoi[0]->text(), QStringLiteral("-200円"));
    EXPECT_EQ(w->lblPoi[1]->text(), QStringLiteral("-200P"));
    EXPECT_EQ(w->cmdPoi->text(), QStringLiteral("取消(&P)"));
    // 500 on file, minus the 7 earned, plus the 200 spent, gives 693.
    EXPECT_EQ(w->WorkingPoints(), 693);

    w->lsvMenu->setCurrentItem(w->lsvMenu->topLevelItem(0));
    // cmdDel removes the current line, カツ丼, and leaves the 150 yen サラダ.
    click(w.get(), "cmdDel");
    EXPECT_EQ(w->lblpreTotal->text(), QStringLiteral("¥150"));
    EXPECT_EQ(w->lblPoi[0]->text(), QStringLiteral("-200円")); // not recomputed on a line change
    EXPECT_TRUE(w->IsChanged());
    click(w.get(), "cmdGo");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(prompt.count(), 0);

    const SalesRecord after = storedSale();
    // At OK the point discount is recomputed for the 150 yen left. Points go in steps of 100 worth
    // 100 yen, so only one step fits: -100.
    EXPECT_EQ(after.PointDiscount, -100);
    EXPECT_EQ(after.LineCount(), 1);
    EXPECT_EQ(after.ItemName[1], QStringLiteral("サラダ"));
    EXPECT_EQ(after.ItemName[2], QString());
    EXPECT_EQ(after.ItemQty[2], 0);
    // The lines and the discount change, but the order's identity, status, times and delivery
    // staff must come through as stored.
    EXPECT_EQ(after.OrderTime, before.OrderTime);
    EXPECT_EQ(after.OrderNo, before.OrderNo);
    EXPECT_EQ(after.OrderDate, before.OrderDate);
    EXPECT_EQ(after.Status, before.Status);
    EXPECT_EQ(after.DepartTime, before.DepartTime);
    EXPECT_EQ(after.DoneTime, before.DoneTime);
    EXPECT_EQ(after.DeliveryStaff, before.DeliveryStaff);
    // 150 - 100 earns nothing; 100 points spent from the 693 held before the order.
    EXPECT_EQ(storedPoints(pos), 593);
}

TEST_F(OrderChangeWindow, TypedServiceDiscountIsStoredOnlyByOk)
{
    addCustomer("0311112222", QStringLiteral("ﾔﾏﾀﾞ"), 0);
    storeSale(lastCustomerId(), {{QStringLiteral("カツ丼"), 800}}, 0, -100);
    const QByteArray before = storedSaleBytes();
    {
        auto w = open();
        // A stored service discount opens with the checkbox on and its amount in the editable
        // combo.
        EXPECT_TRUE(w->chkCoo->isChecked());
        EXPECT_EQ(w->cboCoo->currentText(), QStringLiteral("-100"));
        w->cboCoo->setEditText(QStringLiteral("-300"));
        // Typing a new amount does not mark the window changed, so closing asks nothing and the
        // file keeps the old -100.
        EXPECT_FALSE(w->IsChanged());
        w->close();
    }
    EXPECT_EQ(prompt.count(), 0);
    EXPECT_EQ(storedSaleBytes(), before);

    // Selects the order again under its key: storeSale's order date 20240510 followed by order
    // number 7.
    ASSERT_TRUE(ShowOrderDetail(records(), QStringLiteral("202405107")).Order);
    auto w = open();
    w->cboCoo->setEditText(QStringLiteral("-300"));
    // OK stores the typed -300 without a prompt.
    click(w.get(), "cmdGo");
    EXPECT_EQ(prompt.count(), 0);
    EXPECT_EQ(storedSale().ServiceDiscount, -300);
    // The window gives back the order as it now stands on file.
    QByteArray given(kSalesRecordLength, '\0');
    w->Sale().toBytes(given.data());
    EXPECT_EQ(given, storedSaleBytes());
}

TEST_F(OrderChangeWindow, SaveQuestionAndLineButtons)
{
    addCustomer("0311112222", QStringLiteral("ﾔﾏﾀﾞ"), 0);
    storeSale(lastCustomerId(), {{QStringLiteral("カツ丼"), 800}});
    const QByteArray before = storedSaleBytes();
    auto w = open();
    // cmdReset clears every line, which disables OK and line deletion until a line is added.
    click(w.get(), "cmdReset");
    EXPECT_FALSE(w->cmdGo->isEnabled());
    EXPECT_FALSE(w->cmdDel->isEnabled());
    w->txtHai->setText(QStringLiteral("300"));
    // The amount in txtHai is added as a fee line, which enables OK again.
    click(w.get(), "cmdHai");
    EXPECT_TRUE(w->cmdGo->isEnabled());

    // Cancel on the save question keeps the window open and writes nothing.
    prompt.answerNext(PromptAnswer::Cancel);
    w->close();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, kSaveTitle);
    EXPECT_EQ(prompt.last().text, kSaveText);
    EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
    EXPECT_EQ(prompt.last().buttons, PromptButtons::YesNoCancel);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(storedSaleBytes(), before);

    // Yes saves before closing: after the reset the order holds only the 300 yen fee line.
    prompt.answerNext(PromptAnswer::Yes);
    w->close();
    EXPECT_FALSE(w->isVisible());
    const SalesRecord after = storedSale();
    EXPECT_EQ(after.LineCount(), 1);
    EXPECT_EQ(after.ItemName[1], QStringLiteral("配達料"));
    EXPECT_EQ(CurrencyToYen(after.ItemPrice[1]), 300);
}

TEST_F(OrderChangeWindow, TwentyLinesRefuseTheFee)
{
    addCustomer("0311112222", QStringLiteral("ﾔﾏﾀﾞ"), 0);
    std::vector<std::pair<QString, qint64>> lines;
    // Twenty lines of 100 yen, the most an order holds.
    for (int i = 1; i <= 20; ++i)
        lines.push_back({QStringLiteral("小鉢%1").arg(i), 100});
    storeSale(lastCustomerId(), lines);
    auto w = open();
    ASSERT_EQ(w->lsvMenu->topLevelItemCount(), 20);
    // One more line is refused with a prompt; the list stays at 20 and the window stays unchanged.
    click(w.get(), "cmdHai");
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("注文商品の上限に達しています"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("20品目以上は登録できません。"));
    EXPECT_EQ(w->lsvMenu->topLevelItemCount(), 20);
    EXPECT_FALSE(w->IsChanged());
}

TEST_F(OrderChangeWindow, DeletedCustomerStillStoresTheOrder)
{
    const int other = addCustomer("0399998888", QStringLiteral("ﾀﾅｶ"), 50);
    // Customer id 999 has no record on file, so there are no points to work with and cmdPoi is
    // disabled.
    storeSale(999, {{QStringLiteral("カツ丼"), 800}});
    ASSERT_EQ(records().FindCustomerPos(999), -1);
    auto w = open();
    EXPECT_FALSE(w->cmdPoi->isEnabled());
    click(w.get(), "cmdHai");
    // OK still stores both lines and closes the window, even though updating the customer fails
    // and is reported as error 11.
    click(w.get(), "cmdGo");
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("ErrorNo: 11\r\r顧客データの更新エラー"));
    EXPECT_EQ(storedSale().LineCount(), 2);
    // The other customer's balance stays at 50: the failed update touches no one else.
    EXPECT_EQ(storedPoints(other), 50);
}

} // namespace

TEST_F(OrderChangeWindow, OkIsTheDefaultWhileEnterOnTheLinesAndTheFeeActsThere)
{
    addCustomer("0311112222", QStringLiteral("ﾔﾏﾀﾞ"));
    storeSale(lastCustomerId(), {{QStringLiteral("カツ丼"), 800}});
    auto w = open();
    // The window is activated, and the test waits for it, so the key clicks below reach the
    // focused widgets.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_TRUE(w->findChild<QPushButton *>(QStringLiteral("cmdGo"))->isDefault());
    // Enter on a line opens the line dialog and nothing else.
    {
        ModalHandler line([](QWidget *dlg) {
            EXPECT_EQ(dlg->objectName(), "frmMenuIn");
            dlg->close();
        });
        w->lsvMenu->setFocus();
        w->lsvMenu->setCurrentItem(w->lsvMenu->topLevelItem(0));
        // Return on the line list opens the line dialog frmMenuIn. The handler closes it, and the
        // change window must still be open afterwards.
        QTest::keyClick(w->lsvMenu, Qt::Key_Return);
        EXPECT_TRUE(line.done());
    }
    EXPECT_TRUE(w->isVisible());
    // Enter in the delivery fee adds its line and stores nothing yet.
    w->txtHai->setText(QStringLiteral("300"));
    w->txtHai->setFocus();
    // Return in the fee box adds the fee line but writes nothing, so the file still holds one
    // line.
    QTest::keyClick(w->txtHai, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lsvMenu->topLevelItemCount(), 2);
    EXPECT_EQ(storedSale().LineCount(), 1);
    // Enter elsewhere is OK: the change is stored.
    w->cboStaff->setFocus();
    // Return in the staff combo goes to the default cmdGo, which stores both lines and closes the
    // window without a prompt.
    QTest::keyClick(w->cboStaff, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(storedSale().LineCount(), 2);
    EXPECT_EQ(prompt.count(), 0);
}
