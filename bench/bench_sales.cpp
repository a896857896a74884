// The sales search and the sales totals on a large sales file, each timed against one sequential
// read of the byte range that holds the period, measured in the same run (medians of five runs,
// with the range of the runs):
//   sales search of one year to a filled list (1,000,000 sales, ~100,000 found)   target ratio <= 2
//   sales totals and staff collection of the listed orders                      target ratio <= 2
//
//   bench_sales [DATA_FOLDER]
// DATA_FOLDER defaults to a fresh folder under /tmp; it is generated (about 1.6 GB) and removed
// at the end.
#include "benchsupport.h"
#include "sales/salessearch.h"
#include "sales/salestotals.h"
#include "sales/ui/salesrowmodel.h"
#include "store/oledate.h"
#include "store/records.h"
#include "store/recordstore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTreeView>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace
{

constexpr int kCustomers = 20000;
constexpr int kSales = 1000000;
constexpr int kDays = 3650; // ten years: one year holds about 100,000 orders
const QDate kFirstDay(2015, 1, 1);

bool writeAll(const QString &path, int count, int length, const std::function<void(int, char *)> &fill)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray chunk;
    for (int done = 0; done < count;) {
        const int n = std::min(8192, count - done);
        chunk.resize(qsizetype(n) * length);
        for (int i = 0; i < n; ++i)
            fill(done + i, chunk.data() + qsizetype(i) * length);
        if (f.write(chunk) != chunk.size())
            return false;
        done += n;
    }
    return true;
}

bool generate(const QString &folder)
{
    CustomerRecord c;
    c.NameKana = QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ");
    c.Tel = QStringLiteral("0312345678");
    const QByteArray customer = c.toBytes();
    c.Tel = QStringLiteral("000");
    const QByteArray takeOut = c.toBytes();
    if (!writeAll(folder + "/Customer.snw", kCustomers, kCustomerRecordLength, [&](int i, char *out) {
            std::memcpy(out, (i == 0 ? takeOut : customer).constData(), kCustomerRecordLength);
            RecordBytes::PutInt32(out + CustomerOffsets::CustomerId, i + 1);
        }))
        return false;
    std::mt19937 random(7);
    std::vector<QByteArray> templates;
    for (int t = 0; t < 64; ++t) {
        SalesRecord s;
        s.OrderStaff = QStringLiteral("田中");
        s.DeliveryStaff = t % 5 == 0 ? QStringLiteral("") : QStringLiteral("佐藤");
        const int lines = 1 + t % 4;
        for (int i = 1; i <= lines; ++i) {
            s.ItemName[i] = QStringLiteral("メニュー%1").arg((t * 7 + i * 13) % 120);
            s.ItemQty[i] = qint16(1 + (t + i) % 3);
            s.ItemPrice[i] = YenToCurrency(300 + 50 * ((t + i) % 20));
            s.ItemOption[i] = QStringLiteral("（なし）");
        }
        s.PointDiscount = t % 7 == 0 ? -100 : 0;
        s.ServiceDiscount = t % 11 == 0 ? -50 : 0;
        s.DesignatedTime = s.DepartTime = s.CollectTime = 1.0;
        templates.push_back(s.toBytes());
    }
    return writeAll(folder + "/Sales.snw", kSales, kSalesRecordLength, [&](int i, char *out) {
        std::memcpy(out, templates[size_t(random() % templates.size())].constData(), kSalesRecordLength);
        const QDate day = kFirstDay.addDays(qint64(i) * kDays / kSales);
        const QByteArray date = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        std::memcpy(out + SalesOffsets::OrderDate, date.constData(), 8);
        RecordBytes::PutInt16(out + SalesOffsets::OrderNo, qint16(1 + i % 300));
        RecordBytes::PutInt32(out + SalesOffsets::CustomerId, 1 + int(random() % kCustomers));
        const double taken = ToOleDate(day) + (11 * 60 + int(random() % 600)) / 1440.0;
        RecordBytes::PutDouble(out + SalesOffsets::OrderTime, taken);
        RecordBytes::PutDouble(out + SalesOffsets::DoneTime, i % 50 == 0 ? 1.0 : taken + 0.02);
        RecordBytes::PutInt16(out + SalesOffsets::Status, 0);
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool own = argc < 2;
    const QString folder = own ? QDir::tempPath() + "/bench_sales" : QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    if (!QFile::exists(folder + "/Sales.snw") && !generate(folder)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(folder));
        return 1;
    }
    RecordStore records(folder);
    if (!records.OpenRecordFiles() || !records.BuildIndexes())
        return 1;

    SearchCriteria year;
    year.Start = QStringLiteral("20200101");
    year.End = QStringLiteral("20201231");
    const std::vector<int> positions = RowPositions(SearchSales(records, year).Rows);
    std::printf("sales %d, one year listed %zu\n", records.SalesCount(), positions.size());

    // The baseline: the bytes from the period's first record to its last, read in one pass with
    // the file cached, as a plain copy would read them.
    qint64 first = records.SalesCount() + 1, last = 0;
    for (int pos : positions) {
        first = std::min<qint64>(first, records.SalesIndex[size_t(pos)].RecordNo);
        last = std::max<qint64>(last, records.SalesIndex[size_t(pos)].RecordNo);
    }
    const qint64 rangeBytes = std::max<qint64>(0, last - first + 1) * kSalesRecordLength;
    const int fd = ::open(QFile::encodeName(records.filePath(RecordStore::kSalesFile)).constData(), O_RDONLY);
    std::vector<char> block(1 << 20);
    auto readRange = [&] {
        for (qint64 done = 0; done < rangeBytes;) {
            const ssize_t n =
                ::pread(fd, block.data(), size_t(std::min<qint64>(qint64(block.size()), rangeBytes - done)),
                        off_t((first - 1) * kSalesRecordLength + done));
            if (n <= 0)
                break;
            done += n;
        }
    };
    readRange(); // warms the cache
    const Timings perRecord = timeRuns(5, [&] {
        for (int pos : positions)
            records.ReadSale(pos);
    });
    SalesRowModel model;
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(600, 400);
    view.show();
    // Each round reads the range once and then runs each step once, so that every figure is
    // compared with a read made under the same load of the machine.
    const std::vector<Timings> rounds = timeInterleaved(
        5, {readRange,
            [&] {
                model.setRows(SearchSales(records, year));
                view.doItemsLayout();
                QApplication::processEvents();
            },
            [&] { ComputeSalesTotals(records, QStringLiteral("10"), positions); },
            [&] {
                ComputeStaffCollection(records, QStringLiteral("10"), {QString(), QStringLiteral("佐藤")}, positions);
            }});
    ::close(fd);
    const Timings &reading = rounds[0], &search = rounds[1], &totals = rounds[2], &staff = rounds[3];
    std::printf("one sequential read of the period's %.0f MB  %s\n", rangeBytes / 1e6, reading.text().c_str());
    std::printf("reading the listed records one by one   %s  %s\n", perRecord.text().c_str(),
                ratioText(perRecord, reading).c_str());
    for (const auto &[label, t] :
         {std::pair{"search to a filled list ", &search}, std::pair{"sales totals            ", &totals},
          std::pair{"staff collection        ", &staff}}) {
        const bool ok = t->median() <= 2 * reading.median();
        std::printf("%s                %s  %s  %s (<= 2)\n", label, t->text().c_str(), ratioText(*t, reading).c_str(),
                    ok ? "ok" : "SLOW");
    }
    records.CloseRecordFiles();
    if (own)
        QDir(folder).removeRecursively();
    return 0;
}
