/*
 * Builds one instance of each program window in turn, shows it and hands it with its name to a
 * caller-supplied check, deleting it before the next is made. A one-dish sale and a delivery-note
 * print document are prepared first and shared by the order, board and printing windows. Some
 * windows need data in the shared AppData, so buildings, a delivery place, a menu item and a
 * customer are added partway through, and the order of visits decides which windows see them.
 * Windows that need a host window or a line edit to write into get local objects that outlive
 * every visit.
 */
#include "mock/programwindows.h"

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/frmCompact.h"
#include "app/frmExit.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "backup/ui/frmBackup.h"
#include "backup/ui/frmRestore.h"
#include "board/ui/frmShinko.h"
#include "customers/ui/CustomerImportTab.h"
#include "callerid/ui/frmDispSet.h"
#include "callerid/ui/frmTelIn.h"
#include "customers/ui/frmBuildingIn.h"
#include "customers/ui/frmCust.h"
#include "customers/ui/frmCustNew.h"
#include "customers/ui/frmTelDataIn.h"
#include "customers/ui/frmCustView.h"
#include "customers/ui/frmPost.h"
#include "customers/ui/frmPostPA.h"
#include "directmail/ui/frmDM.h"
#include "directmail/ui/frmDMPaper.h"
#include "orders/ui/frmMenuIn.h"
#include "platform/ui/frmHelp.h"
#include "orders/ui/frmOrder.h"
#include "orders/ui/frmOrderChange.h"
#include "orders/ui/frmOrderSub.h"
#include "orders/ui/frmRegi.h"
#include "printing/printdocument.h"
#include "printing/ui/frmPreview.h"
#include "printing/ui/frmPrinterBox.h"
#include "sales/ui/frmChCust.h"
#include "sales/ui/frmChSales.h"
#include "sales/ui/frmSalesM.h"
#include "sales/ui/frmSalesStaff.h"
#include "sales/ui/frmSalesView.h"
#include "chain/ui/chainpage.h"
#include "settings/ui/frmSettei.h"
#include "shopnet/ui/frmShopNet.h"
#include "settings/ui/frmMenuBCheck.h"
#include "settings/ui/frmMenuBoard.h"
#include "settings/ui/frmMenuBoardK.h"
#include "settings/ui/frmMenuBuilding.h"
#include "settings/ui/frmMenuImport.h"
#include "settings/ui/frmMenuSiteiName.h"
#include "settings/ui/frmShienSet.h"
#include "settings/ui/frmShop.h"
#include "settings/ui/frmMenuGroup.h"
#include "settings/ui/frmMenuName.h"
#include "settings/ui/frmMenuSet.h"
#include "settings/ui/frmMenuSubName.h"
#include "settings/ui/frmStaffName.h"
#include "settings/ui/frmStaffSet.h"

#include "store/appdata.h"
#include "mock/onedishsale.h"

#include <QLineEdit>
#include <QTabWidget>

#include <memory>

void ForEachProgramWindow(AppData &data, const WindowCheck &check)
{
    // One dish at 1100 yen; Status 1 and an item option give the board and print windows a sale
    // with those fields filled.
    SalesRecord sale = OneDishSale(QStringLiteral("20240510"), 1, QStringLiteral("天丼"), 1100);
    sale.Status = 1;
    sale.ItemOption[1] = QStringLiteral("（なし）");
    PrintDocument doc;
    doc.PrintKind = PrintKind::Nohin;
    // The note is built from the sale with an empty customer and the shop settings; frmPreview and
    // frmPrinterBox both open on this document.
    doc.Note = DeliveryNoteInput{sale, CustomerRecord(), data.settings.Shop};

    // A unique_ptr owns each window, so it is deleted as soon as check returns; check must not
    // keep the pointer.
    const auto visit = [&](const char *window, const std::function<QWidget *()> &make) {
        std::unique_ptr<QWidget> w(make());
        w->show();
        check(window, w.get());
    };
    // The main window holds the order board (frmJokyo) as its first child window.
    visit("frmMain", [&] { return new frmMain(data); });
    visit("frmShinko", [&] { return new frmShinko(data, sale, 1, QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("佐藤")); });
    visit("frmOrder", [&] { return new frmOrder(data); });
    visit("frmTelDataIn", [&] { return new frmTelDataIn(data); });
    visit("CustomerImportTab", [&] { return new CustomerImportTab(data); });
    visit("frmOrderChange", [&] { return new frmOrderChange(data, StoredOrder{sale, 1, CustomerRecord(), -1}); });
    visit("frmOrderSub", [&] { return new frmOrderSub(data.records); });
    // frmMenuIn takes this order window as its host by reference, so the host stays alive on the
    // stack until the function ends.
    frmOrder host(data);
    visit("frmMenuIn", [&] { return new frmMenuIn(data.settings, host, frmMenuIn::Mode::Add); });
    visit("frmRegi", [&] { return new frmRegi(QStringLiteral("¥1,280")); });
    visit("frmShop", [&] { return new frmShop(data.settings); });
    visit("frmStaffSet", [&] { return new frmStaffSet(data.settings); });
    visit("frmStaffName", [] { return new frmStaffName(frmStaffName::Mode::Add, {}); });
    visit("frmMenuSet", [&] { return new frmMenuSet(data.settings); });
    visit("frmMenuGroup", [] { return new frmMenuGroup(frmMenuGroup::Mode::Add, {}); });
    const MenuCatalogue::Group noodles{QStringLiteral("麺類"), {{QStringLiteral("かけそば"), "500", "ｶｹｿﾊﾞ"}}};
    // frmMenuName opens in Change mode on item 0, the only item of the group.
    visit("frmMenuName", [&] { return new frmMenuName(frmMenuName::Mode::Change, noodles, 0); });
    visit("frmMenuSubName", [] { return new frmMenuSubName(frmMenuSubName::Mode::Add, {}); });
    visit("frmSettei", [] { return new frmSettei; });
    // The head office's tab is the tallest page: the window grows with it.
    visit("frmSettei_chain", [] {
        auto *w = new frmSettei;
        w->tabSettei->setCurrentWidget(w->pageChain);
        return w;
    });
    visit("frmShopNet", [&] {
        return new frmShopNet(data.records.folder(), QStringLiteral("http://192.168.1.10:8080"),
                              data.settings.StaffList);
    });
    visit("frmDispSet", [&] { return new frmDispSet(data.settings); });
    visit("frmTelIn", [] {
        return new frmTelIn({CallEntry{QStringLiteral("0312345678"), QDateTime(), QStringLiteral("ﾔﾏﾀﾞ")}});
    });
    visit("frmSalesView", [&] { return new frmSalesView(data); });
    visit("frmSalesM", [&] { return new frmSalesM(data, SearchCriteria{}, {}); });
    visit("frmSalesStaff", [&] { return new frmSalesStaff(data, SearchCriteria{}, {}); });
    // Added only now, so frmShienSet and the windows after it see one building and one delivery
    // place while the earlier ones saw none.
    data.settings.BuildingList << QStringLiteral("サンハイツ\t西新宿2-8");
    data.settings.DeliverToList << QStringLiteral("市役所");
    visit("frmShienSet", [&] { return new frmShienSet(data.settings); });
    visit("frmMenuImport", [&] { return new frmMenuImport(data.settings); });
    const std::vector<InputSupport::Building> buildings{{QStringLiteral("サンハイツ"), QStringLiteral("西新宿2-8")}};
    visit("frmMenuBuilding",
          [&] { return new frmMenuBuilding(frmMenuBuilding::Mode::Change, buildings, buildings.front()); });
    visit("frmMenuSiteiName",
          [] { return new frmMenuSiteiName(frmMenuSiteiName::Mode::Add, {QStringLiteral("市役所")}); });
    // The price is scaled by 10000, the same scale slot 1 of the board uses below.
    data.settings.MenuTable.push_back({QStringLiteral("麺"), QStringLiteral("天ざる"), 1100 * 10000, QString()});
    visit("frmMenuBoard", [&] { return new frmMenuBoard(data.settings); });
    MenuBoardLayout::Slots board = data.settings.MenuBoard;
    // Slot 1 gets the new item so frmMenuBoardK and frmMenuBCheck open on a filled slot.
    board[1] = {QStringLiteral("天ざる"), 1100 * 10000, QStringLiteral("天ざる")};
    visit("frmMenuBoardK", [&] {
        return new frmMenuBoardK(board, 1, {QStringLiteral("天ざる"), QStringLiteral("1100")});
    });
    visit("frmMenuBCheck", [&] { return new frmMenuBCheck(board, 1); });
    // One line edit is the target both frmBuildingIn and frmPost write into; it lives past both
    // visits.
    QLineEdit building;
    visit("frmCustView", [&] { return new frmCustView(data); });
    visit("frmDM", [&] { return new frmDM(data); });
    visit("frmDMPaper", [&] { return new frmDMPaper; });
    visit("frmBuildingIn",
          [&] { return new frmBuildingIn(data.settings.BuildingList, QStringLiteral("西新宿2-8-1"), &building); });
    visit("frmCustNew", [&] { return new frmCustNew(data); });
    CustomerRecord customer;
    customer.CustomerId = 1;
    customer.Tel = QStringLiteral("0312345678");
    customer.NameKana = QStringLiteral("ﾔﾏﾀﾞ");
    // The customer must be stored before frmCust is built; ASSERT_TRUE returns from this function
    // on failure, so the remaining windows are then not visited.
    ASSERT_TRUE(data.records.AddCustomer(customer));
    visit("frmCust", [&] { return new frmCust(data, data.records.CustomerCount()); });
    visit("frmPostPA", [&] { return new frmPostPA; });
    visit("frmPost", [&] { return new frmPost(ZipDirection::ZipToAddress, &building, &building); });
    visit("frmPreview", [&] { return new frmPreview(doc); });
    visit("frmPrinterBox", [&] { return new frmPrinterBox(doc); });
    visit("frmExit",
          [&] { return new frmExit(QStringLiteral("/backup/月"), QStringLiteral("Soranowa_bak_24_05_10_18.snb")); });
    visit("frmCompact", [] { return new frmCompact; });
    visit("frmChSales", [&] { return new frmChSales(data); });
    visit("frmChCust", [&] { return new frmChCust(data); });
    visit("frmBackup", [&] { return new frmBackup(data.records); });
    visit("frmRestore", [&] { return new frmRestore(data.records); });
    visit("frmSplash", [] { return new frmSplash; });
    visit("frmHelp", [] { return new frmHelp; });
}
