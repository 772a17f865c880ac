#pragma once
// The objective being edited: its class data record, its features with their class records and models,
// and its point headers with their points. Only data; the objectives layer reads, writes and edits it.
#include "lodmodel/LodModel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ns {

constexpr int kOcdRecordSize = 54;
constexpr int kFedRecordSize = 32;
constexpr int kPhdRecordSize = 28;
constexpr int kPdRecordSize = 12;
constexpr int kCtRecordSize = 81;
constexpr int kFcdRecordSize = 60;
// Both counts are 8-bit fields of the files.
constexpr int kMaxObjectiveFeatures = 255;
constexpr int kMaxHeaderPoints = 255;
constexpr uint8_t kNoRunwayFeature = 255;
constexpr uint8_t kEmptyFeatureSlot = 255;
// Point type marks above the low 8 bits.
constexpr uint16_t kFirstPointMark = 256;
constexpr uint16_t kLastPointMark = 512;

// Objective class data (Falcon4.ocd), 54 bytes.
struct OcdRecord {
    uint16_t word0 = 0;
    std::array<uint8_t, 20> name{};
    uint16_t word22 = 0;
    int16_t deaggDistance = 0;
    uint16_t firstHeader = 0; // 0: no point headers
    std::array<uint8_t, 20> bytes28{};
    uint16_t word48 = 0;
    uint8_t featureCount = 0;
    uint8_t runwayFeature = kNoRunwayFeature;
    uint16_t firstFeature = 0;

    std::string nameText() const;
    bool operator==(const OcdRecord&) const = default;
};

// Feature entry (Falcon4.fed), 32 bytes.
struct FedRecord {
    uint16_t ctIndex = 0;
    uint16_t unk1 = 0;
    // Domain, Class, Type, Subtype, Specific, Mode, Pad 1, Pad 2.
    std::array<uint8_t, 8> codes{};
    uint16_t value = 0;
    uint16_t unk2 = 0;
    float x = 0, y = 0, z = 0;
    int16_t heading = 0;
    int16_t unk3 = 0;
    bool operator==(const FedRecord&) const = default;
};

// Point header (Falcon4.phd), 28 bytes.
struct PhdRecord {
    uint16_t owner = 0;
    uint8_t listType = 0;
    uint8_t pointCount = 0;
    std::array<uint8_t, 6> features{kEmptyFeatureSlot, kEmptyFeatureSlot, kEmptyFeatureSlot,
                                    kEmptyFeatureSlot, kEmptyFeatureSlot, kEmptyFeatureSlot};
    uint16_t heading = 0;
    float sine = 0, cosine = 1;
    uint16_t firstPoint = 0;
    uint16_t textureId = 0;
    uint8_t runwayNumber = 0;
    uint8_t lrBuilding = 0;
    uint16_t next = 0; // 0 ends the chain
    bool operator==(const PhdRecord&) const = default;
};

// Point (Falcon4.pd), 12 bytes.
struct PdRecord {
    float x = 0, y = 0;
    uint16_t type = 0; // low 8 bits the point type; kFirstPointMark and kLastPointMark added
    uint16_t flag = 0;
    bool operator==(const PdRecord&) const = default;
};

struct FeatureEntry {
    FedRecord fed;
    std::array<uint8_t, kCtRecordSize> classRecord{};
    std::array<uint8_t, kFcdRecordSize> fcdRecord{};
    int lodNumber = -1; // the LOD of its class's Normal parent
    std::shared_ptr<const LodModel> model;
    bool on = true;
    bool runway = false; // the " - R" feature

    std::string name() const;                 // from the fcd record
    uint16_t normalParent() const;            // class record offset 60
    uint16_t parent(int slot) const;          // Normal, Repaired, Damaged, Destroyed, ...
    void setParent(int slot, uint16_t value); // into the class record copy
    uint8_t fileType() const { return classRecord[76]; }
    uint32_t fcdNumber() const; // class record offset 77
};

struct PointHeader {
    PhdRecord phd;
    std::vector<PdRecord> points;
};

// Where the objective came from: the objective data (its OCD number, with or without the Falcon4tree
// files) or an export file.
struct ObjectiveSource {
    enum class Kind { None, Data, ExportFile } kind = Kind::None;
    bool treeFiles = false;
    std::string exportPath;
};

struct ObjectiveState {
    ObjectiveSource source;
    int ocdNumber = -1;
    OcdRecord ocd;
    std::vector<FeatureEntry> features;
    std::vector<PointHeader> headers;
    bool changed = false;

    bool loaded() const { return source.kind != ObjectiveSource::Kind::None; }
    int totalPoints() const;
    // The first feature carrying the " - R" mark, or 255.
    uint8_t runwayFeature() const;
};

// The editor's lists: the active list, selections and the three clipboards.
struct ObjectiveLists {
    enum class List { Features = 1, Headers = 2, Points = 3 };
    List active = List::Features;
    int feature = -1, header = -1, point = -1;
    std::vector<FeatureEntry> featureClipboard;
    std::vector<PointHeader> headerClipboard;
    std::vector<PdRecord> pointClipboard;
};

// What the objective editor's item dialogs keep for the program run, and the window's click point.
struct ObjectiveEditMemory {
    float step = 1.0f;                              // the arrows' position step
    int increment = 1;                              // the heading step of "cw" and "ccw"
    std::array<float, 3> lastOffsets{};             // the offsets last applied
    std::optional<std::array<float, 2>> clickPoint; // model X and Y of the last Ctrl + right click
};

} // namespace ns
