#include "database/HdrFile.h"

#include "database/DatabaseJournal.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace ns {

namespace {
constexpr std::size_t kColorBytes = 16;
constexpr std::size_t kPaletteBytes = 1032;

void readPosition(ByteReader& r, Position& p) {
    p.x = r.f32();
    p.y = r.f32();
    p.z = r.f32();
}

void writePosition(ByteWriter& w, const Position& p) {
    w.f32(p.x);
    w.f32(p.y);
    w.f32(p.z);
}
} // namespace

HdrFile::HdrFile() {
    clear();
}

void HdrFile::clear() {
    loadStatus = HdrOk;
    endsAt = -1;
    shortTable = nullptr;
    headerWord = colorCount = colorCount2 = paletteCount = textureCount = 0;
    maxCompressedSize = maxNodes = lodCount = parentCount = 0;
    // Fill rather than reallocate: the tables keep their capacity for the whole run.
    auto reset = [](auto& table, std::size_t capacity) {
        using T = typename std::decay_t<decltype(table)>::value_type;
        static_assert(std::is_trivially_copyable_v<T>);
        table.resize(capacity);
        std::memset(static_cast<void*>(table.data()), 0, capacity * sizeof(T)); // all fields are zero bits
    };
    reset(colors, kMaxColors);
    reset(palettes, kMaxPalettes);
    reset(textures, kMaxTextures);
    reset(lods, kMaxLods);
    reset(parents, kMaxParents);
    reset(parentData, kMaxParents);
}

HdrStatus HdrFile::load(const std::vector<uint8_t>& bytes) {
    ByteReader r(bytes);
    const char* table = "colour";
    // Remembers the table in which the file ran out: the one being read when the reader first went
    // short.
    auto begin = [&](const char* next) {
        if (r.isShort() && !shortTable) shortTable = table;
        table = next;
    };
    loadStatus = loadTables(r, begin);
    begin(nullptr);
    endsAt = shortTable ? static_cast<int64_t>(bytes.size()) : -1;
    return loadStatus;
}

template <class Begin> HdrStatus HdrFile::loadTables(ByteReader& r, Begin& begin) {
    clear();
    HdrStatus status = HdrOk;
    headerWord = r.u32();

    colorCount = r.u32();
    if (colorCount == 0 || colorCount > kMaxColors) return HdrColorOverrun;
    colorCount2 = r.u32();
    for (uint32_t i = 0; i < colorCount; ++i) {
        ColorEntry& c = colors[i];
        c.red = r.f32();
        c.green = r.f32();
        c.blue = r.f32();
        c.alpha = r.f32();
    }

    begin("palette");
    paletteCount = r.u32();
    if (paletteCount == 0 || paletteCount > kMaxPalettes) status = HdrPaletteOverrun;
    // Palettes past the table's capacity are skipped so that the tables behind them still load.
    uint32_t storedPalettes = std::min(paletteCount, kMaxPalettes);
    for (uint32_t i = 0; i < storedPalettes; ++i) {
        PaletteEntry& p = palettes[i];
        for (int s = 0; s < 256; ++s) {
            p.red[s] = r.u8();
            p.green[s] = r.u8();
            p.blue[s] = r.u8();
            p.fourth[s] = r.u8();
        }
        p.word0 = r.u32();
        p.word1 = r.u32();
    }
    if (paletteCount > storedPalettes) r.skip(std::size_t(paletteCount - storedPalettes) * kPaletteBytes);

    begin("texture");
    textureCount = r.u32();
    if (textureCount == 0 || textureCount > kMaxTextures) return HdrTextureOverrun;
    maxCompressedSize = r.u32();
    for (uint32_t i = 0; i < textureCount; ++i) {
        TextureEntry& t = textures[i];
        t.fileOffset = r.u32();
        t.compressedSize = r.u32();
        t.sideLength = r.u32();
        t.word3 = r.u32();
        t.word4 = r.u32();
        t.flags = r.u32();
        t.chromaKey = r.u32();
        t.word7 = r.u32();
        t.paletteIndex = r.u32();
        t.word9 = r.u32();
    }

    begin("LOD");
    maxNodes = r.u32();
    lodCount = r.u32();
    if (lodCount == 0 || lodCount > kMaxLods) return HdrLodOverrun;
    for (uint32_t i = 0; i < lodCount; ++i) {
        LodRecord& l = lods[i];
        l.word0 = r.u32();
        l.word1 = r.u32();
        l.word2 = r.u32();
        l.fileOffset = r.u32();
        l.byteSize = r.u32();
    }

    begin("parent record");
    parentCount = r.u32();
    if (parentCount == 0 || parentCount > kMaxParents) return HdrParentOverrun;
    for (uint32_t i = 0; i < parentCount; ++i) {
        ParentRecord& p = parents[i];
        p.radius = r.f32();
        p.minX = r.f32();
        p.maxX = r.f32();
        p.minY = r.f32();
        p.maxY = r.f32();
        p.minZ = r.f32();
        p.maxZ = r.f32();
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
    for (uint32_t i = 0; i < parentCount; ++i) {
        const ParentRecord& p = parents[i];
        ParentData& d = parentData[i];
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
    return status;
}

HdrStatus HdrFile::loadFile(const std::filesystem::path& file, bool* opened) {
    std::vector<uint8_t> bytes;
    bool ok = readWholeFile(file, bytes);
    if (opened) *opened = ok;
    if (!ok) {
        clear();
        return HdrOk;
    }
    return load(bytes);
}

std::vector<uint8_t> HdrFile::serialize() {
    colorCount = std::min(colorCount, kMaxColors);
    paletteCount = std::min(paletteCount, kMaxPalettes);
    textureCount = std::min(textureCount, kMaxTextures);
    lodCount = std::min(lodCount, kMaxLods);
    parentCount = std::min(parentCount, kMaxParents);
    maxNodes = std::max(maxNodes, kMinMaxNodes);

    ByteWriter w;
    w.u32(headerWord);
    w.u32(colorCount);
    w.u32(colorCount2);
    for (uint32_t i = 0; i < colorCount; ++i) {
        const ColorEntry& c = colors[i];
        w.f32(c.red);
        w.f32(c.green);
        w.f32(c.blue);
        w.f32(c.alpha);
    }
    w.u32(paletteCount);
    for (uint32_t i = 0; i < paletteCount; ++i) {
        const PaletteEntry& p = palettes[i];
        for (int s = 0; s < 256; ++s) {
            w.u8(p.red[s]);
            w.u8(p.green[s]);
            w.u8(p.blue[s]);
            w.u8(p.fourth[s]);
        }
        w.u32(p.word0);
        w.u32(p.word1);
    }
    w.u32(textureCount);
    w.u32(maxCompressedSize);
    for (uint32_t i = 0; i < textureCount; ++i) {
        const TextureEntry& t = textures[i];
        for (uint32_t v : {t.fileOffset, t.compressedSize, t.sideLength, t.word3, t.word4, t.flags,
                           t.chromaKey, t.word7, t.paletteIndex, t.word9})
            w.u32(v);
    }
    w.u32(maxNodes);
    w.u32(lodCount);
    for (uint32_t i = 0; i < lodCount; ++i) {
        const LodRecord& l = lods[i];
        for (uint32_t v : {l.word0, l.word1, l.word2, l.fileOffset, l.byteSize})
            w.u32(v);
    }
    w.u32(parentCount);
    for (uint32_t i = 0; i < parentCount; ++i) {
        ParentRecord& p = parents[i];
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
    for (uint32_t i = 0; i < parentCount; ++i) {
        const ParentRecord& p = parents[i];
        ParentData& d = parentData[i];
        for (uint32_t s = 0; s < p.nSlot; ++s)
            writePosition(w, d.slots[s]);
        for (uint32_t s = 0; s < p.dynamicCount; ++s)
            writePosition(w, d.dynamics[s]);
        for (uint32_t s = 0; s < p.nLOD; ++s) {
            if (d.lods[s].reference == -1) d.lods[s].reference = 0;
            w.i32(d.lods[s].reference);
            w.f32(d.lods[s].distance);
        }
    }
    return w.take();
}

bool HdrFile::writeFile(const std::filesystem::path& file) {
    return writeFileAtomic(file, serialize());
}

bool HdrFile::save(Ui& ui) {
    if (!loadedCompletely()) {
        ui.message(hdrWriteRefusalText(*this), "Error", Icon::Error);
        return false;
    }
    Transaction change(databaseJournal(databaseFolder(path)));
    if (change.replaceFile(path, serialize()) && change.commit()) return true;
    // The file stayed as it was; the tables follow it, so that the change that could not be saved is
    // not kept in memory either.
    std::vector<uint8_t> onDisk;
    if (readWholeFile(path, onDisk)) load(onDisk);
    reportChangeFailed(ui, change.error(), path, "Error");
    return false;
}

std::string hdrWriteFailedText(const std::filesystem::path& file) {
    return "The object header could not be written to " + file.string() +
           ".\nThe file on disk was left as it was.";
}

std::string hdrOverrunText(int status) {
    return formatText("Hdr Array #%d Overrun ", status);
}

void reportHdrStatus(Ui& ui, int status) {
    if (status > 0) ui.message(hdrOverrunText(status), "Error", Icon::Error);
}

namespace {
std::string headerName(const HdrFile& hdr) {
    return hdr.path.empty() ? std::string("KoreaObj.hdr") : hdr.path.filename().string();
}
} // namespace

std::string hdrLoadProblemText(const HdrFile& hdr) {
    std::string text;
    if (hdr.loadStatus != HdrOk) text = hdrOverrunText(hdr.loadStatus);
    if (hdr.endsAt >= 0) {
        if (!text.empty()) text += "\n";
        text +=
            formatText("%s ends at byte %lld, inside the %s table.", headerName(hdr).c_str(),
                       static_cast<long long>(hdr.endsAt), hdr.shortTable ? hdr.shortTable : "parent data");
    }
    return text;
}

void reportHdrLoad(Ui& ui, const HdrFile& hdr) {
    if (!hdr.loadedCompletely()) ui.message(hdrLoadProblemText(hdr), "Error", Icon::Error);
}

std::string hdrWriteRefusalText(const HdrFile& hdr) {
    if (hdr.loadedCompletely()) return {};
    return hdrLoadProblemText(hdr) + "\n" + headerName(hdr) +
           " did not load completely, so this command was refused: it would write the object database "
           "from the header's incomplete tables.\nNo file was changed.";
}

} // namespace ns
