#pragma once
// The palette table of KoreaObj.hdr: add or replace from a bitmap, delete, check and compact, and
// export as palette files of two paint programs. Palettes 0 to 13 are the game's and never change.
#include "database/HdrFile.h"
#include "platform/Ui.h"

#include <string>
#include <vector>

namespace ns {

struct Workspace;

struct PaletteUsage {
    std::vector<int> newNumber; // per palette: its number after compaction, -1 when removed
    int kept = 0;
    int removed = 0;
};
// Which palettes above the stock ones some texture uses, and where compaction would move them.
PaletteUsage paletteUsage(const HdrFile& hdr);

// "Add/Replace Palette...". False when refused, cancelled or not saved.
bool AddReplacePalette(Workspace& ws, Ui& ui);
// "Delete Palette...".
bool DeletePalette(Workspace& ws, Ui& ui);
// "Check for Unused Palettes": returns the number of unused palettes.
int CheckPalettes(Workspace& ws, Ui& ui);
// "Compact Palettes".
bool CompactPalettes(Workspace& ws, Ui& ui);

// The JASC-PAL text of one palette and the 768-byte Photoshop table.
std::string pspPaletteText(const PaletteEntry& palette);
std::vector<uint8_t> actPaletteBytes(const PaletteEntry& palette);
// "Output Palettes..." > "Paint Shop Pro" and "Photo Shop": the number of files written, -1 on failure.
int ExportPspPalettes(Workspace& ws, Ui& ui);
int ExportActPalettes(Workspace& ws, Ui& ui);

} // namespace ns
