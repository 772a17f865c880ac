#pragma once
// The palette table of KoreaObj.hdr: add or replace from a bitmap, delete, check and compact, and
// export as palette files of two paint programs. Palettes 0 to 13 are the game's and never change.
#include "database/HdrFile.h"
#include "database/ObjectDatabase.h"
#include "platform/Ui.h"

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

// "Add/Replace Palette...". False when refused, cancelled or not saved.
bool AddReplacePalette(ObjectDatabase& db, Ui& ui);
// "Delete Palette...".
bool DeletePalette(ObjectDatabase& db, Ui& ui);
// "Check for Unused Palettes": returns the number of unused palettes.
int CheckPalettes(ObjectDatabase& db, Ui& ui);
// "Compact Palettes".
bool CompactPalettes(ObjectDatabase& db, Ui& ui);

// The JASC-PAL text of one palette and the 768-byte Photoshop table.
std::string pspPaletteText(const PaletteEntry& palette);
std::vector<uint8_t> actPaletteBytes(const PaletteEntry& palette);
// "Output Palettes..." > "Paint Shop Pro" and "Photo Shop": the number of files written, -1 on failure.
int ExportPspPalettes(ObjectDatabase& db, Ui& ui);
int ExportActPalettes(ObjectDatabase& db, Ui& ui);

} // namespace ns
