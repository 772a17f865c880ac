#pragma once
// KoreaObj.hdr in memory: colour table, palettes, texture and LOD directories and parent records,
// with the game's fixed capacities.
#include "platform/BinaryIo.h"
#include "platform/Ui.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace ns {

// A table of fixed capacity that remembers how far it was ever written (its high-water mark), so that
// clearing it costs what was used rather than its capacity. Every entry at or above the mark is zero
// bits. Writable access raises the mark: an entry through [], a prefix through first(), everything
// through data(), begin() and end().
template <class T> class MarkedTable {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    using value_type = T;
    explicit MarkedTable(std::size_t capacity) : items_(capacity) {}

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::size_t mark() const { return mark_; }

    const T& operator[](std::size_t i) const { return items_[i]; }
    T& operator[](std::size_t i) {
        if (i >= mark_) mark_ = i + 1;
        return items_[i];
    }
    const T* data() const { return items_.data(); }
    T* data() {
        mark_ = items_.size();
        return items_.data();
    }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + items_.size(); }
    T* begin() { return data(); }
    T* end() { return data() + items_.size(); }

    // The first n entries (n clamped to the capacity).
    std::span<const T> first(std::size_t n) const {
        return std::span<const T>(items_).first(std::min(n, items_.size()));
    }
    std::span<T> first(std::size_t n) {
        n = std::min(n, items_.size());
        mark_ = std::max(mark_, n);
        return std::span<T>(items_).first(n);
    }

    // Zeroes every entry that was ever written; all fields of T are zero bits then.
    void clear() {
        if (mark_) std::memset(static_cast<void*>(items_.data()), 0, mark_ * sizeof(T));
        mark_ = 0;
    }

  private:
    std::vector<T> items_;
    std::size_t mark_ = 0;
};

constexpr uint32_t kMaxColors = 2000;
constexpr uint32_t kMaxPalettes = 1000;
constexpr uint32_t kMaxTextures = 8000;
constexpr uint32_t kMaxLods = 8000;
constexpr uint32_t kMaxParents = 5000;
constexpr uint32_t kMaxSlots = 25;
constexpr uint32_t kMaxDynamics = 10;
constexpr uint32_t kMaxLodRefs = 10;
constexpr uint32_t kMinMaxNodes = 5000;

// Which table overran while loading; 0 when none did.
enum HdrStatus : int {
    HdrOk = 0,
    HdrColorOverrun = 1,
    HdrPaletteOverrun = 2,
    HdrTextureOverrun = 3,
    HdrLodOverrun = 4,
    HdrParentOverrun = 5,
    HdrSlotOverrun = 6,
    HdrDynamicOverrun = 7,
    HdrLodRefOverrun = 8,
};

struct ColorEntry {
    float red = 0, green = 0, blue = 0, alpha = 0;
};

// Held as four planes of 256 bytes (reds, greens, blues, fourth bytes); the file stores slot by slot.
struct PaletteEntry {
    std::array<uint8_t, 256> red{}, green{}, blue{}, fourth{};
    uint32_t word0 = 0, word1 = 0;
};

struct TextureEntry {
    uint32_t fileOffset = 0;
    uint32_t compressedSize = 0;
    uint32_t sideLength = 0;
    uint32_t word3 = 0;
    uint32_t word4 = 0;
    uint32_t flags = 0;
    uint32_t chromaKey = 0;
    uint32_t word7 = 0;
    uint32_t paletteIndex = 0;
    uint32_t word9 = 0;
};

struct LodRecord {
    uint32_t word0 = 0, word1 = 0, word2 = 0;
    uint32_t fileOffset = 0;
    uint32_t byteSize = 0; // 0 marks an empty slot
};

struct ParentRecord {
    float radius = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    uint32_t dword1 = 0, dword2 = 0;
    uint16_t textureSets = 0;
    uint16_t dynamicCount = 0;
    uint8_t nLOD = 0, nSwitch = 0, nDOF = 0, nSlot = 0;
    uint16_t iUnk1 = 0, iUnk2 = 0;
};

struct LodRef {
    int32_t reference = 0; // 2 * LOD number + 1
    float distance = 0;
    // The LOD number the reference stands for, (reference - 1) / 2 truncated toward zero.
    // Done in 64 bits: a hostile reference of INT32_MIN must not overflow.
    int lodNumber() const { return static_cast<int>((int64_t{reference} - 1) / 2); }
    static int32_t fromLodNumber(int lod) { return 2 * lod + 1; }
};

struct Position {
    float x = 0, y = 0, z = 0;
};

struct ParentData {
    std::array<LodRef, kMaxLodRefs> lods{};
    std::array<Position, kMaxSlots> slots{};
    std::array<Position, kMaxDynamics> dynamics{};
};

struct HdrFile {
    HdrFile();

    uint32_t headerWord = 0;
    uint32_t colorCount = 0;
    uint32_t colorCount2 = 0;
    uint32_t paletteCount = 0;
    uint32_t textureCount = 0;
    uint32_t maxCompressedSize = 0;
    uint32_t maxNodes = 0;
    uint32_t lodCount = 0;
    uint32_t parentCount = 0;

    // Sized to their capacities for the whole run.
    MarkedTable<ColorEntry> colors{kMaxColors};
    MarkedTable<PaletteEntry> palettes{kMaxPalettes};
    MarkedTable<TextureEntry> textures{kMaxTextures};
    MarkedTable<LodRecord> lods{kMaxLods};
    MarkedTable<ParentRecord> parents{kMaxParents};
    MarkedTable<ParentData> parentData{kMaxParents};

    std::filesystem::path path; // the header file chosen at start-up
    bool loaded = false;

    // The entries actually held: each count clamped to its table's capacity. Every walk over a table
    // goes through these, so a count read from a damaged file never reaches beyond a table.
    std::span<const ColorEntry> heldColors() const { return held(colors, colorCount); }
    std::span<const PaletteEntry> heldPalettes() const { return held(palettes, paletteCount); }
    std::span<PaletteEntry> heldPalettes() { return held(palettes, paletteCount); }
    std::span<const TextureEntry> heldTextures() const { return held(textures, textureCount); }
    std::span<TextureEntry> heldTextures() { return held(textures, textureCount); }
    std::span<const LodRecord> heldLods() const { return held(lods, lodCount); }
    std::span<LodRecord> heldLods() { return held(lods, lodCount); }
    std::span<const ParentRecord> heldParents() const { return held(parents, parentCount); }
    // The LOD references parent p holds (nLOD clamped to ten); none for a parent that is not held.
    std::span<const LodRef> lodRefsOf(std::size_t p) const {
        if (p >= heldParents().size()) return {};
        return std::span<const LodRef>(parentData[p].lods)
            .first(std::min<std::size_t>(parents[p].nLOD, kMaxLodRefs));
    }
    // Whether n is a LOD number of the directory.
    bool holdsLod(long long n) const { return n >= 0 && static_cast<std::size_t>(n) < heldLods().size(); }

    // How the last load ended: its status, and where the file ended when it was shorter than its
    // counts (the tables from there on were read as zeros).
    HdrStatus loadStatus = HdrOk;
    int64_t endsAt = -1;              // the file's length when it ended inside a table, else -1
    const char* shortTable = nullptr; // the table it ended in
    // True unless the last load stopped at an overrun or met the end of the file inside a table.
    bool loadedCompletely() const { return loadStatus == HdrOk && endsAt < 0; }

    // Zeroes every table and scalar (each table as far as it was ever written).
    void clear();
    // Reads the header laid out by its counts; what was read before an overrun is kept.
    HdrStatus load(const std::vector<uint8_t>& bytes);
    HdrStatus loadFile(const std::filesystem::path& file, bool* opened = nullptr);
    // The file's bytes. Clamps counts (stored back), raises maxNodes to its floor and writes -1
    // references as 0.
    std::vector<uint8_t> serialize();
    // Writes the whole header beside the file and renames it over it; false when that failed.
    bool writeFile(const std::filesystem::path& file);
    // The save of every header command: writes to `path`. When that fails the tables are read back from
    // the file, which stayed as it was, and the failure is reported. A header that did not load
    // completely is never saved: its missing tables would be written as zeros.
    bool save(Ui& ui);

  private:
    template <class Begin> HdrStatus loadTables(ByteReader& r, Begin& begin);
    template <class T> static std::span<T> held(MarkedTable<T>& table, uint32_t count) {
        return table.first(count);
    }
    template <class T> static std::span<const T> held(const MarkedTable<T>& table, uint32_t count) {
        return table.first(count);
    }
};

// The text of the overrun report for a load status.
std::string hdrOverrunText(int status);
// The error shown when the header file could not be written.
std::string hdrWriteFailedText(const std::filesystem::path& file);
// Reports a non-zero load status in an error box.
void reportHdrStatus(Ui& ui, int status);
// What went wrong in the last load of the header: the overrun text and where a short file ended, one
// per line; empty when it loaded completely.
std::string hdrLoadProblemText(const HdrFile& hdr);
// Reports the problem of the last load, if any, in an error box.
void reportHdrLoad(Ui& ui, const HdrFile& hdr);
// Why a command that writes the database from the header's tables is refused after an incomplete
// load; empty when the header loaded completely.
std::string hdrWriteRefusalText(const HdrFile& hdr);

} // namespace ns
