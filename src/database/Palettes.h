#pragma once
// The palette table of KoreaObj.hdr: add or replace from a bitmap, delete, check and compact, and
// export as palette files of two paint programs. Palettes 0 to 13 are the game's and never change.
#include "database/HdrFile.h"
#include "database/ObjectDatabase.h"
#include "platform/Result.h"
#include "platform/Ui.h"

#include <filesystem>

#include <string>
#include <vector>

namespace ns {

struct PaletteUsage {
    std::vector<int> newNumber; // per palette: its number after compaction, -1 when removed
    int kept = 0;
    int removed = 0;
};
// Which palettes above the stock ones some texture uses, and where compaction would move them.
PaletteUsage paletteUsage(const HdrFile& hdr);

// Stores the colour table of a 256-colour bitmap as palette p (14 and above) and saves the header.
bool addReplacePalette(HdrFile& hdr, int p, const std::filesystem::path& bitmap, Ui& ui);
// "Add/Replace Palette...": asks for the number and the bitmap first.
bool addReplacePaletteCommand(ObjectDatabase& db, Ui& ui);
// Blackens palette p (14 and above); the last one also leaves the count with the black ones before it.
bool deletePalette(HdrFile& hdr, int p, Ui& ui);
// "Delete Palette...": asks for the number first.
bool deletePaletteCommand(HdrFile& hdr, Ui& ui);
// "Check for Unused Palettes": returns the number of unused palettes.
int checkPalettes(const HdrFile& hdr, Ui& ui);
// "Compact Palettes".
bool compactPalettes(HdrFile& hdr, Ui& ui);

// The JASC-PAL text of one palette and the 768-byte Photoshop table.
std::string pspPaletteText(const PaletteEntry& palette);
std::vector<uint8_t> actPaletteBytes(const PaletteEntry& palette);
// Every palette as a file of the folder: the number of files written.
Result<int> exportPspPalettes(const HdrFile& hdr, const std::string& folder, Ui& ui);
Result<int> exportActPalettes(const HdrFile& hdr, const std::string& folder, Ui& ui);
// "Output Palettes..." > "Paint Shop Pro" and "Photo Shop": into the remembered bitmap folder.
Result<int> exportPspPalettesCommand(const ObjectDatabase& db, Ui& ui);
Result<int> exportActPalettesCommand(const ObjectDatabase& db, Ui& ui);

} // namespace ns
