#pragma once
// Opening the object database of a folder for a command, with the messages every command gives.
#include "database/DatabaseJournal.h"
#include "database/HdrFile.h"
#include "database/WriteGates.h"
#include "platform/FolderLock.h"
#include "platform/console/ConsoleUi.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ns::cli {
enum class Access { Read, Write };

// Comes before a command reads the database of a folder: a command that writes takes the folder's lock
// for its whole run (so a second writer is refused, and no change of another program slips in between
// its reading and its writing), and a change that did not finish is undone first.
class DatabaseGuard {
  public:
    // False, after a message, when the command must not go on.
    bool open(const std::filesystem::path& folder, Access access, ConsoleUi& ui) {
        if (access == Access::Write) {
            lock_ = std::make_unique<FolderLock>(folder);
            if (lock_->busy()) {
                ui.message(databaseInUseText(folder), kDatabaseInUseTitle, Icon::Warning);
                return false;
            }
        }
        return recoverDatabase(folder, ui) != Recovery::Failed;
    }

  private:
    std::unique_ptr<FolderLock> lock_;
};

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
