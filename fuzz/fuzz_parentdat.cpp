// The F4Patch parent file reader over arbitrary text; what it accepts is applied to a parent and written
// again, and the writer's text must read back to the same parent.
#include "database/ParentFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ns::ParentFileRead read = ns::readParentDat(text);
    if (!read.content) {
        if (read.refusal.text.empty()) std::abort();
        return 0;
    }
    ns::ParentRecord record;
    ns::ParentData parent;
    ns::applyParentFile(*read.content, record, parent);
    if (record.nLOD > ns::kMaxLodRefs || record.nSlot > ns::kMaxSlots ||
        record.dynamicCount > ns::kMaxDynamics)
        std::abort();
    const std::string written = ns::parentDatText(record, parent);
    ns::ParentFileRead again = ns::readParentDat(written);
    if (!again.content) std::abort();
    ns::ParentRecord back;
    ns::ParentData backParent;
    ns::applyParentFile(*again.content, back, backParent);
    if (ns::parentDatText(back, backParent) != written) std::abort();
    return 0;
}
