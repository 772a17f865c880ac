#include "database/LodStore.h"

#include "database/DatabaseJournal.h"
#include "database/DialogTexts.h"
#include "database/LodStoreDetail.h"
#include "database/WriteGates.h"
#include "lodmodel/LodWriter.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace ns {

using lodstore::endOf;
using lodstore::lodOpenFailed;

namespace {

// How the image of LOD n goes back into KoreaObj.lod.
enum class Placement { InPlace, MoveFollowing, AtEnd };

struct Plan {
    Placement placement = Placement::InPlace;
    uint64_t moveFrom = 0; // MoveFollowing: where the following LODs start
    uint64_t spanEnd = 0;  // MoveFollowing: where the last of them ends
};

bool overlapsOthers(const HdrFile& hdr, uint32_t count, uint32_t n, uint64_t from, uint64_t to) {
    for (uint32_t k = 0; k < count; ++k) {
        const LodRecord& rec = hdr.lods[k];
        if (k != n && rec.byteSize != 0 && rec.fileOffset < to && endOf(rec.fileOffset, rec.byteSize) > from)
            return true;
    }
    return false;
}

// A longer image may only move the LODs behind it when every LOD behind it in the directory also lies
// behind it in the file and every LOD before it lies wholly before its place (one in the gap behind it
// would be overwritten); otherwise it goes to the end of the file. LODs whose entries point beyond the
// end of the file have no bytes to move.
Plan planSave(const HdrFile& hdr, uint32_t n, uint64_t size, uint64_t fileSize) {
    const auto count = static_cast<uint32_t>(hdr.heldLods().size());
    const LodRecord& rec = hdr.lods[n];
    Plan plan;
    if (size <= rec.byteSize) return plan;
    uint64_t from = UINT64_MAX, spanEnd = 0;
    for (uint32_t k = n + 1; k < count; ++k)
        if (hdr.lods[k].byteSize != 0 && hdr.lods[k].fileOffset < fileSize) {
            from = std::min<uint64_t>(from, hdr.lods[k].fileOffset);
            spanEnd = std::max(spanEnd, endOf(hdr.lods[k].fileOffset, hdr.lods[k].byteSize));
        }
    if (rec.byteSize == 0) {
        plan.placement = Placement::AtEnd;
        return plan;
    }
    if (from == UINT64_MAX) {
        if (overlapsOthers(hdr, count, n, rec.fileOffset, rec.fileOffset + size))
            plan.placement = Placement::AtEnd;
        return plan;
    }
    bool inOrder = endOf(rec.fileOffset, rec.byteSize) <= from;
    for (uint32_t k = 0; k < n && inOrder; ++k)
        if (hdr.lods[k].byteSize != 0 && endOf(hdr.lods[k].fileOffset, hdr.lods[k].byteSize) > rec.fileOffset)
            inOrder = false;
    plan.placement = inOrder ? Placement::MoveFollowing : Placement::AtEnd;
    plan.moveFrom = from;
    plan.spanEnd = spanEnd;
    return plan;
}

// The transaction of a save into KoreaObj.lod: the image and the header with the new directory change
// together, or neither does.
struct LodChange {
    explicit LodChange(ObjectDatabase& db)
        : db(db), lodPath(koreaObjLodPath(db.settings)), tx(databaseJournal(databaseFolder(db.hdr.path))) {}
    ObjectDatabase& db;
    std::filesystem::path lodPath;
    Transaction tx;

    // Saves the header with the directory in memory and commits; false after saying why.
    bool commit(Ui& ui) {
        return (tx.replaceFile(db.hdr.path, db.hdr.serialize()) && tx.commit()) || failed(ui);
    }
    // Says why the change could not be made; returns false.
    bool failed(Ui& ui) {
        if (tx.error().stage == Transaction::Stage::Open) return lodOpenFailed(ui, lodPath);
        reportChangeFailed(ui, tx.error(), db.hdr.path, "Error");
        return false;
    }
};

// Moves the LODs behind n so that they follow the longer image, writes the image and saves the header,
// all in one transaction whose journal keeps the bytes it overwrites.
bool moveFollowing(ObjectDatabase& db, Ui& ui, uint32_t n, const std::vector<uint8_t>& image,
                   const Plan& plan, uint64_t fileSize) {
    HdrFile& hdr = db.hdr;
    auto bar = ui.progress(progressCaption(ProgressKind::RebuildLod));
    if (bar) bar->setRange(0, 100);
    lodstore::CopyProgress progress(bar.get(), plan.spanEnd - plan.moveFrom);
    const uint64_t tail = fileSize - plan.moveFrom;
    const uint32_t count = std::min(hdr.lodCount, kMaxLods);
    const std::vector<LodRecord> oldLods(hdr.lods.begin(), hdr.lods.begin() + count);
    const uint32_t at = hdr.lods[n].fileOffset;
    const int64_t shift = int64_t(at) + int64_t(image.size()) - int64_t(plan.moveFrom);

    LodChange change(db);
    // Saving the bytes that will be overwritten is the copy out; the move is the copy back.
    bool writing = false;
    change.tx.onProgress([&](Transaction::Phase phase, uint64_t bytes) {
        if (phase == Transaction::Phase::Writing && !writing) {
            writing = true;
            progress.reset();
        }
        progress.copied(bytes);
    });
    if (!change.tx.move(change.lodPath, plan.moveFrom, at + image.size(), tail) ||
        !change.tx.overwrite(change.lodPath, at, image))
        return change.failed(ui);
    for (uint32_t k = n + 1; k < count; ++k)
        if (hdr.lods[k].byteSize != 0)
            hdr.lods[k].fileOffset = static_cast<uint32_t>(int64_t(hdr.lods[k].fileOffset) + shift);
    hdr.lods[n].byteSize = static_cast<uint32_t>(image.size());
    if (change.commit(ui)) return true;
    std::copy(oldLods.begin(), oldLods.end(), hdr.lods.begin());
    return false;
}

// Writes the image as LOD n of KoreaObj.lod and saves the header.
bool saveIntoKoreaObj(ObjectDatabase& db, Ui& ui, int n, const std::vector<uint8_t>& image,
                      LongerImage longer) {
    HdrFile& hdr = db.hdr;
    if (!hdr.holdsLod(n)) {
        ui.message(
            formatText(
                "LOD# %d is no longer in the LOD directory.\nUse \"Save Model As\" to keep the changes "
                "in a file of its own.",
                n),
            "Error", Icon::Error);
        return false;
    }
    LodRecord& rec = hdr.lods[std::size_t(n)];
    if (image.size() > rec.byteSize && longer == LongerImage::Ask &&
        ui.ask("The length of the replacement LOD is greater than the original.\nDo you wish to continue?",
               "LOD Lengths Different", Icon::Question, Buttons::YesNo) != Answer::Yes)
        return false;
    auto lodPath = koreaObjLodPath(db.settings);
    const int64_t size = fileSizeOf(lodPath);
    if (size < 0) return lodOpenFailed(ui, lodPath);
    const uint64_t fileSize = uint64_t(size);
    Plan plan = planSave(hdr, static_cast<uint32_t>(n), image.size(), fileSize);
    bool placeless = rec.byteSize == 0 || endOf(rec.fileOffset, rec.byteSize) > fileSize;
    if (placeless) plan.placement = Placement::AtEnd; // no old place to reuse; keep what is there
    const LodRecord old = rec;
    if (plan.placement == Placement::MoveFollowing) {
        if (fileSize + image.size() > UINT32_MAX + uint64_t(rec.byteSize)) {
            ui.message("KoreaObj.lod would grow beyond 4 GB; the LOD was not saved.", "Error", Icon::Error);
            return false;
        }
        return moveFollowing(db, ui, static_cast<uint32_t>(n), image, plan, fileSize);
    }
    uint64_t at = rec.fileOffset;
    if (plan.placement == Placement::AtEnd) {
        at = fileSize;
        for (const LodRecord& other : hdr.heldLods())
            if (other.byteSize != 0) at = std::max(at, endOf(other.fileOffset, other.byteSize));
        if (at + image.size() > UINT32_MAX) {
            ui.message("KoreaObj.lod would grow beyond 4 GB; the LOD was not saved.", "Error", Icon::Error);
            return false;
        }
    }
    LodChange change(db);
    if (!change.tx.overwrite(lodPath, at, image)) return change.failed(ui);
    rec.fileOffset = static_cast<uint32_t>(at);
    rec.byteSize = static_cast<uint32_t>(image.size());
    if (!change.commit(ui)) {
        rec = old; // the files on disk still hold the old image and directory
        return false;
    }
    if (plan.placement != Placement::AtEnd) return true;
    if (placeless)
        ui.message(
            formatText("LOD# %d had no place of its own in KoreaObj.lod.\nIts image was written at the end "
                       "of the file.",
                       n),
            "LOD Saved", Icon::Information);
    else
        ui.message(formatText("LOD# %d could not grow in place because the LOD directory is not in file "
                              "order.\nIts new image was written at the end of KoreaObj.lod; compacting "
                              "KoreaObj.lod reclaims the old bytes.",
                              n),
                   "LOD Saved", Icon::Information);
    return true;
}

} // namespace

bool writeLodImage(ObjectDatabase& db, const LodSource& target, const std::vector<uint8_t>& image,
                   LongerImage longer, Ui& ui) {
    if (!target.inKoreaObj()) return writeExternalLod(db.settings, ui, target.externalPath, image);
    return saveIntoKoreaObj(db, ui, target.currentLod, image, longer);
}

} // namespace ns
