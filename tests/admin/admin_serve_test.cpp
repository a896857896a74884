// soranowa-admin pair and serve: a code printed by one process pairs a phone with the headless
// server of another.
#include "adminsupport.h"
#include "mock/rawhttp.h"
#include "store/folderowner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{

TEST(AdminServe, PairedPhoneGetsInAndTheRestGet401)
{
    QTemporaryDir dir;
    const QString data = QDir(dir.path()).filePath("data");
    // Sample data fills the staff file, so there is a name to pair with.
    ASSERT_EQ(
        RunAdmin({"sample-data", data, "--customers", "20", "--orders", "40", "--days", "2", "--seed", "3"}).exitCode,
        0);
    const QStringList staff = ReadSettingLines(QDir(data).filePath("Staff.snw"));
    ASSERT_FALSE(staff.isEmpty());
    const QString name = staff.front().trimmed();

    // A staff name not in the file is a command-line error.
    EXPECT_EQ(RunAdmin({"pair", data, "--staff", "だれでもない"}).exitCode, 2);
    const AdminRun pair = RunAdmin({"pair", data, "--staff", name});
    ASSERT_EQ(pair.exitCode, 0) << pair.err.toStdString();
    const QString code = pair.out.trimmed();
    // The pairing code is printed on its own as eight digits.
    ASSERT_TRUE(QRegularExpression("^[0-9]{8}$").match(code).hasMatch()) << code.toStdString();

    QProcess serve;
    // Port 0 leaves the choice of port to the system; the test reads the port back from the
    // server's first line.
    serve.start(SORANOWA_ADMIN_PATH, {"serve", data, "--port", "0", "--address", "127.0.0.1"});
    ASSERT_TRUE(serve.waitForStarted(5000));
    // The first line names the address once the server listens.
    for (int i = 0; i < 100 && !serve.canReadLine(); ++i)
        serve.waitForReadyRead(100);
    const QString line = QString::fromUtf8(serve.readLine()).trimmed();
    const QRegularExpressionMatch m = QRegularExpression("^listening on http://127\\.0\\.0\\.1:([0-9]+)/$").match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    const quint16 port = quint16(m.captured(1).toUInt());
    const QByteArray host = "Host: 127.0.0.1:" + m.captured(1).toLatin1() + "\r\n";

    // Without a session, an API request is answered with 401.
    EXPECT_EQ(RawHttp(port, "GET /api/kitchen HTTP/1.1\r\n" + host + "\r\n").status, 401);
    const QByteArray body = "{\"code\":\"" + code.toLatin1() + "\"}";
    // Posting the code as JSON pairs the phone, and the reply sets a sid cookie of 32 hex digits.
    const RawHttpReply paired =
        RawHttp(port, "POST /api/pair HTTP/1.1\r\n" + host + "Content-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
    ASSERT_EQ(paired.status, 200) << paired.head.constData() << paired.body.constData();
    const QRegularExpressionMatch cookie =
        QRegularExpression("sid=([0-9a-f]{32})").match(QString::fromLatin1(paired.head));
    ASSERT_TRUE(cookie.hasMatch());
    // The same request now gets through with the cookie and returns the orders list.
    const RawHttpReply kitchen = RawHttp(port, "GET /api/kitchen HTTP/1.1\r\n" + host +
                                                   "Cookie: sid=" + cookie.captured(1).toLatin1() + "\r\n\r\n");
    EXPECT_EQ(kitchen.status, 200);
    EXPECT_TRUE(kitchen.body.startsWith("{\"orders\":[")) << kitchen.body.left(200).constData();

    // One writer per data folder: a second server is refused, and so is a server beside the
    // running program (here this process holds the folder, as the program does).
    const AdminRun second = RunAdmin({"serve", data, "--port", "0", "--address", "127.0.0.1"}, 10000);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err.trimmed(),
              QStringLiteral("soranowa-admin: このデータフォルダーは、ほかの soranowa-admin serve が使用中です。"));
    // Ending the first server frees the folder; the folder owner below must then be able to take
    // it.
    serve.terminate();
    if (!serve.waitForFinished(5000))
        serve.kill();
    DataFolderOwner program(data);
    ASSERT_TRUE(program.acquire()) << "the lock of a server that has ended is not taken over";
    // While the folder is held through DataFolderOwner, as the program holds it, serve exits with
    // code 1 and points to the program's own settings.
    const AdminRun beside = RunAdmin({"serve", data, "--port", "0", "--address", "127.0.0.1"}, 10000);
    EXPECT_EQ(beside.exitCode, 1);
    EXPECT_EQ(
        beside.err.trimmed(),
        QStringLiteral("soranowa-admin: このデータフォルダーはソラノワが使用中です。スマートフォン連携は、ソラノワの"
                       "「詳細設定」（スマートフォン連携）でサーバーを入れてください。"));
}

} // namespace
