#include "shell/SampleClasses.h"

#include "database/ClassTable.h"
#include "database/ObjectDatabase.h"
#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"

#include <array>
#include <map>

namespace ns {

namespace {

struct SampleClass {
    std::array<uint8_t, 6> codes; // domain, class, type, subtype, specific, mode
    std::array<uint16_t, 7> parents;
    uint8_t fileType;
    uint32_t record;
    float bubble;
};

// Parents 1 box, 2 wheel, 3 DOF model, 4 switch model, 8 textured panels (see the sample LODs).
const SampleClass kClasses[] = {
    {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, FileTypeUnknown, 0, 0},
    {{3, 2, 1, 1, 1, 0}, {1, 1, 1, 1, 0, 0, 0}, FileTypeFeature, 0, 60000},
    {{1, 5, 2, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, FileTypeNone, 0, 0},
    {{3, 4, 1, 2, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, FileTypeObjective, 0, 120000},
    {{3, 6, 2, 3, 1, 0}, {4, 0, 0, 0, 0, 0, 0}, FileTypeUnit, 0, 80000},
    {{3, 7, 3, 1, 2, 0}, {4, 4, 1, 1, 0, 0, 0}, FileTypeVehicle, 0, 90000},
    {{3, 7, 3, 4, 1, 0}, {2, 0, 0, 0, 0, 0, 0}, FileTypeVehicle, 1, 90000},
    {{2, 8, 4, 1, 1, 3}, {3, 3, 3, 0, 0, 0, 0}, FileTypeWeapon, 0, 150000},
    {{2, 7, 1, 2, 3, 2}, {4, 0, 3, 0, 3, 3, 3}, FileTypeVehicle, 2, 150000},
    // For the parent editor and the database checks: a parent without LODs, a LOD1 of 0, an objective
    // whose Deagg lies beyond the utility's range, and a vehicle with all ten LODs and a blank-padded NCTR.
    {{3, 2, 1, 2, 0, 0}, {6, 0, 0, 0, 0, 0, 0}, FileTypeFeature, 1, 60000},
    {{3, 2, 1, 3, 0, 0}, {7, 0, 0, 0, 0, 0, 0}, FileTypeFeature, 2, 60000},
    {{3, 4, 2, 1, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, FileTypeObjective, 1, 200000},
    {{2, 7, 1, 1, 4, 0}, {5, 5, 0, 0, 0, 0, 0}, FileTypeVehicle, 3, 150000},
    {{3, 7, 3, 5, 1, 0}, {8, 0, 0, 0, 0, 0, 0}, FileTypeVehicle, 4, 90000},
    // The airbase's features and two more objectives.
    {{3, 2, 2, 1, 1, 0}, {1, 1, 1, 1, 0, 0, 0}, FileTypeFeature, 3, 60000},
    {{3, 2, 3, 1, 1, 0}, {2, 2, 2, 2, 0, 0, 0}, FileTypeFeature, 4, 60000},
    {{3, 2, 4, 1, 1, 0}, {1, 0, 0, 0, 0, 0, 0}, FileTypeFeature, 5, 60000},
    {{3, 4, 3, 1, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, FileTypeObjective, 2, 120000},
    {{3, 4, 4, 1, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, FileTypeObjective, 3, 120000},
};

// Names by File Type, in record order; the third and fifth vehicles fill their 15-byte fields.
const std::map<int, std::vector<std::string>> kNames = {
    {FileTypeFeature,
     {"Sample Crate", "Empty Shed", "Zero LOD Hangar", "Sample Hangar", "Sample Tower", "Sample Runway"}},
    {FileTypeObjective, {"Sample Airbase", "Far Airbase", "Sample Bridge", "Sample Depot"}},
    {FileTypeUnit, {"Sample Battalion"}},
    {FileTypeVehicle,
     {"Sample Truck", "Wheel Test Rig", "M113 Carrier XL", "F-16C Block 50D", "Panel Test Rigs"}},
    {FileTypeWeapon, {"Sample Rocket"}},
};

std::vector<uint8_t> classTableBytes() {
    ByteWriter w;
    int count = static_cast<int>(std::size(kClasses));
    w.u16(static_cast<uint32_t>(count));
    for (int k = 0; k < count; ++k) {
        const SampleClass& c = kClasses[k];
        std::size_t at = 2 + std::size_t(kClassRecordSize) * std::size_t(k);
        w.seek(at);
        w.u16(static_cast<uint32_t>(k)); // the game's own id fields, not read by the editor
        w.seek(at + kClassCodesOffset);
        for (uint8_t code : c.codes)
            w.u8(code);
        w.seek(at + kClassBubbleOffset);
        w.f32(c.bubble);
        w.seek(at + kClassParentsOffset);
        for (uint16_t p : c.parents)
            w.u16(p);
        w.u16(0); // alternate index
        w.u8(c.fileType);
        w.u32(c.record);
    }
    return w.take();
}

std::vector<uint8_t> classDataBytes(int fileType) {
    ClassDataLayout layout = classDataLayout(fileType);
    const std::vector<std::string>& names = kNames.at(fileType);
    std::vector<uint8_t> bytes(2 + std::size_t(layout.recordSize) * names.size(), 0);
    bytes[0] = static_cast<uint8_t>(names.size());
    for (std::size_t j = 0; j < names.size(); ++j) {
        std::size_t at = 2 + std::size_t(layout.recordSize) * j;
        for (std::size_t i = 0; i < names[j].size() && i < std::size_t(layout.nameLength); ++i)
            bytes[at + std::size_t(layout.nameOffset) + i] = static_cast<uint8_t>(names[j][i]);
        if (fileType == FileTypeObjective) bytes[at + 24] = j == 1 ? 45 : 20; // Deagg distance, miles
        if (fileType == FileTypeVehicle) {
            const char* nctr = j == 3 ? " F16 " : "TRK";
            for (std::size_t i = 0; nctr[i] != 0; ++i)
                bytes[at + 23 + i] = static_cast<uint8_t>(nctr[i]);
        }
    }
    return bytes;
}

} // namespace

bool addSampleClasses(ObjectDatabase& db, Ui& ui) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {{"Falcon4.ct", classTableBytes()}};
    for (int type : {FileTypeFeature, FileTypeObjective, FileTypeUnit, FileTypeVehicle, FileTypeWeapon})
        files.emplace_back(classDataLayout(type).fileName, classDataBytes(type));
    files.emplace_back("Falcon4tree.ocd", classDataBytes(FileTypeObjective));
    for (const auto& [name, bytes] : files) {
        auto path = db.settings.gameFile(name);
        if (!writeFileAtomic(path, bytes)) {
            ui.message("Could not write " + path.string() + ".", "Error", Icon::Error);
            return false;
        }
    }
    return true;
}

} // namespace ns
