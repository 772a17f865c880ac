// Whole-file texture commands: compaction and the bad, unused and used-by checks.
#include "database/DatabaseJournal.h"
#include "database/DialogTexts.h"
#include "database/LodStore.h"
#include "database/LodStoreDetail.h"
#include "database/LodTextureTables.h"
#include "database/TextureCodec.h"
#include "database/TextureStore.h"
#include "database/WriteGates.h"
#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <climits>

namespace ns {

namespace {

// Reads `size` bytes at `offset`; false when the file does not hold them all.
bool readAt(BinaryFile& file, uint64_t offset, std::vector<uint8_t>& out, std::size_t size) {
    // out is resized before the seek, so it holds size bytes even when the read fails. Success is
    // judged only by isShort after the read.
    out.resize(size);
    if (!file.seek(offset)) return false;
    file.bytes(out.data(), size);
    return !file.isShort();
}

std::string unreadableLodText(const UnreadableLod& lod) {
    return formatText("LOD# %d of KoreaObj.lod could not be read: %s.\nThe textures it uses are not known, "
                      "so no report was made.",
                      lod.lod, lod.why.c_str());
}

} // namespace

bool compactTextureFile(ObjectDatabase& db, Ui& ui, TextureCompaction mode) {
    // Silent skips the check, the summary and the confirmation. CheckOnly takes no write gate and
    // stops after the summary.
    const bool reporting = mode != TextureCompaction::Silent;
    HdrFile& hdr = db.hdr;
    if (mode != TextureCompaction::CheckOnly && refuseWrite(hdr, ui, "KoreaObj.tex Compacting")) return false;
    const uint32_t count = heldTextures(hdr);
    const std::filesystem::path tex = texFilePath(db.settings);
    const int64_t size = fileSizeOf(tex);
    if (size < 0) {
        ui.message(textureFileOpenError(tex), "Error", Icon::Error);
        return false;
    }
    uint64_t total = 0;
    uint32_t largest = 0;
    int holes = 0;
    bool inOrder = true;
    uint32_t prev = 0;
    for (uint32_t t = 0; t < count; ++t) {
        const TextureEntry& e = hdr.textures[t];
        total += e.compressedSize;
        largest = std::max(largest, e.compressedSize);
        // A hole is an entry whose size and offset are both zero.
        if (e.compressedSize == 0 && e.fileOffset == 0) ++holes;
        // prev follows every entry, empty ones too. Sizes 100 and 50 at offsets 0 and 100 are in
        // order, but a third entry at offset 50 is not.
        if (e.compressedSize != 0 && e.fileOffset < prev) inOrder = false;
        prev = e.fileOffset;
    }
    if (reporting) {
        Result<int> unusedCount = findUnusedTextures(db, ui, false);
        // The unused count is taken without a report; when it fails, the LOD-open failure is
        // reported and nothing is compacted.
        if (!unusedCount) return lodstore::lodOpenFailed(ui, koreaObjLodPath(db.settings));
        const int unused = *unusedCount;
        // The file is already compact only when the entries are in order, their sizes add up to
        // exactly the file size, and every unused texture is a hole.
        if (inOrder && total == uint64_t(size) && unused == holes) {
            ui.message("KoreaObj.tex does not need compacting.", "KoreaObj.tex Compacting",
                       Icon::Information);
            return true;
        }
        // The byte figure is the file size minus the summed sizes, and it goes negative when the
        // entries claim more than the file holds.
        ui.message(formatText("%d ghost Textures and unaccounted for bytes found totalling %lld bytes.",
                              unused - holes, static_cast<long long>(size) - static_cast<long long>(total)),
                   "KoreaObj.tex Compacting", Icon::Information);
        if (mode == TextureCompaction::CheckOnly) return true;
    }
    // Every texture must be whole in the file before anything is copied.
    for (uint32_t t = 0; t < count; ++t) {
        const TextureEntry& e = hdr.textures[t];
        // The end is computed in 64 bits, so an offset near the 32-bit limit cannot wrap around
        // and pass the check.
        if (e.compressedSize != 0 && uint64_t(e.fileOffset) + e.compressedSize > uint64_t(size)) {
            ui.message(
                formatText(
                    "Texture #%d lies beyond the end of KoreaObj.tex (offset %u, %u bytes); nothing was "
                    "compacted.",
                    int(t), e.fileOffset, e.compressedSize),
                "KoreaObj.tex Compacting", Icon::Error);
            return false;
        }
    }
    // New offsets are stored as uint32_t, so the packed total must fit in 32 bits.
    if (total > UINT32_MAX) {
        ui.message("The textures add up to more than 4 GB; nothing was compacted.", "KoreaObj.tex Compacting",
                   Icon::Error);
        return false;
    }
    if (std::string why = texCompactionRefusal(total, uint64_t(size)); !why.empty()) {
        ui.message(why, "KoreaObj.tex Compacting", Icon::Error);
        return false;
    }
    // The number of bytes offered for reclaiming is clamped at 0.
    if (reporting && ui.ask(texCompactionQuestion(std::max<int64_t>(0, size - int64_t(total))),
                            "KoreaObj.tex Compacting", Icon::Question, Buttons::YesNo) != Answer::Yes)
        return false;

    auto progress = ui.progress(progressCaption(ProgressKind::CompactTexFile));
    if (progress) progress->setRange(0, int(count));
    BinaryFile in;
    if (!in.open(tex, BinaryFile::Mode::Read)) {
        ui.message(textureFileOpenError(tex), "Error", Icon::Error);
        return false;
    }
    // The packed file and the header with the new offsets change together in one transaction, so a
    // failure leaves the old pair.
    Transaction change(databaseJournal(databaseFolder(hdr.path)));
    std::vector<uint32_t> offsets(count, 0);
    bool readAll = true;
    // Nonempty textures are written back to back in directory order. For example, sizes 100 at
    // offset 500, 0, and 50 at offset 20 get new offsets 0, the old one, and 100.
    const bool packed = change.replaceFile(tex, [&](OutFile& out) {
        std::vector<uint8_t> buffer;
        buffer.reserve(largest);
        uint32_t next = 0;
        for (uint32_t t = 0; t < count; ++t) {
            const TextureEntry& e = hdr.textures[t];
            // Empty entries keep their old offset, so holes stay at 0.
            if (e.compressedSize == 0) {
                offsets[t] = e.fileOffset;
                continue;
            }
            if (progress) progress->setPosition(int(t));
            if (!readAt(in, e.fileOffset, buffer, e.compressedSize)) {
                // readAll separates a read failure from a write or journal failure, so the right
                // message is shown later.
                readAll = false;
                return false;
            }
            if (!out.write(buffer.data(), buffer.size())) return false;
            offsets[t] = next;
            // next cannot wrap, because total was checked against UINT32_MAX.
            next += e.compressedSize;
        }
        return true;
    });
    in.close();
    // A snapshot is kept before the new offsets go into memory, so a failed header write or commit
    // restores the in-memory header as well.
    const std::vector<TextureEntry> oldEntries(hdr.textures.begin(), hdr.textures.begin() + count);
    const uint32_t oldMaxSize = hdr.maxCompressedSize;
    for (uint32_t t = 0; packed && t < count; ++t) {
        hdr.textures[t].fileOffset = offsets[t];
        // The recorded maximum packed size is only raised here, never lowered.
        hdr.maxCompressedSize = std::max(hdr.maxCompressedSize, hdr.textures[t].compressedSize);
    }
    // The header is written only after the packed file has been rebuilt, and both files are
    // committed together.
    if (!packed || !change.replaceFile(hdr.path, hdr.serialize()) || !change.commit()) {
        std::copy(oldEntries.begin(), oldEntries.end(), hdr.textures.begin());
        hdr.maxCompressedSize = oldMaxSize;
        if (!readAll)
            ui.message("KoreaObj.tex could not be read completely; it was left as it was.",
                       "KoreaObj.tex Compacting", Icon::Error);
        else
            reportChangeFailed(ui, change.error(), hdr.path, "KoreaObj.tex Compacting");
        return false;
    }
    progress.reset();
    if (reporting)
        ui.message("KoreaObj.tex compaction completed.", "KoreaObj.tex Compacting", Icon::Information);
    return true;
}

Result<int> checkBadTextures(ObjectDatabase& db, Ui& ui) {
    HdrFile& hdr = db.hdr;
    const uint32_t count = heldTextures(hdr);
    const std::filesystem::path tex = texFilePath(db.settings);
    BinaryFile file;
    if (!file.open(tex, BinaryFile::Mode::Read)) {
        ui.message(textureFileOpenError(tex), "Error", Icon::Error);
        return Failure{};
    }
    // The file size is used to clip each read, so an entry that runs past the end decodes only the
    // bytes the file holds.
    const uint64_t fileSize = file.size();
    auto progress = ui.progress(progressCaption(ProgressKind::CheckTexFile));
    if (progress) progress->setRange(0, int(count));
    std::string report;
    int bad = 0;
    uint32_t largest = 0;
    std::vector<uint8_t> packed, out;
    for (uint32_t t = 0; t < count; ++t) {
        if (progress) progress->setPosition(int(t));
        const TextureEntry& e = hdr.textures[t];
        if (e.compressedSize == 0) continue;
        // A side that no texture can have is bad without decoding: a side of 0 holds no byte, and one
        // beyond the largest texture would let any stream pass.
        bool good = isValidTextureSide(e.sideLength);
        if (good) {
            readPackedBytes(file, fileSize, e.fileOffset, e.compressedSize, packed);
            TextureDecode d = decodeTexture(packed.data(), packed.size(), int(e.sideLength), out);
            // Only an overrun marks a texture bad here; the decode result is not compared with the
            // side.
            good = d.overrun == TextureDecode::Overrun::None;
        }
        if (!good) {
            report += formatText("Texture #%d bad: BMP Size = %u Comp.Size = %u  offset = %u\n", int(t),
                                 e.sideLength, e.compressedSize, e.fileOffset);
            ++bad;
            continue;
        }
        // Only good entries may raise the largest packed size the header records.
        largest = std::max(largest, e.compressedSize);
    }
    file.close();
    progress.reset();
    // The report file is written even when it is empty.
    if (!writeReportFile(std::filesystem::path(workFolder(db.settings)) / "BadTextures.txt", report, ui))
        return Failure{};
    if (bad > 0)
        ui.message(formatText("%d bad textures found.  Error report in BadTextures.txt", bad),
                   "Bad Texture Found", Icon::Warning);
    else
        ui.message("No bad textures were found.", "No Bad Textures Found", Icon::Information);
    // The header is saved only when a good entry is larger than the recorded maximum, and the old
    // value is restored if the save fails.
    if (largest > hdr.maxCompressedSize) {
        if (refuseWrite(hdr, ui, "Bad Texture Found")) return Failure{};
        const uint32_t before = hdr.maxCompressedSize;
        hdr.maxCompressedSize = largest;
        if (!hdr.save(ui)) {
            hdr.maxCompressedSize = before;
            return Failure{};
        }
    }
    // The result is the count of bad textures.
    return bad;
}

bool changeTexturePalette(ObjectDatabase& db, int t, int p, Ui& ui) {
    HdrFile& hdr = db.hdr;
    // Both ranges are checked before the write gate, so a wrong number is reported even for a
    // header that cannot be written.
    const int textures = int(heldTextures(hdr)), palettes = int(hdr.heldPalettes().size());
    if (t < 0 || t >= textures) {
        ui.message(formatText("Texture %d is not in the texture directory (0-%d).", t, textures - 1),
                   "Texture ID Error", Icon::Error);
        return false;
    }
    if (p < 0 || p >= palettes) {
        ui.message(formatText("Palette %d is not in the palette table (0-%d).", p, palettes - 1),
                   "Palette Error", Icon::Error);
        return false;
    }
    if (refuseWrite(hdr, ui, "Palette Error")) return false;
    TextureEntry& e = hdr.textures[std::size_t(t)];
    const TextureEntry before = e;
    e.paletteIndex = uint32_t(p);
    // The chroma key is reset to match the new palette, and both are restored together if the save
    // fails.
    e.chromaKey = chromaKeyFor(hdr, p);
    if (!hdr.save(ui)) {
        e = before;
        return false;
    }
    return true;
}

Result<int> findUnusedTextures(ObjectDatabase& db, Ui& ui, bool report) {
    HdrFile& hdr = db.hdr;
    const uint32_t count = heldTextures(hdr);
    auto progress = ui.progress(progressCaption(ProgressKind::OrphanedTextures));
    if (progress) progress->setRange(0, int(count));
    UnreadableLod unreadable;
    // On success there is one texture table per LOD; a non-negative unreadable.lod names a LOD
    // that could not be read.
    auto tables = readLodTextureTables(hdr, koreaObjLodPath(db.settings), &unreadable);
    if (!tables) {
        progress.reset();
        if (report) lodstore::lodOpenFailed(ui, koreaObjLodPath(db.settings));
        return Failure{};
    }
    // A report would call the textures of a LOD that could not be read unused.
    if (report && unreadable.lod >= 0) {
        progress.reset();
        ui.message(unreadableLodText(unreadable), "Error", Icon::Error);
        return Failure{};
    }
    std::vector<bool> used(count, false);
    for (const auto& table : *tables)
        for (uint32_t n : table)
            if (n < count) used[n] = true;
    std::string text;
    int unused = 0;
    for (uint32_t t = 0; t < count; ++t) {
        if (progress) progress->setPosition(int(t));
        if (!used[t]) {
            ++unused;
            if (report) text += formatText("Texture %d not used.\n", int(t));
        }
    }
    progress.reset();
    if (report) {
        if (!writeReportFile(std::filesystem::path(workFolder(db.settings)) / "UnusedTextures.txt", text, ui))
            return Failure{};
        // No message is shown when every texture is used, but the empty report file is still
        // written.
        if (unused > 0)
            ui.message(formatText("%d textures not used.  Error report in UnusedTextures.txt", unused),
                       "Unused Texture Found", Icon::Information);
    }
    return unused;
}

Result<int> findTextureUsers(ObjectDatabase& db, Ui& ui, int t, bool report) {
    UnreadableLod unreadable;
    auto tables = readLodTextureTables(db.hdr, koreaObjLodPath(db.settings), &unreadable);
    if (!tables) {
        if (report) lodstore::lodOpenFailed(ui, koreaObjLodPath(db.settings));
        return Failure{};
    }
    if (report && unreadable.lod >= 0) {
        ui.message(unreadableLodText(unreadable), "Error", Icon::Error);
        return Failure{};
    }
    std::string text;
    int uses = 0;
    int lastLod = -1;
    // Each occurrence is counted, so a LOD that lists t twice adds 2 to uses; lastLod ends at the
    // last LOD holding it.
    for (std::size_t l = 0; l < tables->size(); ++l)
        for (uint32_t n : (*tables)[l])
            if (t >= 0 && n == uint32_t(t)) {
                ++uses;
                lastLod = int(l);
                if (report) text += formatText("Texture %d used by LOD #%d.\n", t, int(l));
            }
    // Without a report, the count comes back with no file and no message.
    if (!report) return uses;
    if (!writeReportFile(std::filesystem::path(workFolder(db.settings)) / "TextureUsedBy.txt", text, ui))
        return Failure{};
    // A single use names its LOD in the message; more uses leave the full list to the report file.
    if (uses == 1)
        ui.message(formatText("Texture #%d used by LOD #%d.", t, lastLod), "Texture Used By",
                   Icon::Information);
    else if (uses > 1)
        ui.message(formatText("Textures #%d used by %d LODs.  Report in TextureUsedBy.txt", t, uses),
                   "Texture Used By", Icon::Information);
    else
        ui.message("No LODs found using this texture.", "Unused Texture Found", Icon::Information);
    return uses;
}

Result<int> findTextureUsersCommand(ObjectDatabase& db, Ui& ui) {
    int t = ui.getNumber(numberRequest(NumberMode::Texture));
    if (t == kNumberCancelled) return Failure{};
    return findTextureUsers(db, ui, t, true);
}

} // namespace ns
