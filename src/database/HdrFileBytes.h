#pragma once
// The object header's bytes written into a buffer that is reused from save to save, for callers that save
// many times (the fuzzer): a full header is over a megabyte, and fresh memory for each save cost more than
// the save itself.
#include "database/HdrFile.h"

#include <cstdint>
#include <vector>

namespace ns {

// The bytes HdrFile::serialize returns, with the same clamping written back; the buffer's old contents
// are overwritten and its size set.
void serializeHdrInto(HdrFile& hdr, std::vector<uint8_t>& bytes);

} // namespace ns
