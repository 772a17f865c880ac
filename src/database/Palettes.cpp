/*
 * Manages the palettes of KoreaObj.hdr: adding or replacing them from 256-colour bitmaps, deleting
 * them, counting and compacting the unused ones, and exporting them as PSP text or .act bytes.
 * paletteUsage finds which palettes the textures use and each palette's number after compaction.
 * checkPalettes reports those figures, and compactPalettes applies them to the texture entries and
 * the palette slots. Each writer first asks refuseWrite, then saves the header before reporting
 * success. The command variants ask for a number or a file, then call the plain functions.
 */
#include "database/Palettes.h"

#include "database/BitmapImport.h"
#include "database/DialogTexts.h"
#include "database/TextureStore.h"
#include "database/WriteGates.h"
#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "platform/TextFormat.h"

namespace ns {

// newNumber maps each held palette to its number after compaction, or -1 when it is removed. Stock
// palettes are kept even when unused. Example: three custom palettes where only the middle one is
// unused. The middle one maps to -1, the last moves down by one, and the result is kept =
// kStockPalettes + 2, removed = 1.
PaletteUsage paletteUsage(const HdrFile& hdr) {
    const int count = heldPalettes(hdr);
    PaletteUsage u;
    std::vector<bool> used(std::size_t(count), false);
    u.newNumber.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        u.newNumber[std::size_t(i)] = i;
    for (uint32_t t = 0; t < heldTextures(hdr); ++t)
        if (hdr.textures[t].paletteIndex < uint32_t(count)) used[hdr.textures[t].paletteIndex] = true;
    u.kept = kStockPalettes;
    for (int i = kStockPalettes; i < count; ++i) {
        if (used[std::size_t(i)]) {
            ++u.kept;
            continue;
        }
        ++u.removed;
        u.newNumber[std::size_t(i)] = -1;
        // Each removed palette moves every later palette down by one.
        for (int j = i + 1; j < count; ++j)
            --u.newNumber[std::size_t(j)];
    }
    return u;
}

namespace {

// A palette number that may be added or replaced, or false after saying so.
bool replaceablePalette(int p, Ui& ui) {
    if (p < kStockPalettes) {
        ui.message("You cannot replace the original F4 palettes", "Add/Replace Palette", Icon::Warning);
        return false;
    }
    // A number past the held palettes is not refused here, so one below kMaxPalettes may add a new
    // palette.
    if (uint32_t(p) >= kMaxPalettes) {
        ui.message(formatText("Palette #%d is too large: KoreaObj.hdr holds at most %d palettes.", p,
                              int(kMaxPalettes)),
                   "Add/Replace Palette", Icon::Warning);
        return false;
    }
    return true;
}

} // namespace

bool addReplacePalette(HdrFile& hdr, int p, const std::filesystem::path& bitmap, Ui& ui) {
    if (refuseWrite(hdr, ui, "Add/Replace Palette")) return false;
    if (!replaceablePalette(p, ui)) return false;
    const std::string name = bitmap.filename().string();
    std::vector<uint8_t> bytes;
    // Only a bitmap with a colour table of 256 colours can give a palette.
    if (!readWholeFile(bitmap, bytes) || readBmpInfo(bytes.data(), bytes.size()).colorCount != 256) {
        ui.message("This file is not a 256 color bitmap", "Bitmap Error with file " + name, Icon::Error);
        return false;
    }
    int matched = kPaletteMatchSilent;
    if (!loadBmpWithPalette(hdr, bytes.data(), bytes.size(), p, matched, nullptr, ui)) {
        ui.message("Error loading the bitmap.", "Bitmap Error with file " + name, Icon::Error);
        return false;
    }
    if (!hdr.save(ui)) return false;
    ui.message(formatText("Palette #%d has been added/replaced in KoreaObj.hdr.", p),
               "Palette Added/Replaced", Icon::Information);
    return true;
}

bool addReplacePaletteCommand(ObjectDatabase& db, Ui& ui) {
    if (refuseWrite(db.hdr, ui, "Add/Replace Palette")) return false;
    // The current palette count is handed to the number request as text.
    int p = ui.getNumber(numberRequest(NumberMode::Palette, std::to_string(heldPalettes(db.hdr))));
    if (p == kNumberCancelled || !replaceablePalette(p, ui)) return false;
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.title = "Open Palette's BMP File";
    request.presetName = "*.bmp";
    FileChoice choice = chooseFileReporting(ui, db.store, "Textures", request, workFolder(db.settings));
    return choice.ok && addReplacePalette(db.hdr, p, choice.path(), ui);
}

bool deletePalette(HdrFile& hdr, int p, Ui& ui) {
    if (refuseWrite(hdr, ui, "Delete Palette")) return false;
    const int count = heldPalettes(hdr);
    if (p < kStockPalettes) {
        ui.message("You cannot delete the original F4 palettes", "Add/Replace Palette", Icon::Warning);
        return false;
    }
    if (p >= count) {
        ui.message(formatText("Palette #%d is not in KoreaObj.hdr; the last palette is #%d.", p, count - 1),
                   "Delete Palette", Icon::Warning);
        return false;
    }
    PaletteEntry& pal = hdr.palettes[std::size_t(p)];
    // Only the colour planes are cleared. The slot stays, and textures keep any index that points
    // to it.
    pal.red.fill(0);
    pal.green.fill(0);
    pal.blue.fill(0);
    // Deleting the last palette also drops the run of all-black palettes before it. Example:
    // deleting the last of five custom palettes, where the fourth is black and the third is not,
    // leaves kStockPalettes + 3. Only the red, green and blue planes are tested for black.
    if (p == count - 1) {
        // When every custom palette is black, the count falls back to the stock palettes.
        uint32_t newCount = kStockPalettes;
        for (int i = p - 1; i >= kStockPalettes; --i) {
            const PaletteEntry& e = hdr.palettes[std::size_t(i)];
            bool black = true;
            for (int k = 0; k < 256 && black; ++k)
                black =
                    e.red[std::size_t(k)] == 0 && e.green[std::size_t(k)] == 0 && e.blue[std::size_t(k)] == 0;
            if (!black) {
                newCount = uint32_t(i) + 1;
                break;
            }
        }
        hdr.paletteCount = newCount;
    }
    if (!hdr.save(ui)) return false;
    ui.message(formatText("Palette #%d has been deleted from KoreaObj.hdr.", p), "Palette Deleted",
               Icon::Information);
    return true;
}

bool deletePaletteCommand(HdrFile& hdr, Ui& ui) {
    if (refuseWrite(hdr, ui, "Delete Palette")) return false;
    int p = ui.getNumber(numberRequest(NumberMode::Palette, std::to_string(heldPalettes(hdr))));
    return p != kNumberCancelled && deletePalette(hdr, p, ui);
}

int checkPalettes(const HdrFile& hdr, Ui& ui) {
    PaletteUsage u = paletteUsage(hdr);
    ui.message(formatText("%d palettes used.  #%d unused palettes", u.kept, u.removed), "Palette Check",
               Icon::Information);
    return u.removed;
}

bool compactPalettes(HdrFile& hdr, Ui& ui) {
    if (refuseWrite(hdr, ui, "Palette Compaction")) return false;
    PaletteUsage u = paletteUsage(hdr);
    const int count = heldPalettes(hdr);
    for (uint32_t t = 0; t < heldTextures(hdr); ++t) {
        TextureEntry& e = hdr.textures[t];
        // Stock palettes map to themselves and used palettes are never removed, so only custom
        // indices that move are rewritten.
        if (e.paletteIndex < uint32_t(count) && u.newNumber[e.paletteIndex] >= kStockPalettes)
            e.paletteIndex = uint32_t(u.newNumber[e.paletteIndex]);
    }
    // Palettes only move down, so copying in increasing order never overwrites one still to be moved.
    for (int i = kStockPalettes; i < count; ++i) {
        int to = u.newNumber[std::size_t(i)];
        if (to < kStockPalettes || to == i) continue;
        // The four colour planes move; the two trailing words of each place stay.
        const PaletteEntry& from = hdr.palettes[std::size_t(i)];
        PaletteEntry& into = hdr.palettes[std::size_t(to)];
        into.red = from.red;
        into.green = from.green;
        into.blue = from.blue;
        into.fourth = from.fourth;
    }
    // Slots past the new count keep their old contents.
    if (count > kStockPalettes) hdr.paletteCount = uint32_t(u.kept);
    if (!hdr.save(ui)) return false;
    ui.message(formatText("Palette has been compacted.  #%d unsed palettes removed", u.removed),
               "Palette Compaction", Icon::Information);
    return true;
}

std::string pspPaletteText(const PaletteEntry& palette) {
    // JASC-PAL text: a header, a version line and the colour count, then one "r g b" line for each
    // of the 256 entries, all ending in CRLF.
    std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
    for (std::size_t k = 0; k < 256; ++k)
        text += formatText("%d %d %d\r\n", palette.red[k], palette.green[k], palette.blue[k]);
    return text;
}

std::vector<uint8_t> actPaletteBytes(const PaletteEntry& palette) {
    std::vector<uint8_t> bytes;
    // Three bytes for each of the 256 colours; the fourth plane is not written.
    bytes.reserve(768);
    for (std::size_t k = 0; k < 256; ++k) {
        bytes.push_back(palette.red[k]);
        bytes.push_back(palette.green[k]);
        bytes.push_back(palette.blue[k]);
    }
    return bytes;
}

namespace {

template <class MakeBytes>
Result<int> exportPalettes(const HdrFile& hdr, const std::string& folder, Ui& ui, const char* pattern,
                           MakeBytes makeBytes, const char* doneText, const char* doneTitle) {
    const int count = heldPalettes(hdr);
    for (int i = 0; i < count; ++i) {
        // The pattern receives the palette number, so each palette gets its own file in the
        // folder.
        std::filesystem::path file = std::filesystem::path(folder) / formatText(pattern, i);
        // The first failure stops the export, and files already written stay on disk.
        if (!writeFileAtomic(file, makeBytes(hdr.palettes[std::size_t(i)]))) {
            ui.message("Error opening palette file.", "File Error", Icon::Error);
            return Failure{};
        }
    }
    ui.message(formatText(doneText, count, folder.c_str()), doneTitle, Icon::Information);
    return count;
}

} // namespace

Result<int> exportPspPalettes(const HdrFile& hdr, const std::string& folder, Ui& ui) {
    return exportPalettes(
        hdr, folder, ui, "PSP-F4-Pal-%d.pal",
        [](const PaletteEntry& p) {
            std::string text = pspPaletteText(p);
            return std::vector<uint8_t>(text.begin(), text.end());
        },
        "%d PSP *.pal files generated in folder %s.", "PSP Palette Files");
}

Result<int> exportActPalettes(const HdrFile& hdr, const std::string& folder, Ui& ui) {
    return exportPalettes(hdr, folder, ui, "PS-F4-Pal-%d.act", actPaletteBytes,
                          "%d PhotoShop *.act files generated in folder %s.", "PhotoShop Palette Files");
}

Result<int> exportPspPalettesCommand(const ObjectDatabase& db, Ui& ui) {
    return exportPspPalettes(db.hdr, texturesFolder(db), ui);
}

Result<int> exportActPalettesCommand(const ObjectDatabase& db, Ui& ui) {
    return exportActPalettes(db.hdr, texturesFolder(db), ui);
}

} // namespace ns
