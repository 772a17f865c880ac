#pragma once
// The object database of a folder, opened for one command through openDatabase().
#include "cli/Command.h"
#include "database/DatabaseJournal.h"
#include "platform/FolderLock.h"
#include "platform/ScratchFolder.h"
#include "platform/SettingsStore.h"
#include "platform/console/ConsoleUi.h"
#include "session/Workspace.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ns::cli {

// The start of the names of the private working folders in the temporary folder.
constexpr const char* kScratchPrefix = "nodesmith-cli-";

enum class Access { Read, Write };

// Comes before a command reads the database of a folder: a command that writes takes the folder's lock
// for its whole run (so a second writer is refused, and no change of another program slips in between
// its reading and its writing), and a change that did not finish is undone first.
class DatabaseGuard {
  public:
    // False, after a message, when the command must not go on.
    bool open(const std::filesystem::path& folder, Access access, ConsoleUi& ui);

  private:
    std::unique_ptr<FolderLock> lock_;
};

class Database {
  public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the database of the folder. A header that did not load completely is refused, since writing
    // from it would lose what was not read. Reports go to the current folder; Temp.lod to a private
    // folder removed afterwards.
    bool open(const std::string& folder, Access access, ConsoleUi& ui);

    MemorySettingsStore store;
    std::unique_ptr<Workspace> ws;

  private:
    DatabaseGuard guard_;
    std::unique_ptr<ScratchFolder> scratch_;
};

// Checks the "<dir> <lod-number> <file>" arguments and opens the folder. kExitOk with n set, else the
// exit code to return.
int openWithLodNumber(const Args& args, const Command& self, Access access, ConsoleUi& ui, Database& db,
                      int& n);

// Runs the command body on the opened database; usage errors are checked by the caller.
template <class Body> int withDatabase(const std::string& folder, Access access, ConsoleUi& ui, Body body) {
    Database db;
    if (!db.open(folder, access, ui)) return kExitFailed;
    return body(*db.ws);
}

// Loads a header by itself (for the commands that read or write one header file) and reports a table
// that overran or a file that ended inside a table. False, with a message, only when the file could not
// be opened; status tells whether the counts were in range and hdr.loadedCompletely() whether
// everything was read.
bool loadHeaderReporting(const std::filesystem::path& file, HdrFile& hdr, ConsoleUi& ui, HdrStatus& status);

// The exit code after an operation: failed when it said so or a question went unanswered.
int exitCode(bool ok, const ConsoleUi& ui);

} // namespace ns::cli
