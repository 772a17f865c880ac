#pragma once
// Loading an object header for a command, with the messages every command gives.
#include "database/HdrFile.h"
#include "database/WriteGates.h"
#include "platform/console/ConsoleUi.h"

#include <filesystem>
#include <string>

namespace ns::cli {

// Loads the header and reports a table that overran or a file that ended inside a table. False, with a
// message, only when the file could not be opened; status tells whether the counts were in range and
// hdr.loadedCompletely() whether everything was read.
inline bool loadHeaderReporting(const std::filesystem::path& file, HdrFile& hdr, ConsoleUi& ui,
                                HdrStatus& status) {
    bool opened = false;
    status = hdr.loadFile(file, &opened);
    if (!opened) {
        ui.message("Could not open the object header " + file.string() + ".", "Error", Icon::Error);
        return false;
    }
    hdr.path = file;
    reportHdrLoad(ui, hdr);
    return true;
}

// Loads the header of a database command. False, with a message, when the file could not be opened or
// did not load completely: a command that writes is refused, and one that reads has nothing sound to go
// on. The message names what went wrong.
inline bool loadCompleteHeader(const std::filesystem::path& file, HdrFile& hdr, ConsoleUi& ui, bool writes) {
    bool opened = false;
    hdr.loadFile(file, &opened);
    if (!opened) {
        ui.message("Could not open the object header " + file.string() + ".", "Error", Icon::Error);
        return false;
    }
    hdr.path = file;
    std::string why = writes ? writeRefusal(hdr) : readRefusal(hdr);
    if (why.empty()) return true;
    ui.message(why, "Error", Icon::Error);
    return false;
}

} // namespace ns::cli
