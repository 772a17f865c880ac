/*
 * Exports and imports the axes and location of a LOD's Slot nodes. slotBytes writes a count then
 * one record per Slot node; parseSlotFile checks a whole file before handing back its records, and
 * applySlotRecords copies them onto the Slot nodes with matching numbers. The commands refuse a
 * model with no Slot node, then ask for a file, then export or import, so the model changes only
 * after the file passed every check.
 */
#include "lodmodel/SlotFile.h"

#include "lodmodel/SideFiles.h"
#include "platform/BinaryIo.h"
#include "platform/FolderMemory.h"

namespace ns {

namespace {

constexpr const char* kImportTitle = "Slot Import Error!";
constexpr const char* kNoSlotsToExport = "There are no Slots in this model to export.";
constexpr const char* kNoSlotsToImport =
    "There are no Slots in this model. To import Slots\n you need to have the "
    "same number of Slots\n and with the same Slot #s as the imported Slots.";

// Each vector is three 32-bit floats x, y, z; getVec reads them back in the same order, which with
// the leading number gives the 52 bytes of a record.
void putVec(ByteWriter& out, const Vec3& v) {
    out.f32(v.x);
    out.f32(v.y);
    out.f32(v.z);
}

Vec3 getVec(ByteReader& in) {
    Vec3 v;
    v.x = in.f32();
    v.y = in.f32();
    v.z = in.f32();
    return v;
}

FileRequest slotRequest(FileRequest::Mode mode, const char* title, bool mustExist) {
    FileRequest request;
    request.mode = mode;
    request.title = title;
    request.filters = {{"Slot File", "*.slt"}};
    request.presetName = "*.slt";
    request.mustExist = mustExist;
    return request;
}

// True means it refused and showed the warning, so callers return early on true.
bool refuseWithoutSlots(const LodModel& model, const char* text, const char* title, Ui& ui) {
    if (slotNodeCount(model) > 0) return false;
    ui.message(text, title, Icon::Warning);
    return true;
}

} // namespace

int slotNodeCount(const LodModel& model) {
    int count = 0;
    for (const NodeRecord& n : model.nodes)
        count += n.kind() == NodeKind::Slot;
    return count;
}

std::vector<uint8_t> slotBytes(const LodModel& model) {
    ByteWriter out;
    // The count comes from the same kind test as the loop below, so it always equals the number of
    // records written.
    out.i32(slotNodeCount(model));
    for (const NodeRecord& n : model.nodes) {
        if (n.kind() != NodeKind::Slot) continue;
        out.i32(n.slotNumber);
        putVec(out, n.axisI);
        putVec(out, n.axisJ);
        putVec(out, n.axisK);
        putVec(out, n.location);
    }
    return out.take();
}

bool parseSlotFile(const std::vector<uint8_t>& bytes, Ui& ui, std::vector<SlotRecord>& out) {
    if (bytes.empty()) {
        ui.message("File is empty.", "File Error", Icon::Error);
        return false;
    }
    ByteReader in(bytes);
    const int32_t count = in.i32();
    // isShort catches a file too short to hold the count; counts outside 1 to kMaxSlotRecords are
    // refused.
    if (in.isShort() || count < 1 || count > kMaxSlotRecords) {
        ui.message("The number of Slots in this file is out of range (0-16).", kImportTitle, Icon::Warning);
        return false;
    }
    // All records are measured before any is read, e.g. a count of 3 needs 156 bytes after the
    // count.
    if (in.remaining() < std::size_t(count) * kSlotRecordBytes) {
        ui.message("The slot file ends before its last Slot record; nothing was changed.", "File Error",
                   Icon::Error);
        return false;
    }
    std::vector<SlotRecord> records(static_cast<std::size_t>(count));
    for (SlotRecord& r : records) {
        r.number = in.i32();
        r.axisI = getVec(in);
        r.axisJ = getVec(in);
        r.axisK = getVec(in);
        r.location = getVec(in);
        // Returning here leaves out untouched, since the records are moved into it only after the
        // loop.
        if (r.number < 0 || r.number > kMaxSlotNumber) {
            ui.message("A Slot number in this file is out of range (0-16).", kImportTitle, Icon::Warning);
            return false;
        }
    }
    out = std::move(records);
    return true;
}

int applySlotRecords(LodModel& model, const std::vector<SlotRecord>& records) {
    int changed = 0;
    for (NodeRecord& n : model.nodes) {
        if (n.kind() != NodeKind::Slot) continue;
        bool matched = false;
        // Every record is scanned, so with a number repeated in the file the last one's values
        // stay; the node is still counted once.
        for (const SlotRecord& r : records) {
            if (r.number != n.slotNumber) continue;
            n.axisI = r.axisI;
            n.axisJ = r.axisJ;
            n.axisK = r.axisK;
            n.location = r.location;
            matched = true;
        }
        changed += matched;
    }
    return changed;
}

bool exportSlots(const LodModel& model, const std::filesystem::path& path, Ui& ui) {
    if (refuseWithoutSlots(model, kNoSlotsToExport, "Slot Export Error!", ui)) return false;
    return writeSideFile(path, slotBytes(model), ui);
}

bool importSlots(LodModel& model, const std::filesystem::path& path, Ui& ui) {
    if (refuseWithoutSlots(model, kNoSlotsToImport, kImportTitle, ui)) return false;
    std::vector<uint8_t> bytes;
    if (!readSideFile(path, bytes, ui)) return false;
    std::vector<SlotRecord> records;
    if (!parseSlotFile(bytes, ui, records)) return false;
    // The number of changed nodes is dropped: an accepted file with no matching number still
    // returns true.
    applySlotRecords(model, records);
    return true;
}

bool slotExportCommand(const LodModel& model, SettingsStore& store, const std::string& startFolder, Ui& ui) {
    // Checking before the dialog means no file is asked for when there is nothing to export;
    // exportSlots repeats the check for callers that pass a path directly.
    if (refuseWithoutSlots(model, kNoSlotsToExport, "Slot Export Error!", ui)) return false;
    FileChoice choice =
        chooseFileReporting(ui, store, kSlotFolderValue,
                            slotRequest(FileRequest::Mode::Save, "Export Slot File", false), startFolder);
    if (!choice.ok) return false;
    // Only the export adds a default extension; the import takes the chosen path as it is, its
    // request requiring the file to exist.
    return exportSlots(model, withDefaultExtension(choice.path(), ".slt"), ui);
}

bool slotImportCommand(LodModel& model, SettingsStore& store, const std::string& startFolder, Ui& ui) {
    if (refuseWithoutSlots(model, kNoSlotsToImport, kImportTitle, ui)) return false;
    FileChoice choice =
        chooseFileReporting(ui, store, kSlotFolderValue,
                            slotRequest(FileRequest::Mode::Open, "Open Slot Export File", true), startFolder);
    if (!choice.ok) return false;
    return importSlots(model, choice.path(), ui);
}

} // namespace ns
