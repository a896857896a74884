#pragma once
// Slows down guessing of pairing codes. The first few wrong codes cost nothing (a person mistypes);
// after that every wrong code closes pairing for a while that doubles up to a minute. While it is
// closed no code is even looked at, the right one included. The guard is one for the whole
// server: a guesser gains nothing by coming from many addresses.
#include <QDateTime>

class PairingGuard
{
  public:
    static constexpr int kFreeFailures = 5;
    static constexpr int kMaxWaitSeconds = 60;

    // Seconds until the next attempt is looked at; 0 when one may be made now.
    int WaitSeconds() const;
    void Failed();
    void Succeeded();

  private:
    int m_failures = 0;
    QDateTime m_closedUntil;
};
