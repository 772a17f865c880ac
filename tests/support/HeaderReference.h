#pragma once
// The object header's load and save done the straightforward way, field by field through the byte
// reader and writer, clearing every table in full. The header's block reads and writes are checked
// against it: same tables, same status, same bytes.
#include "database/HdrFile.h"

#include <cstdint>
#include <vector>

namespace ns::test {

// Loads bytes into hdr as the header's load does (status, where a short file ended, the tables).
HdrStatus referenceLoad(HdrFile& hdr, const std::vector<uint8_t>& bytes);
// Saves hdr as the header's serialize does, with the same clamping written back.
std::vector<uint8_t> referenceSerialize(HdrFile& hdr);
// Empty when both hold the same scalars and tables (every entry of every table, bit for bit), else
// the first difference.
std::string headerDifference(const HdrFile& a, const HdrFile& b);

} // namespace ns::test
