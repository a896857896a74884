#pragma once
// Little-endian integers and the FNV-1a checksum of the store's own append-only files (the undo
// journal, the outbox): enough to tell a whole entry from one a stop cut short.
#include <QByteArray>
#include <QtGlobal>

inline quint64 Fnv1a64(const char *data, qsizetype size)
{
    quint64 h = 1469598103934665603ULL;
    for (qsizetype i = 0; i < size; ++i) {
        h ^= quint8(data[i]);
        h *= 1099511628211ULL;
    }
    return h;
}

inline void PutLE(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

inline quint64 GetLE(const char *p, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= quint64(quint8(p[i])) << (8 * i);
    return v;
}
