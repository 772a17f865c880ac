#pragma once
// Single fields of the class files, read or patched in place by their record offsets. Every read is
// empty and every write false when the file is missing or the record lies beyond its end; nothing is
// then written.
#include "database/AppSettings.h"
#include "database/ClassTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ns {

// Bubble distance (feet) of class record ctNumber in Falcon4.ct.
std::optional<float> readBubbleDistance(const AppSettings& settings, int ctNumber);
bool writeBubbleDistance(const AppSettings& settings, int ctNumber, float feet);

// Deagg distance (miles) of an objective record in Falcon4.ocd, or Falcon4tree.ocd when treeFile.
std::optional<int16_t> readDeaggDistance(const AppSettings& settings, int record, bool treeFile);
bool writeDeaggDistance(const AppSettings& settings, int record, bool treeFile, int16_t miles);

// The five NCTR bytes of a vehicle record in Falcon4.vcd.
using NctrText = std::array<uint8_t, 5>;
std::optional<NctrText> readNctr(const AppSettings& settings, int record);
bool writeNctr(const AppSettings& settings, int record, const NctrText& text);

// What the used-by reports read straight from a class record.
struct ClassRecordLinks {
    std::array<uint16_t, kClassParentSlots> parents{};
    uint8_t fileType = 0;
    uint32_t recordIndex = 0;
};
// Every record of Falcon4.ct as it is on disk; empty when the file is missing or its size does not
// agree with its count (see classTableShape).
std::optional<std::vector<ClassRecordLinks>> readClassRecordLinks(const AppSettings& settings);

} // namespace ns
