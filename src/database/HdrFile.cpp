/*
 * Reads and writes the object header: a header word, then the colour, palette, texture, LOD and
 * parent record tables, each led by its count, and then the slot, dynamic and LOD reference data
 * sized by each parent record. load keeps both an overrun status and the table in which the bytes
 * ran out. save refuses a header that did not load completely; otherwise it writes the serialized
 * header through a journal transaction and reloads from disk when that fails. serialize clamps
 * counts to the table capacities before sizing a single output buffer. The text helpers turn the
 * load state into the messages shown.
 */
#include "database/HdrFile.h"

#include "database/DatabaseJournal.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

namespace ns {

namespace {
constexpr std::size_t kColorBytes = 16;
constexpr std::size_t kPaletteSlots = 256;
// A palette is 256 four-byte slots plus two trailing words: 4 * 256 + 8 = 1032 bytes.
constexpr std::size_t kPaletteBytes = 4 * kPaletteSlots + 8;
constexpr std::size_t kTextureBytes = 40;
constexpr std::size_t kLodBytes = 20;
constexpr std::size_t kParentBytes = 48;
constexpr std::size_t kPositionBytes = 12;
constexpr std::size_t kLodRefBytes = 8;

// The tables are read and written as blocks: each entry type is laid out in memory exactly as the file
// stores it, on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "the header's block copies are little-endian");
static_assert(sizeof(ColorEntry) == kColorBytes && std::is_trivially_copyable_v<ColorEntry>);
static_assert(sizeof(TextureEntry) == kTextureBytes && offsetof(TextureEntry, word9) == 36);
static_assert(sizeof(LodRecord) == kLodBytes && offsetof(LodRecord, byteSize) == 16);
static_assert(sizeof(ParentRecord) == kParentBytes && offsetof(ParentRecord, dword1) == 28 &&
              offsetof(ParentRecord, textureSets) == 36 && offsetof(ParentRecord, nLOD) == 40 &&
              offsetof(ParentRecord, nSlot) == 43 && offsetof(ParentRecord, iUnk2) == 46);
static_assert(sizeof(Position) == kPositionBytes && sizeof(LodRef) == kLodRefBytes &&
              offsetof(LodRef, distance) == 4);

// Writes into a buffer sized beforehand.
class BlockOut {
  public:
    // The buffer is created at its final size, and put copies at pos_ without growing it, so the
    // size given here must cover every put. serialize computes it from the same counts it then
    // writes.
    explicit BlockOut(std::size_t size) : bytes_(size) {}
    void put(const void* data, std::size_t n) {
        // The n check keeps memcpy from being called for an empty table, whose data pointer may be
        // null.
        if (n) std::memcpy(bytes_.data() + pos_, data, n);
        pos_ += n;
    }
    void u32(uint32_t v) { put(&v, 4); }
    std::vector<uint8_t> take() { return std::move(bytes_); }
    std::size_t pos() const { return pos_; }

  private:
    std::vector<uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// The palette copies are straight loops without a decision; the fuzzer's comparison tracing of them
// took most of each header run, so they go uninstrumented.
#if defined(__clang__)
#define NS_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define NS_UNTRACED
#endif

// A palette is stored slot by slot (red, green, blue, fourth) and held as four planes.
NS_UNTRACED void readPalette(ByteReader& r, PaletteEntry& p) {
    uint8_t block[kPaletteBytes] = {};
    r.fill(block, kPaletteBytes);
    // Slot s occupies block bytes 4s to 4s+3, so slot 2's blue is byte 10. The two words after the
    // 1024 slot bytes go to word0 and word1.
    for (std::size_t s = 0; s < kPaletteSlots; ++s) {
        p.red[s] = block[4 * s];
        p.green[s] = block[4 * s + 1];
        p.blue[s] = block[4 * s + 2];
        p.fourth[s] = block[4 * s + 3];
    }
    std::memcpy(&p.word0, block + 4 * kPaletteSlots, 4);
    std::memcpy(&p.word1, block + 4 * kPaletteSlots + 4, 4);
}

NS_UNTRACED void writePalette(BlockOut& w, const PaletteEntry& p) {
    uint8_t block[kPaletteBytes];
    for (std::size_t s = 0; s < kPaletteSlots; ++s) {
        block[4 * s] = p.red[s];
        block[4 * s + 1] = p.green[s];
        block[4 * s + 2] = p.blue[s];
        block[4 * s + 3] = p.fourth[s];
    }
    std::memcpy(block + 4 * kPaletteSlots, &p.word0, 4);
    std::memcpy(block + 4 * kPaletteSlots + 4, &p.word1, 4);
    w.put(block, kPaletteBytes);
}

// Reads count entries of a table as one block into its cleared first entries.
template <class T> void readBlock(ByteReader& r, MarkedTable<T>& table, uint32_t count) {
    // Each caller checks count against the table's capacity first, so the span and its byte size
    // stay within the table.
    std::span<T> entries = table.first(count);
    r.fill(entries.data(), entries.size_bytes());
}
} // namespace

HdrFile::HdrFile() {
    clear();
}

void HdrFile::clear() {
    // endsAt -1 with a null shortTable means the file did not run short.
    loadStatus = HdrOk;
    endsAt = -1;
    shortTable = nullptr;
    headerWord = colorCount = colorCount2 = paletteCount = textureCount = 0;
    maxCompressedSize = maxNodes = lodCount = parentCount = 0;
    // The tables keep their capacity for the whole run; only what was ever written needs zeroing.
    colors.clear();
    palettes.clear();
    textures.clear();
    lods.clear();
    parents.clear();
    parentData.clear();
}

HdrStatus HdrFile::load(const std::vector<uint8_t>& bytes) {
    ByteReader r(bytes);
    const char* table = "colour";
    // Remembers the table in which the file ran out: the one being read when the reader first went
    // short.
    auto begin = [&](const char* next) {
        // Called as each table starts, so table still names the table just read when the shortness
        // is first seen. A file that ends inside the textures is noticed at begin("LOD") and
        // recorded as "texture".
        if (r.isShort() && !shortTable) shortTable = table;
        table = next;
    };
    loadStatus = loadTables(r, begin);
    // The final call catches a file that ran short in the parent data, or in whichever table an
    // overrun return stopped at.
    begin(nullptr);
    endsAt = shortTable ? static_cast<int64_t>(bytes.size()) : -1;
    return loadStatus;
}

// Once the file has ended nothing more is read: the tables are already clear, which is what reading
// zeros would leave. Only the overrun checks still run, since they also look at records read before.
template <class Begin> HdrStatus HdrFile::loadTables(ByteReader& r, Begin& begin) {
    // clear also resets shortTable, so a previous load's record of a short table does not carry
    // into this one.
    clear();
    HdrStatus status = HdrOk;
    headerWord = r.u32();

    colorCount = r.u32();
    // Colour, texture, LOD and parent overruns stop the load at once. Only a palette overrun is
    // kept as a status while loading goes on.
    if (colorCount == 0 || colorCount > kMaxColors) return HdrColorOverrun;
    colorCount2 = r.u32();
    readBlock(r, colors, colorCount);

    begin("palette");
    paletteCount = r.u32();
    if (paletteCount == 0 || paletteCount > kMaxPalettes) status = HdrPaletteOverrun;
    // Palettes past the table's capacity are skipped so that the tables behind them still load.
    uint32_t storedPalettes = std::min(paletteCount, kMaxPalettes);
    for (uint32_t i = 0; i < storedPalettes && !r.isShort(); ++i)
        readPalette(r, palettes[i]);
    // Each palette beyond the capacity is passed over as kPaletteBytes bytes.
    if (paletteCount > storedPalettes) r.skip(std::size_t(paletteCount - storedPalettes) * kPaletteBytes);

    begin("texture");
    textureCount = r.u32();
    if (textureCount == 0 || textureCount > kMaxTextures) return HdrTextureOverrun;
    maxCompressedSize = r.u32();
    readBlock(r, textures, textureCount);

    begin("LOD");
    maxNodes = r.u32();
    lodCount = r.u32();
    if (lodCount == 0 || lodCount > kMaxLods) return HdrLodOverrun;
    readBlock(r, lods, lodCount);

    begin("parent record");
    parentCount = r.u32();
    if (parentCount == 0 || parentCount > kMaxParents) return HdrParentOverrun;
    readBlock(r, parents, parentCount);

    begin("parent data");
    // Each count is checked before its own fill, so an oversized count stops the load before it
    // can write past an entry's arrays. reading is false once the file has run short, or when a
    // parent has no data at all.
    for (uint32_t i = 0; i < parentCount; ++i) {
        const ParentRecord& p = std::as_const(parents)[i];
        const bool reading = !r.isShort() && (p.nSlot || p.dynamicCount || p.nLOD);
        if (p.nSlot > kMaxSlots) return HdrSlotOverrun;
        if (reading) r.fill(parentData[i].slots.data(), p.nSlot * kPositionBytes);
        if (p.dynamicCount > kMaxDynamics) return HdrDynamicOverrun;
        if (reading) r.fill(parentData[i].dynamics.data(), p.dynamicCount * kPositionBytes);
        if (p.nLOD > kMaxLodRefs) return HdrLodRefOverrun;
        if (reading) r.fill(parentData[i].lods.data(), p.nLOD * kLodRefBytes);
    }
    // Either HdrOk or the palette overrun found earlier.
    return status;
}

HdrStatus HdrFile::loadFile(const std::filesystem::path& file, bool* opened) {
    std::vector<uint8_t> bytes;
    bool ok = readWholeFile(file, bytes);
    if (opened) *opened = ok;
    // A file that cannot be read clears the tables and still returns HdrOk; only opened tells the
    // caller that it could not be read.
    if (!ok) {
        clear();
        return HdrOk;
    }
    return load(bytes);
}

std::vector<uint8_t> HdrFile::serialize() {
    // The counts are clamped in place, so serializing changes the object: a count above capacity
    // is cut to the capacity, and maxNodes is raised to at least kMinMaxNodes.
    colorCount = std::min(colorCount, kMaxColors);
    paletteCount = std::min(paletteCount, kMaxPalettes);
    textureCount = std::min(textureCount, kMaxTextures);
    lodCount = std::min(lodCount, kMaxLods);
    parentCount = std::min(parentCount, kMaxParents);
    maxNodes = std::max(maxNodes, kMinMaxNodes);

    std::size_t dataBytes = 0;
    // Each parent's counts are clamped the same way and its data size added. A parent with 2
    // slots, 1 dynamic and 3 LOD references adds (2 + 1) * 12 + 3 * 8 = 60 bytes.
    for (uint32_t i = 0; i < parentCount; ++i) {
        ParentRecord& p = parents[i];
        p.nSlot = std::min<uint8_t>(p.nSlot, kMaxSlots);
        p.dynamicCount = std::min<uint16_t>(p.dynamicCount, kMaxDynamics);
        p.nLOD = std::min<uint8_t>(p.nLOD, kMaxLodRefs);
        dataBytes += (p.nSlot + p.dynamicCount) * kPositionBytes + p.nLOD * kLodRefBytes;
    }
    // The fixed words: 12 bytes for the header word and both colour counts, 4 for the palette
    // count, 8 for the texture count and maximum compressed size, 8 for maxNodes and the LOD
    // count, and 4 for the parent count.
    BlockOut w(12 + colorCount * kColorBytes + 4 + paletteCount * kPaletteBytes + 8 +
               textureCount * kTextureBytes + 8 + lodCount * kLodBytes + 4 + parentCount * kParentBytes +
               dataBytes);
    const HdrFile& self = *this;
    w.u32(headerWord);
    w.u32(colorCount);
    w.u32(colorCount2);
    w.put(self.colors.data(), colorCount * kColorBytes);
    w.u32(paletteCount);
    for (uint32_t i = 0; i < paletteCount; ++i)
        writePalette(w, self.palettes[i]);
    w.u32(textureCount);
    w.u32(maxCompressedSize);
    w.put(self.textures.data(), textureCount * kTextureBytes);
    w.u32(maxNodes);
    w.u32(lodCount);
    w.put(self.lods.data(), lodCount * kLodBytes);
    w.u32(parentCount);
    w.put(self.parents.data(), parentCount * kParentBytes);
    for (uint32_t i = 0; i < parentCount; ++i) {
        const ParentRecord& p = self.parents[i];
        // Parents with no data are skipped, matching loadTables, which reads nothing for them.
        if (p.nSlot == 0 && p.dynamicCount == 0 && p.nLOD == 0) continue;
        ParentData& d = parentData[i];
        w.put(d.slots.data(), p.nSlot * kPositionBytes);
        w.put(d.dynamics.data(), p.dynamicCount * kPositionBytes);
        for (uint32_t s = 0; s < p.nLOD; ++s)
            if (d.lods[s].reference == -1) d.lods[s].reference = 0;
        w.put(d.lods.data(), p.nLOD * kLodRefBytes);
    }
    return w.take();
}

bool HdrFile::writeFile(const std::filesystem::path& file) {
    return writeFileAtomic(file, serialize());
}

bool HdrFile::save(Ui& ui) {
    // An incomplete load would write truncated tables, so the save is refused with the load
    // problem text.
    if (!loadedCompletely()) {
        ui.message(hdrWriteRefusalText(*this), "Error", Icon::Error);
        return false;
    }
    Transaction change(databaseJournal(databaseFolder(path)));
    // True only when both staging the new bytes in the database folder's journal and committing it
    // succeed.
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
    // status is the numeric HdrStatus, so the message names the overrun by number.
    return formatText("Hdr Array #%d Overrun ", status);
}

void reportHdrStatus(Ui& ui, int status) {
    // Statuses of 0 or below show nothing.
    if (status > 0) ui.message(hdrOverrunText(status), "Error", Icon::Error);
}

namespace {
std::string headerName(const HdrFile& hdr) {
    // A header without a path is named KoreaObj.hdr in the messages.
    return hdr.path.empty() ? std::string("KoreaObj.hdr") : hdr.path.filename().string();
}
} // namespace

std::string hdrLoadProblemText(const HdrFile& hdr) {
    std::string text;
    // Joins the overrun message and the short-file message, one per line. When no table was
    // recorded, the message falls back to the parent data.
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
    // Empty when the header loaded completely; otherwise the load problem followed by the refusal.
    if (hdr.loadedCompletely()) return {};
    return hdrLoadProblemText(hdr) + "\n" + headerName(hdr) +
           " did not load completely, so this command was refused: it would write the object database "
           "from the header's incomplete tables.\nNo file was changed.";
}

} // namespace ns
