/*
 * Answers the feature selection dialog from the class table: the CT numbers of one file type, the
 * shown text of one class's fields, and the value the dialog returns. A class number outside the
 * table gives empty details or -1.
 */
#include "objectives/FeatureSelection.h"

#include "database/ClassCodeNames.h"

namespace ns {

std::vector<int> classesOfFileType(const ClassTable& table, int fileType) {
    std::vector<int> out;
    for (int ct = 0; ct < table.count(); ++ct)
        if (table.entries[std::size_t(ct)].fileType == fileType) out.push_back(ct);
    return out;
}

ClassDetails classDetails(const ClassTable& table, int ct) {
    if (ct < 0 || ct >= table.count()) return {};
    const ClassTableEntry& e = table.entries[std::size_t(ct)];
    return {e.name,
            domainText(e.domain),
            classCodeText(e.classCode),
            std::to_string(e.type),
            std::to_string(e.subtype),
            std::to_string(e.specific),
            modeText(e.mode),
            fileTypeText(e.fileType),
            std::to_string(e.recordIndex)};
}

int chosenClassValue(const ClassTable& table, int ct, bool replacing) {
    if (ct < 0 || ct >= table.count()) return -1;
    // For example, CT 12 whose recordIndex is 40 returns 40 when replacing and 12 when adding.
    return replacing ? int(table.entries[std::size_t(ct)].recordIndex) : ct;
}

} // namespace ns
