#pragma once
// A database with ten objectives laid out by hand in the four objective files (PHD record 0 spare, every
// block contiguous), three feature classes with models and one objective class.
#include "support/SampleDb.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ns::test {

struct FeatureSpec {
    int ct = 0;
    float x = 0, y = 0, z = 0;
    int16_t heading = 0;
};
struct PointSpec {
    float x = 0, y = 0;
    uint16_t type = 3;
};
struct HeaderSpec {
    int listType = 1;
    std::array<uint8_t, 6> slots{255, 255, 255, 255, 255, 255};
    uint16_t heading = 0;
    std::vector<PointSpec> points;
};
struct ObjectiveSpec {
    std::vector<FeatureSpec> features;
    std::vector<HeaderSpec> headers;
    uint8_t runway = 255;
};

// Objective k of the default layout: k % 3 + 1 features, (k + 1) % 3 headers of 1 + h points.
std::vector<ObjectiveSpec> defaultObjectives();

struct ObjectiveFixture : SampleDb {
    explicit ObjectiveFixture(const std::vector<ObjectiveSpec>& objectives = defaultObjectives());
    std::vector<ObjectiveSpec> objectives;
    // Rewrites the objective files from the specs.
    void writeObjectives();
    std::vector<uint8_t> file(const std::string& name) const { return readBytes(objects / name); }
    // Every file of the objects folder by name.
    std::map<std::string, std::vector<uint8_t>> snapshot() const;
};

// Little-endian fields of a counted file's record.
uint16_t recordU16(const std::vector<uint8_t>& file, int recordSize, int record, int offset);
int recordCount(const std::vector<uint8_t>& file);

} // namespace ns::test
