#include "database/LodTextureTables.h"

#include "platform/BinaryIo.h"

#include <algorithm>
#include <cstring>

namespace ns {

namespace {

constexpr uint64_t kRootTextureFields = 36; // Root bytes 36 and 40: texture table offset and count

// Reads only the words it needs through readAt(position, bytes, count), all inside the image's size.
template <class ReadAt> std::vector<uint32_t> textureTableOf(uint64_t size, ReadAt readAt) {
    std::vector<uint32_t> numbers;
    uint8_t word[8];
    if (size < 4 || !readAt(0, word, 4)) return numbers;
    const uint64_t nodeArea = 4 * (uint64_t(ByteReader(word, 4).u32()) + 1);
    if (nodeArea + kRootTextureFields + 8 > size || !readAt(nodeArea + kRootTextureFields, word, 8))
        return numbers;
    ByteReader fields(word, 8);
    const uint64_t tableOffset = fields.u32();
    const int32_t count = fields.i32();
    if (count < 1 || nodeArea + tableOffset >= size) return numbers;
    // Only the numbers that lie inside the image are taken.
    const uint64_t take = std::min<uint64_t>(uint64_t(count), (size - (nodeArea + tableOffset)) / 4);
    std::vector<uint8_t> raw(std::size_t(take) * 4);
    if (!readAt(nodeArea + tableOffset, raw.data(), raw.size())) return numbers;
    numbers.resize(std::size_t(take));
    ByteReader table(raw);
    for (uint32_t& n : numbers)
        n = table.u32();
    return numbers;
}

} // namespace

std::vector<uint32_t> lodImageTextureTable(const uint8_t* image, std::size_t size) {
    return textureTableOf(size, [&](uint64_t pos, uint8_t* out, std::size_t n) {
        std::memcpy(out, image + pos, n);
        return true;
    });
}

std::optional<std::vector<std::vector<uint32_t>>> readLodTextureTables(const HdrFile& hdr,
                                                                       const std::filesystem::path& lodFile) {
    BinaryFile file;
    if (!file.open(lodFile, BinaryFile::Mode::Read)) return std::nullopt;
    const uint64_t fileSize = file.size();
    const auto lods = hdr.heldLods();
    std::vector<std::vector<uint32_t>> tables(lods.size());
    for (std::size_t l = 0; l < lods.size(); ++l) {
        const LodRecord& rec = lods[l];
        if (rec.byteSize == 0 || rec.fileOffset >= fileSize) continue;
        const uint64_t start = rec.fileOffset;
        const uint64_t size = std::min<uint64_t>(rec.byteSize, fileSize - start);
        tables[l] = textureTableOf(size, [&](uint64_t pos, uint8_t* out, std::size_t n) {
            return file.seek(start + pos) && (file.bytes(out, n), !file.isShort());
        });
    }
    return tables;
}

} // namespace ns
