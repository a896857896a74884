#pragma once
// The phones and tablets paired with the shop: each belongs to one staff member and holds one
// session. Kept in "ShopNet.json" in the data folder together with the pairing codes not yet
// used, so the headless tool can issue a code that a running server accepts. The file holds only
// hashes of session tokens and codes: a copy of it lets no one in.
//
// Every change reads the file, changes it and replaces it in one step under a lock file, so two
// processes (the program and the headless tool) never lose each other's changes.
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

struct PairedDevice {
    QString id;           // short random name shown at the counter and used to revoke
    QString staff;        // the staff member the device belongs to
    QString tokenHash;    // SHA-256 of the session token, hex
    QString requestToken; // the session's token for changes (sent back in a header)
    QDateTime pairedAt;
    QDateTime lastUse;
};

struct NewSession {
    QString token; // goes into the cookie, never stored
    PairedDevice device;
};

class DeviceBook
{
  public:
    static inline const QString kFileName = QStringLiteral("ShopNet.json");
    static constexpr int kCodeMinutes = 5;         // a pairing code expires 5 minutes after it was issued
    static constexpr int kSessionDays = 30;        // a session unused for 30 days ends
    static constexpr int kLastUseStepSeconds = 60; // last use is written at most once a minute

    explicit DeviceBook(const QString &folder);

    // A new one-time code of 8 digits for `staff`; "" when the file could not be written.
    QString IssueCode(const QString &staff);
    // Pairs a device with a code: the code is used up. nullopt for an unknown, used or expired
    // code, or when the file could not be written.
    std::optional<NewSession> Redeem(const QString &code);
    // The device of a session token, its last use brought up to date; nullopt when the token is
    // unknown, revoked or expired.
    std::optional<PairedDevice> SessionFor(const QString &token);
    // Ends a device's session at once. False when there is no such device or the file could not
    // be written.
    bool Revoke(const QString &deviceId);
    // The paired devices, most recently used first.
    std::vector<PairedDevice> Devices() const;

    QString path() const { return m_path; }

  private:
    QString m_path;
};

// 128 random bits from the system's secure generator, as 32 hex digits.
QString RandomToken();
// SHA-256 of a text, hex.
QString TokenHash(const QString &text);
