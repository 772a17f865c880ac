// The objective export file reader over hostile bytes: what it accepts writes back to bytes that read
// to the same objective and write the same again.
#include "objectives/ObjectiveData.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    ns::ObjectiveState s;
    bool tree = false, bad = false;
    std::vector<int> lods;
    if (!ns::parseExportBytes(bytes, s, tree, lods, bad)) return 0;
    if (s.features.size() > 255 || lods.size() != s.features.size()) std::abort();
    std::vector<uint8_t> once = ns::exportBytes(s);
    ns::ObjectiveState again;
    if (!ns::parseExportBytes(once, again, tree, lods, bad)) std::abort();
    if (ns::exportBytes(again) != once) std::abort();
    return 0;
}
