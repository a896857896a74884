#pragma once
// The backup servers that have spoken TLS with this program. From then on the program requires
// TLS of them: a server that stops offering it may be someone in between, who must not get the
// password or the shop's data in the clear. Kept in the preferences (FTP / TLS), one
// "host:port" per server.
#include <QString>

bool TlsRequiredFor(const QString &host, int port);
void RememberTlsServer(const QString &host, int port);
