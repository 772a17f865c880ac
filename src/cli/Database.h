#pragma once
// The object database of a folder, opened for one command through openDatabase().
#include "cli/Command.h"
#include "platform/SettingsStore.h"
#include "platform/console/ConsoleUi.h"
#include "session/Workspace.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ns::cli {

class Database {
  public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the database of the folder. A header that did not load completely is refused, since saving
    // it would lose what was not read. Reports go to the current folder; Temp.lod to a private folder
    // removed afterwards.
    bool open(const std::string& folder, ConsoleUi& ui);

    MemorySettingsStore store;
    std::unique_ptr<Workspace> ws;

  private:
    std::filesystem::path scratch_;
};

// Checks the "<dir> <lod-number> <file>" arguments and opens the folder. kExitOk with n set, else the
// exit code to return.
int openWithLodNumber(const Args& args, const Command& self, ConsoleUi& ui, Database& db, int& n);

// Runs the command body on the opened database; usage errors are checked by the caller.
template <class Body> int withDatabase(const std::string& folder, ConsoleUi& ui, Body body) {
    Database db;
    if (!db.open(folder, ui)) return kExitFailed;
    return body(*db.ws);
}

// The exit code after an operation: failed when it said so or a question went unanswered.
int exitCode(bool ok, const ConsoleUi& ui);

} // namespace ns::cli
