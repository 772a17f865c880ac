/*
 * Reads the texture table of each LOD image straight from its Root, without parsing the rest of
 * the image. One template does all the bounds arithmetic and takes a reader callback, so an image
 * in memory and each LOD inside a file share the same checks. The first word of an image sets the
 * size of the area before the Root; the Root's fields there give the table's offset and count. The
 * file version walks the directory, clips each image to the file's end and records the first LOD
 * it could not read whole.
 */
#include "database/LodTextureTables.h"

#include "platform/BinaryIo.h"

#include <algorithm>
#include <cstring>

namespace ns {

namespace {

constexpr uint64_t kRootTextureFields = 36; // Root bytes 36 and 40: texture table offset and count

// Reads only the words it needs through readAt(position, bytes, count), all inside the image's size.
// whole is cleared when the table could not be read completely.
template <class ReadAt> std::vector<uint32_t> textureTableOf(uint64_t size, ReadAt readAt, bool& whole) {
    std::vector<uint32_t> numbers;
    uint8_t word[8];
    whole = false;
    if (size < 4 || !readAt(0, word, 4)) return numbers;
    // Four bytes for each of (first word + 1). For example, a first word of 9 gives 40, so the
    // Root's texture fields are read at 76 and 80.
    const uint64_t nodeArea = 4 * (uint64_t(ByteReader(word, 4).u32()) + 1);
    if (nodeArea + kRootTextureFields + 8 > size || !readAt(nodeArea + kRootTextureFields, word, 8))
        return numbers;
    ByteReader fields(word, 8);
    const uint64_t tableOffset = fields.u32();
    const int32_t count = fields.i32();
    // A count below 1 is an empty table, not damage, so whole stays true for it.
    whole = true;
    if (count < 1) return numbers;
    // Computed in 64 bits so that a huge count cannot wrap. Example: size 100, nodeArea 40,
    // tableOffset 20, count 12 gives 108 > 100, so whole is false and take is min(12, 40 / 4) =
    // 10.
    whole = nodeArea + tableOffset + 4 * uint64_t(count) <= size;
    // whole is already false here, since the count is at least 1.
    if (nodeArea + tableOffset >= size) return numbers;
    // Only the numbers that lie inside the image are taken.
    const uint64_t take = std::min<uint64_t>(uint64_t(count), (size - (nodeArea + tableOffset)) / 4);
    std::vector<uint8_t> raw(std::size_t(take) * 4);
    if (!readAt(nodeArea + tableOffset, raw.data(), raw.size())) {
        whole = false;
        return numbers;
    }
    numbers.resize(std::size_t(take));
    ByteReader table(raw);
    for (uint32_t& n : numbers)
        n = table.u32();
    return numbers;
}

} // namespace

std::vector<uint32_t> lodImageTextureTable(const uint8_t* image, std::size_t size) {
    bool whole = false;
    return textureTableOf(
        size,
        [&](uint64_t pos, uint8_t* out, std::size_t n) {
            // textureTableOf only asks for ranges inside size, so this reader needs no checks of
            // its own.
            std::memcpy(out, image + pos, n);
            return true;
        },
        whole);
}

std::optional<std::vector<std::vector<uint32_t>>>
readLodTextureTables(const HdrFile& hdr, const std::filesystem::path& lodFile, UnreadableLod* unreadable) {
    BinaryFile file;
    if (!file.open(lodFile, BinaryFile::Mode::Read)) return std::nullopt;
    const uint64_t fileSize = file.size();
    const uint32_t count = std::min(hdr.lodCount, kMaxLods);
    std::vector<std::vector<uint32_t>> tables(count);
    auto damaged = [&](uint32_t l, const char* why) {
        // Only the first damaged LOD is kept, and only if the caller passed an UnreadableLod whose
        // lod is still negative.
        if (unreadable && unreadable->lod < 0) *unreadable = {int(l), why};
    };
    for (uint32_t l = 0; l < count; ++l) {
        const LodRecord& rec = hdr.lods[l];
        if (rec.byteSize == 0) continue;
        // An image that runs past the end is reported, but the part of it inside the file is still
        // read.
        if (uint64_t(rec.fileOffset) + rec.byteSize > fileSize)
            damaged(l, "it lies beyond the end of the file");
        if (rec.fileOffset >= fileSize) continue;
        const uint64_t start = rec.fileOffset;
        const uint64_t size = std::min<uint64_t>(rec.byteSize, fileSize - start);
        bool whole = false;
        tables[l] = textureTableOf(
            size,
            [&](uint64_t pos, uint8_t* out, std::size_t n) {
                // A failed seek or a short read clears whole in textureTableOf.
                return file.seek(start + pos) && (file.bytes(out, n), !file.isShort());
            },
            whole);
        if (!whole) damaged(l, "its texture table lies outside its image");
    }
    return tables;
}

} // namespace ns
