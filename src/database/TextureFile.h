#pragma once
// Reading a texture's packed bytes from KoreaObj.tex, shared by the editor and the viewer.
#include "platform/BinaryIo.h"

#include <cstdint>
#include <vector>

namespace ns {

// The packed bytes of a texture, as far as the file (of fileSize bytes) holds them.
void readPackedBytes(BinaryFile& file, uint64_t fileSize, uint32_t offset, uint32_t packedSize,
                     std::vector<uint8_t>& out);

} // namespace ns
