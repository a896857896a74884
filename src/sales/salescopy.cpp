#include "sales/salescopy.h"

#include "store/cp932.h"
#include "store/fieldload.h"
#include "store/mappedsales.h"
#include "store/oledate.h"
#include "sales/fieldids.h"

#include <QDate>
#include <QHash>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr int kNameWidth = 30;

// What the charts take of one stored record, copied out of the file cache.
struct ChartFields {
    qint16 status, orderNo;
    char orderDate[8];
    qint32 customerId;
    double doneTime, orderTime;
    int lines;
    qint16 qty[kMaxOrderLines];
    qint64 price[kMaxOrderLines]; // yen
    char name[kMaxOrderLines][kNameWidth];

    static void pick(const char *rec, ChartFields &f)
    {
        f.status = LoadField<qint16>(rec + SalesOffsets::Status);
        f.orderNo = LoadField<qint16>(rec + SalesOffsets::OrderNo);
        f.lines = 0;
        // Only the orders the index would hold are kept.
        if (f.status < 0 || f.orderNo == 0)
            return;
        std::memcpy(f.orderDate, rec + SalesOffsets::OrderDate, 8);
        f.customerId = LoadField<qint32>(rec + SalesOffsets::CustomerId);
        f.doneTime = LoadField<double>(rec + SalesOffsets::DoneTime);
        f.orderTime = LoadField<double>(rec + SalesOffsets::OrderTime);
        for (int i = 1; i <= kMaxOrderLines; ++i) {
            const qint16 qty = LoadField<qint16>(rec + SalesOffsets::ItemQty + 2 * i);
            if (qty < 1)
                break;
            f.qty[f.lines] = qty;
            f.price[f.lines] = LoadField<qint64>(rec + SalesOffsets::ItemPrice + 8 * i) / kCurrencyScale;
            std::memcpy(f.name[f.lines], rec + SalesOffsets::ItemName + kNameWidth * i, kNameWidth);
            ++f.lines;
        }
    }
};

// Orders come day by day: the calendar day of the previous order is usually that of the next.
struct DayCache {
    qint64 whole = std::numeric_limits<qint64>::min();
    int day = 0;
};

void addRecord(const ChartFields &f, SalesCopy &copy, FieldIds<kNameWidth> &names, DayCache &days)
{
    ChartSale s;
    std::memcpy(s.OrderDate.data(), f.orderDate, 8);
    s.CustomerId = f.customerId;
    const ChartMoment done = ChartMomentOf(f.doneTime);
    if (done.valid) {
        s.DoneKey = done.hour * 10000 + done.minute * 100 + done.second;
        // Midnight is what an unset time (1.0) formats to: such orders never match a time range.
        if (s.DoneKey == 0)
            s.DoneKey = 350000;
    }
    const ChartMoment taken = ChartMomentOf(f.orderTime, &days.whole, &days.day);
    if (taken.valid) {
        s.OrderDay = qint8(taken.day);
        s.OrderWeekday = qint8(taken.weekday);
        s.OrderHour = qint8(taken.hour);
    }
    s.FirstLine = quint32(copy.Lines.size());
    for (int i = 0; i < f.lines; ++i) {
        const qint64 amount = SaturatingMul(f.price[i], qint64(f.qty[i]));
        copy.Lines.push_back({names.idOf(f.name[i]), f.qty[i], amount});
        s.Amount = SaturatingAdd(s.Amount, amount);
        ++s.LineCount;
    }
    copy.Sales.push_back(s);
}
} // namespace

int ChartSale::Month() const
{
    const char a = OrderDate[4], b = OrderDate[5];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return 0;
    const int m = (a - '0') * 10 + (b - '0');
    return m >= 1 && m <= 12 ? m : 0;
}

ChartMoment ChartMomentOf(double value, qint64 *cachedWhole, int *cachedDay)
{
    ChartMoment m;
    // The range the date codec accepts; anything else is not a date.
    const int seconds = OleSecondOfDay(value);
    if (seconds < 0)
        return m;
    // The time of day is cut to the second, so a moment never moves into the next day.
    const double whole = std::trunc(value);
    static const qint64 epochJd = QDate(1899, 12, 30).toJulianDay();
    const qint64 jd = epochJd + qint64(whole);
    m.valid = true;
    if (cachedWhole && *cachedWhole == qint64(whole)) {
        m.day = *cachedDay;
    } else {
        m.day = QDate::fromJulianDay(jd).day();
        if (cachedWhole) {
            *cachedWhole = qint64(whole);
            *cachedDay = m.day;
        }
    }
    m.weekday = int((jd + 1) % 7); // Julian day 0 was a Monday
    m.hour = seconds / 3600;
    m.minute = seconds / 60 % 60;
    m.second = seconds % 60;
    return m;
}

SalesCopy LoadSalesCopy(const QString &path, const ProgressFn &progress, bool *ok)
{
    SalesCopy copy;
    if (ok)
        *ok = false;
    SalesFileMapping file(path);
    if (!file.isOpen())
        return copy;
    const qint64 total = file.records();
    copy.Sales.reserve(size_t(total));
    copy.Lines.reserve(size_t(total) * 3);
    // Blank and NUL padding of the same name are the same item.
    FieldIds<kNameWidth> names(copy.Names, GetCp932Field);
    DayCache days;
    file.populate(1, total);
    bool whole = true;
    char buffer[kSalesRecordLength];
    // The bar moves in steps of about one percent (and no less than 16 MB of records); more
    // would cost more than it shows.
    const qint64 step = std::max<qint64>((16 << 20) / kSalesRecordLength, total / 100);
    ScanSalesRecords<ChartFields>(
        file, size_t(total), [](size_t i) { return qint64(i) + 1; }, ChartFields::pick,
        [&](size_t i, const ChartFields &f) {
            if (f.status >= 0 && f.orderNo != 0)
                addRecord(f, copy, names, days);
            if (progress && ((qint64(i) + 1) % step == 0 || qint64(i) + 1 == total))
                progress(qint64(copy.Sales.size()), total);
        },
        [&](qint64 recordNo) -> const char * {
            // A record the file no longer holds whole ends the copy there.
            whole = whole && file.readPlain(recordNo, buffer);
            return whole ? buffer : nullptr;
        });
    if (progress)
        progress(0, total);
    if (ok)
        *ok = whole;
    return copy;
}
