/*
 * Keeps the texture file and the header's texture directory in step: it finds the file, decodes
 * stored packed textures into index pixels, appends or replaces textures from square 256-colour
 * bitmaps, and deletes directory entries. appendTextures reads each bitmap once, matches it to a
 * palette or adds the bitmap's own, packs the pixels, and writes them behind the last byte any
 * directory entry points to. Those writes, and the serialized header unless only counting, go
 * through one journalled Transaction. When a write or commit fails, the header is reloaded from
 * disk so memory follows the files again. Each command that writes first passes refuseWrite.
 */
#include "database/TextureStore.h"

#include "database/BitmapImport.h"
#include "database/DatabaseJournal.h"
#include "database/DialogTexts.h"
#include "database/TextureCodec.h"
#include "database/WriteGates.h"
#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace ns {

std::filesystem::path texFilePath(const AppSettings& settings) {
    return settings.gameFile("KoreaObj.tex");
}

std::string workFolder(const AppSettings& settings) {
    return withTrailingSeparator(settings.startFolder);
}

std::string texturesFolder(const ObjectDatabase& db) {
    // A folder remembered under "Paths"/"Textures" wins; without one the work folder is used.
    if (auto remembered = db.store.read("Paths", "Textures")) return *remembered;
    return workFolder(db.settings);
}

// Palettes below kStockPalettes take a fixed word from the table; held palettes beyond them build
// the word from their first entry, with blue in bits 16-23, green in 8-15 and red in 0-7, under an
// opaque top byte.
uint32_t chromaKeyFor(const HdrFile& hdr, int p) {
    static const uint32_t stock[kStockPalettes] = {0xFFFF0000, 0xFFFF00FF, 0x00000000, 0xFFFF00FF, 0xFF000000,
                                                   0xFF7F5903, 0xFF815A02, 0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF,
                                                   0xFFFF0000, 0xFFFF00FF, 0xFFFF0000, 0xFFFF00FF};
    if (p >= 0 && p < kStockPalettes) return stock[p];
    // A negative index, or one past the held palettes, gets the plain 0xFF000000 word.
    if (p < 0 || p >= heldPalettes(hdr)) return 0xFF000000;
    const PaletteEntry& pal = hdr.palettes[std::size_t(p)];
    // Example: a first entry with red 0x10, green 0x20 and blue 0x30 gives 0xFF302010.
    return 0xFF000000u | uint32_t(pal.blue[0]) << 16 | uint32_t(pal.green[0]) << 8 | uint32_t(pal.red[0]);
}

uint32_t heldTextures(const HdrFile& hdr) {
    return static_cast<uint32_t>(hdr.heldTextures().size());
}

bool isValidTextureSide(uint32_t side) {
    // side & (side - 1) clears the lowest set bit, so the result is zero only for a single-bit
    // value: 256 & 255 is 0 and is taken, while 384 & 383 is 256 and is refused.
    return side >= 1 && side <= 4096 && (side & (side - 1)) == 0;
}

TextureEntry newTextureEntry(const HdrFile& hdr, uint32_t offset, uint32_t packedSize, int side, int p) {
    TextureEntry e;
    e.fileOffset = offset;
    e.compressedSize = packedSize;
    e.sideLength = uint32_t(side);
    // Palette 2 gets the flag value 224; every other palette gets 160.
    e.flags = p == 2 ? 224 : 160;
    e.chromaKey = chromaKeyFor(hdr, p);
    e.paletteIndex = uint32_t(p);
    return e;
}

std::string textureFileOpenError(const std::filesystem::path& file) {
    return "KoreaObj.tex could not be opened:\n" + file.string();
}

// Each '\n' is written as "\r\n"; the reserve adds one byte per sixteen characters as room for
// those extra carriage returns. The file is written in one atomic step, and only a failed write
// shows a message.
bool writeReportFile(const std::filesystem::path& file, const std::string& text, Ui& ui) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') bytes.push_back('\r');
        bytes.push_back(static_cast<uint8_t>(c));
    }
    if (writeFileAtomic(file, bytes)) return true;
    ui.message("The report could not be written to " + file.string() + ".", "Error", Icon::Error);
    return false;
}

int decodeStoredTexture(const std::filesystem::path& texFile, uint32_t offset, uint32_t packedSize, int side,
                        DecodedTexture& out, Ui* ui) {
    // The output is cleared first, so every early return leaves no pixels and a side of 0.
    out.pixels.clear();
    out.side = 0;
    // A side below 1 or an empty packed size returns 0 without opening the file.
    if (side < 1 || packedSize < 1) return 0;
    BinaryFile file;
    if (!file.open(texFile, BinaryFile::Mode::Read)) {
        if (ui) ui->message(textureFileOpenError(texFile), "Error", Icon::Error);
        return 0;
    }
    std::vector<uint8_t> packed;
    // The file size is passed so that bytes past the end of the file are not read.
    readPackedBytes(file, file.size(), offset, packedSize, packed);
    file.close();
    TextureDecode d = decodeTexture(packed.data(), packed.size(), side, out.pixels);
    // On an overrun the pixels are thrown away, so a caller never sees a partly decoded texture.
    if (d.overrun != TextureDecode::Overrun::None) {
        if (ui) ui->message(textureOverrunText(d, side), "Texture Buffer Overrun", Icon::Warning);
        out.pixels.clear();
        return 0;
    }
    out.side = side;
    return d.result;
}

int decodeTextureNumber(const ObjectDatabase& db, int t, DecodedTexture& out, Ui* ui) {
    // A number outside the directory resets out to an empty texture and returns 0.
    if (t < 0 || uint32_t(t) >= heldTextures(db.hdr)) {
        out = DecodedTexture{};
        return 0;
    }
    const TextureEntry& e = db.hdr.textures[std::size_t(t)];
    // A side that does not fit in an int becomes 0, which decodeStoredTexture treats as nothing to
    // decode.
    int side = e.sideLength > uint32_t(INT_MAX) ? 0 : int(e.sideLength);
    return decodeStoredTexture(texFilePath(db.settings), e.fileOffset, e.compressedSize, side, out, ui);
}

namespace {

// Only 16 to 4096 (2^4 to 2^12) pass, a narrower range than isValidTextureSide; a negative width
// never matches.
bool isTextureSide(int32_t w) {
    for (int k = 4; k <= 12; ++k)
        if (w == (1 << k)) return true;
    return false;
}

// The decimal number a file name begins with ("1234.bmp"), or -1.
int leadingNumber(const std::string& name) {
    // The loop stops at the first non-digit, or once v has gone past INT_MAX. "1234.bmp" gives
    // 1234, "tex.bmp" gives -1, "0.bmp" gives 0, and a run of digits too long for an int gives -1.
    long long v = 0;
    std::size_t i = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && v <= INT_MAX; ++i)
        v = v * 10 + (name[i] - '0');
    return (i == 0 || v > INT_MAX) ? -1 : int(v);
}

// Where appended bytes go: behind the end of every texture the directory points to.
uint64_t appendPlace(const HdrFile& hdr) {
    // The largest offset plus size over all held entries; an empty directory gives 0. Example:
    // entries at (0, 100) and (500, 40) give 540, so any bytes after 540 that no entry points to
    // are written over.
    uint64_t place = 0;
    for (uint32_t t = 0; t < heldTextures(hdr); ++t)
        place =
            std::max<uint64_t>(place, uint64_t(hdr.textures[t].fileOffset) + hdr.textures[t].compressedSize);
    return place;
}

// A bitmap matched to a palette, adding the bitmap's palette when none matches.
bool loadMatched(HdrFile& hdr, const std::vector<uint8_t>& bytes, const std::string& title,
                 std::vector<uint8_t>& pixels, int& palette, Ui& ui) {
    // The first load is silent. If it fails and matched is left at kPaletteMatchSilent, the
    // bitmap's palette is stored at index heldPalettes and the load is repeated in reporting mode.
    // Every path that does not return true, including the full-table warning, ends with the
    // generic load error.
    int matched = kPaletteMatchSilent;
    if (loadBmpWithPalette(hdr, bytes.data(), bytes.size(), kPaletteMatchSilent, matched, &pixels, ui)) {
        palette = matched;
        return true;
    }
    if (matched == kPaletteMatchSilent) {
        auto bmp = parseBmp(bytes.data(), bytes.size());
        if (bmp && !storeBitmapPalette(hdr, *bmp, heldPalettes(hdr))) {
            ui.message(
                formatText("KoreaObj.hdr already holds %d palettes; no palette can be added for this bitmap.",
                           int(kMaxPalettes)),
                title, Icon::Warning);
        } else if (bmp && loadBmpWithPalette(hdr, bytes.data(), bytes.size(), kPaletteMatchReport, matched,
                                             &pixels, ui)) {
            palette = matched;
            return true;
        }
    }
    ui.message("Error loading the bitmap.", title, Icon::Error);
    return false;
}

} // namespace

Result<int> appendTextures(ObjectDatabase& db, const std::vector<std::string>& bitmaps,
                           TextureAppendMode mode, std::optional<int> number, Ui& ui) {
    HdrFile& hdr = db.hdr;
    const bool counting = mode == TextureAppendMode::CountOnly;
    // A header that did not load completely is refused before any file is touched.
    if (refuseWrite(hdr, ui, "Texture Appended")) return Failure{};
    // No bitmaps, or Replace without a non-negative number, fails without a message.
    if (bitmaps.empty() || (mode == TextureAppendMode::Replace && (!number || *number < 0))) return Failure{};
    std::vector<std::string> paths = bitmaps;
    // Replace uses only the first chosen bitmap.
    if (mode == TextureAppendMode::Replace) paths.resize(1);
    const std::filesystem::path tex = texFilePath(db.settings);
    int handled = 0;
    bool replaced = false;
    int lastNumber = 0;
    // The packed bytes of every file and the header that points at them change in one transaction.
    Transaction change(databaseJournal(databaseFolder(hdr.path)));
    bool dropped = false;
    // When the bytes could not be written, memory follows the files again.
    auto drop = [&] {
        dropped = true;
        std::vector<uint8_t> onDisk;
        if (readWholeFile(hdr.path, onDisk)) hdr.load(onDisk);
    };
    // A command that stops part-way keeps the textures already handled in memory; their bytes are written
    // (ghosts until a header save points at them).
    auto stop = [&]() -> Result<int> {
        // The transaction is committed only when something was handled and nothing was dropped.
        // The result is always a Failure, even after a successful commit.
        if (handled > 0 && !dropped && !change.commit()) {
            reportChangeFailed(ui, change.error(), hdr.path, "Error");
            drop();
        }
        return Failure{};
    };
    for (const std::string& path : paths) {
        const std::string name = std::filesystem::path(path).filename().string();
        const std::string title = "Bitmap Error with file " + name;
        // Refusals of the file itself skip it when only counting, and end the command otherwise.
        auto refuse = [&](const std::string& text) {
            // Returns counting, so callers go on to the next file in CountOnly mode and call
            // stop() otherwise.
            ui.message(text, title, Icon::Error);
            return counting;
        };
        // One read of the file serves the header checks, the palette match and the pixels.
        std::vector<uint8_t> bytes;
        // An unreadable file leaves a default BmpInfo, which then goes through the same checks as
        // any other.
        BmpInfo info = readWholeFile(path, bytes) ? readBmpInfo(bytes.data(), bytes.size()) : BmpInfo{};
        if (info.colorCount != 256) {
            if (refuse("This file is not a 256 color bitmap")) continue;
            return stop();
        }
        if (!isTextureSide(info.width)) {
            if (refuse("The bitmap resolution must be a power of 2")) continue;
            return stop();
        }
        // A negative height (a top-down bitmap) is accepted when its size matches: 64 x -64 passes
        // and 64 x 32 is refused. The message shows the height without its sign.
        if (info.height != info.width && info.height != -info.width) {
            if (refuse(formatText("The bitmap is %d x %d pixels; a texture must be square.", info.width,
                                  info.height < 0 ? -info.height : info.height)))
                continue;
            return stop();
        }
        const int side = info.width;
        std::vector<uint8_t> pixels;
        int palette = 0;
        // A palette failure ends the command even when only counting.
        if (!loadMatched(hdr, bytes, title, pixels, palette, ui)) return stop();
        std::vector<uint8_t> packed = packTexture(pixels);

        // Replace always targets number; the other modes take the number the file name begins
        // with, for example 17 from "17.bmp".
        int target = mode == TextureAppendMode::Replace ? *number : leadingNumber(name);
        // A name without a number falls back to the given number, or else to the user's answer.
        // Any negative result from either means the next free number, the current held count.
        if (target < 0) {
            if (number) {
                target = *number;
            } else {
                ui.message(
                    formatText("Could not get Texture ID from file %s. \nFor auto append/replace use a "
                               "file name like 1234.bmp. \nEnter the Texture ID in next dialogbox.",
                               name.c_str()),
                    "No Texture ID", Icon::Information);
                target = ui.getNumber(numberRequest(NumberMode::TextureOrLast));
            }
            if (target < 0) target = int(heldTextures(hdr));
        }
        if (uint32_t(target) >= kMaxTextures) {
            ui.message(formatText("Texture ID# %d is too large: KoreaObj.hdr holds at most %d textures.",
                                  target, int(kMaxTextures)),
                       "Texture ID Too Large", Icon::Warning);
            if (counting) continue;
            return stop();
        }

        // The place is computed again for each bitmap. The entry written at the end of the
        // previous pass moves the end, so each new texture lands behind the one before it.
        const uint64_t place = appendPlace(hdr);
        const uint32_t packedSize = uint32_t(packed.size());
        // Directory offsets are 32-bit, so the new end must fit: a place of 4,294,967,000 plus 500
        // packed bytes is refused.
        if (place + packed.size() > UINT32_MAX) {
            ui.message("KoreaObj.tex cannot grow beyond 4 GB; compact it first.", "Error", Icon::Error);
            return stop();
        }
        // A failed write reloads the header and returns without committing anything. A failure at
        // the open stage gets the file-open message; any other failure gets the general change
        // report.
        if (!change.overwrite(tex, place, std::move(packed))) {
            if (change.error().stage == Transaction::Stage::Open)
                ui.message(textureFileOpenError(tex), "Error", Icon::Error);
            else
                reportChangeFailed(ui, change.error(), hdr.path, "Error");
            drop();
            return Failure{};
        }
        const uint32_t count = heldTextures(hdr);
        // A number inside the directory replaces that entry. A larger one clears the gap and
        // extends the count: with 10 entries and target 12, entries 10 and 11 are emptied and the
        // count becomes 13.
        replaced = uint32_t(target) < count;
        if (!replaced) {
            for (uint32_t t = count; t < uint32_t(target); ++t)
                hdr.textures[t] = TextureEntry{};
            hdr.textureCount = uint32_t(target) + 1;
        }
        hdr.textures[std::size_t(target)] = newTextureEntry(hdr, uint32_t(place), packedSize, side, palette);
        // The largest packed size only ever grows here.
        hdr.maxCompressedSize = std::max(hdr.maxCompressedSize, packedSize);
        lastNumber = target;
        ++handled;
    }
    // When counting, the header is neither serialized nor saved; only the texture bytes already
    // written are committed. The result is the number of bitmaps taken.
    if (counting) {
        if (handled > 0 && !change.commit()) {
            reportChangeFailed(ui, change.error(), hdr.path, "Error");
            drop();
        }
        return handled;
    }
    // The serialized header joins the same transaction as the texture bytes before the single
    // commit.
    if (!change.replaceFile(hdr.path, hdr.serialize()) || !change.commit()) {
        reportChangeFailed(ui, change.error(), hdr.path, "Error");
        drop();
        return Failure{};
    }
    // With several bitmaps the result is the last number in the directory, which need not be the
    // last one handled.
    if (paths.size() > 1) {
        ui.message(formatText("%d textures have been added to KoreaObj.tex.", handled), "Texture Appended",
                   Icon::Information);
        return int(hdr.textureCount) - 1;
    }
    if (replaced)
        ui.message(formatText("The texture ID# %d has been replaced.", lastNumber), "Texture Replaced",
                   Icon::Information);
    else
        ui.message(formatText("The texture ID# %d has been added to KoreaObj.tex.", lastNumber),
                   "Texture Appended", Icon::Information);
    // Replace returns the replaced number; a single Menu bitmap returns the last number in the
    // directory.
    return mode == TextureAppendMode::Replace ? *number : int(hdr.textureCount) - 1;
}

Result<int> appendTexturesCommand(ObjectDatabase& db, Ui& ui, TextureAppendMode mode,
                                  std::optional<int> number) {
    // Refusing here keeps the file dialog from opening at all; appendTextures checks again.
    if (refuseWrite(db.hdr, ui, "Texture Appended")) return Failure{};
    FileRequest request;
    request.mode = FileRequest::Mode::OpenMany;
    request.title = "Open Texture File(s)";
    request.presetName = "*.bmp";
    // The store, the "Textures" key and the work folder are passed to the chooser; a cancelled or
    // failed choice returns a Failure.
    FileChoice choice = chooseFileReporting(ui, db.store, "Textures", request, workFolder(db.settings));
    if (!choice.ok) return Failure{};
    return appendTextures(db, choice.paths, mode, number, ui);
}

namespace {
// Only the upper bound is checked, so a negative number passes and means the last texture. The
// message names count - 1 as the last number.
bool refuseBeyondLast(Ui& ui, int t, int count) {
    if (t < count) return false;
    ui.message(formatText("Texture ID# %d is greater than the last texture ID# %d.", t, count - 1),
               "Texture ID Too Large", Icon::Warning);
    return true;
}
} // namespace

bool deleteTextureCommand(ObjectDatabase& db, Ui& ui) {
    if (refuseWrite(db.hdr, ui, "Texture Deleted")) return false;
    if (ui.ask("This function will delete the last appended texture or a selected texture.\n"
               "Do you wish to continue?",
               "Delete Texture", Icon::Question, Buttons::YesNo) != Answer::Yes)
        return false;
    // The count is read once, before the loop that keeps asking until a number within it is given
    // or the request is cancelled.
    const int count = int(heldTextures(db.hdr));
    for (;;) {
        int t = ui.getNumber(numberRequest(NumberMode::TextureOrLast));
        if (t == kNumberCancelled) return false;
        if (!refuseBeyondLast(ui, t, count)) return deleteTexture(db, t, ui);
    }
}

bool deleteTexture(ObjectDatabase& db, int number, Ui& ui) {
    HdrFile& hdr = db.hdr;
    if (refuseWrite(hdr, ui, "Texture Deleted")) return false;
    const int count = int(heldTextures(hdr));
    if (refuseBeyondLast(ui, number, count)) return false;
    // With an empty directory a negative number passes refuseBeyondLast, and the call ends here
    // with false and no message.
    if (count < 1) return false;
    int reported = number;
    // Deleting the last texture also trims the empty entries before it. Example: with 8 entries
    // where 5 and 6 have no packed bytes, n goes 7, 6, 5 and stops at entry 4, so the count
    // becomes 5. The last entry is cut off by the count, not cleared.
    if (number < 0 || number == count - 1) {
        reported = count - 1;
        uint32_t n = uint32_t(count) - 1;
        while (n > 0 && hdr.textures[n - 1].compressedSize == 0)
            --n;
        // A directory without entries cannot be loaded again, so the first entry stays, emptied.
        if (n == 0) {
            hdr.textures[0] = TextureEntry{};
            n = 1;
        }
        hdr.textureCount = n;
    } else {
        // A middle entry is emptied in place, so later texture numbers keep their numbers; its
        // bytes stay in the texture file.
        hdr.textures[std::size_t(number)] = TextureEntry{};
    }
    // A failed save returns false without a message from this function.
    if (!hdr.save(ui)) return false;
    ui.message(formatText("The texture ID# %d has been deleted.", reported), "Texture Deleted",
               Icon::Information);
    return true;
}

} // namespace ns
