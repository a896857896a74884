// Direct-mail extraction over 100,000 customers with a last-use date condition, to a filled
// result list, measured in the same run against a plain pass over the customer file (read it
// whole and look at every record's direct-mail flag: the least any selection can cost).
// Target: under 300 ms from the click to a painted list.
//
//   bench_dm
#include "benchsupport.h"
#include "directmail/dmresultmodel.h"
#include "directmail/dmsnapshot.h"
#include "store/oledate.h"
#include "store/records.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int kCustomers = 100000;
constexpr int kRuns = 9;

void writeCustomers(const QString &path)
{
    // A fixed seed gives every run the same customers, so figures from separate runs compare.
    QRandomGenerator random(20240510);
    const double today = ToOleDate(QDate(2024, 5, 10));
    QByteArray all;
    all.reserve(qsizetype(kCustomers) * kCustomerRecordLength);
    for (int i = 1; i <= kCustomers; ++i) {
        CustomerRecord c;
        c.CustomerId = i;
        c.Tel = QStringLiteral("03%1").arg(i, 8, 10, QLatin1Char('0'));
        c.NameKana = QStringLiteral("ﾃｽﾄ ｷｬｸ%1").arg(i);
        c.Zip = QStringLiteral("1600023");
        c.City = QStringLiteral("新宿区");
        c.Banchi = QStringLiteral("西新宿2-8-1");
        // About one customer in ten has never come: first use, last use and use count all stay
        // zero.
        const bool never = random.bounded(10) == 0;
        c.FirstUseDate = never ? 0 : today - random.bounded(3000);
        // bounded(n + 1) yields 0 to n, so the last use falls between the first use and today
        // inclusive; a first use 100 days back gives a last use from 100 days back up to today.
        c.LastUseDate = never ? 0 : c.FirstUseDate + random.bounded(int(today - c.FirstUseDate) + 1);
        c.UseCount = qint16(never ? 0 : random.bounded(60));
        // About one customer in twenty is flagged for direct mail.
        c.DmFlag = qint16(random.bounded(20) == 0 ? 1 : 0);
        // The records are appended back to back in memory and written once, with no separator.
        all += c.toBytes();
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(all);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Customer.snw"));
    writeCustomers(path);

    qint64 sink = 0;
    // Each baseline run reads the whole file again and adds up every flag; the running sum goes
    // into sink, which decides the return code, so the work is used.
    const Timings baseline = timeRuns(kRuns, [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        // The loop stops at the last complete record, so trailing bytes shorter than a record are
        // skipped.
        for (qsizetype off = 0; off + kCustomerRecordLength <= bytes.size(); off += kCustomerRecordLength)
            sink += RecordBytes::GetInt16(bytes.constData() + off + CustomerOffsets::DmFlag);
    });

    // The snapshot is read once, untimed, and shared by the model and every extraction below.
    auto snapshot = std::make_shared<const std::vector<DmCustomer>>(*ReadDmSnapshot(path));
    const Timings snapshotMs = timeRuns(kRuns, [&] { sink += qint64(ReadDmSnapshot(path)->size()); });

    DmResultModel model;
    model.SetSnapshot(snapshot);
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
    view.setModel(&model);
    view.resize(900, 500);
    view.show();
    DmConditions c;
    c.all = false;
    c.last = {true, QDate(2023, 5, 10), -1}; // dormant for a year
    // Each run covers the whole click: the extraction, the model refilled and the list painted.
    const Timings extraction = timeRuns(kRuns, [&] {
        model.SetRows(ExtractDmCustomers(*snapshot, c));
        view.repaint();
        sink += model.rowCount();
    });

    std::printf("customers %d, listed %d\n", kCustomers, model.rowCount());
    std::printf("plain pass over the file   %s\n", baseline.text().c_str());
    std::printf("snapshot at window open    %s  %s\n", snapshotMs.text().c_str(),
                ratioText(snapshotMs, baseline).c_str());
    std::printf("extraction to painted list %s  %s (target < 300 ms)\n", extraction.text().c_str(),
                ratioText(extraction, baseline).c_str());
    return sink == 42 ? 1 : 0;
}
