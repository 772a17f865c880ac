/*
 * Wraps the object database's journal for its callers: it names the database folder and journal
 * file, and recovers an interrupted change under the folder lock. It turns a failed Transaction
 * into a message saying whether the files were left as they were or will be put back. It also
 * reads the header as a live journal describes it. recoverDatabase lets recoverJournal decide the
 * outcome and only then removes leftover files; after a failed recovery they stay beside the
 * journal.
 */
#include "database/DatabaseJournal.h"

#include "database/HdrFile.h"
#include "platform/FileSystem.h"
#include "platform/FolderLock.h"
#include "platform/TextFormat.h"

#include <cerrno>
#include <cstring>

namespace ns {

namespace fs = std::filesystem;

namespace {

const char* const kJournalName = "KoreaObj.journal";
const char* const kRecoveredTitle = "Object Database Recovered";

// An empty folder means the current directory, shown as ".".
std::string folderText(const fs::path& folder) {
    return folder.empty() ? std::string(".") : folder.string();
}

// A code of 0 stands for a read that ended early rather than an errno value.
std::string errorText(int code) {
    return code ? std::strerror(code) : "its content could not be read completely";
}

// fs::equivalent fails when either file is missing, so the fallback compares absolute, normalised
// paths after resolving links. This lets a path reached through a link still match the header.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::absolute(resolveLinks(a), ec).lexically_normal() ==
           fs::absolute(resolveLinks(b), ec).lexically_normal();
}

// Files a change writes beside the game files; without a journal they belong to no change that counts.
void removeLeftovers(const fs::path& folder) {
    // Each name is checked both at the path found and at its link target, since either may carry
    // the suffixes. symlink_status does not follow links, so a leftover that is itself a link is
    // removed rather than its target, and directories are never removed.
    for (const char* name : {"KoreaObj.hdr", "KoreaObj.lod", "KoreaObj.tex"}) {
        fs::path file = findGameFile(folder, name);
        for (const fs::path& at : {file, resolveLinks(file)})
            for (const char* suffix : {".new", ".undo", ".move"}) {
                fs::path leftover = at;
                leftover += suffix;
                std::error_code ec;
                auto status = fs::symlink_status(leftover, ec);
                if (fs::is_regular_file(status) || fs::is_symlink(status))
                    filecall::removeIfPresent(leftover);
            }
    }
}

} // namespace

const char* const kDatabaseInUseTitle = "Database In Use";

fs::path databaseFolder(const fs::path& headerPath) {
    fs::path folder = headerPath.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

fs::path databaseJournal(const fs::path& folder) {
    return folder / kJournalName;
}

std::string databaseInUseText(const fs::path& folder) {
    return formatText("The object database in %s is being changed by another program.\nTry again when it has "
                      "finished; nothing was changed.",
                      folderText(folder).c_str());
}

Recovery recoverDatabase(const fs::path& folder, Ui& ui) {
    // The lock is held until the function returns, so no other program can start a change while
    // the journal is undone and leftovers are removed.
    FolderLock lock(folder);
    if (lock.busy()) return Recovery::InUse;
    JournalRecovery r = recoverJournal(databaseJournal(folder));
    // On failure nothing is removed; the journal and any leftovers stay for a later open.
    if (r.result == JournalRecovery::Result::Failed) {
        ui.message(
            formatText("A change to the object database in %s did not finish, and it cannot be undone "
                       "now: %s could not be written (%s).\n%s keeps what is needed to undo it; nothing "
                       "else was changed. Open the database again once its files can be written.",
                       folderText(folder).c_str(), r.error.path.string().c_str(),
                       errorText(r.error.code).c_str(), kJournalName),
            "Error", Icon::Error);
        return Recovery::Failed;
    }
    // Runs for every outcome except Failed, including Clean.
    removeLeftovers(folder);
    if (r.result == JournalRecovery::Result::Undone) {
        ui.message(formatText("A change to the object database in %s did not finish.\nIt was undone: "
                              "KoreaObj.hdr, KoreaObj.lod and KoreaObj.tex are as they were before it.",
                              folderText(folder).c_str()),
                   kRecoveredTitle, Icon::Information);
        return Recovery::Recovered;
    }
    if (r.result == JournalRecovery::Result::Discarded) {
        ui.message(formatText("A change to the object database in %s stopped before any file was "
                              "changed.\nIts unfinished journal was removed; the files are as they were.",
                              folderText(folder).c_str()),
                   kRecoveredTitle, Icon::Information);
        return Recovery::Recovered;
    }
    return Recovery::Clean;
}

// Checks run in this order: the lock's refusal; a change still pending in the journal; an existing
// journal (EEXIST at the Journal stage); a file that could not be opened; a write failure on the
// header itself, which gets hdrWriteFailedText. Anything else is reported as a change that was not
// made.
std::string changeFailedText(const Transaction::Error& e, const fs::path& headerPath) {
    using Stage = Transaction::Stage;
    if (e.stage == Stage::Busy) return databaseInUseText(databaseFolder(headerPath));
    // Checked before any stage test: when the rollback did not finish, the journal is what
    // restores the files, whatever stage failed.
    if (!e.undone)
        return formatText("%s could not be written (%s), and the change could not be undone yet.\n%s keeps "
                          "what is needed: the object database is put back as it was the next time it is "
                          "opened.",
                          e.path.string().c_str(), errorText(e.code).c_str(), kJournalName);
    if (e.stage == Stage::Journal && e.code == EEXIST)
        return formatText(
            "%s holds a change to the object database that another program did not "
            "finish.\nNothing was changed; open the object database again so that the change is "
            "undone first.",
            kJournalName);
    if (e.stage == Stage::Open)
        return formatText("%s could not be opened (%s).\nNothing was changed.", e.path.string().c_str(),
                          errorText(e.code).c_str());
    if (sameFile(e.path, headerPath)) return hdrWriteFailedText(headerPath);
    return formatText("%s could not be written (%s).\nThe change was not made; the files on disk are as they "
                      "were.",
                      e.path.string().c_str(), errorText(e.code).c_str());
}

void reportChangeFailed(Ui& ui, const Transaction::Error& error, const fs::path& headerPath,
                        const std::string& title) {
    if (error.stage == Transaction::Stage::Busy)
        ui.message(changeFailedText(error, headerPath), kDatabaseInUseTitle, Icon::Warning);
    else
        ui.message(changeFailedText(error, headerPath), title, Icon::Error);
}

// Without an active journal the header is read as it is. With one, its bytes come from the state
// the journal describes.
bool readCurrentHeader(const fs::path& headerPath, std::vector<uint8_t>& out) {
    JournalView view(databaseJournal(databaseFolder(headerPath)));
    if (!view.active()) return readWholeFile(headerPath, out);
    return view.readFile(headerPath, out);
}

} // namespace ns
