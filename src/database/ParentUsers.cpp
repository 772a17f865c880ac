/*
 * Counts how often parent numbers appear in the parent slots of the class records. Each call
 * rereads the records, so parentUseCounts covers every parent in one reading instead of one
 * reading per parent.
 */
#include "database/ParentUsers.h"

#include "database/ClassFields.h"

namespace ns {

int findParentUsers(const AppSettings& settings, int parent) {
    auto links = readClassRecordLinks(settings);
    if (!links) return -1;
    int uses = 0;
    for (const ClassRecordLinks& record : *links)
        for (uint16_t p : record.parents)
            if (p == parent) ++uses;
    return uses;
}

std::optional<std::vector<int>> parentUseCounts(const AppSettings& settings, uint32_t parentCount,
                                                Progress* progress) {
    auto links = readClassRecordLinks(settings);
    if (!links) return std::nullopt;
    std::vector<int> uses(parentCount, 0);
    if (progress) progress->setRange(0, static_cast<int>(links->size()));
    for (std::size_t k = 0; k < links->size(); ++k) {
        for (uint16_t p : (*links)[k].parents)
            if (p < parentCount) ++uses[p];
        if (progress && k % 256 == 0) progress->setPosition(static_cast<int>(k));
    }
    return uses;
}

} // namespace ns
