/*
 * Exercises HdrFile: loading a header image that headerBytes builds from a HeaderShape,
 * serializing it back, saving it to disk, and turning load outcomes into user messages. Every test
 * goes through the loaded helper. It returns the HdrFile even when the status is a failure, so
 * partial loads can be inspected field by field. The overrun and truncation tests depend on load
 * reading the tables in file order and stopping at the failing table, so every field after it
 * stays zero. Messages are captured by a ScriptedUi, and serialize is expected to clamp counts in
 * the object itself before writing.
 */
#include "database/HdrFile.h"
#include "support/HeaderBytes.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace ns;
using ns::test::headerBytes;
using ns::test::HeaderShape;

namespace {

// The status pointer is optional. With nullptr the result is dropped, and the object is returned
// whatever load says.
std::unique_ptr<HdrFile> loaded(const std::vector<uint8_t>& bytes, HdrStatus* status = nullptr) {
    auto hdr = std::make_unique<HdrFile>();
    HdrStatus s = hdr->load(bytes);
    if (status) *status = s;
    return hdr;
}

} // namespace

// The default shape gives three colours, three LODs and two parents. The round trip only holds if
// serialize writes every field that load read, in the same order.
TEST(HdrFile, SmallHeaderLoadsAndSavesByteForByte) {
    auto bytes = headerBytes(HeaderShape{});
    HdrStatus status;
    auto hdr = loaded(bytes, &status);
    EXPECT_EQ(status, HdrOk);
    EXPECT_EQ(hdr->colorCount, 3u);
    EXPECT_EQ(hdr->lodCount, 3u);
    EXPECT_EQ(hdr->parentCount, 2u);
    EXPECT_EQ(hdr->serialize(), bytes);
}

// Every table is filled to its capacity, and every parent to its slot, dynamic and LOD-reference
// maxima. This checks that a count equal to its limit is accepted, not treated as an overrun, and
// that nothing at the far end of a table is dropped.
TEST(HdrFile, HeaderFilledToEveryCapacitySavesByteForByte) {
    HeaderShape shape;
    shape.colors = kMaxColors;
    shape.palettes = kMaxPalettes;
    shape.textures = kMaxTextures;
    shape.lods = kMaxLods;
    shape.parents = kMaxParents;
    shape.maxNodes = 123456;
    shape.parentCounts = [](uint32_t, uint32_t& s, uint32_t& d, uint32_t& l) {
        s = kMaxSlots;
        d = kMaxDynamics;
        l = kMaxLodRefs;
    };
    auto bytes = headerBytes(shape);
    HdrStatus status;
    auto hdr = loaded(bytes, &status);
    ASSERT_EQ(status, HdrOk);
    EXPECT_EQ(hdr->parents[kMaxParents - 1].nSlot, kMaxSlots);
    EXPECT_EQ(hdr->serialize(), bytes);
}

TEST(HdrFile, PaletteSlotsArePlanesInMemoryAndSlotBySlotInTheFile) {
    auto bytes = headerBytes(HeaderShape{});
    auto hdr = loaded(bytes);
    // Palettes start after headerWord, colorCount, colorCount2, 3 colours and paletteCount.
    std::size_t at = 12 + 3 * 16 + 4;
    // With at = 12 + 48 + 4 = 64, slot k of a palette is the four bytes at +4k, in red, green,
    // blue, fourth order, so fourth[1] sits at +7.
    EXPECT_EQ(hdr->palettes[0].red[0], bytes[at]);
    EXPECT_EQ(hdr->palettes[0].green[0], bytes[at + 1]);
    EXPECT_EQ(hdr->palettes[0].fourth[1], bytes[at + 7]);
    // Each palette takes 1032 bytes in the file, with its 256 four-byte slots filling the first
    // 1024. So palette 1's blue[255] is at 64 + 1032 + 1020 + 2.
    EXPECT_EQ(hdr->palettes[1].blue[255], bytes[at + 1032 + 255 * 4 + 2]);
}

// One broken shape. status is the HdrStatus number that load must return and the message must
// carry, and breakIt turns a valid default shape into one that overruns a single table.
struct OverrunCase {
    int status;
    std::function<void(HeaderShape&)> breakIt;
    // Checks on what was read before the overrun and what stays zero behind it.
    std::function<void(const HdrFile&)> check;
};

TEST(HdrFile, EveryOverrunStopsAtItsTableAndKeepsWhatWasRead) {
    // Builds a mutator with three parents of one slot, one dynamic and one LOD reference each,
    // except parent which, which gets the given counts. 26 slots and 11 dynamics are one past the
    // 25 and 10 that serialize clamps to in a later test.
    auto parent1 = [](uint32_t which, uint32_t slots, uint32_t dyn, uint32_t refs) {
        return [=](HeaderShape& s) {
            s.parents = 3;
            s.parentCounts = [=](uint32_t i, uint32_t& sl, uint32_t& dy, uint32_t& lr) {
                sl = 1, dy = 1, lr = 1;
                if (i == which) sl = slots, dy = dyn, lr = refs;
            };
        };
    };
    // Status 2 is absent because a palette overrun does not stop loading; it has its own test
    // below. Each check confirms that the table before the broken one was read and that the broken
    // one onward stayed zero.
    std::vector<OverrunCase> cases = {
        {1, [](HeaderShape& s) { s.colors = 2001; },
         [](const HdrFile& h) {
             EXPECT_EQ(h.colorCount, 2001u);
             EXPECT_EQ(h.paletteCount, 0u);
             EXPECT_EQ(h.colors[0].red, 0.0f);
         }},
        {3, [](HeaderShape& s) { s.textures = 0; },
         [](const HdrFile& h) {
             // A texture count of zero is an overrun too, so LODs are never reached, while colours
             // and palettes are already filled.
             EXPECT_EQ(h.colorCount, 3u);
             EXPECT_EQ(h.paletteCount, 2u);
             EXPECT_NE(h.colors[0].alpha + h.colors[1].alpha + h.colors[2].alpha, 0.0f);
             EXPECT_EQ(h.lodCount, 0u);
         }},
        {4, [](HeaderShape& s) { s.lods = 8001; },
         [](const HdrFile& h) {
             EXPECT_EQ(h.textureCount, 2u);
             EXPECT_NE(h.textures[1].word9, 0u);
             EXPECT_EQ(h.lods[0].byteSize, 0u);
             EXPECT_EQ(h.parentCount, 0u);
         }},
        {5, [](HeaderShape& s) { s.parents = 0; },
         [](const HdrFile& h) {
             EXPECT_EQ(h.lodCount, 3u);
             EXPECT_NE(h.lods[2].byteSize, 0u);
             EXPECT_EQ(h.parents[0].textureSets, 0u);
         }},
        {6, parent1(1, 26, 1, 1),
         [](const HdrFile& h) {
             EXPECT_EQ(h.parentData[0].lods[0].reference % 2, 1); // parent 0 got its data
             // A reference set by fromLodNumber is odd (3 becomes 7), so an odd value shows the
             // field came from the file. Parent 1's slots stay zero because its slot count was the
             // one that failed.
             EXPECT_EQ(h.parentData[1].slots[0].x, 0.0f);
             EXPECT_EQ(h.parentData[2].lods[0].reference, 0);
         }},
        {7, parent1(1, 1, 11, 1),
         [](const HdrFile& h) {
             EXPECT_NE(h.parentData[1].slots[0].x + h.parentData[1].slots[0].y, 0.0f); // slots came first
             // The dynamic count failed, so nothing after it in parent 1 was read, including its
             // LOD references.
             EXPECT_EQ(h.parentData[1].lods[0].reference, 0);
         }},
        {8, parent1(1, 1, 1, 11),
         [](const HdrFile& h) {
             // Only parent 1's LOD-reference count is bad, yet parent 2 is empty as well, so load
             // does not step over a broken parent and carry on.
             EXPECT_EQ(h.parentData[0].lods[0].reference % 2, 1);
             EXPECT_EQ(h.parentData[1].lods[0].reference, 0);
             EXPECT_EQ(h.parentData[2].lods[0].reference, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        HeaderShape shape;
        c.breakIt(shape);
        HdrStatus status;
        auto hdr = loaded(headerBytes(shape), &status);
        EXPECT_EQ(status, c.status);
        c.check(*hdr);
        test::ScriptedUi ui;
        reportHdrStatus(ui, status);
        auto m = ui.lastMessage();
        // The status number goes straight into the text, which ends in a space; status 4, for
        // example, gives "Hdr Array #4 Overrun ".
        EXPECT_EQ(m.text, "Hdr Array #" + std::to_string(c.status) + " Overrun ");
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.icon, Icon::Error);
    }
}

// A zero count and one above the table both give status 2, yet loading carries on through
// textures, LODs and parents. The palette table keeps its fixed size whatever the count.
TEST(HdrFile, PaletteCountOutOfRangeReportsStatusTwoAndLoadsTheRest) {
    for (uint32_t palettes : {0u, 1003u}) {
        SCOPED_TRACE(palettes);
        HeaderShape shape;
        shape.palettes = palettes;
        HdrStatus status;
        auto hdr = loaded(headerBytes(shape), &status);
        EXPECT_EQ(status, HdrPaletteOverrun);
        // Palettes beyond the table were skipped, so everything behind them still lines up.
        EXPECT_EQ(hdr->textureCount, 2u);
        EXPECT_EQ(hdr->lodCount, 3u);
        EXPECT_EQ(hdr->parentCount, 2u);
        EXPECT_EQ(hdr->parentData[1].lods[0].reference % 2, 1);
        EXPECT_EQ(hdr->palettes.size(), kMaxPalettes);
    }
}

// Loads every seventh prefix of a valid header. The condition cut + 4 <= size keeps the last four
// bytes out of every prefix, so the last parent's last LOD distance is never read. The ternary
// picks index 0 when the parent record itself was cut off and nLOD is still zero.
TEST(HdrFile, FileCutShortAnywhereLeavesTheRestZero) {
    auto bytes = headerBytes(HeaderShape{});
    auto full = loaded(bytes);
    for (std::size_t cut = 0; cut + 4 <= bytes.size(); cut += 7) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        auto hdr = loaded(part);
        // The last parent's last LOD distance is the file's last four bytes, so a cut file never has it.
        EXPECT_EQ(hdr->parentData[1].lods[hdr->parents[1].nLOD ? hdr->parents[1].nLOD - 1 : 0].distance,
                  0.0f);
    }
    // Cut in the middle of the LOD directory: earlier records are whole, later ones zero.
    std::size_t lodStart = 12 + 3 * 16 + 4 + 2 * 1032 + 8 + 2 * 40 + 8;
    // lodStart works out to 2224. With 20-byte LOD records, cutting 34 bytes in leaves record 0
    // whole and 14 bytes of record 1. That is enough for word2 but not for byteSize, so load keeps
    // fields one by one rather than whole records.
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(lodStart + 20 + 14));
    auto hdr = loaded(part);
    EXPECT_EQ(hdr->lods[0].byteSize, full->lods[0].byteSize);
    EXPECT_EQ(hdr->lods[1].word2, full->lods[1].word2);
    EXPECT_EQ(hdr->lods[1].byteSize, 0u);
    EXPECT_EQ(hdr->lods[2].fileOffset, 0u);
}

// serialize clamps the object it writes from, not just the output. maxNodes rises from 100 to
// 5000, colorCount drops from 2500 to 2000, nSlot from 40 to 25 and dynamicCount from 12 to 10,
// and the reference -1 becomes 0. nLOD is set to 2 so that LOD reference 1 falls inside the
// written range.
TEST(HdrFile, SaveClampsCountsRaisesMaxNodesAndWritesMinusOneAsZero) {
    auto hdr = loaded(headerBytes(HeaderShape{}));
    hdr->maxNodes = 100;
    hdr->parents[0].nSlot = 40;
    hdr->parents[0].dynamicCount = 12;
    hdr->parents[0].nLOD = 2;
    hdr->parentData[0].lods[1].reference = -1;
    hdr->colorCount = 2500;
    auto bytes = hdr->serialize();
    EXPECT_EQ(hdr->maxNodes, 5000u);
    EXPECT_EQ(hdr->colorCount, 2000u);
    EXPECT_EQ(hdr->parents[0].nSlot, 25);
    EXPECT_EQ(hdr->parents[0].dynamicCount, 10);
    EXPECT_EQ(hdr->parentData[0].lods[1].reference, 0);

    HdrStatus status;
    // Reloading the clamped bytes gives HdrOk, so the limits serialize writes are within what load
    // accepts.
    auto again = loaded(bytes, &status);
    EXPECT_EQ(status, HdrOk);
    EXPECT_EQ(again->maxNodes, 5000u);
    EXPECT_EQ(again->parentData[0].lods[1].reference, 0);
    EXPECT_EQ(again->parents[0].nSlot, 25);
}

TEST(HdrFile, LodReferenceDecodesToLodNumber) {
    // The expected values match halving the reference and dropping the fraction: 7 gives 3 and 1
    // gives 0. fromLodNumber(3) gives 2*3+1 = 7, and INT32_MIN gives exactly half of itself.
    EXPECT_EQ((LodRef{7, 0}.lodNumber()), 3);
    EXPECT_EQ((LodRef{1, 0}.lodNumber()), 0);
    EXPECT_EQ(LodRef::fromLodNumber(3), 7);
    EXPECT_EQ((LodRef{INT32_MIN, 0}.lodNumber()), -1073741824);
}

// An older, longer file filled with 0xEE must end up equal to the new bytes, so save leaves no
// stale tail, and a successful save shows nothing. A save into a folder that does not exist
// returns false, shows an Error and creates no file.
TEST(HdrFile, SaveFileReplacesTheHeaderAndFailureLeavesItAndSaysSo) {
    test::TempDir dir;
    auto bytes = headerBytes(HeaderShape{});
    auto hdr = loaded(bytes);
    hdr->path = dir / "KoreaObj.hdr";
    test::writeBytes(hdr->path, std::vector<uint8_t>(bytes.size() + 100, 0xEE)); // older, longer file
    test::ScriptedUi ui;
    ASSERT_TRUE(hdr->save(ui));
    EXPECT_EQ(test::readBytes(hdr->path), bytes);
    EXPECT_TRUE(ui.calls.empty());

    hdr->path = dir / "no-such-folder" / "KoreaObj.hdr";
    EXPECT_FALSE(hdr->save(ui));
    EXPECT_EQ(ui.lastMessage().title, "Error");
    EXPECT_FALSE(std::filesystem::exists(hdr->path));
}

namespace ns {
namespace {

// Cuts at the start and inside each table. The expected status is what the zero bytes past the end
// produce: a zero count read after the cut overruns that table, and a later overrun replaces an
// earlier one. So a cut inside the colours (palette count zero, status 2) ends as texture overrun
// 3. Zero counts inside parent records or parent data are allowed, so those cuts stay HdrOk.
TEST(HdrFile, AFileThatEndsInsideATableSaysWhereAndKeepsTheStatusNumbers) {
    auto bytes = test::headerBytes(test::HeaderShape{});
    const std::size_t lodStart = 12 + 3 * 16 + 4 + 2 * 1032 + 8 + 2 * 40 + 8;
    struct Case {
        std::size_t cut;
        int status; // as the overrun rules give it for the zeros read after the end
        const char* table;
    };
    const std::vector<Case> cases = {
        {0, HdrColorOverrun, "colour"},
        {20, HdrTextureOverrun, "colour"},
        {12 + 48 + 4 + 100, HdrTextureOverrun, "palette"},
        {lodStart - 20, HdrLodOverrun, "texture"},
        {lodStart + 30, HdrParentOverrun, "LOD"},
        {lodStart + 60 + 4 + 10, HdrOk, "parent record"},
        {bytes.size() - 4, HdrOk, "parent data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.cut));
        HdrStatus status;
        auto hdr = loaded(part, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(hdr->loadStatus, c.status);
        // endsAt records the length of a file that ran out. It is -1 when the file was long
        // enough, as the last check below shows.
        EXPECT_EQ(hdr->endsAt, static_cast<int64_t>(c.cut));
        EXPECT_FALSE(hdr->loadedCompletely());
        std::string where =
            "KoreaObj.hdr ends at byte " + std::to_string(c.cut) + ", inside the " + c.table + " table.";
        // The problem text puts the overrun line first when there is one, then a newline and the
        // line saying where the file ends. With HdrOk there is only the second line.
        EXPECT_EQ(hdrLoadProblemText(*hdr),
                  c.status ? "Hdr Array #" + std::to_string(c.status) + " Overrun \n" + where : where);
        test::ScriptedUi ui;
        reportHdrLoad(ui, *hdr);
        EXPECT_EQ(ui.lastMessage().text, hdrLoadProblemText(*hdr));
        EXPECT_EQ(ui.lastMessage().title, "Error");
        EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
        // Nothing is saved from it.
        test::TempDir dir;
        hdr->path = dir / "KoreaObj.hdr";
        test::ScriptedUi save;
        // A header that did not load completely is never saved, whatever its status.
        EXPECT_FALSE(hdr->save(save));
        EXPECT_FALSE(std::filesystem::exists(hdr->path));
    }
    auto whole = loaded(bytes);
    // Only a complete load gives an empty problem text.
    EXPECT_TRUE(whole->loadedCompletely());
    EXPECT_EQ(hdrLoadProblemText(*whole), "");
    // An overrun of a whole file is a load problem without a short table.
    test::HeaderShape shape;
    shape.lods = 8001;
    auto overrun = loaded(test::headerBytes(shape));
    EXPECT_EQ(overrun->endsAt, -1);
    EXPECT_EQ(hdrLoadProblemText(*overrun), "Hdr Array #4 Overrun ");
}

} // namespace
} // namespace ns
