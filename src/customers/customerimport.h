#pragma once
// Customers from a CSV file made by another application: the six mapped fields and their
// conversions, the checks of every line, and the batch stored in one go.
#include "customers/importfields.h"
#include "store/helpers.h"
#include "store/records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class RecordStore;

namespace CustomerImport
{

enum Target { TelTarget = 0, NameTarget, ZipTarget, CityTarget, BanchiTarget, BuildingTarget, TargetCount };
// The target captions in list order.
QStringList TargetCaptions();
// Source column (1-based) chosen for each target; 0 = not set.
using Mapping = std::array<int, TargetCount>;

// The customer one line gives: mapped cells converted, the other fields as a never-used
// customer registered at `lastEdit` (no number yet: the store numbers the batch).
CustomerRecord ConvertLine(const QStringList &line, const Mapping &mapping, double lastEdit);

using Checked = ImportFields::Checked<CustomerRecord>;

// Checks every line against the customers registered before the import and against the lines
// of the file accepted before it: one number never gives two customers. `progress` gets the number of lines done and
// may return false to abandon the import (nothing is stored then).
Checked CheckLines(const CsvTable &lines, const Mapping &mapping, const RecordStore &store, double lastEdit,
                   const std::function<bool(int)> &progress = {});

} // namespace CustomerImport
