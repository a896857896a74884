/*
 * Records which backup servers must use TLS, keyed by host and port and kept as one
 * space-separated preference string. RememberTlsServer only adds entries; TlsRequiredFor checks
 * membership.
 */
#include "backup/ftptls.h"

#include "store/preferences.h"

#include <QStringList>

namespace
{

QString serverKey(const QString &host, int port)
{
    // Trimming and lowercasing make "FTP.Host " with 21 and "ftp.host" with 21 the same key,
    // "ftp.host:21", so case and stray blanks never split one server into two entries.
    return host.trimmed().toLower() + QLatin1Char(':') + QString::number(port);
}

QStringList known()
{
    return Prefs::FtpTlsServers.get().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

bool TlsRequiredFor(const QString &host, int port)
{
    return known().contains(serverKey(host, port));
}

void RememberTlsServer(const QString &host, int port)
{
    QStringList servers = known();
    const QString key = serverKey(host, port);
    if (servers.contains(key))
        return;
    servers << key;
    Prefs::FtpTlsServers.set(servers.join(QLatin1Char(' ')));
}
