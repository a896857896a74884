/*
 * Runs a pyftpdlib FTP server for tests as a child python3 process. It listens on a loopback port
 * picked at start, serves a temporary folder and accepts one fixed user and password. start goes
 * plain or TLS. startTls makes a self-signed certificate with openssl unless one is already there,
 * then runs an inline pyftpdlib script. restartWithoutTls stops the process and relaunches a plain
 * server on the same port, logging commands to a file that log() reads. Every start goes through
 * launch, which checks python3 and pyftpdlib, starts the process and polls the port until it
 * accepts a connection.
 */
#include "ftpserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace
{
const QString kPython = QStringLiteral("/usr/bin/python3");

// Binds a throwaway listener to port 0 so the system picks a free port, and reads that port back.
// The port is released when probe is destroyed, before the server binds it. Returns 0 if listening
// fails.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}
} // namespace

TestFtpServer::TestFtpServer() = default;

TestFtpServer::~TestFtpServer()
{
    stop();
}

bool TestFtpServer::start()
{
    // m_tls is set by startTls and cleared only by restartWithoutTls, so calling start again after
    // startTls starts a TLS server again.
    if (m_tls)
        return startTls();
    // m_port is assigned inside the argument list, so port() and the polling in launch see the
    // port the server was told to use.
    return launch({QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                   QStringLiteral("-p"), QString::number(m_port = freePort()), QStringLiteral("-w"),
                   QStringLiteral("-d"), m_root.path(), QStringLiteral("-u"), QString::fromLatin1(kUser),
                   QStringLiteral("-P"), QString::fromLatin1(kPassword)});
}

bool TestFtpServer::startTls()
{
    // Set first, so that a later start() stays in TLS mode even if this call fails.
    m_tls = true;
    const QString key = privateKey();
    // openssl runs only when no certificate file exists, which lets a pair placed beforehand be
    // used. A nonzero openssl exit makes startTls return false before any server starts.
    if (!QFileInfo::exists(certificate()) &&
        QProcess::execute(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate(), QStringLiteral("-days"),
             QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1")}) != 0)
        return false;
    // The command-line server has no TLS switch: a few lines of pyftpdlib do it.
    const QString script =
        QStringLiteral("import sys\n"
                       "from pyftpdlib.authorizers import DummyAuthorizer\n"
                       "from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler\n"
                       "from pyftpdlib.servers import FTPServer\n"
                       "port, root, user, password, cert, key = sys.argv[1:7]\n"
                       "auth = DummyAuthorizer()\n"
                       "auth.add_user(user, password, root, perm='elradfmwMT')\n"
                       "TLS_FTPHandler.authorizer = auth\n"
                       "TLS_FTPHandler.certfile = cert\n"
                       "TLS_FTPHandler.keyfile = key\n"
                       "TLS_FTPHandler.tls_control_required = True\n"
                       "TLS_FTPHandler.tls_data_required = True\n"
                       // pyftpdlib waits for the transfer command before it reads the data connection's TLS
                       // hello; clients that greet first (libcurl does) would wait for ever.
                       "class EagerDTP(TLS_DTPHandler):\n"
                       "    def __init__(self, sock, cmd):\n"
                       "        super().__init__(sock, cmd)\n"
                       "        if self._ssl_requested:\n"
                       "            self._ssl_want_read = True\n"
                       "            self.modify_ioloop_events(self.ioloop.READ)\n"
                       "TLS_FTPHandler.dtp_handler = EagerDTP\n"
                       "FTPServer(('127.0.0.1', int(port)), TLS_FTPHandler).serve_forever()\n");
    // The values after the script must keep the order the script unpacks from sys.argv[1:7]: port,
    // root, user, password, certificate, key.
    return launch({QStringLiteral("-c"), script, QString::number(m_port = freePort()), m_root.path(),
                   QString::fromLatin1(kUser), QString::fromLatin1(kPassword), certificate(), key});
}

bool TestFtpServer::restartWithoutTls()
{
    // The old server is killed first so the port it held is free again for the relaunch on the
    // same m_port.
    stop();
    m_tls = false;
    // Must be set before launch, which chooses from it where stderr goes.
    m_logging = true;
    return launch({QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-D"), QStringLiteral("-i"),
                   QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-w"),
                   QStringLiteral("-d"), m_root.path(), QStringLiteral("-u"), QString::fromLatin1(kUser),
                   QStringLiteral("-P"), QString::fromLatin1(kPassword)});
}

QString TestFtpServer::log() const
{
    // This is the file launch sends stderr to when logging is on. Without a logging run it does
    // not exist and the result is an empty string.
    QFile file(m_logs.filePath(QStringLiteral("commands.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool TestFtpServer::launch(const QStringList &arguments)
{
    // A missing python3 or a failing import ends here with false before any process starts; this
    // is how start reports missing pyftpdlib.
    if (!QFileInfo::exists(kPython) ||
        QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")}) != 0)
        return false;
    // The server logs every command; kept only when a test reads them.
    m_process.setStandardErrorFile(m_logging ? m_logs.filePath(QStringLiteral("commands.log"))
                                             : QProcess::nullDevice());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(kPython, arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 10 s. Each try waits at most 200 ms for a connection and then sleeps 50 ms.
    // A server process that has exited ends the wait at once with false, instead of spinning for
    // the full 10 s.
    while (clock.elapsed() < 10000) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
        if (socket.waitForConnected(200))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return false;
}

void TestFtpServer::stop()
{
    // The server is killed without a graceful stop. The wait of up to 5 s lets the process finish
    // before a relaunch or the QProcess's destruction.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
