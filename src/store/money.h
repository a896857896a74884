#pragma once
// Sums and products of whole yen that stay within the range of the stored currency type
// (amount x 10000 in 64 bits): a total that would leave it stops at its limit instead of
// wrapping round to a wrong or negative figure, and can always be written back to a record.
#include <QtGlobal>

#include <limits>

constexpr qint64 kMaxYen = std::numeric_limits<qint64>::max() / 10000;

inline qint64 ClampYen(qint64 v)
{
    return v > kMaxYen ? kMaxYen : (v < -kMaxYen ? -kMaxYen : v);
}

inline qint64 SaturatingAdd(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? kMaxYen : -kMaxYen;
    return ClampYen(r);
}

inline qint64 SaturatingMul(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return ((a < 0) != (b < 0)) ? -kMaxYen : kMaxYen;
    return ClampYen(r);
}
