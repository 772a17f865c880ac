/*
 * Finds the images in KoreaObj.lod that no used parent names and, on request, packs the file
 * without them. checkKoreaObjLod reads the class table and counts how often each parent is named
 * (parentUseCounts). It turns those counts into a used flag per directory entry (usedLods), then
 * walks the directory once to fill a LodCheckReport. Only in Compact mode, after the report, a
 * file long enough and the user's yes, does compact rewrite KoreaObj.lod and the header in one
 * journal transaction.
 */
#include "database/LodStore.h"

#include "database/DatabaseJournal.h"
#include "database/DialogTexts.h"
#include "database/LodStoreDetail.h"
#include "database/WriteGates.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <vector>

namespace ns {

using lodstore::endOf;
using lodstore::lodOpenFailed;

namespace {

const char* const kTitle = "KoreaObj.lod Compacting";

// How many class parent slots name each parent below parentCount.
std::vector<int> parentUseCounts(const ClassTable& classes, uint32_t parentCount, Progress* bar) {
    // One counter per parent number below parentCount; class slots naming a parent at or beyond it
    // are skipped, so a damaged class table cannot index past the vector.
    std::vector<int> uses(parentCount, 0);
    if (bar) bar->setRange(0, classes.count());
    for (int k = 0; k < classes.count(); ++k) {
        for (uint16_t p : classes.entries[std::size_t(k)].parents)
            if (p < parentCount) ++uses[p];
        if (bar && k % 256 == 0) bar->setPosition(k);
    }
    return uses;
}

// LODs named by a parent that some class uses; the others with bytes are ghosts.
std::vector<bool> usedLods(const HdrFile& hdr, const std::vector<int>& parentUses, int& ghostParents) {
    // One flag per held directory entry; parentUses is sized min(parentCount, kMaxParents), so
    // each p here is a held parent.
    std::vector<bool> used(hdr.heldLods().size(), false);
    ghostParents = 0;
    for (std::size_t p = 0; p < parentUses.size(); ++p) {
        // A parent no class names counts as a ghost; its LODs stay unmarked unless some used
        // parent also names them.
        if (parentUses[p] == 0) {
            ++ghostParents;
            continue;
        }
        // lodRefsOf yields at most ten references; reference 7 stands for LOD 3, and numbers
        // outside the directory, such as the -1 from reference -1, are skipped.
        for (const LodRef& ref : hdr.lodRefsOf(p))
            if (hdr.holdsLod(ref.lodNumber())) used[static_cast<std::size_t>(ref.lodNumber())] = true;
    }
    return used;
}

std::string reportText(const LodCheckReport& r) {
    // A file cut short would show a negative count of unaccounted bytes.
    if (r.fileShort())
        return formatText("%d ghost LODs found with total of %d bytes.\nKoreaObj.lod is shorter than its "
                          "directory: the file has %lld bytes, its LODs reach to byte %lld.\nOffset Order "
                          "Changes = %d",
                          r.ghostLods, static_cast<int>(r.ghostBytes), static_cast<long long>(r.fileSize),
                          static_cast<long long>(r.directoryEnd), r.orderChanges);
    // The cases are tried in order: a short file, nothing to drop, ghosts that account for every
    // spare byte, then ghosts plus a remainder.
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

// Packs the used images in directory order into a new KoreaObj.lod and saves the header with the new
// directory, in one transaction: both files change or neither does. The directory in memory changes only
// on success.
bool compact(ObjectDatabase& db, Ui& ui, const std::vector<bool>& used) {
    HdrFile& hdr = db.hdr;
    auto lodPath = koreaObjLodPath(db.settings);
    // Every failure path restores these, because the writer renumbers hdr.lods in place so that
    // serialize below sees the new directory.
    std::vector<LodRecord> oldLods(hdr.lods.begin(), hdr.lods.begin() + used.size());
    auto fail = [&](const std::string& what) {
        std::copy(oldLods.begin(), oldLods.end(), hdr.lods.begin());
        ui.message("KoreaObj.lod could not be compacted: " + what + "\nNo file was changed.", kTitle,
                   Icon::Error);
        return false;
    };
    Transaction change(databaseJournal(databaseFolder(hdr.path)));
    std::string problem;
    // The callback writes the new file into out and returns false on failure; problem is set only
    // for the failures it can name itself.
    bool packed = change.replaceFile(lodPath, [&](OutFile& out) {
        auto bar = ui.progress(progressCaption(ProgressKind::RebuildLod));
        if (bar) bar->setRange(0, static_cast<int>(used.size()));
        BinaryFile in(lodPath, BinaryFile::Mode::Read);
        if (!in.isOpen()) {
            problem = lodPath.string() + " could not be opened.";
            return false;
        }
        // Images that lie back to back in the old file are copied as one run.
        uint64_t at = 0, runFrom = 0, runLength = 0;
        // Copies the pending run and empties it; a write failure leaves problem empty, so the
        // transaction's own error is reported instead.
        auto flush = [&] {
            lodstore::Copied copied = lodstore::copyBytes(in, runFrom, runLength, out);
            runLength = 0;
            if (copied == lodstore::Copied::ReadShort) problem = "KoreaObj.lod could not be read completely.";
            return copied == lodstore::Copied::All;
        };
        // Example: used entries at old offsets 100 (50 bytes), 150 (30) and 400 (20) give the run
        // 100..180 and then a run from 400; their new offsets are 0, 50 and 80.
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (bar) bar->setPosition(static_cast<int>(i));
            LodRecord& rec = hdr.lods[i];
            // Ghosts become empty slots rather than being removed, so the remaining LOD numbers do
            // not shift.
            if (!used[i]) {
                rec.fileOffset = 0;
                rec.byteSize = 0;
                continue;
            }
            // Entries that share bytes are each copied; offsets must still fit the directory.
            if (at + rec.byteSize > UINT32_MAX) {
                problem = "the packed file would grow beyond 4 GB.";
                return false;
            }
            if (rec.byteSize != 0) {
                // The old offset is read before it is replaced below; a record that does not
                // continue the run flushes it first.
                if (runLength != 0 && rec.fileOffset != runFrom + runLength && !flush()) return false;
                if (runLength == 0) runFrom = rec.fileOffset;
                runLength += rec.byteSize;
            }
            rec.fileOffset = static_cast<uint32_t>(at);
            at += rec.byteSize;
        }
        return runLength == 0 || flush();
    });
    if (!packed) {
        if (!problem.empty()) return fail(problem);
        std::copy(oldLods.begin(), oldLods.end(), hdr.lods.begin());
        reportChangeFailed(ui, change.error(), hdr.path, kTitle);
        return false;
    }
    // The renumbered header joins the same transaction, so the packed file and its directory
    // commit together or not at all.
    if (change.replaceFile(hdr.path, hdr.serialize()) && change.commit()) return true;
    std::copy(oldLods.begin(), oldLods.end(), hdr.lods.begin());
    reportChangeFailed(ui, change.error(), hdr.path, kTitle);
    return false;
}

} // namespace

bool checkKoreaObjLod(ObjectDatabase& db, Ui& ui, LodCheckMode mode, LodCheckReport* out) {
    HdrFile& hdr = db.hdr;
    const bool compacting = mode == LodCheckMode::Compact;
    // Only compaction writes, so only it is refused for a header that did not load completely.
    if (compacting && refuseWrite(hdr, ui, kTitle)) return false;
    LodCheckReport report;
    std::vector<int> uses;
    {
        // The bar and class table live in this block, so both are gone before any later dialog;
        // bar.reset() closes the bar before the error box.
        auto bar = ui.progress(progressCaption(ProgressKind::OrphanedParents));
        ClassTable classes;
        std::string why = classTableRefusal(db.settings, classes, compacting);
        if (!why.empty()) {
            bar.reset();
            ui.message(why, kTitle, Icon::Error);
            return false;
        }
        uses = parentUseCounts(classes, std::min(hdr.parentCount, kMaxParents), bar.get());
    }
    auto lodPath = koreaObjLodPath(db.settings);
    int64_t fileSize = fileSizeOf(lodPath);
    if (fileSize < 0) return lodOpenFailed(ui, lodPath);
    std::vector<bool> used = usedLods(hdr, uses, report.ghostParents);
    report.fileSize = fileSize;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const LodRecord& rec = hdr.lods[i];
        // Any entry, empty ones included, whose offset is below its predecessor's counts as an
        // order change.
        if (i > 0 && rec.fileOffset < hdr.lods[i - 1].fileOffset) ++report.orderChanges;
        if (rec.byteSize != 0)
            report.directoryEnd =
                std::max<int64_t>(report.directoryEnd, int64_t(endOf(rec.fileOffset, rec.byteSize)));
        // Used entries add to the bytes that survive compacting; unused entries with bytes are the
        // ghosts it drops.
        if (used[i]) {
            report.usedBytes += rec.byteSize;
            if (report.firstBeyondEnd < 0 && endOf(rec.fileOffset, rec.byteSize) > uint64_t(fileSize))
                report.firstBeyondEnd = static_cast<int>(i);
        } else if (rec.byteSize != 0) {
            ++report.ghostLods;
            report.ghostBytes += rec.byteSize;
            report.ghostNumbers.push_back(static_cast<int>(i));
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
        // A check still succeeds; compaction stops, since images past the end cannot be copied.
        return !compacting;
    }
    if (!compacting || !report.needsCompacting()) return true;
    if (std::string why = lodCompactionRefusal(report); !why.empty()) {
        ui.message(why, kTitle, Icon::Error);
        return false;
    }
    // The question names the ghost numbers and the bytes the file would lose: its size minus the
    // used entries' bytes.
    if (ui.ask(lodCompactionQuestion(report.ghostNumbers, report.fileSize - report.usedBytes), kTitle,
               Icon::Question, Buttons::YesNo) != Answer::Yes)
        return false;
    if (!compact(db, ui, used)) return false;
    ui.message("KoreaObj.lod compaction completed.", kTitle, Icon::Information);
    return true;
}

} // namespace ns
