#pragma once
// Which classes of Falcon4.ct use a parent record.
#include "database/AppSettings.h"
#include "platform/Ui.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ns {

// Silent mode of the parent used-by search: the number of uses of parent p in Falcon4.ct, one per
// parent slot that names it (a class using p in two slots counts twice). -1 when Falcon4.ct cannot be
// read or is shorter than its count says.
int findParentUsers(const AppSettings& settings, int parent);

// The same count for every parent number below parentCount, from one reading of Falcon4.ct. The
// progress window, when given, moves along the class records. Empty when Falcon4.ct cannot be read.
std::optional<std::vector<int>> parentUseCounts(const AppSettings& settings, uint32_t parentCount,
                                                Progress* progress = nullptr);

} // namespace ns
