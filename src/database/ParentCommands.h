#pragma once
// Exporting and importing one parent record as a .dat or .ihr file: the explicit operations on a named
// file, and the commands that ask for the file first (their dialogs start in Paths\F4P Files, else the
// work folder, and remember the folder chosen).
#include "database/ClassTable.h"
#include "database/HdrFile.h"
#include "database/ParentFiles.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ns {

// Parent files are small; anything larger is refused before it is read.
constexpr int64_t kMaxParentFileSize = 1 << 20;

// Why a parent number cannot be used: outside the header's parent records. Empty when it can.
std::string parentNumberProblem(const HdrFile& hdr, long long parent);

// ---- On a named file ----

// Writes parent p as a .dat file. False when p is not a parent of the header or the file could not be
// written (said so).
bool writeParentDat(const HdrFile& hdr, int parent, const std::filesystem::path& file, Ui& ui);
// Reads a whole .dat file into parent p and says so ("Click on Update button to save record."); the
// header is not saved. A file that is refused changes nothing.
bool readParentDatInto(HdrFile& hdr, int parent, const std::filesystem::path& file, Ui& ui);

// Writes parent head.parent as an .ihr file (a textureSets of 0 becomes 1 in memory too).
bool writeParentIhr(HdrFile& hdr, const IhrHead& head, const LodFileNames& names,
                    const std::filesystem::path& file, Ui& ui);
// Reads a whole .ihr file: the parent it names gets its fields, the class it names its name in memory,
// names the ten LOD file names. The head read, or nothing (said so; nothing changed).
std::optional<IhrHead> readParentIhrInto(HdrFile& hdr, ClassTable& classes, LodFileNames& names,
                                         const std::filesystem::path& file, Ui& ui);

// ---- The commands ----

// 1 when written, else 0.
int exportParentDat(const HdrFile& hdr, int parent, SettingsStore& store, const std::string& workFolder,
                    Ui& ui);
// 1 when imported, else 0.
int importParentDat(HdrFile& hdr, int parent, SettingsStore& store, const std::string& workFolder, Ui& ui);
// 1 when written, else 0. The default name is "<parent>-<class name>.ihr".
int exportParentIhr(HdrFile& hdr, const IhrHead& head, const LodFileNames& names, SettingsStore& store,
                    const std::string& workFolder, Ui& ui);
// The head read (its parent number among it), or nothing when cancelled or refused. A file may name parent
// 0, so the number alone cannot tell a failure.
std::optional<IhrHead> importParentIhr(HdrFile& hdr, ClassTable& classes, LodFileNames& names,
                                       SettingsStore& store, const std::string& workFolder, Ui& ui);

// The menu's "&Write F4P Format Parent Record...": asks first, then exportParentDat.
int writeF4pParentCommand(const HdrFile& hdr, int parent, SettingsStore& store, const std::string& workFolder,
                          Ui& ui);

} // namespace ns
