// The customer field table: every window and the import store a field the way its column says,
// and each text fits the record field it goes to.
#include "customers/customerfields.h"
#include "customers/customerimport.h"
#include "store/recordwidths.h"

#include <gtest/gtest.h>

namespace
{

const CustomerFieldRow &row(const char *control)
{
    const CustomerFieldRow *r = CustomerFieldNamed(control);
    EXPECT_NE(r, nullptr) << control;
    return *r;
}

// Blanks and hyphens where a clerk types them.
CustomerFields typed()
{
    return {QStringLiteral("03 5555 1234"), QStringLiteral("ｻﾄｳ ｼﾞﾛｳ　"), QStringLiteral("160-0023"),
            QStringLiteral("新宿区 西"),    QStringLiteral("1-1"),        QStringLiteral("空野 ハイツ"),
            QStringLiteral("裏口 ")};
}

} // namespace

TEST(CustomerFieldTable, DescribesEveryTextFieldOfTheRecordOnceWithItsStoredWidth)
{
    const auto &table = CustomerFieldTable();
    const int widths[] = {CustomerFieldWidth::Tel,    CustomerFieldWidth::NameKana, CustomerFieldWidth::Zip,
                          CustomerFieldWidth::City,   CustomerFieldWidth::Banchi,   CustomerFieldWidth::Building,
                          CustomerFieldWidth::Remarks};
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].storedBytes, widths[i]) << table[i].control;
        // A typed value never takes more than the record field holds, in any window.
        for (CustomerWindow w : {CustomerWindow::Order, CustomerWindow::NewCustomer, CustomerWindow::Detail})
            EXPECT_LE(CustomerFieldLimit(table[i], w), table[i].storedBytes) << table[i].control;
    }
    // The address is limited by its stored width alike in the order and the customer windows.
    EXPECT_EQ(CustomerFieldLimit(row("txtBanchi"), CustomerWindow::Order), CustomerFieldWidth::Banchi);
    EXPECT_EQ(CustomerFieldLimit(row("txtBanchi"), CustomerWindow::Detail), CustomerFieldWidth::Banchi);
    // The phone number: the customer windows keep it to twelve digits.
    EXPECT_EQ(CustomerFieldLimit(row("txtTel"), CustomerWindow::Order), 14);
    EXPECT_EQ(CustomerFieldLimit(row("txtTel"), CustomerWindow::NewCustomer), 12);
    EXPECT_EQ(row("txtNameKana").kind, InputKind::HalfWidthKana);
    EXPECT_EQ(row("txtZip").kind, InputKind::InputMethodOff);
    EXPECT_EQ(row("txtEtc").kind, InputKind::Japanese);
    EXPECT_EQ(CustomerFieldNamed("txtPoint"), nullptr);

    EXPECT_EQ(CustomerFieldCaption("txtBuilding", CustomerWindow::Order), QStringLiteral("ﾏﾝｼｮﾝ名："));
    EXPECT_EQ(CustomerFieldCaption("txtBuilding", CustomerWindow::NewCustomer), QStringLiteral("ﾏﾝｼｮﾝ名等："));
    EXPECT_EQ(CustomerFieldCaption("txtBuilding", CustomerWindow::Detail), QStringLiteral("マンション名："));
    EXPECT_EQ(CustomerImport::TargetCaptions(),
              (QStringList{"電話番号", "ﾅﾏｴ（半角ｶﾅ）", "郵便番号", "市区町村", "番地", "マンション名"}));
}

TEST(CustomerFieldTable, EachWindowStoresTheFieldsByItsOwnColumn)
{
    CustomerRecord order;
    StoreCustomerTexts(order, typed(), CustomerWindow::Order);
    EXPECT_EQ(order.Tel, QStringLiteral("0355551234"));
    EXPECT_EQ(order.NameKana, QStringLiteral("ｻﾄｳ ｼﾞﾛｳ　")); // the order window stores the name as typed
    EXPECT_EQ(order.Zip, QStringLiteral("1600023"));
    EXPECT_EQ(order.City, QStringLiteral("新宿区 西"));
    EXPECT_EQ(order.Building, QStringLiteral("空野 ハイツ"));
    EXPECT_EQ(order.Remarks, QStringLiteral("裏口 "));

    CustomerRecord detail;
    StoreCustomerTexts(detail, typed(), CustomerWindow::Detail);
    EXPECT_EQ(detail.NameKana, QStringLiteral("ｻﾄｳｼﾞﾛｳ"));
    EXPECT_EQ(detail.Tel, order.Tel);
    EXPECT_EQ(detail.Banchi, QStringLiteral("1-1")); // only the postal code loses its hyphens

    // The import makes a cell half-width first, then removes what its column says.
    const CustomerFieldRow &tel = row("txtTel");
    EXPECT_EQ(CleanedCustomerText(tel, QStringLiteral("０３－１２３４\t５６７８"), CustomerWindow::Import),
              QStringLiteral("0312345678"));
    EXPECT_EQ(CleanedCustomerText(tel, QStringLiteral("03-1234"), CustomerWindow::Order), QStringLiteral("03-1234"));
    EXPECT_EQ(CleanedCustomerText(row("txtShiku"), QStringLiteral("ＡＢ区"), CustomerWindow::Import),
              QStringLiteral("ＡＢ区"));

    // What is read back is what was stored, trimmed as every reader trims.
    CustomerRecord stored = detail;
    stored.Points = 120;
    stored.Motive = 3;
    stored.DmFlag = 1;
    stored.City = QStringLiteral("新宿区   ");
    const CustomerFields back = FieldsOfCustomer(stored);
    EXPECT_EQ(back.City, QStringLiteral("新宿区"));
    EXPECT_EQ(back.NameKana, QStringLiteral("ｻﾄｳｼﾞﾛｳ"));
    EXPECT_EQ(back.Points, QStringLiteral("120"));
    EXPECT_EQ(back.Motive, 3);
    EXPECT_EQ(back.DmFlag, 1);
}
