#pragma once
// The object database's journal, lock and recovery.
//
// Every change to KoreaObj.hdr, KoreaObj.lod and KoreaObj.tex runs as one Transaction whose journal is
// KoreaObj.journal in the folder of the header, under the lock of that folder (a second program that
// wants to change the database at the same time is refused). A program that writes calls
// recoverDatabase() before it reads the database: it undoes a change that was interrupted, and removes
// files left beside the game files by one.
//
// Readers that must not write (the viewer) leave a journal alone and read the state it describes as
// current, the state before the interrupted change: readCurrentHeader() gives the header's bytes, and
// JournalView(databaseJournal(folder)).readRange(path of KoreaObj.lod or .tex, offset, size, bytes)
// gives any part of the other two files the same way. Without a journal both read the files as they
// are. A reader that wants one consistent state takes the header first and, should the journal vanish
// in between (the writer committed or recovered), reads again.
#include "platform/Transaction.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ns {

// The folder of the database whose header is headerPath.
std::filesystem::path databaseFolder(const std::filesystem::path& headerPath);
// KoreaObj.journal of a database folder.
std::filesystem::path databaseJournal(const std::filesystem::path& folder);

// The lock's refusal.
extern const char* const kDatabaseInUseTitle;
std::string databaseInUseText(const std::filesystem::path& folder);

enum class Recovery {
    Clean,     // nothing was interrupted
    Recovered, // an interrupted change was undone (and said so)
    InUse,     // another program is changing the database now; nothing was touched, nothing said
    Failed     // it could not be undone (said so); the journal stays
};
// Undoes an interrupted change of the database in folder and removes what it left beside the files.
Recovery recoverDatabase(const std::filesystem::path& folder, Ui& ui);

// What happened when a change to the database of headerPath failed, truthfully: whether the files were
// left as they were, or are put back at the next open.
std::string changeFailedText(const Transaction::Error& error, const std::filesystem::path& headerPath);
// Shows it: the lock's refusal as a warning, anything else as an error with the title given.
void reportChangeFailed(Ui& ui, const Transaction::Error& error, const std::filesystem::path& headerPath,
                        const std::string& title);

// The header's bytes as a journal beside it describes them current (see the top of this file).
bool readCurrentHeader(const std::filesystem::path& headerPath, std::vector<uint8_t>& out);

} // namespace ns
