/*
 * Implements the main menu's header commands on an HdrFile held in memory. Each command that
 * writes first passes refuseWrite, then changes the tables in memory, then saves the whole header
 * through hdr.save. When the save fails, it puts back the count or value it changed, so memory
 * matches the file on disk. reloadHeader reads the file again, and largestLodNodeCount reads the
 * LOD file directly to guide setMaxNodes.
 */
#include "database/HdrCommands.h"
#include "database/DialogTexts.h"

#include "database/WriteGates.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <string>

namespace ns {

void reloadHeader(HdrFile& hdr, Ui& ui) {
    // loaded is false only while the file is read and loaded, and becomes true again on both
    // paths. A load problem is reported but does not leave it false.
    hdr.loaded = false;
    std::vector<uint8_t> bytes;
    if (!readWholeFile(hdr.path, bytes)) {
        // The tables in memory are untouched, so they are still the loaded header.
        hdr.loaded = true;
        return;
    }
    // load clears the tables before refilling them, so the previous contents are gone even when
    // the new file reports an overrun.
    hdr.load(bytes);
    reportHdrLoad(ui, hdr);
    hdr.loaded = true;
}

bool appendParentRecord(HdrFile& hdr, Ui& ui) {
    if (refuseWrite(hdr, ui, "Append Parent Record")) return false;
    if (hdr.parentCount >= kMaxParents) {
        ui.message(formatText("The parent table is full (%u records); no parent record can be appended.",
                              kMaxParents),
                   "Append Parent Record", Icon::Warning);
        return false;
    }
    // The new record takes the first unused index, so its ID equals the old count: with 10 parents
    // (IDs 0 to 9), the new one is ID# 10. It is cleared with one texture set and no slots,
    // dynamics or LOD references, so it adds no parent data bytes when saved.
    uint32_t index = hdr.parentCount;
    hdr.parents[index] = ParentRecord{};
    hdr.parents[index].textureSets = 1;
    hdr.parentData[index] = ParentData{};
    hdr.parentCount = index + 1;
    if (!hdr.save(ui)) {
        hdr.parentCount = index; // memory stays as the file on disk
        return false;
    }
    ui.message(formatText("The Parent ID# %d has been appended.", static_cast<int>(index)), "Parent Appended",
               Icon::Information);
    return true;
}

bool deleteAppendedParentRecord(HdrFile& hdr, Ui& ui) {
    if (refuseWrite(hdr, ui, "Delete Appended Parent Record")) return false;
    // A header without parent records cannot be loaded again, so the last one stays.
    if (hdr.parentCount <= 1) {
        ui.message("The header has only one Parent record left; it cannot be deleted.",
                   "Delete Appended Parent Record", Icon::Warning);
        return false;
    }
    if (ui.ask("This function will delete the last appended Parent record.\nDo you wish to continue?",
               "Delete Appended Parent Record", Icon::Question, Buttons::YesNo) != Answer::Yes)
        return false;
    // Only the count drops. The record and its data stay in the arrays past the count and are
    // simply no longer written, which lets a failed save restore the old count.
    const uint32_t oldCount = hdr.parentCount;
    hdr.parentCount -= 1;
    if (!hdr.save(ui)) {
        hdr.parentCount = oldCount;
        return false;
    }
    ui.message(formatText("The Parent ID# %d has been deleted.", static_cast<int>(hdr.parentCount)),
               "Parent Deleted", Icon::Information);
    return true;
}

int64_t largestLodNodeCount(const HdrFile& hdr, const std::filesystem::path& lodFile) {
    // Reads the first 32-bit word at each held LOD's file offset as its node count. Records with a
    // byteSize of 0 have no image and are skipped. The running maximum starts at 0, so an empty
    // directory yields 0, and -1 is kept for a file that cannot be opened.
    BinaryFile f(lodFile, BinaryFile::Mode::Read);
    if (!f.isOpen()) return -1;
    int32_t largest = 0;
    for (const LodRecord& rec : hdr.heldLods()) {
        if (rec.byteSize == 0) continue;
        f.seek(rec.fileOffset);
        int32_t nodes = f.i32();
        if (nodes > largest) largest = nodes;
    }
    return largest;
}

bool setMaxNodes(HdrFile& hdr, const std::filesystem::path& lodFile, Ui& ui) {
    if (refuseWrite(hdr, ui, "HDR Max Nodes")) return false;
    int64_t largest = largestLodNodeCount(hdr, lodFile);
    if (largest < 0) {
        ui.message("Could not open " + lodFile.string() + ".", "Error", Icon::Error);
        return false;
    }
    Answer a =
        ui.ask(formatText("HDR maximum nodes set to %d.  Largest LOD in KO.lod has %d nodes.\nDo you wish to "
                          "change it?",
                          static_cast<int>(hdr.maxNodes), static_cast<int>(largest)),
               "HDR Max Nodes", Icon::Information, Buttons::YesNo);
    // before lets a failed save restore the old value. An entered number replaces maxNodes only
    // when it is positive and larger, so this can raise the value but never lower it: with
    // maxNodes 500, entering 300 keeps 500. The header is saved on both answers, which also writes
    // back the clamps that serialize applies.
    uint32_t before = hdr.maxNodes;
    if (a == Answer::Yes) {
        int n = ui.getNumber(numberRequest(NumberMode::MaxNodes, std::to_string(hdr.maxNodes)));
        if (n == kNumberCancelled) return false;
        if (n > 0 && static_cast<uint32_t>(n) > hdr.maxNodes) hdr.maxNodes = static_cast<uint32_t>(n);
    }
    if (!hdr.save(ui)) {
        hdr.maxNodes = before;
        return false;
    }
    return true;
}

void showLastIndices(const HdrFile& hdr, Ui& ui) {
    // Each value is its count minus 1, the highest valid index; a count of 0 shows -1.
    ui.message(formatText(" Last Parent#:\t%d\n Last LOD#:\t%d\n Last Texture#:\t%d\n Last Palette#:\t%d\n",
                          static_cast<int>(hdr.parentCount) - 1, static_cast<int>(hdr.lodCount) - 1,
                          static_cast<int>(hdr.textureCount) - 1, static_cast<int>(hdr.paletteCount) - 1),
               "Last Indices", Icon::Information);
}

} // namespace ns
