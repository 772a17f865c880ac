#pragma once
// A small object database built by code in a temporary folder: header, KoreaObj.lod made of raw LOD
// images, the class table and the class data files. Bytes are laid out by hand here, independently of
// the editor's own readers and writers.
#include "platform/SettingsStore.h"
#include "session/Workspace.h"
#include "support/TempDir.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ns::test {

struct ClassSpec {
    std::array<uint8_t, 6> codes{}; // domain, class, type, subtype, specific, mode
    std::array<uint16_t, 7> parents{};
    uint16_t altIndex = 0;
    uint8_t fileType = 0;
    uint32_t recordIndex = 0;
    float bubble = 0;
};

// Falcon4.ct with the given classes; the bytes the editor does not interpret get a pattern of their own.
std::vector<uint8_t> classTableBytes(const std::vector<ClassSpec>& classes);
// A class data file of a File Type whose records 0..n-1 carry the names (cut to the name field).
std::vector<uint8_t> classDataBytes(int fileType, const std::vector<std::string>& names);

// A LOD image holding only a Root with tables of the given sizes; the vector values derive from seed so
// that every image has bytes of its own.
std::vector<uint8_t> rootImage(int vectors, int normals, int textures, int seed);
// The same Root image with extra DOF-less node count: the first word says nodeCount and that many tags
// precede the Root (tags after the first are 2 as well); for node-count tests.
std::vector<uint8_t> rootImageWithNodeCount(int nodeCount, int seed);

// One directory entry of the sample: an image, optional unused bytes after it, or an empty slot.
struct LodSpec {
    std::vector<uint8_t> image; // empty: a directory slot with byteSize 0
    uint32_t gapAfter = 0;
};

struct SampleDb {
    SampleDb();
    TempDir root;
    std::filesystem::path objects; // the objects folder
    std::filesystem::path start;   // the start folder with Temp.lod
    MemorySettingsStore store;
    Workspace ws;

    // Writes KoreaObj.lod from the specs in order and fills the header's LOD directory; parents[i] lists
    // the LOD numbers of parent i; then saves the header.
    void writeDatabase(const std::vector<LodSpec>& lods, const std::vector<std::vector<int>>& parents);
    // Writes Falcon4.ct and the five class data files (names by record number).
    void writeClasses(const std::vector<ClassSpec>& classes);

    std::filesystem::path lodFile() const { return objects / "KoreaObj.lod"; }
    std::filesystem::path hdrFile() const { return objects / "KoreaObj.hdr"; }
    // The image bytes of LOD n as the directory in memory says.
    std::vector<uint8_t> imageOf(int n) const;
};

// A class per parent: class k uses parent k as its Normal parent.
std::vector<ClassSpec> classesUsing(const std::vector<int>& parents);

} // namespace ns::test
