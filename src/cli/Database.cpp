/*
 * Opens a folder's object database for one CLI command and provides the argument and exit-code
 * helpers that commands share. Database::open checks the folder, passes it to DatabaseGuard (the
 * write lock, then recovery of an unfinished change), loads it into the Workspace, and only then
 * creates the scratch folder for Temp.lod. The FolderLock and ScratchFolder live in members, so
 * they last as long as the Database object.
 */
#include "cli/Database.h"

#include "database/DatabaseJournal.h"
#include "platform/FileSystem.h"

#include <cstdint>

namespace ns::cli {

bool DatabaseGuard::open(const std::filesystem::path& folder, Access access, ConsoleUi& ui) {
    if (access == Access::Write) {
        // The lock is kept in lock_ rather than a local, so it stays held until the guard, and so
        // the Database, is destroyed.
        lock_ = std::make_unique<FolderLock>(folder);
        if (lock_->busy()) {
            ui.message(databaseInUseText(folder), kDatabaseInUseTitle, Icon::Warning);
            return false;
        }
    }
    // Recovery runs for readers as well as writers; any result but Failed lets the command go on.
    return recoverDatabase(folder, ui) != Recovery::Failed;
}

// store is declared before ws, so it is already constructed when the Workspace is given it.
Database::Database() : ws(std::make_unique<Workspace>(store)) {}

Database::~Database() = default;

bool Database::open(const std::string& folder, Access access, ConsoleUi& ui) {
    if (!std::filesystem::is_directory(folder)) {
        ui.message("The folder " + folder + " does not exist.", "Error", Icon::Error);
        return false;
    }
    // The guard comes before openDatabase, so a writer holds the lock and an unfinished change is
    // undone before anything is read.
    if (!guard_.open(folder, access, ui)) return false;
    const HeaderUse use = access == Access::Write ? HeaderUse::CompleteToWrite : HeaderUse::CompleteToRead;
    if (!openDatabase(folder, *ws, ui, use)) return false;
    scratch_ = std::make_unique<ScratchFolder>(kScratchPrefix);
    if (!scratch_->ok()) {
        ui.message("No folder for the working file could be created.", "Error", Icon::Error);
        return false;
    }
    std::error_code ec;
    // The error_code overload does not throw; if the current folder cannot be read, the path is
    // empty.
    ws->settings.startFolder = withTrailingSeparator(std::filesystem::current_path(ec).string());
    ws->settings.tempLodPath = (scratch_->path() / "Temp.lod").string();
    return true;
}

int openWithLodNumber(const Args& args, const Command& self, Access access, ConsoleUi& ui, Database& db,
                      int& n) {
    long long number = 0;
    // Exactly three positional words are expected: folder, LOD number and file.
    if (args.positional.size() != 3) return usageError(self);
    // The upper bound keeps the later cast to int exact; "-1" and "3000000000" are both usage
    // errors.
    if (!parseInt(args.positional[1], number) || number < 0 || number > INT32_MAX)
        return usageError(self, "the LOD number must be a whole number from 0");
    if (!db.open(args.positional[0], access, ui)) return kExitFailed;
    n = static_cast<int>(number);
    return kExitOk;
}

bool loadHeaderReporting(const std::filesystem::path& file, HdrFile& hdr, ConsoleUi& ui, HdrStatus& status) {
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

int exitCode(bool ok, const ConsoleUi& ui) {
    return ok && !ui.unanswered ? kExitOk : kExitFailed;
}

} // namespace ns::cli
