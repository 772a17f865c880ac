/*
 * Reads, writes and appends single LOD images of KoreaObj.lod. readLodImage checks an entry
 * against the directory and the file's length before reading. extractLod and fetchToWorkingFile
 * build on it and write the image out through writeExternalLod or writeWorkingFile. Appending goes
 * rootCheck, then a full parse under the header's limits, then placement by appendPosition, then a
 * journalled overwrite of KoreaObj.lod. The directory entry and maxNodes change in memory only
 * after that write and are undone when the commit fails; deleteAppendedLod only shortens the
 * directory and saves the header.
 */
#include "database/LodStore.h"

#include "database/DatabaseJournal.h"
#include "database/LodStoreDetail.h"
#include "database/WriteGates.h"
#include "lodmodel/LodFormat.h"
#include "lodmodel/LodParser.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <vector>

namespace ns {

using lodstore::endOf;
using lodstore::lodOpenFailed;

namespace lodstore {

Copied copyBytes(BinaryFile& in, uint64_t from, uint64_t n, OutFile& out) {
    // One buffer of at most 1 MiB, sized down for shorter copies, e.g. 300 KiB for a 300 KiB run.
    constexpr uint64_t kChunk = 1 << 20;
    std::vector<uint8_t> buffer(static_cast<std::size_t>(std::min(n, kChunk)));
    // A copy of 0 bytes neither seeks nor reads and reports All.
    if (n && !in.seek(from)) return Copied::ReadShort;
    while (n > 0) {
        std::size_t part = static_cast<std::size_t>(std::min(n, kChunk));
        in.bytes(buffer.data(), part);
        if (in.isShort()) return Copied::ReadShort;
        if (!out.write(buffer.data(), part)) return Copied::WriteFailed;
        n -= part;
    }
    return Copied::All;
}

void CopyProgress::reset() {
    since_ = 0;
    position_ = 0;
    if (bar_) bar_->setPosition(0);
}

void CopyProgress::copied(uint64_t bytes) {
    since_ += bytes;
    // Each step of the bar consumes step_ + 1 bytes: with step_ 99, 250 bytes advance it twice and
    // leave 50. The position stops at 100 while the bytes keep draining.
    while (since_ > step_) {
        since_ -= step_ + 1;
        if (position_ < 100 && bar_) bar_->setPosition(++position_);
    }
}

} // namespace lodstore

bool writeExternalLod(const AppSettings& settings, Ui& ui, const std::string& path,
                      const std::vector<uint8_t>& image) {
    std::error_code ec;
    // The database's own files are refused as targets; equivalent also catches the same file
    // reached under another name.
    for (const char* name : {"KoreaObj.lod", "KoreaObj.hdr", "KoreaObj.tex"}) {
        auto game = settings.gameFile(name);
        // exists comes first because equivalent fails for a missing file; the error_code keeps
        // both calls from throwing, and a failed comparison counts as a different file.
        if (std::filesystem::exists(game, ec) && std::filesystem::equivalent(game, path, ec)) {
            ui.message(std::string(name) +
                           " is a file of the object database; a single model cannot be saved "
                           "over it.\nChoose another file name.",
                       "File Error", Icon::Warning);
            return false;
        }
    }
    if (!writeFileAtomic(path, image)) {
        ui.message("The file " + path + " could not be written.", "File Error", Icon::Error);
        return false;
    }
    return true;
}

bool writeWorkingFile(const AppSettings& settings, Ui& ui, const std::vector<uint8_t>& image) {
    if (writeFileAtomic(settings.tempLodPath, image)) return true;
    ui.message("The working file " + settings.tempLodPath + " could not be written.", "File Error",
               Icon::Error);
    return false;
}

namespace lodstore {

bool lodOpenFailed(Ui& ui, const std::filesystem::path& path) {
    ui.message("KoreaObj.lod could not be opened (" + path.string() + ").", "File Error", Icon::Error);
    return false;
}

} // namespace lodstore

std::filesystem::path koreaObjLodPath(const AppSettings& settings) {
    return settings.gameFile("KoreaObj.lod");
}

bool readLodImage(const ObjectDatabase& db, int n, Ui& ui, std::vector<uint8_t>& image) {
    // holdsLod rejects negatives and numbers past the held directory, so n can index lods.
    if (!db.hdr.holdsLod(n)) {
        ui.message(formatText("LOD# %d is not in the LOD directory (%u entries).", n, db.hdr.lodCount),
                   "Error", Icon::Error);
        return false;
    }
    const LodRecord& rec = db.hdr.lods[static_cast<std::size_t>(n)];
    auto path = koreaObjLodPath(db.settings);
    BinaryFile f(path, BinaryFile::Mode::Read);
    if (!f.isOpen()) return lodOpenFailed(ui, path);
    uint64_t size = f.size();
    // The entry is checked against the file's length before anything is allocated, so a damaged
    // size cannot ask for more bytes than the file has.
    if (endOf(rec.fileOffset, rec.byteSize) > size) {
        ui.message(
            formatText(
                "LOD# %d points beyond the end of KoreaObj.lod.\n(offset %u + %u bytes, file size %llu "
                "bytes)",
                n, rec.fileOffset, rec.byteSize, static_cast<unsigned long long>(size)),
            "Error", Icon::Error);
        return false;
    }
    image.assign(rec.byteSize, 0);
    f.seek(rec.fileOffset);
    f.bytes(image.data(), image.size());
    if (f.isShort()) {
        ui.message("KoreaObj.lod could not be read (" + path.string() + ").", "File Error", Icon::Error);
        return false;
    }
    return true;
}

bool fetchToWorkingFile(const ObjectDatabase& db, LodSource& source, Ui& ui) {
    std::vector<uint8_t> image;
    if (source.inKoreaObj()) {
        if (!readLodImage(db, source.currentLod, ui, image)) return false;
    } else {
        // An external file holds one image and nothing else, so all of it is copied.
        if (!readWholeFile(source.externalPath, image)) {
            ui.message("The file " + source.externalPath + " could not be read.", "File Error", Icon::Error);
            return false;
        }
    }
    // lodSize is taken from whichever source was read, cut to the directory's 32-bit width.
    source.lodSize = static_cast<uint32_t>(image.size());
    return writeWorkingFile(db.settings, ui, image);
}

bool extractLod(const ObjectDatabase& db, int n, const std::filesystem::path& out, Ui& ui) {
    std::vector<uint8_t> image;
    if (!readLodImage(db, n, ui, image)) return false;
    // An emptied directory slot has no image; a file of 0 bytes is no LOD file.
    if (image.empty()) {
        ui.message(
            formatText("LOD# %d is an empty directory entry (0 bytes); there is nothing to extract.", n),
            "Error", Icon::Error);
        return false;
    }
    return writeExternalLod(db.settings, ui, out.string(), image);
}

int64_t rootCheck(const std::vector<uint8_t>& image) {
    ByteReader r(image);
    // Word 0 is the node count, words 1..nodes the tag table, and the next word the Root's tag: 3
    // nodes need 5 words (20 bytes), and the tag is read at byte 16. A 64-bit count keeps nodes +
    // 2 from overflowing.
    int64_t nodes = r.i32();
    // The tag table and the Root's tag must lie inside the file.
    if (nodes < 1 || uint64_t(nodes) + 2 > image.size() / 4) return -1;
    r.seek(4 * (static_cast<std::size_t>(nodes) + 1));
    return r.u32() == Vft::Root ? nodes : -1;
}

namespace {

// Where an appended image of size bytes goes: behind the last directory entry, unless that would
// overwrite another entry's bytes (a directory out of file order), then behind everything.
uint64_t appendPosition(const HdrFile& hdr, uint64_t size, uint64_t fileSize) {
    const auto lods = hdr.heldLods();
    if (lods.empty()) return fileSize;
    // The end of the last entry, even when that entry is an empty slot.
    uint64_t at = endOf(lods.back().fileOffset, lods.back().byteSize);
    uint64_t furthest = 0;
    bool overlaps = false;
    for (const LodRecord& rec : lods) {
        if (rec.byteSize == 0) continue;
        furthest = std::max(furthest, endOf(rec.fileOffset, rec.byteSize));
        // Half-open ranges overlap: an entry [1300, 1350) meets an image placed at [1200, 1700).
        if (rec.fileOffset < at + size && endOf(rec.fileOffset, rec.byteSize) > at) overlaps = true;
    }
    // Example: the last entry ends at 1200 and an earlier one covers 1300..1350, so a 500-byte
    // image goes at max(1350, 1200) = 1350. The file's size counts only when the directory is
    // empty.
    return overlaps ? std::max(furthest, at) : at;
}

} // namespace

AppendResult appendLodFile(ObjectDatabase& db, const std::filesystem::path& file, AppendMode mode, Ui& ui) {
    AppendResult result;
    result.path = file.string();
    // A check-only run writes nothing, so only real appends are refused on an incomplete header.
    if (mode != AppendMode::CheckOnly && refuseWrite(db.hdr, ui, "Append LOD")) return result;
    std::vector<uint8_t> image;
    if (!readWholeFile(file, image)) {
        ui.message("The file " + file.string() + " could not be read.", "File Error", Icon::Error);
        return result;
    }
    result.nodeCount = rootCheck(image);
    if (result.nodeCount < 0) {
        ui.message("The selected file does not appear to be a LOD file.", "Root Node Check Failed.",
                   Icon::Error);
        return result;
    }
    // A good Root says little about the nodes behind it: the whole image must parse as a load would.
    HdrFile& hdr = db.hdr;
    ParseLimits limits;
    // The parse allows the larger of the image's node count and the header's maxNodes, both held
    // within int range; colours are limited to the held colour table.
    limits.maxNodes = static_cast<int>(std::min<int64_t>(
        std::max<int64_t>(result.nodeCount, std::min<uint32_t>(hdr.maxNodes, INT32_MAX)), INT32_MAX));
    limits.colorCount = static_cast<int>(std::min(hdr.colorCount, kMaxColors));
    LodModel parsed;
    if (!parseLodImage(image, limits, ui, parsed)) {
        ui.message("The file " + file.string() + " is not a LOD the editor can load; it was not appended.",
                   "Append LOD", Icon::Error);
        return result;
    }
    if (mode == AppendMode::Interactive &&
        ui.ask(formatText("This LOD has %d nodes and is %d bytes in length.\nDo you want to append this LOD?",
                          static_cast<int>(result.nodeCount), static_cast<int>(image.size())),
               " Import LOD File OK", Icon::Question, Buttons::YesNo) != Answer::Yes)
        return result;
    // A check stops here with ok set, before the directory or the file is touched.
    if (mode == AppendMode::CheckOnly) {
        result.ok = true;
        return result;
    }

    // The new entry goes at index lodCount, so a full directory has no slot left.
    if (hdr.lodCount >= kMaxLods) {
        ui.message(formatText("The LOD directory is full (%u entries); no LOD can be appended.", kMaxLods),
                   "Append LOD", Icon::Warning);
        return result;
    }
    auto lodPath = koreaObjLodPath(db.settings);
    const int64_t fileSize = fileSizeOf(lodPath);
    if (fileSize < 0) {
        lodOpenFailed(ui, lodPath);
        return result;
    }
    uint64_t at = appendPosition(hdr, image.size(), uint64_t(fileSize));
    // Directory offsets and sizes are 32-bit, so the image must end at or below UINT32_MAX.
    if (at + image.size() > UINT32_MAX) {
        ui.message("KoreaObj.lod would grow beyond 4 GB; the LOD was not appended.", "Append LOD",
                   Icon::Error);
        return result;
    }
    // The image and, from the menu, the header that points at it change together.
    Transaction change(databaseJournal(databaseFolder(hdr.path)));
    // The bytes are written at the chosen position inside the transaction; an error at the open
    // stage gets the plain open message.
    if (!change.overwrite(lodPath, at, image)) {
        if (change.error().stage == Transaction::Stage::Open)
            lodOpenFailed(ui, lodPath);
        else
            reportChangeFailed(ui, change.error(), hdr.path, "Append LOD");
        return result;
    }
    const uint32_t oldMaxNodes = hdr.maxNodes;
    const int lodNumber = static_cast<int>(hdr.lodCount);
    // The appended LOD's number is the old count; the record's other words start as zero.
    hdr.lods[hdr.lodCount] =
        LodRecord{0, 0, 0, static_cast<uint32_t>(at), static_cast<uint32_t>(image.size())};
    hdr.lodCount += 1;
    // Raised with 200 nodes to spare only when the image exceeds it: 6000 nodes over a maxNodes of
    // 5000 give 6200.
    if (result.nodeCount > int64_t(hdr.maxNodes))
        hdr.maxNodes = static_cast<uint32_t>(result.nodeCount + 200);
    const bool interactive = mode == AppendMode::Interactive;
    // Only an interactive append writes the header in the same transaction; other modes commit the
    // image alone and keep the changed directory in memory.
    if ((interactive && !change.replaceFile(hdr.path, hdr.serialize())) || !change.commit()) {
        // Lowering the count drops the new record from the held directory; its slot keeps the
        // written values.
        hdr.lodCount -= 1;
        hdr.maxNodes = oldMaxNodes;
        reportChangeFailed(ui, change.error(), hdr.path, interactive ? "Error" : "Append LOD");
        return result;
    }
    result.lodNumber = lodNumber;
    result.ok = true;
    if (interactive) {
        ui.message(formatText("LOD# %d appended to the KoreaObj.lod file.", result.lodNumber),
                   "LOD Appended!", Icon::Information);
    }
    return result;
}

AppendResult appendLod(ObjectDatabase& db, Ui& ui, AppendMode mode, const std::string& installName) {
    if (mode != AppendMode::CheckOnly && refuseWrite(db.hdr, ui, "Append LOD")) return {};
    std::filesystem::path file;
    if (mode == AppendMode::Install) {
        // An install reads from the folder stored under Paths / F4P Files; with no such setting
        // the folder is empty and the bare name is used.
        auto folder = db.store.read("Paths", "F4P Files");
        file = std::filesystem::path(folder ? *folder : std::string()) / installName;
    } else {
        auto chosen = chooseLodFile(db, ui, "Open LOD Import File");
        if (!chosen) return {};
        file = *chosen;
    }
    return appendLodFile(db, file, mode, ui);
}

bool deleteAppendedLod(HdrFile& hdr, Ui& ui) {
    if (refuseWrite(hdr, ui, "Delete Appended LOD")) return false;
    // A header without LOD entries cannot be loaded again, so the last one stays.
    if (hdr.lodCount <= 1) {
        ui.message("The LOD directory has only one entry left; it cannot be deleted.", "Delete Appended LOD",
                   Icon::Warning);
        return false;
    }
    if (ui.ask(
            "This function will delete the last Appended LOD by changing the HDR LOD count.\nDo you wish to "
            "continue?",
            "Delete Appended LOD", Icon::Question, Buttons::YesNo) != Answer::Yes)
        return false;
    // Only the count shrinks; the image's bytes stay in KoreaObj.lod and its record stays past the
    // held directory.
    const uint32_t oldCount = hdr.lodCount;
    hdr.lodCount -= 1;
    // A failed save restores the count, so memory matches the header file, which stayed as it was.
    if (!hdr.save(ui)) {
        hdr.lodCount = oldCount;
        return false;
    }
    ui.message("The last LOD was deleted.", "LOD Deleted", Icon::Information);
    return true;
}

} // namespace ns
