/*
 * Loads and saves the object header the slow way, one field at a time through ByteReader and
 * ByteWriter, as a yardstick for the header's own code. referenceLoad drives loadTables with a
 * begin callback that is called before each table, which lets it record the first table during
 * which the reader ran short. loadTables clears everything first and then reads the tables in file
 * order. A bad colour, texture, LOD, parent, slot, dynamic or LOD-reference count returns at once
 * with the tables read so far. A bad palette count only sets the status and loading goes on.
 * referenceSerialize clamps the counts in place and writes the same order back, and
 * headerDifference compares two headers scalar by scalar and then table by table, byte for byte.
 */
#include "support/HeaderReference.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ns::test {

namespace {

// Resets every scalar and the whole of every table, so entries beyond the counts read, and padding
// bytes, are zero and the byte compares in tableDifference see equal headers as equal.
void clearAll(HdrFile& hdr) {
    hdr.loadStatus = HdrOk;
    hdr.endsAt = -1;
    hdr.shortTable = nullptr;
    hdr.headerWord = hdr.colorCount = hdr.colorCount2 = hdr.paletteCount = hdr.textureCount = 0;
    hdr.maxCompressedSize = hdr.maxNodes = hdr.lodCount = hdr.parentCount = 0;
    // Every entry, whatever was written: one block per table (a cleared entry is all zero bits).
    auto wipe = [](auto& table) {
        using T = typename std::decay_t<decltype(table)>::value_type;
        std::memset(static_cast<void*>(table.data()), 0, table.size() * sizeof(T));
    };
    wipe(hdr.colors);
    wipe(hdr.palettes);
    wipe(hdr.textures);
    wipe(hdr.lods);
    wipe(hdr.parents);
    wipe(hdr.parentData);
}

void readPosition(ByteReader& r, Position& p) {
    p.x = r.f32();
    p.y = r.f32();
    p.z = r.f32();
}

// begin is called with the name of the table about to be read; the callback in referenceLoad uses
// it to learn which table was in progress when the reader ran short.
template <class Begin> HdrStatus loadTables(HdrFile& h, ByteReader& r, Begin& begin) {
    clearAll(h);
    HdrStatus status = HdrOk;
    h.headerWord = r.u32();
    h.colorCount = r.u32();
    // Returns before colorCount2 is read, so it stays cleared.
    if (h.colorCount == 0 || h.colorCount > kMaxColors) return HdrColorOverrun;
    h.colorCount2 = r.u32();
    for (uint32_t i = 0; i < h.colorCount; ++i) {
        ColorEntry& c = h.colors[i];
        c.red = r.f32();
        c.green = r.f32();
        c.blue = r.f32();
        c.alpha = r.f32();
    }
    begin("palette");
    h.paletteCount = r.u32();
    // A palette overrun does not stop the load: the status is kept and returned at the end unless
    // a later check returns first.
    if (h.paletteCount == 0 || h.paletteCount > kMaxPalettes) status = HdrPaletteOverrun;
    // Stores at most kMaxPalettes entries; the rest are skipped below at 1032 bytes each (256 × 4
    // channel bytes plus two words), so the texture table is read from the right place.
    uint32_t stored = std::min(h.paletteCount, kMaxPalettes);
    for (uint32_t i = 0; i < stored; ++i) {
        PaletteEntry& p = h.palettes[i];
        for (int s = 0; s < 256; ++s) {
            p.red[s] = r.u8();
            p.green[s] = r.u8();
            p.blue[s] = r.u8();
            p.fourth[s] = r.u8();
        }
        p.word0 = r.u32();
        p.word1 = r.u32();
    }
    if (h.paletteCount > stored) r.skip(std::size_t(h.paletteCount - stored) * 1032);
    begin("texture");
    h.textureCount = r.u32();
    if (h.textureCount == 0 || h.textureCount > kMaxTextures) return HdrTextureOverrun;
    h.maxCompressedSize = r.u32();
    for (uint32_t i = 0; i < h.textureCount; ++i) {
        TextureEntry& t = h.textures[i];
        for (uint32_t* f : {&t.fileOffset, &t.compressedSize, &t.sideLength, &t.word3, &t.word4, &t.flags,
                            &t.chromaKey, &t.word7, &t.paletteIndex, &t.word9})
            *f = r.u32();
    }
    begin("LOD");
    h.maxNodes = r.u32();
    h.lodCount = r.u32();
    if (h.lodCount == 0 || h.lodCount > kMaxLods) return HdrLodOverrun;
    for (uint32_t i = 0; i < h.lodCount; ++i) {
        LodRecord& l = h.lods[i];
        for (uint32_t* f : {&l.word0, &l.word1, &l.word2, &l.fileOffset, &l.byteSize})
            *f = r.u32();
    }
    begin("parent record");
    h.parentCount = r.u32();
    if (h.parentCount == 0 || h.parentCount > kMaxParents) return HdrParentOverrun;
    for (uint32_t i = 0; i < h.parentCount; ++i) {
        ParentRecord& p = h.parents[i];
        for (float* f : {&p.radius, &p.minX, &p.maxX, &p.minY, &p.maxY, &p.minZ, &p.maxZ})
            *f = r.f32();
        p.dword1 = r.u32();
        p.dword2 = r.u32();
        p.textureSets = r.u16();
        p.dynamicCount = r.u16();
        p.nLOD = r.u8();
        p.nSwitch = r.u8();
        p.nDOF = r.u8();
        p.nSlot = r.u8();
        p.iUnk1 = r.u16();
        p.iUnk2 = r.u16();
    }
    begin("parent data");
    // Parent data follows all the records; each parent's counts are checked only when its data is
    // reached, so an overrun in parent 2 returns with parents 0 and 1 already filled.
    for (uint32_t i = 0; i < h.parentCount; ++i) {
        const ParentRecord& p = h.parents[i];
        ParentData& d = h.parentData[i];
        if (p.nSlot > kMaxSlots) return HdrSlotOverrun;
        for (uint32_t s = 0; s < p.nSlot; ++s)
            readPosition(r, d.slots[s]);
        if (p.dynamicCount > kMaxDynamics) return HdrDynamicOverrun;
        for (uint32_t s = 0; s < p.dynamicCount; ++s)
            readPosition(r, d.dynamics[s]);
        if (p.nLOD > kMaxLodRefs) return HdrLodRefOverrun;
        for (uint32_t s = 0; s < p.nLOD; ++s) {
            d.lods[s].reference = r.i32();
            d.lods[s].distance = r.f32();
        }
    }
    // Reaching here means only HdrOk or HdrPaletteOverrun.
    return status;
}

// Reports the first differing entry by index, or "size" when every common entry matches but the
// capacities differ.
template <class T>
std::string tableDifference(const char* name, const MarkedTable<T>& a, const MarkedTable<T>& b) {
    // One block compare of the whole capacity; the entry is looked for only when they differ.
    if (a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0) return {};
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0)
            return std::string(name) + " entry " + std::to_string(i);
    return std::string(name) + " size";
}

} // namespace

// Returns the same status it stores in hdr.loadStatus.
HdrStatus referenceLoad(HdrFile& hdr, const std::vector<uint8_t>& bytes) {
    ByteReader r(bytes);
    const char* table = "colour";
    // On each table change, the table just finished is recorded if the reader is already short;
    // only the first such table is kept.
    auto begin = [&](const char* next) {
        if (r.isShort() && !hdr.shortTable) hdr.shortTable = table;
        table = next;
    };
    hdr.loadStatus = loadTables(hdr, r, begin);
    // Checks the last table in progress, which after an early return is the one that failed, not
    // the parent data.
    begin(nullptr);
    // endsAt is the file length only when some table ran short, otherwise -1.
    hdr.endsAt = hdr.shortTable ? static_cast<int64_t>(bytes.size()) : -1;
    return hdr.loadStatus;
}

// The clamps are written back into h, so after a save h holds exactly what the bytes say; maxNodes
// is raised to at least kMinMaxNodes, not lowered.
std::vector<uint8_t> referenceSerialize(HdrFile& h) {
    h.colorCount = std::min(h.colorCount, kMaxColors);
    h.paletteCount = std::min(h.paletteCount, kMaxPalettes);
    h.textureCount = std::min(h.textureCount, kMaxTextures);
    h.lodCount = std::min(h.lodCount, kMaxLods);
    h.parentCount = std::min(h.parentCount, kMaxParents);
    h.maxNodes = std::max(h.maxNodes, kMinMaxNodes);
    ByteWriter w;
    w.u32(h.headerWord);
    w.u32(h.colorCount);
    w.u32(h.colorCount2);
    for (uint32_t i = 0; i < h.colorCount; ++i) {
        const ColorEntry& c = h.colors[i];
        for (float f : {c.red, c.green, c.blue, c.alpha})
            w.f32(f);
    }
    w.u32(h.paletteCount);
    for (uint32_t i = 0; i < h.paletteCount; ++i) {
        const PaletteEntry& p = h.palettes[i];
        for (int s = 0; s < 256; ++s) {
            w.u8(p.red[s]);
            w.u8(p.green[s]);
            w.u8(p.blue[s]);
            w.u8(p.fourth[s]);
        }
        w.u32(p.word0);
        w.u32(p.word1);
    }
    w.u32(h.textureCount);
    w.u32(h.maxCompressedSize);
    for (uint32_t i = 0; i < h.textureCount; ++i) {
        const TextureEntry& t = h.textures[i];
        for (uint32_t v : {t.fileOffset, t.compressedSize, t.sideLength, t.word3, t.word4, t.flags,
                           t.chromaKey, t.word7, t.paletteIndex, t.word9})
            w.u32(v);
    }
    w.u32(h.maxNodes);
    w.u32(h.lodCount);
    for (uint32_t i = 0; i < h.lodCount; ++i) {
        const LodRecord& l = h.lods[i];
        for (uint32_t v : {l.word0, l.word1, l.word2, l.fileOffset, l.byteSize})
            w.u32(v);
    }
    w.u32(h.parentCount);
    for (uint32_t i = 0; i < h.parentCount; ++i) {
        ParentRecord& p = h.parents[i];
        // Each record's counts are clamped before it is written, so the data pass below writes as
        // many entries as the record announces.
        p.nSlot = std::min<uint8_t>(p.nSlot, kMaxSlots);
        p.dynamicCount = std::min<uint16_t>(p.dynamicCount, kMaxDynamics);
        p.nLOD = std::min<uint8_t>(p.nLOD, kMaxLodRefs);
        for (float f : {p.radius, p.minX, p.maxX, p.minY, p.maxY, p.minZ, p.maxZ})
            w.f32(f);
        w.u32(p.dword1);
        w.u32(p.dword2);
        w.u16(p.textureSets);
        w.u16(p.dynamicCount);
        w.u8(p.nLOD);
        w.u8(p.nSwitch);
        w.u8(p.nDOF);
        w.u8(p.nSlot);
        w.u16(p.iUnk1);
        w.u16(p.iUnk2);
    }
    for (uint32_t i = 0; i < h.parentCount; ++i) {
        const ParentRecord& p = h.parents[i];
        ParentData& d = h.parentData[i];
        for (uint32_t s = 0; s < p.nSlot; ++s)
            for (float f : {d.slots[s].x, d.slots[s].y, d.slots[s].z})
                w.f32(f);
        for (uint32_t s = 0; s < p.dynamicCount; ++s)
            for (float f : {d.dynamics[s].x, d.dynamics[s].y, d.dynamics[s].z})
                w.f32(f);
        for (uint32_t s = 0; s < p.nLOD; ++s) {
            // A reference of -1 is written as 0, and h is changed to match.
            if (d.lods[s].reference == -1) d.lods[s].reference = 0;
            w.i32(d.lods[s].reference);
            w.f32(d.lods[s].distance);
        }
    }
    return w.take();
}

std::string headerDifference(const HdrFile& a, const HdrFile& b) {
    // All scalars are widened to int64_t, so unsigned words, the status and endsAt compare in one
    // vector.
    auto scalars = [](const HdrFile& h) {
        return std::vector<int64_t>{h.headerWord,   h.colorCount,        h.colorCount2, h.paletteCount,
                                    h.textureCount, h.maxCompressedSize, h.maxNodes,    h.lodCount,
                                    h.parentCount,  h.loadStatus,        h.endsAt};
    };
    if (scalars(a) != scalars(b)) return "scalars";
    // Short-table names are compared by text, not by pointer.
    if ((a.shortTable == nullptr) != (b.shortTable == nullptr) ||
        (a.shortTable && std::string(a.shortTable) != b.shortTable))
        return "short table";
    // Tables are checked in file order and the first difference found is returned.
    for (const std::string& d :
         {tableDifference("colour", a.colors, b.colors), tableDifference("palette", a.palettes, b.palettes),
          tableDifference("texture", a.textures, b.textures), tableDifference("LOD", a.lods, b.lods),
          tableDifference("parent", a.parents, b.parents),
          tableDifference("parent data", a.parentData, b.parentData)})
        if (!d.empty()) return d;
    return {};
}

} // namespace ns::test
