#pragma once
// Loading an object header for a command, with the messages every command gives.
#include "database/HdrFile.h"
#include "platform/console/ConsoleUi.h"

#include <filesystem>

namespace ns::cli {

// Loads the header and reports a table that overran. False, with a message, only when the file could
// not be opened; status tells whether everything was read.
inline bool loadHeaderReporting(const std::filesystem::path& file, HdrFile& hdr, ConsoleUi& ui,
                                HdrStatus& status) {
    bool opened = false;
    status = hdr.loadFile(file, &opened);
    if (!opened) {
        ui.message("Could not open the object header " + file.string() + ".", "Error", Icon::Error);
        return false;
    }
    reportHdrStatus(ui, status);
    return true;
}

} // namespace ns::cli
