// The installation parent file reader over arbitrary text; what it accepts names a parent and class inside
// their ranges and plain LOD file names, and is written again the same way.
#include "database/ParentFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr int kClasses = 40;
    ns::ParentFileRead read = ns::readParentIhr(text, kClasses);
    if (!read.content) {
        if (read.refusal.text.empty()) std::abort();
        return 0;
    }
    const ns::IhrHead& head = read.content->head;
    if (head.parent < 0 || head.parent >= int(ns::kMaxParents) || head.ct < 0 || head.ct >= kClasses ||
        head.slot < 0 || head.slot > 6 || head.className.size() > std::size_t(ns::kClassNameMax))
        std::abort();
    ns::ParentRecord record;
    ns::ParentData parent;
    ns::LodFileNames names;
    ns::applyParentFile(*read.content, record, parent, &names);
    for (const std::string& name : names)
        if (!name.empty() && !ns::lodFileNameProblem(name).empty()) std::abort();
    // A class name with a line break cannot come out of a line.
    const std::string written = ns::parentIhrText(head, record, parent, names);
    ns::ParentFileRead again = ns::readParentIhr(written, kClasses);
    if (!again.content) std::abort();
    return 0;
}
