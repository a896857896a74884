#pragma once
// A delivery step pressed on a phone: 出発 (1), 配達完了 (2), 容器回収 (3). It runs the rules of
// the delivery-progress dialog through the same save, so the order, the customer's count and the
// undo journal change exactly as when the step is entered at the counter.
//
// The phone sends the stamp of the order it showed. When the order on file no longer has that
// stamp, the counter (or another phone) changed it meanwhile: that change wins, nothing is
// written, and the phone is given the order as it now is.
#include "store/progressmode.h"
#include "store/records.h"

#include <QString>

#include <optional>

class RecordStore;

struct PhoneStepResult {
    enum class Outcome {
        Done,       // the step is on file
        Changed,    // the order changed meanwhile, or the step does not fit it: nothing written
        NotFound,   // no such order
        NotYours,   // the order is another staff member's delivery
        WriteFailed // the save failed (reported at the counter)
    };
    Outcome outcome = Outcome::NotFound;
    std::optional<SalesRecord> sale; // the order as it is on file afterwards
    int salePos = 0;
    QString message; // what the phone shows
};

PhoneStepResult RunPhoneStep(RecordStore &records, const QString &orderKey, int step, const QString &stamp,
                             const QString &staff, ProgressMode mode, double now);
