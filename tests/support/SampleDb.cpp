/*
 * Builds the sample object database byte by byte for tests: free functions make the class table,
 * class data files and LOD images, and SampleDb places them in a temporary folder. The constructor
 * creates the objects and start folders, points the workspace settings at them and primes the
 * in-memory header. writeDatabase then fills the header's LOD and parent directories and writes
 * both files, and writeClasses writes the class files. imageOf reads the LOD file back through the
 * in-memory directory, so it sees whatever the test has since changed in ws.hdr.
 */
#include "support/SampleDb.h"

#include "database/ClassTable.h"
#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace ns::test {

namespace {
// Each byte in [from, to) depends on its position and the seed, cut to 8 bits: for i = 2 and seed
// 3 it is 2*7 + 3*13 + 1 = 54. Bytes that no field overwrites keep this pattern, so a test can
// tell whether they come back unchanged.
void fillPattern(std::vector<uint8_t>& bytes, std::size_t from, std::size_t to, int seed) {
    for (std::size_t i = from; i < to; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + static_cast<std::size_t>(seed) * 13 + 1);
}
} // namespace

std::vector<uint8_t> classTableBytes(const std::vector<ClassSpec>& classes) {
    // The table is a 2-byte count followed by 81-byte records, so two classes take 2 + 162 = 164
    // bytes.
    std::vector<uint8_t> bytes(2 + 81 * classes.size());
    fillPattern(bytes, 2, bytes.size(), 3);
    ByteWriter w;
    // The writer starts from the patterned bytes and seeks back to 0, so the count goes to the
    // front and each field lands at its offset between patterned bytes.
    w.buffer() = bytes;
    w.seek(0);
    w.u16(static_cast<uint32_t>(classes.size()));
    for (std::size_t k = 0; k < classes.size(); ++k) {
        const ClassSpec& c = classes[k];
        // Record k starts at 2 + 81k (83 for k = 1). The six codes go at +8, the bubble float at
        // +24 and the seven parents at +60..73. After them come altIndex at +74, fileType at +76
        // and recordIndex at +77..80, which ends exactly at the record's end.
        std::size_t at = 2 + 81 * k;
        w.seek(at + 8);
        for (uint8_t code : c.codes)
            w.u8(code);
        w.seek(at + 24);
        w.f32(c.bubble);
        w.seek(at + 60);
        for (uint16_t p : c.parents)
            w.u16(p);
        w.u16(c.altIndex);
        w.u8(c.fileType);
        w.u32(c.recordIndex);
    }
    return w.take();
}

std::vector<uint8_t> classDataBytes(int fileType, const std::vector<std::string>& names) {
    // The layout for the file type supplies the record size and the name field's offset and
    // length.
    ClassDataLayout layout = classDataLayout(fileType);
    std::vector<uint8_t> bytes(2 + std::size_t(layout.recordSize) * names.size());
    fillPattern(bytes, 2, bytes.size(), fileType);
    // The record count is stored low byte first.
    bytes[0] = static_cast<uint8_t>(names.size());
    bytes[1] = static_cast<uint8_t>(names.size() >> 8);
    for (std::size_t j = 0; j < names.size(); ++j) {
        // Each name is copied into the name field of record j. A longer name is cut to nameLength,
        // and a shorter one is padded with zeros.
        std::size_t at = 2 + std::size_t(layout.recordSize) * j + std::size_t(layout.nameOffset);
        for (int i = 0; i < layout.nameLength; ++i)
            bytes[at + std::size_t(i)] =
                i < static_cast<int>(names[j].size()) ? uint8_t(names[j][std::size_t(i)]) : 0;
    }
    return bytes;
}

// The first two words are a node count of 1 and one tag of 2, and the Root starts at byte 8. The
// table offsets count from byte 8, so they stay right when rootImageWithNodeCount puts another
// prefix in front. With 2 vectors and 1 normal, the vectors sit at 48, the normals at 72 and the
// textures at 84.
std::vector<uint8_t> rootImage(int vectors, int normals, int textures, int seed) {
    ByteWriter w;
    w.u32(1);
    w.u32(2);
    w.u32(0x465168);
    w.i32(-1);
    w.u32(48);
    w.u32(static_cast<uint32_t>(vectors));
    w.u32(0);
    w.i32(-1);
    w.u32(static_cast<uint32_t>(48 + 12 * vectors));
    w.u32(static_cast<uint32_t>(normals));
    w.i32(-1);
    w.u32(static_cast<uint32_t>(48 + 12 * (vectors + normals)));
    w.u32(static_cast<uint32_t>(textures));
    w.i32(-1);
    for (int i = 0; i < 3 * vectors; ++i)
        w.f32(static_cast<float>(seed * 1000 + i));
    for (int i = 0; i < 3 * normals; ++i)
        w.f32(i % 3 == 2 ? 1.0f : 0.0f);
    for (int i = 0; i < textures; ++i)
        w.u32(static_cast<uint32_t>(i));
    return w.take();
}

std::vector<uint8_t> rootImageWithNodeCount(int nodeCount, int seed) {
    // The first 8 bytes of the Root image (count 1 and its tag) are dropped, and nodeCount plus
    // that many tags of 2 go in their place. For nodeCount 3, that makes 16 bytes before the Root.
    std::vector<uint8_t> root = rootImage(2, 1, 0, seed);
    ByteWriter w;
    w.u32(static_cast<uint32_t>(nodeCount));
    for (int i = 0; i < nodeCount; ++i)
        w.u32(2);
    w.bytes(root.data() + 8, root.size() - 8);
    return w.take();
}

// Member order matters here: root must exist before objects and start are derived from it, and
// store before ws is built on it.
SampleDb::SampleDb() : objects(root / "objects"), start(root / "start"), ws(store) {
    std::filesystem::create_directories(objects);
    std::filesystem::create_directories(start);
    useHeaderPath(ws.settings, store, hdrFile().string());
    ws.settings.startFolder = withTrailingSeparator(start.string());
    ws.settings.tempLodPath = (start / "Temp.lod").string();
    ws.hdr.clear();
    ws.hdr.path = hdrFile();
    ws.hdr.colorCount = ws.hdr.colorCount2 = 1;
    ws.hdr.paletteCount = 1;
    ws.hdr.textureCount = 1;
    ws.hdr.maxNodes = 5000;
}

void SampleDb::writeDatabase(const std::vector<LodSpec>& lods, const std::vector<std::vector<int>>& parents) {
    std::vector<uint8_t> file;
    ws.hdr.lodCount = static_cast<uint32_t>(lods.size());
    for (std::size_t n = 0; n < lods.size(); ++n) {
        LodRecord& rec = ws.hdr.lods[n];
        rec = LodRecord{};
        rec.word0 = static_cast<uint32_t>(n); // proves the untouched words survive
        // An empty image leaves the record's offset and size at their defaults. The 0xEE gap still
        // follows every entry, so with images of 100 and 50 bytes and a gap of 10 after the first,
        // the second starts at 110.
        if (!lods[n].image.empty()) {
            rec.fileOffset = static_cast<uint32_t>(file.size());
            rec.byteSize = static_cast<uint32_t>(lods[n].image.size());
            file.insert(file.end(), lods[n].image.begin(), lods[n].image.end());
        }
        file.insert(file.end(), lods[n].gapAfter, uint8_t(0xEE));
    }
    ws.hdr.parentCount = static_cast<uint32_t>(parents.size());
    for (std::size_t p = 0; p < parents.size(); ++p) {
        ws.hdr.parents[p] = ParentRecord{};
        // Parent p gets radius 30 + p, and its i-th LOD reference gets distance 1000*(i+1).
        ws.hdr.parents[p].radius = 30.0f + float(p);
        ws.hdr.parents[p].nLOD = static_cast<uint8_t>(parents[p].size());
        for (std::size_t i = 0; i < parents[p].size(); ++i)
            ws.hdr.parentData[p].lods[i] =
                LodRef{LodRef::fromLodNumber(parents[p][i]), 1000.0f * float(i + 1)};
    }
    // The LOD file is written first. ASSERT_TRUE returns from this method on failure, so a header
    // that fails to save stops the test here.
    writeBytes(lodFile(), file);
    ASSERT_TRUE(ws.hdr.writeFile(hdrFile()));
}

void SampleDb::writeClasses(const std::vector<ClassSpec>& classes) {
    writeBytes(objects / "Falcon4.ct", classTableBytes(classes));
    // Each of the five file types gets four records. Each name is the data file's name from
    // character 8 on, followed by a space and the record number.
    for (int type : {1, 3, 4, 5, 6}) {
        std::vector<std::string> names;
        for (int j = 0; j < 4; ++j)
            names.push_back(std::string(classDataLayout(type).fileName).substr(8) + " " + std::to_string(j));
        writeBytes(objects / classDataLayout(type).fileName, classDataBytes(type, names));
    }
}

std::vector<uint8_t> SampleDb::imageOf(int n) const {
    auto file = readBytes(lodFile());
    const LodRecord& rec = ws.hdr.lods[static_cast<std::size_t>(n)];
    // An entry reaching past the end of the file yields no bytes, and the sum is taken in 64 bits
    // so it cannot wrap.
    if (uint64_t(rec.fileOffset) + rec.byteSize > file.size()) return {};
    return {file.begin() + rec.fileOffset, file.begin() + rec.fileOffset + rec.byteSize};
}

std::vector<ClassSpec> classesUsing(const std::vector<int>& parents) {
    std::vector<ClassSpec> classes;
    for (std::size_t k = 0; k < parents.size(); ++k) {
        ClassSpec c;
        // Only the first parent slot is set. recordIndex cycles 0..3, matching the four records
        // that writeClasses writes per data file.
        c.parents[0] = static_cast<uint16_t>(parents[k]);
        c.fileType = 5;
        c.recordIndex = static_cast<uint32_t>(k % 4);
        classes.push_back(c);
    }
    return classes;
}

} // namespace ns::test
