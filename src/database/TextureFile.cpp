/*
 * Reads a texture's packed bytes, clipped to the part that the file actually holds.
 */
#include "database/TextureFile.h"

#include <algorithm>

namespace ns {

void readPackedBytes(BinaryFile& file, uint64_t fileSize, uint32_t offset, uint32_t packedSize,
                     std::vector<uint8_t>& out) {
    // With offset 90, packedSize 30 and a 100-byte file, 10 bytes are read; an offset of 100 or
    // more reads none.
    const uint64_t present = offset < fileSize ? std::min<uint64_t>(packedSize, fileSize - offset) : 0;
    out.resize(static_cast<std::size_t>(present));
    if (present > 0 && file.seek(offset)) file.bytes(out.data(), out.size());
}

} // namespace ns
