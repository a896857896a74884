#pragma once
// The copy at the heart of compaction: the records of one file that pass a test, in order, to
// the end of another, at about the cost of copying the file. The caller flushes and replaces.
#include <QtGlobal>

#include <functional>

using KeepFn = std::function<bool(const char *record)>;
using CopyProgressFn = std::function<void(qint64 recordsDone)>;

// Copies the kept ones of the first `total` records (`length` bytes each) of `source` to
// `target`. `progress` is called after each block. False on a read or write failure.
bool CopyKeptRecords(int source, int target, qint64 total, int length, const KeepFn &keep,
                     const CopyProgressFn &progress);
