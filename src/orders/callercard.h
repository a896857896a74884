#pragma once
// The caller card of the order window: what a known caller has on its way now (a second call is
// often "まだですか？"), then the last completed orders, and the lines of the latest order offered
// again for a new one ("前回と同じ").
#include "store/records.h"
#include "store/saleamounts.h"
#include "store/settingtables.h"

#include <QDate>
#include <QString>

#include <vector>

class RecordStore;

constexpr int kCallerCardOrders = 3;

// SalesIndex positions of the caller's card, newest first in each part: every order still in
// progress (received, departed, delivered with containers out), then the last `completed`
// completed ones. Cancelled orders are left out. Orders in progress may lie anywhere in the file
// (one left unfinished days ago), so the whole index is walked once, from its end.
struct CallerCardPositions {
    std::vector<int> InProgress;
    std::vector<int> Completed;
};
CallerCardPositions CallerCardSalePositions(const RecordStore &records, qint32 customerId,
                                            int completed = kCallerCardOrders);

struct CardOrder {
    QString Date;  // "yyyy/mm/dd"
    QString Items; // "ｶﾚｰﾗｲｽ×2、ﾗｰﾒﾝ（大盛り）"
    qint64 Billed = 0;
    SalesRecord Sale;
    int Pos = 0; // SalesIndex position: a larger one was taken later
    bool InProgress = false;
    QString Step;  // an order in progress: its step and the time of it, "出発 12:05"; else empty
    QString Staff; // an order in progress: the delivery staff (empty before departure)
};
// The card's rows: orders in progress first, then completed ones, each part newest first. A sale
// that cannot be read is left out (its error box shown). `today` decides whether a step time
// needs its date; an invalid date means the clock's today.
std::vector<CardOrder> CallerCardOrders(RecordStore &records, qint32 customerId, const QString &taxRate,
                                        const QDate &today = {});
// "受付 18:05", "出発 12:05", "配達済 12:30" by the step reached; "出発 05/09 12:05" when the step
// was on another day than `today`. Empty for a completed or cancelled order.
QString CardStepText(const SalesRecord &sale, const QDate &today);
// The row "前回と同じ" takes: the order taken last among the rows (none are cancelled); -1 when
// there are no rows.
int RepeatRow(const std::vector<CardOrder> &rows);

// One line of an order taken again: at today's catalogue price when the menu still has the
// item; otherwise at the old price and marked as no longer in the menu.
struct RepeatLine {
    OrderLine Line;
    bool Gone = false;
};
std::vector<RepeatLine> RepeatLinesFrom(const SalesRecord &sale, const std::vector<MenuEntry> &menuTable);
