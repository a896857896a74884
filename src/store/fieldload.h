#pragma once
// Little-endian loads of record fields, inline so that a scan over a hundred thousand records
// pays one instruction per field rather than a call.
#include <QtEndian>

#include <cstring>

template <typename T> inline T LoadField(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return qFromLittleEndian(v);
}
