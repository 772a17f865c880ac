#pragma once
// Shared by the parent and database utility commands: the database of a folder with its class table,
// and the small parsers of their arguments.
#include "cli/Command.h"
#include "cli/Database.h"
#include "database/ClassTable.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace ns::cli {

// Opens the folder's header and loads its class table. False after a message.
inline bool openParentDatabase(Database& db, const std::string& folder, Access access, ConsoleUi& ui) {
    return db.open(folder, access, ui) && loadClassTableReporting(db.ws->classes, db.ws->settings, ui);
}

// A parent number of the command line: a whole number from 0 to 4999 (whether the header holds it is
// the operation's to check).
inline std::optional<int> parentArgument(const std::string& text) {
    long long v = 0;
    if (!parseInt(text, v) || v < 0 || v > 4999) return std::nullopt;
    return int(v);
}

// "A:B" as two decimals.
inline bool parseRange(const std::string& text, double& low, double& high) {
    std::size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    char* end = nullptr;
    std::string a = text.substr(0, colon), b = text.substr(colon + 1);
    if (a.empty() || b.empty()) return false;
    low = std::strtod(a.c_str(), &end);
    if (*end) return false;
    high = std::strtod(b.c_str(), &end);
    return *end == 0 && std::isfinite(low) && std::isfinite(high);
}

// Reports go to the folder the command was started in.
inline std::filesystem::path reportFolder() {
    return std::filesystem::current_path();
}

} // namespace ns::cli
