#pragma once
// The byte layouts of the four objective files and their names for list and point types.
#include "platform/BinaryIo.h"
#include "session/ObjectiveState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ns {

OcdRecord readOcd(ByteReader& r);
FedRecord readFed(ByteReader& r);
PhdRecord readPhd(ByteReader& r);
PdRecord readPd(ByteReader& r);
void writeOcd(ByteWriter& w, const OcdRecord& v);
void writeFed(ByteWriter& w, const FedRecord& v);
void writePhd(ByteWriter& w, const PhdRecord& v);
void writePd(ByteWriter& w, const PdRecord& v);

// A counted game file in memory: a 16-bit record count, then records of one size.
struct CountedFile {
    int recordSize = 0;
    std::vector<uint8_t> bytes;

    int count() const;
    // Whether the bytes hold the count and every record it promises.
    bool whole() const;
    bool holds(int64_t record) const { return record >= 0 && record < count() && whole(); }
    ByteReader record(int j) const;
    const uint8_t* recordData(int j) const { return bytes.data() + 2 + std::size_t(recordSize) * j; }
    void setCount(int n);
    // Exactly the records of the count: what a rewrite leaves behind.
    std::vector<uint8_t> trimmed() const;
};

// "%d)%s" names of the 18 list types and 20 point types; "%d) ?" outside the tables.
std::string listTypeName(int listType);
std::string pointTypeName(int pointType);
constexpr int kListTypeCount = 18;
constexpr int kPointTypeCount = 20;

} // namespace ns
