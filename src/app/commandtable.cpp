/*
 * Describes every command the frame offers and how each one opens, as static tables read by the
 * frame's menus, left panel and RunCommand. CommandGroups lists the groups in display order, and
 * CommandTable gives each command's caption, object name, glyph, colour, group, refusal rule and
 * handler. A handler either builds an MDI child widget that the frame then shows, or runs a modal
 * dialog to completion. The open and run functions wire each window's callbacks and signals back
 * to the frame, so that an event in one window can reach the board, the direct-mail window, the
 * progress bar or another command. RefuseCommand is checked before any handler runs; it warns and
 * stops a command when there are no customers or sales to show.
 */
#include "app/commandtable.h"

#include "app/calleridwiring.h"
#include "app/chainwiring.h"
#include "app/frmMain.h"
#include "backup/ui/frmBackup.h"
#include "backup/ui/frmRestore.h"
#include "board/ui/frmJokyo.h"
#include "board/ui/frmShinko.h"
#include "callerid/callerid.h"
#include "callerid/ui/frmDispSet.h"
#include "customers/ui/frmCust.h"
#include "customers/ui/frmCustNew.h"
#include "customers/ui/frmTelDataIn.h"
#include "customers/ui/frmCustView.h"
#include "directmail/ui/frmDM.h"
#include "orders/ui/frmOrder.h"
#include "orders/ui/frmOrderChange.h"
#include "platform/prompt.h"
#include "printing/ui/deliverynoteprint.h"
#include "sales/ui/frmChCust.h"
#include "sales/ui/frmChSales.h"
#include "sales/ui/frmSalesView.h"
#include "settings/ui/frmMenuSet.h"
#include "settings/ui/frmSettei.h"
#include "settings/ui/frmShienSet.h"
#include "settings/ui/frmShop.h"
#include "settings/ui/frmStaffSet.h"
#include "app/shopnetwiring.h"
#include "shopnet/ui/frmShopNet.h"
#include "store/appdata.h"

#include <QLabel>
#include <QCoreApplication>
#include <QMdiArea>
#include <QProgressBar>
#include <QMdiSubWindow>

#include <algorithm>

namespace
{

// One colour per group, used for the command icons; the Tools rows (Settei, ShopNet) reuse the
// settings colour.
const QColor kOrderColor(0xd0, 0x5a, 0x2c);
const QColor kCustomerColor(0x2f, 0x7d, 0xc2);
const QColor kSalesColor(0x3a, 0x9a, 0x5b);
const QColor kSettingsColor(0x8a, 0x5c, 0xb8);
const QColor kMaintenanceColor(0x6b, 0x73, 0x80);

// After an order is confirmed the board comes up (opening when closed) with that order selected.
void showOrderOnBoard(frmMain &frame, const QString &orderKey)
{
    // RunCommand either brings an existing board forward or creates one; if no board window exists
    // afterwards, the loop finds nothing and the key is dropped without notice.
    frame.RunCommand(Command::Jokyo);
    // Only the first board found is selected and activated, then the function returns.
    for (QMdiSubWindow *sub : frame.mdiArea()->subWindowList()) {
        if (auto *board = qobject_cast<frmJokyo *>(sub->widget())) {
            board->SetSelectedOrderKey(orderKey);
            board->Re_view();
            frame.mdiArea()->setActiveSubWindow(sub);
            return;
        }
    }
}

// A detail window opened anywhere tells the direct-mail window open at that moment of a customer
// declining mail, so its list never keeps someone who said no.
void tellDirectMail(frmMain &frame, const QString &customerId)
{
    // The loop does not stop at the first match, so every open direct-mail window is told.
    for (QMdiSubWindow *sub : frame.mdiArea()->subWindowList()) {
        if (auto *dm = qobject_cast<frmDM *>(sub->widget()))
            dm->DirectMailDeclined(customerId);
    }
}

// Sender must declare a directMailDeclined(const QString &) signal; using the frame as context
// ties the connection to the frame's lifetime, and the lambda holds the frame by reference.
template <typename Sender> void connectToDirectMail(Sender *sender, frmMain &frame)
{
    QObject::connect(sender, &Sender::directMailDeclined, &frame,
                     [&frame](const QString &customerId) { tellDirectMail(frame, customerId); });
}

// The dialog lives on the stack, so its connection ends when exec returns and the dialog is
// destroyed.
void showCustomer(AppData &data, frmMain &frame, int customerPos, QWidget *parent)
{
    frmCust dialog(data, customerPos, parent);
    connectToDirectMail(&dialog, frame);
    dialog.exec();
}

// The board is created without a parent; the frame's ShowChild adopts it into the MDI area and
// deletes it on close.
QWidget *openBoard(AppData &data, frmMain &frame)
{
    auto *board = new frmJokyo(data);
    // Each dialog opened from a board callback is parented to the board, so it is modal over it,
    // and it uses whatever customer and staff the board has selected at that moment.
    board->openProgress = [board, &data](const StoredOrder &order) {
        frmShinko dialog(data, order.Sale, order.SalePos, board->SelectedCustomerName(), board->SelectedOrderStaff(),
                         board);
        dialog.exec();
    };
    // Preview and print build the same input; data is captured by reference, so the shop details
    // are read when the command runs and shop settings saved later are used.
    board->preview = [board, &data](const StoredOrder &order, PrintKind kind) {
        PreviewDeliveryNote(DeliveryNoteInput{order.Sale, order.Customer, data.settings.Shop}, kind, board);
    };
    board->print = [board, &data](const StoredOrder &order, PrintKind kind) {
        PrintDeliveryNote(DeliveryNoteInput{order.Sale, order.Customer, data.settings.Shop}, kind, board);
    };
    // An order with no customer does nothing when asked for its customer.
    board->openCustomer = [board, &data, &frame](const StoredOrder &order) {
        if (order.HasCustomer())
            showCustomer(data, frame, order.CustomerPos, board);
    };
    board->openOrderChange = [board, &data, &frame](const StoredOrder &order) {
        frmOrderChange dialog(data, order, board);
        // A request from inside the change dialog runs the menu settings command, whose dialog
        // opens while this one is still running.
        QObject::connect(&dialog, &frmOrderChange::menuSettingsRequested, &frame,
                         [&frame] { frame.RunCommand(Command::SetMenu); });
        dialog.exec();
    };
    return board;
}

QWidget *openOrderEntry(AppData &data, frmMain &frame)
{
    auto *order = new frmOrder(data);
    // Storing an order switches to the board with the new order's key selected.
    QObject::connect(order, &frmOrder::orderStored, &frame,
                     [&frame](const QString &key) { showOrderOnBoard(frame, key); });
    QObject::connect(order, &frmOrder::menuSettingsRequested, &frame, [&frame] { frame.RunCommand(Command::SetMenu); });
    connectToDirectMail(order, frame);
    // Only the replaced-text hook is filled in; the caller text reaches the status bar through the
    // frame's own callerId callback.
    CallerPanelHooks panels;
    panels.replaced = [&frame](const QString &text) { frame.sbrReplaced->setText(text); };
    ConnectCallerId(order, frame.callerId(), panels);
    return order;
}

QWidget *openSalesView(AppData &data, frmMain &frame)
{
    auto *view = new frmSalesView(data);
    connectToDirectMail(view, frame);
    return view;
}

void runCustNew(AppData &data, frmMain &frame)
{
    frmCustNew dialog(data, &frame);
    dialog.exec();
}

void runPhoneBookImport(AppData &data, frmMain &frame)
{
    frmTelDataIn dialog(data, &frame);
    dialog.exec();
}

QWidget *openCustomerSearch(AppData &data, frmMain &frame)
{
    auto *view = new frmCustView(data);
    // The detail dialog opened from the search list is parented to the list and reports
    // direct-mail declines to the frame.
    view->openDetail = [view, &data, &frame](int customerPos) { showCustomer(data, frame, customerPos, view); };
    return view;
}

// The frame's progress bar follows a window's loading of its copy; the events are let through so
// that the bar is painted while the loading holds the thread.
ProgressFn frameProgress(frmMain &frame)
{
    // The frame is captured by reference, so the returned function must not be called after the
    // frame is gone.
    return [&frame](qint64 value, qint64 maximum) {
        QProgressBar *bar = frame.progressBar();
        // A bar with no maximum would turn into the endless busy animation: nothing to show is
        // an empty bar.
        bar->setMaximum(int(std::clamp<qint64>(maximum, 1, INT_MAX)));
        bar->setValue(int(std::clamp<qint64>(value, 0, INT_MAX)));
        // User input is held back, so clicks and keys are not handled while the load is still
        // running.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

QWidget *openSalesCharts(AppData &data, frmMain &frame)
{
    auto *charts = new frmChSales(data);
    // The progress function must be set before LoadCopy, or the load would have no bar to report
    // to.
    charts->progress = frameProgress(frame);
    charts->LoadCopy();
    return charts;
}

QWidget *openCustomerCharts(AppData &data, frmMain &frame)
{
    auto *charts = new frmChCust(data);
    charts->progress = frameProgress(frame);
    charts->LoadCopy();
    return charts;
}

QWidget *openDirectMail(AppData &data, frmMain &frame)
{
    // The snapshot of the customer file shows on the frame's progress bar, then the bar empties.
    return new frmDM(data, frameProgress(frame));
}

void runShienSettings(AppData &data, frmMain &frame)
{
    // Each settings dialog works on data.settings alone and does not touch the records.
    frmShienSet dialog(data.settings, &frame);
    dialog.exec();
}

void runShopSettings(AppData &data, frmMain &frame)
{
    frmShop dialog(data.settings, &frame);
    dialog.exec();
    // The notice line and the set-up reminder follow what was saved.
    frame.RefreshNotice();
}

void runMenuSettings(AppData &data, frmMain &frame)
{
    frmMenuSet dialog(data.settings, &frame);
    dialog.exec();
}

void runStaffSettings(AppData &data, frmMain &frame)
{
    frmStaffSet dialog(data.settings, &frame);
    dialog.exec();
}

void runCtiSettings(AppData &data, frmMain &frame)
{
    frmDispSet dialog(data.settings, &frame);
    dialog.exec();
}

void runBackup(AppData &data, frmMain &frame)
{
    // Backup and restore work on the record store, not on the settings.
    frmBackup dialog(data.records, &frame);
    dialog.exec();
}

void runRestore(AppData &data, frmMain &frame)
{
    frmRestore dialog(data.records, &frame);
    dialog.exec();
    // The restored files are loaded at the next start, never mixed with what is in memory now.
    if (dialog.restored())
        frame.EndAtOnce();
}

// The data argument is unused; the dialog gets the frame and the chain's service, and chain()
// creates the chain wiring on first use.
void runDetailSettings(AppData &, frmMain &frame)
{
    frmSettei dialog(&frame, &frame.chain().service());
    dialog.exec();
    // The phones' server follows its on/off and port at once, the head office's sends likewise.
    frame.shopNet().Apply();
    frame.chain().Apply();
}

void runShopNet(AppData &data, frmMain &frame)
{
    // The dialog gets the record folder, the address the shop-net wiring reports and the staff
    // list.
    frmShopNet dialog(data.records.folder(), frame.shopNet().address(), data.settings.StaffList, &frame);
    dialog.exec();
}

// Only createChild is set; RunCommand checks createChild before runDialog.
CommandHandler child(QWidget *(*open)(AppData &, frmMain &))
{
    return {open, nullptr};
}

// Only runDialog is set, so the command runs a modal dialog and then asks the frame to refresh.
CommandHandler dialog(void (*run)(AppData &, frmMain &))
{
    return {nullptr, run};
}

using G = CommandGroup;
using R = CommandRefusal;
using C = Command;

} // namespace

const std::vector<CommandGroupInfo> &CommandGroups()
{
    // The order here is the menu and panel order; the panel opens group 0 (Main) first. Tools has
    // an empty panel title and name, so the menus give it a top-level menu and the panel skips it.
    static const std::vector<CommandGroupInfo> groups = {
        {G::Main, QStringLiteral("ﾒｲﾝﾒﾆｭｰ(&M)"), QStringLiteral("mnuMainMenu"), QStringLiteral("メインメニュー"),
         QStringLiteral("cmdGroupMain")},
        {G::Customers, QStringLiteral("顧客管理(&C)"), QStringLiteral("mnuCust"), QStringLiteral("顧客管理"),
         QStringLiteral("cmdGroupCust")},
        {G::Sales, QStringLiteral("売上管理(&U)"), QStringLiteral("mnuSales"), QStringLiteral("売上管理"),
         QStringLiteral("cmdGroupSales")},
        {G::Settings, QStringLiteral("設定(&S)"), QStringLiteral("mnuSet"), QStringLiteral("設定"),
         QStringLiteral("cmdGroupSet")},
        {G::Maintenance, QStringLiteral("ﾒﾝﾃﾅﾝｽ(&T)"), QStringLiteral("mnuMaint"), QStringLiteral("メンテナンス"),
         QStringLiteral("cmdGroupMaint")},
        {G::Tools, QStringLiteral("ﾂｰﾙ(&T)"), QStringLiteral("mnuTools"), QString(), QString()},
    };
    return groups;
}

// The rows are built once on the first call; within a group, row order is the order of menu items
// and panel items.
const std::vector<CommandRow> &CommandTable()
{
    // clang-format off
    static const std::vector<CommandRow> rows = {
        {C::Jokyo,        QStringLiteral("注文状況(&J)"),          QStringLiteral("mnuJokyo"),        QChar(0x72B6), kOrderColor,       G::Main,        R::None,                 child(openBoard)},
        {C::Uketsuke,     QStringLiteral("注文受付(&U)"),          QStringLiteral("mnuUketsuke"),     QChar(0x53D7), kOrderColor,       G::Main,        R::None,                 child(openOrderEntry)},
        {C::CustNew,      QStringLiteral("新規登録(&N)"),          QStringLiteral("mnuCustNew"),      QChar(0x65B0), kCustomerColor,    G::Customers,   R::None,                 dialog(runCustNew)},
        {C::CustView,     QStringLiteral("検索・変更・削除(&S)"),  QStringLiteral("mnuCustView"),     QChar(0x691C), kCustomerColor,    G::Customers,   R::None,                 child(openCustomerSearch)},
        {C::CustBunseki,  QStringLiteral("顧客分析(&B)"),          QStringLiteral("mnuCustBunseki"),  QChar(0x5206), kCustomerColor,    G::Customers,   R::NoCustomersToAnalyse, child(openCustomerCharts)},
        {C::CustDM,       QStringLiteral("DM発行(&D)"),            QStringLiteral("mnuCustDM"),       QChar('D'),    kCustomerColor,    G::Customers,   R::NoCustomersToMail,    child(openDirectMail)},
        {C::CustTel,      QStringLiteral("電話帳データ(&T)"),      QStringLiteral("mnuCustTel"),      QChar(0x96FB), kCustomerColor,    G::Customers,   R::None,                 dialog(runPhoneBookImport)},
        {C::SalesView,    QStringLiteral("売上検索(&S)"),          QStringLiteral("mnuSalesView"),    QChar(0x58F2), kSalesColor,       G::Sales,       R::None,                 child(openSalesView)},
        {C::SalesBunseki, QStringLiteral("売上分析(&B)"),          QStringLiteral("mnuSalesBunseki"), QChar(0x6790), kSalesColor,       G::Sales,       R::NoSales,              child(openSalesCharts)},
        {C::SetMenu,      QStringLiteral("出前ﾒﾆｭｰ設定(&M)"),      QStringLiteral("mnuSetMenu"),      QChar(0x81B3), kSettingsColor,    G::Settings,    R::None,                 dialog(runMenuSettings)},
        {C::SetShien,     QStringLiteral("入力支援(&H)"),          QStringLiteral("mnuSetShien"),     QChar(0x652F), kSettingsColor,    G::Settings,    R::None,                 dialog(runShienSettings)},
        {C::SetShop,      QStringLiteral("店舗設定(&S)"),          QStringLiteral("mnuSetShop"),      QChar(0x5E97), kSettingsColor,    G::Settings,    R::None,                 dialog(runShopSettings)},
        {C::SetStaff,     QStringLiteral("ｽﾀｯﾌ設定(&F)"),          QStringLiteral("mnuSetStaff"),     QChar(0x4EBA), kSettingsColor,    G::Settings,    R::None,                 dialog(runStaffSettings)},
        {C::SetCti,       QStringLiteral("CTI設定(&C)"),           QStringLiteral("mnuSetCti"),       QChar(0x260E), kSettingsColor,    G::Settings,    R::None,                 dialog(runCtiSettings)},
        {C::Backup,       QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ(&B)"),          QStringLiteral("mnuBackup"),       QChar(0x4FDD), kMaintenanceColor, G::Maintenance, R::None,                 dialog(runBackup)},
        {C::Restore,      QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙの復元(&R)"), QStringLiteral("mnuRestore"),      QChar(0x5FA9), kMaintenanceColor, G::Maintenance, R::None,                 dialog(runRestore)},
        {C::Settei,       QStringLiteral("詳細設定(&S)..."),       QStringLiteral("mnuSettei"),       QChar(0x8A73), kSettingsColor,    G::Tools,       R::None,                 dialog(runDetailSettings)},
        {C::ShopNet,      QStringLiteral("スマートフォン連携(&N)..."), QStringLiteral("mnuShopNet"),     QChar(0x643A), kSettingsColor,    G::Tools,       R::None,                 dialog(runShopNet)},
    };
    // clang-format on
    return rows;
}

// Linear search over the table; every Command passed in is expected to have a row.
const CommandRow &CommandRowOf(Command command)
{
    const std::vector<CommandRow> &rows = CommandTable();
    const auto it =
        std::find_if(rows.begin(), rows.end(), [command](const CommandRow &r) { return r.command == command; });
    Q_ASSERT(it != rows.end());
    return *it;
}

// Both customer refusals test the same count; they differ only in the warning that RefuseCommand
// shows.
bool RefusalApplies(CommandRefusal refusal, const AppData &data)
{
    switch (refusal) {
    case CommandRefusal::None:
        return false;
    case CommandRefusal::NoCustomersToAnalyse:
    case CommandRefusal::NoCustomersToMail:
        return data.records.CustomerCount() == 0;
    case CommandRefusal::NoSales:
        return data.records.SalesCount() == 0;
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

// Returns true after warning, and RunCommand then stops; the frame keeps refused commands enabled
// so that this warning can explain why nothing opens.
bool RefuseCommand(const CommandRow &row, const AppData &data)
{
    if (!RefusalApplies(row.refusal, data))
        return false;
    switch (row.refusal) {
    // Never reached with a refusal that applies, since RefusalApplies returns false for None.
    case CommandRefusal::None:
        break;
    case CommandRefusal::NoCustomersToAnalyse:
        ShowWarning(QStringLiteral("顧客未登録"), QStringLiteral("顧客データが登録されていないため、表示できません。"));
        break;
    case CommandRefusal::NoCustomersToMail:
        ShowWarning(QStringLiteral("顧客未登録"), QStringLiteral("顧客データが存在しないため、表示できません。"));
        break;
    case CommandRefusal::NoSales:
        ShowWarning(QStringLiteral("売上未登録"), QStringLiteral("売上データが存在しないため、表示できません。"));
        break;
    }
    return true;
}
