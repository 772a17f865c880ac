#pragma once
// Slot files (".slt"): the positions and axes of a LOD's Slot nodes, carried over to another LOD whose
// slots have the same numbers.
#include "lodmodel/LodModel.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ns {

constexpr int kMaxSlotRecords = 16;
constexpr int kMaxSlotNumber = 16;
constexpr int kSlotRecordBytes = 52;

// The settings value whose folder the slot file dialogs start in (Paths\Objects).
inline constexpr const char* kSlotFolderValue = "Objects";

// One record: note the slot number comes first here, last in the Slot node.
struct SlotRecord {
    int32_t number = 0;
    Vec3 axisI, axisJ, axisK, location;
    bool operator==(const SlotRecord&) const = default;
};

int slotNodeCount(const LodModel& model);

// Count, then one record per Slot node in node table order.
std::vector<uint8_t> slotBytes(const LodModel& model);

// Reads and checks a slot file: empty ("File is empty."), shorter than its count of records, a count
// outside 1 to 16 or a slot number outside 0 to 16 is refused with its message. Bytes after the last
// record are ignored.
bool parseSlotFile(const std::vector<uint8_t>& bytes, Ui& ui, std::vector<SlotRecord>& out);

// Every Slot node takes the axes and location of the last record with its number; the number of
// nodes changed.
int applySlotRecords(LodModel& model, const std::vector<SlotRecord>& records);

// Writes the model's slots; refused ("There are no Slots in this model to export.") without any.
bool exportSlots(const LodModel& model, const std::filesystem::path& path, Ui& ui);
// Reads the file and applies it. True when the file was accepted, whether or not a record matched:
// the LOD is then to be marked changed. Nothing changes when it is refused.
bool importSlots(LodModel& model, const std::filesystem::path& path, Ui& ui);

// "&Export Slots..." and "&Import Slots...": the checks, the file dialog (folder memory Paths\Objects),
// then the operation. The import's true means the LOD is to be marked changed.
bool slotExportCommand(const LodModel& model, SettingsStore& store, const std::string& startFolder, Ui& ui);
bool slotImportCommand(LodModel& model, SettingsStore& store, const std::string& startFolder, Ui& ui);

} // namespace ns
