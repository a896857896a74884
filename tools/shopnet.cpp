// serve and pair: the shop-network server without the windows, and its pairing codes.
#include "admin.h"

#include "shopnet/devicebook.h"
#include "shopnet/http/shopnetserver.h"
#include "shopnet/shopnetservice.h"
#include "store/datastats.h"
#include "store/folderowner.h"
#include "store/settingfiles.h"

#include <QCoreApplication>
#include <QDir>

namespace
{

// Opens DATA_DIR as the program does at start-up (record files and the shop and staff settings);
// nullptr after the message.
std::unique_ptr<AppData> openData(const QString &folder)
{
    // The folder is checked before anything in it is opened.
    const QString problem = DataFolderProblem(folder);
    if (!problem.isEmpty()) {
        PrintErr(problem);
        return nullptr;
    }
    auto data = std::make_unique<AppData>(QDir(folder).absolutePath());
    // The loads run with the data folder as the current folder, as at start-up. The previous
    // folder is restored even when opening failed, and the settings are loaded either way.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    const bool opened = data->records.OpenRecordFiles() && data->records.BuildIndexes();
    LoadShopSettings(data->settings);
    LoadStaffList(data->settings);
    QDir::setCurrent(previous);
    if (!opened) {
        PrintErr(QStringLiteral("cannot read the record files in %1").arg(folder));
        return nullptr;
    }
    return data;
}

std::optional<ParsedArgs> oneFolder(const QStringList &args, const QStringList &valued, int *exitCode)
{
    QString error;
    auto parsed = ParseArgs(args, valued, {}, &error);
    // Exactly one positional is allowed: the data folder.
    if (!parsed || parsed->positional.size() != 1) {
        PrintErr(parsed ? QStringLiteral("exactly one DATA_DIR is needed") : error);
        PrintErr(QStringLiteral("try 'soranowa-admin --help'"));
        *exitCode = kExitUsage;
        return std::nullopt;
    }
    return parsed;
}

} // namespace

int RunServe(const QStringList &args)
{
    int exitCode = kExitOk;
    const auto parsed = oneFolder(args, {QStringLiteral("--port"), QStringLiteral("--address")}, &exitCode);
    if (!parsed)
        return exitCode;
    // The port defaults to 8080 and is checked only after --address, so a bad address is reported
    // first.
    const auto port = ParseNumber(parsed->values.value(QStringLiteral("--port"), QStringLiteral("8080")), 0, 65535);
    QList<QHostAddress> addresses = ShopNetServer::ShopAddresses();
    if (parsed->values.contains(QStringLiteral("--address"))) {
        const QHostAddress only(parsed->values.value(QStringLiteral("--address")));
        // The address must parse and be a shop-network peer; the given address then replaces the
        // whole default list.
        if (only.isNull() || !IsShopNetworkPeer(only)) {
            PrintErr(QStringLiteral("--address must be a loopback or private address of this machine"));
            return kExitUsage;
        }
        addresses = {only};
    }
    if (!port) {
        PrintErr(QStringLiteral("--port must be a number from 0 to 65535"));
        return kExitUsage;
    }
    // The program and this server would both write the record files: the one running first keeps
    // the folder.
    DataFolderOwner owner(parsed->positional.front());
    // Ownership is taken before any file is opened and held until exec returns. The recorded
    // holder chooses which message is shown.
    if (!owner.acquire()) {
        PrintErr(owner.holder() == QLatin1String("soranowa-admin")
                     ? QStringLiteral("このデータフォルダーは、ほかの soranowa-admin serve が使用中です。")
                     : QStringLiteral("このデータフォルダーはソラノワが使用中です。スマートフォン連携は、ソラノワの"
                                      "「詳細設定」（スマートフォン連携）でサーバーを入れてください。"));
        return kExitFailure;
    }
    const std::unique_ptr<AppData> data = openData(parsed->positional.front());
    if (!data)
        return kExitFailure;
    // The service and the server refer to data, which outlives both until exec returns.
    ShopNetService service(*data);
    ShopNetServer server(service);
    QString error;
    if (!server.start(addresses, quint16(*port), &error)) {
        PrintErr(error);
        return kExitFailure;
    }
    for (const QHostAddress &a : addresses)
        PrintOut(QStringLiteral("listening on http://%1:%2/").arg(a.toString()).arg(server.port()));
    // Flushed so a script reading a pipe sees the addresses before the event loop blocks.
    std::fflush(stdout);
    // Serves until the application quits, and returns the event loop's exit code.
    return QCoreApplication::exec();
}

int RunPair(const QStringList &args)
{
    int exitCode = kExitOk;
    const auto parsed = oneFolder(args, {QStringLiteral("--staff")}, &exitCode);
    if (!parsed)
        return exitCode;
    const QString staff = parsed->values.value(QStringLiteral("--staff"));
    const std::unique_ptr<AppData> data = openData(parsed->positional.front());
    if (!data)
        return kExitFailure;
    // mid(1) skips entry 0 of the staff list, so its first entry is never accepted. An empty
    // --staff is refused too.
    if (staff.isEmpty() || !data->settings.StaffList.mid(1).contains(staff)) {
        PrintErr(QStringLiteral("'%1' is not on the staff list of %2").arg(staff, parsed->positional.front()));
        return kExitUsage;
    }
    // An empty code means the device book could not be written.
    const QString code = DeviceBook(data->records.folder()).IssueCode(staff);
    if (code.isEmpty()) {
        PrintErr(QStringLiteral("cannot write %1").arg(DeviceBook::kFileName));
        return kExitFailure;
    }
    // Only the code goes to standard output, so a script can read it directly.
    PrintOut(code);
    return kExitOk;
}
