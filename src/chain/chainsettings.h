#pragma once
// How this shop reaches the head office's database: the settings the staff enter in the detail
// settings window (kept as preferences; the password in the keychain, never here), their checks,
// and the one place the libpq connection string is made of them, for the program and the
// headless tool alike.
#include <QString>

struct ChainSettings {
    QString host; // a server name or address, or the folder of a local server's socket
    int port = 5432;
    QString database;
    QString shopCode;
    QString user;
    bool verifyServer = true; // TLS with the server's certificate checked against caFile
    QString caFile;
    int intervalMinutes = 5;

    static ChainSettings Load();
    void Save() const;

    // Nothing entered: the shop is not in a chain (and nothing is checked or sent).
    bool IsEmpty() const;
    // Why these settings cannot be used, in the staff's words; empty when they can.
    QString Problem() const;
    // Which field Problem() is about ("host", "port", "database", "shop", "user", "ca").
    QString ProblemField() const;

    // The libpq connection string. TLS checked: sslmode=verify-full with the CA file; unchecked:
    // TLS when the server offers it, without checking whom it speaks to. A failing line gives up
    // after a bounded time, so a send never hangs on a cut cable.
    QString ConnectionString(const QString &password = QString()) const;
};

// A shop code: 1 to 16 half-width letters, digits, "-" and "_" (it is a key on the server and
// appears in reports and file names).
bool IsValidShopCode(const QString &code);

// libpq's and the sender's English failure, told the staff in Japanese.
QString ChainErrorText(const QString &error);
