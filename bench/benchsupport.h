#pragma once
// What the benchmarks share: the best or the median of several timed runs, and writing a large
// record file in chunks without holding it in memory.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The fastest of `runs` calls, in milliseconds: the least disturbed by whatever else the machine does.
inline double best(int runs, const std::function<void()> &fn)
{
    double b = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        b = std::min(b, t.nsecsElapsed() / 1e6);
    }
    return b;
}

// Several timed runs of one step, in milliseconds. The median is the figure to quote: on a shared,
// loaded machine a single run, or the best of a few, may be one lucky run.
struct Timings {
    std::vector<double> ms; // in order of running

    double median() const
    {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n == 0 ? 0 : (n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2);
    }
    double low() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double high() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    // "median 12.3 ms (11.9-14.0)": the median and the range of all runs.
    std::string text() const
    {
        char out[96];
        std::snprintf(out, sizeof out, "median %8.1f ms (%.1f-%.1f)", median(), low(), high());
        return out;
    }
};

// `runs` calls of `fn`, each timed; `prepare`, when given, runs untimed before each.
inline Timings timeRuns(int runs, const std::function<void()> &prepare, const std::function<void()> &fn)
{
    Timings t;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer clock;
        clock.start();
        fn();
        t.ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    return t;
}

inline Timings timeRuns(int runs, const std::function<void()> &fn)
{
    return timeRuns(runs, {}, fn);
}

// `runs` rounds in which each of `steps` runs once, timed, in turn: on a machine whose load
// changes from second to second, the figures of one round are taken under the same load, so that
// the ratios of a round compare like with like.
inline std::vector<Timings> timeInterleaved(int runs, const std::vector<std::function<void()>> &steps)
{
    std::vector<Timings> t(steps.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t s = 0; s < steps.size(); ++s) {
            QElapsedTimer clock;
            clock.start();
            steps[s]();
            t[s].ms.push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    return t;
}

// The ratio of two medians, with the spread of the ratio over runs taken side by side.
inline std::string ratioText(const Timings &a, const Timings &b)
{
    std::vector<double> r;
    for (size_t i = 0; i < std::min(a.ms.size(), b.ms.size()); ++i)
        r.push_back(b.ms[i] > 0 ? a.ms[i] / b.ms[i] : 0);
    const Timings ratios{r};
    char out[96];
    std::snprintf(out, sizeof out, "ratio %.2f (runs %.2f-%.2f)", b.median() > 0 ? a.median() / b.median() : 0,
                  ratios.low(), ratios.high());
    return out;
}

// `count` records of `length` bytes, each filled by `fill(index, bytes)`.
inline bool writeChunked(const QString &path, int count, int length, const std::function<void(int, char *)> &fill)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    constexpr int kChunk = 8192;
    QByteArray chunk;
    for (int done = 0; done < count;) {
        const int n = std::min(kChunk, count - done);
        chunk.resize(qsizetype(n) * length);
        for (int i = 0; i < n; ++i)
            fill(done + i, chunk.data() + qsizetype(i) * length);
        if (f.write(chunk) != chunk.size())
            return false;
        done += n;
    }
    return true;
}
