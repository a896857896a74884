#include "sales/salessearch.h"

#include "store/money.h"
#include "store/helpers.h"
#include "store/oledate.h"
#include "store/fieldload.h"
#include "store/recordstore.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

void MonthPeriod(int year, const std::array<bool, 12> &ticked, QString *start, QString *end)
{
    int first = 1;
    while (first <= 12 && !ticked[first - 1])
        ++first;
    if (first > 12)
        first = 1;
    int last = first;
    while (last < 12 && ticked[last])
        ++last;
    const QDate from(year, first, 1);
    const QDate to(year, last, QDate(year, last, 1).daysInMonth());
    *start = from.toString(QStringLiteral("yyyyMMdd"));
    *end = to.toString(QStringLiteral("yyyyMMdd"));
}

QString SlotTimeText(const QTime &time)
{
    return time.toString(QStringLiteral("hhmm")) + QStringLiteral("00");
}

namespace
{

// DoneTimeKey's six characters, without building a string: the stored time cut to its second
// (never rounded into the next day); midnight and no time at all sort after every time of day.
void doneTimeKeyChars(double doneTime, char out[7])
{
    const int seconds = OleSecondOfDay(doneTime);
    if (seconds <= 0) {
        std::memcpy(out, "350000", 7);
        return;
    }
    const int parts[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
    for (int i = 0; i < 3; ++i) {
        out[2 * i] = char('0' + parts[i] / 10);
        out[2 * i + 1] = char('0' + parts[i] % 10);
    }
    out[6] = '\0';
}

} // namespace

QString DoneTimeKey(double doneTime)
{
    char text[7];
    doneTimeKeyChars(doneTime, text);
    return QString::fromLatin1(text, 6);
}

namespace
{

// The stored order date as the index reads it (NULs dropped, trailing blanks cut), as bytes in
// `buf`; returns their count.
int trimmedDate(const SalesIndexEntry &e, char buf[8])
{
    int n = 0;
    for (char ch : e.OrderDateBytes) {
        if (ch != '\0')
            buf[n++] = ch;
    }
    while (n > 0 && buf[n - 1] == ' ')
        --n;
    return n;
}

// Which index entries a search lists, decided on the index alone.
class SearchFilter
{
  public:
    explicit SearchFilter(const SearchCriteria &c)
        : m_start(c.Start.toLatin1().toStdString()), m_end(c.End.toLatin1().toStdString()), m_timeStart(c.TimeStart),
          m_timeEnd(c.TimeEnd), m_anyCustomer(c.CustomerId.isEmpty())
    {
        // Only the number's own spelling matches ("7", never "07").
        bool ok = false;
        m_customerId = c.CustomerId.toInt(&ok);
        m_customerMatchable = ok && QString::number(m_customerId) == c.CustomerId;
    }

    bool matches(const SalesIndexEntry &e) const
    {
        if (!dateMatches(e) || !timeMatches(e.DoneTime))
            return false;
        return m_anyCustomer || (m_customerMatchable && e.CustomerId == m_customerId);
    }

  private:
    // Eight date characters compare as text exactly as their big-endian number compares, and
    // nearly every stored date and every searched bound is eight plain characters.
    static quint64 dateNumber(const char *d)
    {
        quint64 v;
        std::memcpy(&v, d, 8);
        return qFromBigEndian(v);
    }
    bool dateMatches(const SalesIndexEntry &e) const
    {
        const char *d = e.OrderDateBytes.data();
        quint64 v;
        std::memcpy(&v, d, 8);
        // A date of eight characters none of which is NUL, the last no blank: all eight count.
        constexpr quint64 ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        const bool whole = ((v - ones) & ~v & highs) == 0 && d[7] != ' ';
        if (m_fastDates && whole) {
            const quint64 n = qFromBigEndian(v);
            return n >= m_startNumber && n <= m_endNumber;
        }
        char buf[8];
        const std::string_view date(buf, size_t(trimmedDate(e, buf)));
        return date >= m_start && date <= m_end;
    }
    // Six-digit times compare as text exactly as their numbers compare; other bounds as text.
    static int sixDigits(const QString &text)
    {
        if (text.size() != 6)
            return -1;
        int n = 0;
        for (QChar ch : text) {
            if (ch < u'0' || ch > u'9')
                return -1;
            n = n * 10 + (ch.unicode() - u'0');
        }
        return n;
    }
    bool timeMatches(double doneTime) const
    {
        if (m_timeStartNumber >= 0 && m_timeEndNumber >= 0) {
            const int seconds = OleSecondOfDay(doneTime);
            const int key = seconds <= 0 ? 350000 : seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
            return key >= m_timeStartNumber && key <= m_timeEndNumber;
        }
        char key[7];
        doneTimeKeyChars(doneTime, key);
        const QLatin1StringView t(key, 6);
        return t >= m_timeStart && t <= m_timeEnd;
    }

    std::string m_start, m_end;
    bool m_fastDates = m_start.size() == 8 && m_end.size() == 8;
    quint64 m_startNumber = m_fastDates ? dateNumber(m_start.data()) : 0;
    quint64 m_endNumber = m_fastDates ? dateNumber(m_end.data()) : 0;
    QString m_timeStart, m_timeEnd;
    int m_timeStartNumber = sixDigits(m_timeStart), m_timeEndNumber = sixDigits(m_timeEnd);
    bool m_anyCustomer = true;
    bool m_customerMatchable = false;
    qint32 m_customerId = 0;
};

} // namespace

namespace
{

// Order times to their shown minute, remembering the calendar day of the last whole day: the
// orders of a period come day by day.
class TimeKeys
{
  public:
    qint64 of(double value)
    {
        // As FormatOleDate(value, "yyyy/MM/dd hh:mm") reads it, without a QDateTime per row.
        if (!std::isfinite(value) || value < -657434.0 || value > 2958465.99999)
            return -1;
        double whole = std::trunc(value);
        qint64 ms = std::llround(std::fabs(value - whole) * 86400000.0);
        if (ms >= 86400000) {
            ms -= 86400000;
            whole += 1;
        }
        if (qint64(whole) != m_whole || !m_known) {
            const QDate day = QDate(1899, 12, 30).addDays(qint64(whole));
            m_whole = qint64(whole);
            m_known = true;
            m_day = (qint64(day.year()) * 100 + day.month()) * 100 + day.day();
        }
        return (m_day * 100 + ms / 3600000) * 100 + ms / 60000 % 60;
    }

  private:
    qint64 m_whole = 0, m_day = 0;
    bool m_known = false;
};

struct OrderTimeField {
    double value;
    static void prefetch(const char *rec) { __builtin_prefetch(rec + SalesOffsets::OrderTime); }
    static void pick(const char *rec, OrderTimeField &f) { f.value = LoadField<double>(rec + SalesOffsets::OrderTime); }
};

} // namespace

qint64 SalesRowTimeKey(double value)
{
    return TimeKeys().of(value);
}

namespace
{

QString timeKeyText(qint64 key)
{
    if (key < 0)
        return QString();
    const qint64 day = key / 10000;
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", int(day / 10000), int(day / 100 % 100),
                                int(day % 100), int(key / 100 % 100), int(key % 100));
    return QString::fromLatin1(text, n);
}

} // namespace

QString SalesRowTimeText(double value)
{
    return timeKeyText(SalesRowTimeKey(value));
}

QString SalesRow::OrderTime() const
{
    return timeKeyText(TimeKey);
}

QString SalesRow::Name() const
{
    return Customer < 0 || !Customers ? QStringLiteral("削除") : Customers->Names[size_t(Customer)];
}

QString SalesRow::Tel() const
{
    return Customer < 0 || !Customers ? QStringLiteral("------------") : Customers->Tels[size_t(Customer)];
}

CustomerPositions::CustomerPositions(const RecordStore &records)
{
    qint32 largest = 0;
    for (int p = 1; p <= records.CustomerCount(); ++p)
        largest = std::max(largest, records.CustomerIndex[size_t(p)].CustomerId);
    m_table.assign(size_t(std::min<qint64>(largest, 4 * qint64(records.CustomerCount()) + 65536)) + 1, -1);
    // From the last entry back, so that the first entry of a number is the one that stays.
    for (int p = records.CustomerCount(); p >= 1; --p) {
        const qint32 id = records.CustomerIndex[size_t(p)].CustomerId;
        if (id >= 0 && size_t(id) < m_table.size())
            m_table[size_t(id)] = p;
        else
            m_rest.insert(id, p);
    }
}

namespace
{

// Asks for a text's reference count, which sits just before its characters, ahead of copying or
// dropping the text: thousands of listed customers' texts lie spread over memory.
void prefetchCount(const QString &text)
{
    __builtin_prefetch(reinterpret_cast<const char *>(text.constData()) - 16, 1);
}

} // namespace

ListedCustomers::~ListedCustomers()
{
    // Thousands of texts spread over memory: each one's reference count is fetched a few texts
    // before it is dropped, instead of waiting for memory at every one.
    constexpr size_t kAhead = 8;
    for (std::vector<QString> *texts : {&Names, &Tels}) {
        for (size_t i = 0; i < texts->size(); ++i) {
            if (i + kAhead < texts->size())
                prefetchCount((*texts)[i + kAhead]);
            (*texts)[i] = QString();
        }
    }
}

FoundSales SearchSales(RecordStore &records, const SearchCriteria &c, SaleBytesReader::Mode reading)
{
    const SearchFilter filter(c);
    std::vector<int> listed;
    for (int pos = 1; pos <= records.SalesCount(); ++pos) {
        if (filter.matches(records.SalesIndex[size_t(pos)]))
            listed.push_back(pos);
    }

    const CustomerPositions customerPos(records);
    // Each listed customer's texts are taken once, whatever the number of its orders.
    auto customers = std::make_shared<ListedCustomers>();
    std::vector<int> slotOf(size_t(records.CustomerCount()) + 1, -1);
    std::vector<int> slotCustomers; // the CustomerIndex position of each slot
    std::vector<SalesRow> rows;
    rows.reserve(listed.size());
    TimeKeys keys;
    SaleBytesReader reader(records, reading);
    // Only the order time is read: the rest of the record is not decoded.
    reader.Scan<OrderTimeField>(listed, OrderTimeField::pick, [&](int pos, const OrderTimeField &orderTime) {
        SalesRow &row = rows.emplace_back();
        row.Pos = pos;
        row.TimeKey = keys.of(orderTime.value);
        row.Customers = customers.get();
        const int cp = customerPos.of(records.SalesIndex[size_t(pos)].CustomerId);
        if (cp >= 1) {
            int &slot = slotOf[size_t(cp)];
            if (slot < 0) {
                slot = int(slotCustomers.size());
                slotCustomers.push_back(cp);
            }
            row.Customer = slot;
        }
    });
    // The listed customers' texts are taken in one pass afterwards: a year names thousands of
    // customers spread over memory, and the entries and texts a few slots ahead are asked for
    // while these are copied.
    customers->Names.reserve(slotCustomers.size());
    customers->Tels.reserve(slotCustomers.size());
    constexpr size_t kEntryAhead = 16, kTextAhead = 8;
    for (size_t i = 0; i < slotCustomers.size(); ++i) {
        if (i + kEntryAhead < slotCustomers.size())
            __builtin_prefetch(&records.CustomerIndex[size_t(slotCustomers[i + kEntryAhead])]);
        if (i + kTextAhead < slotCustomers.size()) {
            const CustomerIndexEntry &ahead = records.CustomerIndex[size_t(slotCustomers[i + kTextAhead])];
            prefetchCount(ahead.NameKana);
            prefetchCount(ahead.Tel);
        }
        const CustomerIndexEntry &entry = records.CustomerIndex[size_t(slotCustomers[i])];
        customers->Names.push_back(entry.NameKana);
        customers->Tels.push_back(entry.Tel);
    }
    return FoundSales{std::move(rows), std::move(customers)};
}

namespace
{

// Order times packed with the list position below them: one number per row that sorts as
// (time, position) does. Time keys span at most 40 bits and positions 24.
constexpr int kPositionBits = 24;
constexpr qint64 kTimeKeyLimit = (qint64(1) << 40) - 1;

bool packable(const std::vector<SalesRow> &rows)
{
    return rows.size() < (size_t(1) << kPositionBits) && std::all_of(rows.begin(), rows.end(), [](const SalesRow &r) {
               return r.TimeKey >= -1 && r.TimeKey < kTimeKeyLimit;
           });
}

// Sorts packed keys by their time bits alone, keeping equal times in the order given (the list's
// order, which the position bits below them also say), in passes of 11 bits over only the bits in
// which the times differ: a year of orders out of order within its days costs a few passes over
// the keys instead of a comparison sort.
void radixSortByTime(std::vector<quint64> &keys)
{
    quint64 any = 0, all = ~quint64(0);
    for (quint64 k : keys) {
        any |= k;
        all &= k;
    }
    const quint64 differing = (any ^ all) >> kPositionBits;
    constexpr int kDigitBits = 11;
    constexpr size_t kBuckets = size_t(1) << kDigitBits;
    std::vector<quint64> other(keys.size());
    std::vector<size_t> counts(kBuckets);
    for (int shift = 0; shift < 64 - kPositionBits && (differing >> shift) != 0; shift += kDigitBits) {
        if (((differing >> shift) & (kBuckets - 1)) == 0)
            continue;
        const auto digit = [shift](quint64 k) { return size_t((k >> (kPositionBits + shift)) & (kBuckets - 1)); };
        std::fill(counts.begin(), counts.end(), 0);
        for (quint64 k : keys)
            ++counts[digit(k)];
        size_t at = 0;
        for (size_t &c : counts)
            at += std::exchange(c, at);
        for (quint64 k : keys)
            other[counts[digit(k)]++] = k;
        keys.swap(other);
    }
}

// Rows in order of the shown time, equal times in list order. The numbers are sorted alone and
// the rows moved once into place.
void sortByTime(std::vector<SalesRow> &rows, bool down)
{
    // A search lists its orders as they were taken: a list in order stays as it is.
    const bool inOrder = std::is_sorted(rows.begin(), rows.end(), [down](const SalesRow &a, const SalesRow &b) {
        return down ? a.TimeKey > b.TimeKey : a.TimeKey < b.TimeKey;
    });
    if (inOrder)
        return;
    std::vector<size_t> order(rows.size());
    if (packable(rows)) {
        std::vector<quint64> keys(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const quint64 time = quint64(rows[i].TimeKey + 1);
            keys[i] = (down ? quint64(kTimeKeyLimit) - time : time) << kPositionBits | i;
        }
        radixSortByTime(keys);
        for (size_t i = 0; i < keys.size(); ++i)
            order[i] = size_t(keys[i] & ((quint64(1) << kPositionBits) - 1));
    } else {
        for (size_t i = 0; i < rows.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return down ? rows[a].TimeKey > rows[b].TimeKey : rows[a].TimeKey < rows[b].TimeKey;
        });
    }
    std::vector<SalesRow> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows.swap(sorted);
}

} // namespace

void SortSalesRows(std::vector<SalesRow> &rows, int column, SortOrder order)
{
    const bool down = order == SortOrder::Descending;
    if (column == 0) {
        sortByTime(rows, down);
        return;
    }
    const bool oneSearch =
        std::all_of(rows.begin(), rows.end(), [&](const SalesRow &r) { return r.Customers == rows.front().Customers; });
    if (rows.empty() || !oneSearch) {
        std::stable_sort(rows.begin(), rows.end(), [column, down](const SalesRow &a, const SalesRow &b) {
            const int r = CompareByKind(a.Column(column), b.Column(column), SortKind::Text);
            return down ? r > 0 : r < 0;
        });
        return;
    }
    // The rows of a search name few customers: their texts are put in order once, and the rows
    // sorted by that rank. Slot 0 of the ranks stands for a deleted customer.
    const ListedCustomers none;
    const ListedCustomers &listed = rows.front().Customers ? *rows.front().Customers : none;
    const std::vector<QString> &texts = column == 1 ? listed.Names : listed.Tels;
    std::vector<QString> shown{column == 1 ? QStringLiteral("削除") : QStringLiteral("------------")};
    shown.insert(shown.end(), texts.begin(), texts.end());
    std::vector<int> bySlot(shown.size());
    for (size_t i = 0; i < bySlot.size(); ++i)
        bySlot[i] = int(i);
    std::stable_sort(bySlot.begin(), bySlot.end(), [&](int a, int b) {
        return CompareByKind(shown[size_t(a)], shown[size_t(b)], SortKind::Text) < 0;
    });
    std::vector<int> rank(shown.size());
    for (size_t i = 0; i < bySlot.size(); ++i) {
        const bool same =
            i > 0 && CompareByKind(shown[size_t(bySlot[i - 1])], shown[size_t(bySlot[i])], SortKind::Text) == 0;
        rank[size_t(bySlot[i])] = same ? rank[size_t(bySlot[i - 1])] : int(i);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const SalesRow &a, const SalesRow &b) {
        const int ra = rank[size_t(a.Customer + 1)], rb = rank[size_t(b.Customer + 1)];
        return down ? rb < ra : ra < rb;
    });
}

std::vector<int> RowPositions(const std::vector<SalesRow> &rows)
{
    std::vector<int> positions;
    positions.reserve(rows.size());
    for (const SalesRow &r : rows)
        positions.push_back(r.Pos);
    return positions;
}

namespace
{

QString progressTime(double value)
{
    const QDateTime moment = FromOleDate(value);
    // Years before 1950 cover the unset value 1.0.
    if (!moment.isValid() || moment.date().year() < 1950)
        return QStringLiteral("----------");
    return moment.toString(QStringLiteral("MM/dd hh:mm"));
}

} // namespace

SaleDetailView BuildSaleDetail(const SalesRecord &sale)
{
    SaleDetailView view;
    const int n = sale.LineCount();
    for (int i = 1; i <= n; ++i) {
        QString name = sale.ItemName[i];
        if (sale.ItemOption[i] != QStringLiteral("（なし）"))
            name += QStringLiteral("（") + sale.ItemOption[i] + QStringLiteral("）");
        const qint64 price = CurrencyToYen(sale.ItemPrice[i]);
        view.Lines.push_back({name, QString::number(sale.ItemQty[i]), FormatYen(price)});
        view.LineTotal = SaturatingAdd(view.LineTotal, SaturatingMul(price, sale.ItemQty[i]));
    }
    if (sale.ServiceDiscount < 0)
        view.Lines.push_back({QStringLiteral("サービス割引"), QStringLiteral("1"), FormatYen(sale.ServiceDiscount)});
    if (sale.PointDiscount < 0)
        view.Lines.push_back({QStringLiteral("ポイント割引"), QStringLiteral("1"), FormatYen(sale.PointDiscount)});
    view.TotalText = QStringLiteral("合計：") + FormatYen(view.LineTotal);
    view.Progress.push_back({QStringLiteral("注文受付"), progressTime(sale.OrderTime), TrimField(sale.OrderStaff)});
    view.Progress.push_back({QStringLiteral("出前完了"), progressTime(sale.DoneTime), TrimField(sale.DeliveryStaff)});
    view.Progress.push_back({QStringLiteral("容器回収"), progressTime(sale.CollectTime), TrimField(sale.CollectStaff)});
    return view;
}

QStringList SearchYears(int currentYear, const QString &oldestSalesDate)
{
    bool ok = false;
    int oldest = oldestSalesDate.left(4).toInt(&ok);
    // The oldest date is never later than 2001; a damaged one must not empty the list.
    if (!ok || oldest > 2001)
        oldest = 2001;
    // A damaged date of year 0 must not fill the list with two thousand years.
    oldest = std::max(oldest, 1900);
    QStringList years;
    for (int y = currentYear; y >= oldest; --y)
        years << QString::number(y) + QStringLiteral("年度");
    if (years.isEmpty())
        years << QString::number(currentYear) + QStringLiteral("年度");
    return years;
}
