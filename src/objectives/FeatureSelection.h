#pragma once
// The feature selection dialog's work ("Feature Selection"): the classes of one File Type, the fields shown
// for the class selected, and what the dialog returns.
#include "database/ClassTable.h"

#include <string>
#include <vector>

namespace ns {

// The CT numbers of the classes of a File Type, in table order.
std::vector<int> classesOfFileType(const ClassTable& table, int fileType);

// "Name", "Domain", "Class", "Type", "Subtype", "Specific", "Mode", "File Type", "Record" as shown; the
// codes with names by their names.
struct ClassDetails {
    std::string name, domain, classCode, type, subtype, specific, mode, fileType, record;
};
ClassDetails classDetails(const ClassTable& table, int ct);

// "Add" gives the class number, "Replace" the class's Record (its OCD number); -1 for no class.
int chosenClassValue(const ClassTable& table, int ct, bool replacing);

} // namespace ns
