#include "database/DialogTexts.h"
#include "database/LodStore.h"

#include "database/LodStoreDetail.h"
#include "database/ParentUsers.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <vector>

namespace ns {

using lodstore::endOf;
using lodstore::lodOpenFailed;

namespace {

const char* const kTitle = "KoreaObj.lod Compacting";

// LODs named by a parent that some class uses; the others with bytes are ghosts.
std::vector<bool> usedLods(const HdrFile& hdr, const std::vector<int>& parentUses, int& ghostParents) {
    std::vector<bool> used(hdr.heldLods().size(), false);
    ghostParents = 0;
    for (std::size_t p = 0; p < parentUses.size(); ++p) {
        if (parentUses[p] == 0) {
            ++ghostParents;
            continue;
        }
        for (const LodRef& ref : hdr.lodRefsOf(p))
            if (hdr.holdsLod(ref.lodNumber())) used[static_cast<std::size_t>(ref.lodNumber())] = true;
    }
    return used;
}

std::string reportText(const LodCheckReport& r) {
    if (!r.needsCompacting())
        return formatText("KoreaObj.lod does not need compacting. No ghost LODs.  Offset Order Changes = %d",
                          r.orderChanges);
    if (r.ghostLods > 0 && r.unaccounted() == 0)
        return formatText(
            "%d ghost Parents resulting in %d ghost LODs found with total of %d bytes.\nOffset Order "
            "Changes = %d",
            r.ghostParents, r.ghostLods, static_cast<int>(r.ghostBytes), r.orderChanges);
    return formatText(
        "%d ghost LODs found with total of %d bytes.\n%d bytes unaccounted for.\nOffset Order Changes = %d",
        r.ghostLods, static_cast<int>(r.ghostBytes), static_cast<int>(r.unaccounted()), r.orderChanges);
}

// Packs the used images in directory order into a file beside KoreaObj.lod, then puts it and the
// header with the new directory in place. The directory in memory changes only on success.
bool compact(ObjectDatabase& db, Ui& ui, const std::vector<bool>& used) {
    HdrFile& hdr = db.hdr;
    auto lodPath = koreaObjLodPath(db.settings);
    auto packedPath = besidePath(lodPath);
    std::vector<LodRecord> oldLods(hdr.lods.begin(), hdr.lods.begin() + used.size());
    auto fail = [&](const std::string& what) {
        std::copy(oldLods.begin(), oldLods.end(), hdr.lods.begin());
        std::error_code ec;
        std::filesystem::remove(packedPath, ec);
        std::filesystem::remove(besidePath(hdr.path), ec);
        ui.message("KoreaObj.lod could not be compacted: " + what + "\nNo file was changed.", kTitle,
                   Icon::Error);
        return false;
    };
    {
        auto bar = ui.progress(progressCaption(ProgressKind::RebuildLod));
        if (bar) bar->setRange(0, static_cast<int>(used.size()));
        BinaryFile in(lodPath, BinaryFile::Mode::Read);
        BinaryFile out(packedPath, BinaryFile::Mode::Create);
        if (!in.isOpen()) return fail(lodPath.string() + " could not be opened.");
        if (!out.isOpen()) return fail(packedPath.string() + " could not be created.");
        // Images that lie back to back in the old file are copied as one run.
        uint64_t at = 0, runFrom = 0, runLength = 0;
        auto flush = [&] {
            bool ok = lodstore::copyBytes(in, runFrom, runLength, out);
            runLength = 0;
            return ok;
        };
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (bar) bar->setPosition(static_cast<int>(i));
            LodRecord& rec = hdr.lods[i];
            if (!used[i]) {
                rec.fileOffset = 0;
                rec.byteSize = 0;
                continue;
            }
            // Entries that share bytes are each copied; offsets must still fit the directory.
            if (at + rec.byteSize > UINT32_MAX) return fail("the packed file would grow beyond 4 GB.");
            if (rec.byteSize != 0) {
                if (runLength != 0 && rec.fileOffset != runFrom + runLength && !flush())
                    return fail("KoreaObj.lod could not be read completely.");
                if (runLength == 0) runFrom = rec.fileOffset;
                runLength += rec.byteSize;
            }
            rec.fileOffset = static_cast<uint32_t>(at);
            at += rec.byteSize;
        }
        if (runLength != 0 && !flush()) return fail("KoreaObj.lod could not be read completely.");
        if (!out.close()) return fail(packedPath.string() + " could not be written.");
    }
    if (!writeBeside(hdr.path, hdr.serialize()))
        return fail(besidePath(hdr.path).string() + " could not be written.");
    if (!replaceWith(packedPath, lodPath)) return fail(lodPath.string() + " could not be replaced.");
    if (!replaceWith(besidePath(hdr.path), hdr.path)) {
        ui.message(
            "KoreaObj.lod was compacted but the header " + hdr.path.string() +
                " could not be replaced.\nIts new directory is in memory; save the header before exit.",
            kTitle, Icon::Error);
        return false;
    }
    return true;
}

} // namespace

bool checkKoreaObjLod(ObjectDatabase& db, Ui& ui, LodCheckMode mode, LodCheckReport* out) {
    HdrFile& hdr = db.hdr;
    LodCheckReport report;
    std::optional<std::vector<int>> uses;
    {
        auto bar = ui.progress(progressCaption(ProgressKind::OrphanedParents));
        uses = parentUseCounts(db.settings, static_cast<uint32_t>(hdr.heldParents().size()), bar.get());
    }
    if (!uses) {
        ui.message("The class table Falcon4.ct could not be read, so the LODs in use are not known.\n"
                   "KoreaObj.lod was not checked.",
                   kTitle, Icon::Error);
        return false;
    }
    auto lodPath = koreaObjLodPath(db.settings);
    int64_t fileSize = fileSizeOf(lodPath);
    if (fileSize < 0) return lodOpenFailed(ui, lodPath);
    std::vector<bool> used = usedLods(hdr, *uses, report.ghostParents);
    report.fileSize = fileSize;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const LodRecord& rec = hdr.lods[i];
        if (i > 0 && rec.fileOffset < hdr.lods[i - 1].fileOffset) ++report.orderChanges;
        if (used[i]) {
            report.usedBytes += rec.byteSize;
            if (report.firstBeyondEnd < 0 && endOf(rec.fileOffset, rec.byteSize) > uint64_t(fileSize))
                report.firstBeyondEnd = static_cast<int>(i);
        } else if (rec.byteSize != 0) {
            ++report.ghostLods;
            report.ghostBytes += rec.byteSize;
        }
    }
    if (out) *out = report;
    ui.message(reportText(report), kTitle, Icon::Information);
    if (report.firstBeyondEnd >= 0) {
        ui.message(
            formatText(
                "LOD# %d points beyond the end of KoreaObj.lod.\nKoreaObj.lod cannot be compacted until "
                "its directory is mended.",
                report.firstBeyondEnd),
            kTitle, Icon::Warning);
        return mode == LodCheckMode::Check;
    }
    if (mode == LodCheckMode::Check || !report.needsCompacting()) return true;
    if (!compact(db, ui, used)) return false;
    ui.message("KoreaObj.lod compaction completed.", kTitle, Icon::Information);
    return true;
}

} // namespace ns
