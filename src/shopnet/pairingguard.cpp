/*
 * Counts wrong pairing codes. Once past the free ones, each wrong code sets a time until which
 * pairing stays closed. WaitSeconds reads that time; Succeeded clears both the count and the time.
 */
#include "shopnet/pairingguard.h"

#include "platform/clock.h"

#include <algorithm>

int PairingGuard::WaitSeconds() const
{
    if (!m_closedUntil.isValid())
        return 0;
    const qint64 ms = Clock::Now().msecsTo(m_closedUntil);
    // Rounded up, so 1 ms left reports 1 second, never 0 while pairing is closed.
    return ms <= 0 ? 0 : int((ms + 999) / 1000);
}

void PairingGuard::Failed()
{
    ++m_failures;
    if (m_failures <= kFreeFailures)
        return;
    const int over = std::min(m_failures - kFreeFailures, 7); // 2^6 already passes the cap
    // Example: the 6th failure waits 1 s, the 7th 2 s, the 11th 32 s, and the 12th and later 60 s.
    const int wait = std::min(1 << (over - 1), kMaxWaitSeconds);
    m_closedUntil = Clock::Now().addSecs(wait);
}

void PairingGuard::Succeeded()
{
    m_failures = 0;
    m_closedUntil = QDateTime();
}
