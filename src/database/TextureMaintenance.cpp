// Whole-file texture commands: compaction and the bad, unused and used-by checks.
#include "database/DialogTexts.h"
#include "database/LodStore.h"
#include "database/LodStoreDetail.h"
#include "database/LodTextureTables.h"
#include "database/TextureCodec.h"
#include "database/TextureStore.h"
#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <climits>

namespace ns {

namespace {

// Reads `size` bytes at `offset`; false when the file does not hold them all.
bool readAt(BinaryFile& file, uint64_t offset, std::vector<uint8_t>& out, std::size_t size) {
    out.resize(size);
    if (!file.seek(offset)) return false;
    file.bytes(out.data(), size);
    return !file.isShort();
}

} // namespace

bool compactTextureFile(ObjectDatabase& db, Ui& ui, TextureCompaction mode) {
    const bool reporting = mode != TextureCompaction::Silent;
    HdrFile& hdr = db.hdr;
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
        if (e.compressedSize == 0 && e.fileOffset == 0) ++holes;
        if (e.compressedSize != 0 && e.fileOffset < prev) inOrder = false;
        prev = e.fileOffset;
    }
    if (reporting) {
        Result<int> unusedCount = findUnusedTextures(db, ui, false);
        if (!unusedCount) return lodstore::lodOpenFailed(ui, koreaObjLodPath(db.settings));
        const int unused = *unusedCount;
        if (inOrder && total == uint64_t(size) && unused == holes) {
            ui.message("KoreaObj.tex does not need compacting.", "KoreaObj.tex Compacting",
                       Icon::Information);
            return true;
        }
        ui.message(formatText("%d ghost Textures and unaccounted for bytes found totalling %lld bytes.",
                              unused - holes, static_cast<long long>(size) - static_cast<long long>(total)),
                   "KoreaObj.tex Compacting", Icon::Information);
        if (mode == TextureCompaction::CheckOnly) return true;
    }
    // Every texture must be whole in the file before anything is copied.
    for (uint32_t t = 0; t < count; ++t) {
        const TextureEntry& e = hdr.textures[t];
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
    if (total > UINT32_MAX) {
        ui.message("The textures add up to more than 4 GB; nothing was compacted.", "KoreaObj.tex Compacting",
                   Icon::Error);
        return false;
    }

    auto progress = ui.progress(progressCaption(ProgressKind::CompactTexFile));
    if (progress) progress->setRange(0, int(count));
    BinaryFile in;
    if (!in.open(tex, BinaryFile::Mode::Read)) {
        ui.message(textureFileOpenError(tex), "Error", Icon::Error);
        return false;
    }
    // The packed file is written beside KoreaObj.tex and replaces it only when every texture was copied.
    const std::filesystem::path beside = besidePath(tex);
    BinaryFile out;
    if (!out.open(beside, BinaryFile::Mode::Create)) {
        ui.message("Could not create " + beside.string() + "; nothing was compacted.",
                   "KoreaObj.tex Compacting", Icon::Error);
        return false;
    }
    std::vector<uint32_t> offsets(count, 0);
    std::vector<uint8_t> buffer;
    buffer.reserve(largest);
    uint32_t next = 0;
    bool copied = true;
    for (uint32_t t = 0; t < count && copied; ++t) {
        const TextureEntry& e = hdr.textures[t];
        if (e.compressedSize == 0) {
            offsets[t] = e.fileOffset;
            continue;
        }
        if (progress) progress->setPosition(int(t));
        copied = readAt(in, e.fileOffset, buffer, e.compressedSize);
        out.putBytes(buffer.data(), buffer.size());
        offsets[t] = next;
        next += e.compressedSize;
    }
    in.close();
    copied = copied && !out.writeFailed();
    copied = out.close() && copied;
    // The header with the new offsets goes beside its file too: neither file is replaced unless both are
    // complete, so a failure leaves the old pair.
    const std::vector<TextureEntry> oldEntries(hdr.textures.begin(), hdr.textures.begin() + count);
    const uint32_t oldMaxSize = hdr.maxCompressedSize;
    for (uint32_t t = 0; t < count; ++t) {
        hdr.textures[t].fileOffset = offsets[t];
        hdr.maxCompressedSize = std::max(hdr.maxCompressedSize, hdr.textures[t].compressedSize);
    }
    const bool headerReady = copied && writeBeside(hdr.path, hdr.serialize());
    if (!headerReady || !replaceWith(beside, tex)) {
        std::copy(oldEntries.begin(), oldEntries.end(), hdr.textures.begin());
        hdr.maxCompressedSize = oldMaxSize;
        std::error_code ec;
        std::filesystem::remove(beside, ec);
        std::filesystem::remove(besidePath(hdr.path), ec);
        if (copied && !headerReady)
            ui.message(hdrWriteFailedText(hdr.path), "Error", Icon::Error);
        else
            ui.message("KoreaObj.tex could not be rewritten; it was left as it was.",
                       "KoreaObj.tex Compacting", Icon::Error);
        return false;
    }
    const bool saved = replaceWith(besidePath(hdr.path), hdr.path);
    if (!saved)
        ui.message(
            "KoreaObj.tex was compacted but the header " + hdr.path.string() +
                " could not be replaced.\nIts new directory is in memory; save the header before exit.",
            "KoreaObj.tex Compacting", Icon::Error);
    progress.reset();
    if (saved && reporting)
        ui.message("KoreaObj.tex compaction completed.", "KoreaObj.tex Compacting", Icon::Information);
    return saved;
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
        largest = std::max(largest, e.compressedSize);
        readPackedBytes(file, fileSize, e.fileOffset, e.compressedSize, packed);
        const int side = e.sideLength > uint32_t(INT_MAX) ? INT_MAX : int(e.sideLength);
        TextureDecode d = decodeTexture(packed.data(), packed.size(), side, out);
        // A texture without a side cannot hold any of its bytes.
        if (side < 1 || d.overrun != TextureDecode::Overrun::None) {
            report += formatText("Texture #%d bad: BMP Size = %u Comp.Size = %u  offset = %u\n", int(t),
                                 e.sideLength, e.compressedSize, e.fileOffset);
            ++bad;
        }
    }
    file.close();
    progress.reset();
    if (!writeReportFile(std::filesystem::path(workFolder(db.settings)) / "BadTextures.txt", report, ui))
        return Failure{};
    if (bad > 0)
        ui.message(formatText("%d bad textures found.  Error report in BadTextures.txt", bad),
                   "Bad Texture Found", Icon::Warning);
    else
        ui.message("No bad textures were found.", "No Bad Textures Found", Icon::Information);
    if (largest > hdr.maxCompressedSize) {
        hdr.maxCompressedSize = largest;
        hdr.save(ui);
    }
    return bad;
}

Result<int> findUnusedTextures(ObjectDatabase& db, Ui& ui, bool report) {
    HdrFile& hdr = db.hdr;
    const uint32_t count = heldTextures(hdr);
    auto progress = ui.progress(progressCaption(ProgressKind::OrphanedTextures));
    if (progress) progress->setRange(0, int(count));
    auto tables = readLodTextureTables(hdr, koreaObjLodPath(db.settings));
    if (!tables) {
        progress.reset();
        if (report) lodstore::lodOpenFailed(ui, koreaObjLodPath(db.settings));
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
            return unused;
        if (unused > 0)
            ui.message(formatText("%d textures not used.  Error report in UnusedTextures.txt", unused),
                       "Unused Texture Found", Icon::Information);
    }
    return unused;
}

Result<int> findTextureUsers(ObjectDatabase& db, Ui& ui, int t, bool report) {
    auto tables = readLodTextureTables(db.hdr, koreaObjLodPath(db.settings));
    if (!tables) {
        if (report) lodstore::lodOpenFailed(ui, koreaObjLodPath(db.settings));
        return Failure{};
    }
    std::string text;
    int uses = 0;
    int lastLod = -1;
    for (std::size_t l = 0; l < tables->size(); ++l)
        for (uint32_t n : (*tables)[l])
            if (t >= 0 && n == uint32_t(t)) {
                ++uses;
                lastLod = int(l);
                if (report) text += formatText("Texture %d used by LOD #%d.\n", t, int(l));
            }
    if (!report) return uses;
    writeReportFile(std::filesystem::path(workFolder(db.settings)) / "TextureUsedBy.txt", text, ui);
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
