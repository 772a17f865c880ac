/*
 * Tests the header editing commands on a header written to a temporary folder: appending and
 * deleting the last parent record, showing the last indices, raising the maximum node count from a
 * LOD file and reloading the header. HeaderOnDisk writes a shaped header, loads it and marks it
 * loaded, and reread parses the file into a separate header so a test can compare memory with what
 * was saved. ScriptedUi answers the commands' questions in the order queued and records each call,
 * so tests check wording, titles, icons and that every queued answer was used. The last tests show
 * that a failed save leaves the in-memory header matching the file.
 */
#include "database/HdrCommands.h"
#include "platform/FileSystem.h"
#include "support/HeaderBytes.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ns;
using ns::test::ScriptedUi;
using ns::test::TempDir;

namespace {

struct HeaderOnDisk {
    TempDir dir;
    std::unique_ptr<HdrFile> hdr = std::make_unique<HdrFile>();
    explicit HeaderOnDisk(test::HeaderShape shape = {}) {
        auto bytes = test::headerBytes(shape);
        hdr->path = dir / "KoreaObj.hdr";
        test::writeBytes(hdr->path, bytes);
        EXPECT_EQ(hdr->load(bytes), HdrOk);
        // load does not set loaded, so the fixture sets it separately.
        hdr->loaded = true;
    }
    // Parses the file as it now stands into a fresh header, leaving hdr untouched.
    std::unique_ptr<HdrFile> reread() const {
        auto h = std::make_unique<HdrFile>();
        h->load(test::readBytes(hdr->path));
        return h;
    }
};

// Writes 16-byte LOD entries, each a node count followed by three fixed words, and points the
// header's LOD table at them: lodCount becomes the entry count, each fileOffset the entry's
// position and byteSize 16, or 0 when the count is 0; only the header in memory changes.
void writeLodFile(const std::filesystem::path& path, HdrFile& hdr, const std::vector<int32_t>& nodeCounts) {
    ByteWriter w;
    hdr.lodCount = static_cast<uint32_t>(nodeCounts.size());
    for (std::size_t i = 0; i < nodeCounts.size(); ++i) {
        hdr.lods[i].fileOffset = static_cast<uint32_t>(w.pos());
        hdr.lods[i].byteSize = nodeCounts[i] ? 16 : 0;
        w.i32(nodeCounts[i]);
        w.u32(2);
        w.u32(0x465168);
        w.u32(0);
    }
    test::writeBytes(path, w.buffer());
}

} // namespace

// The default shape has two parents, so the appended one gets ID 2 with one texture set and every
// counted field zero; the saved header then shows last parent 2, LOD 2, texture 1 and palette 1.
TEST(HeaderCommands, AppendParentThenShowLastIndices) {
    HeaderOnDisk h;
    ScriptedUi ui;
    ASSERT_TRUE(appendParentRecord(*h.hdr, ui));
    EXPECT_EQ(ui.lastMessage().text, "The Parent ID# 2 has been appended.");
    EXPECT_EQ(ui.lastMessage().title, "Parent Appended");
    EXPECT_EQ(ui.lastMessage().icon, Icon::Information);

    auto saved = h.reread();
    ASSERT_EQ(saved->parentCount, 3u);
    const ParentRecord& p = saved->parents[2];
    EXPECT_EQ(p.textureSets, 1);
    EXPECT_EQ(p.radius, 0.0f);
    EXPECT_EQ(p.maxZ, 0.0f);
    EXPECT_EQ(
        p.dword1 + p.dword2 + p.dynamicCount + p.nLOD + p.nSwitch + p.nDOF + p.nSlot + p.iUnk1 + p.iUnk2, 0u);

    showLastIndices(*saved, ui);
    EXPECT_EQ(ui.lastMessage().text,
              " Last Parent#:\t2\n Last LOD#:\t2\n Last Texture#:\t1\n Last Palette#:\t1\n");
    EXPECT_EQ(ui.lastMessage().title, "Last Indices");
}

TEST(HeaderCommands, AppendIsRefusedWhenTheParentTableIsFull) {
    test::HeaderShape shape;
    shape.parents = kMaxParents;
    // Fills the table to kMaxParents, each parent with no slots or dynamics and one LOD reference.
    shape.parentCounts = [](uint32_t, uint32_t& s, uint32_t& d, uint32_t& l) { s = d = 0, l = 1; };
    HeaderOnDisk h(shape);
    auto before = test::readBytes(h.hdr->path);
    ScriptedUi ui;
    EXPECT_FALSE(appendParentRecord(*h.hdr, ui));
    // The refusal is a warning and leaves both the count and the file's bytes as they were.
    EXPECT_EQ(ui.lastMessage().icon, Icon::Warning);
    EXPECT_EQ(h.hdr->parentCount, kMaxParents);
    EXPECT_EQ(test::readBytes(h.hdr->path), before);
}

TEST(HeaderCommands, DeleteAppendedParentAsksAndKeepsTheRecordBytes) {
    HeaderOnDisk h;
    ScriptedUi ui;
    // Answering No returns false and changes nothing; the question is the first recorded call.
    ui.answer(Answer::No);
    EXPECT_FALSE(deleteAppendedParentRecord(*h.hdr, ui));
    EXPECT_EQ(ui.calls[0].text,
              "This function will delete the last appended Parent record.\nDo you wish to continue?");
    EXPECT_EQ(ui.calls[0].title, "Delete Appended Parent Record");
    EXPECT_EQ(ui.calls[0].buttons, Buttons::YesNo);
    EXPECT_EQ(h.hdr->parentCount, 2u);

    // After a Yes the file holds one parent, yet the deleted record's bytes stay in memory, so
    // parents[1].radius is unchanged.
    float radius = h.hdr->parents[1].radius;
    ui.answer(Answer::Yes);
    EXPECT_TRUE(deleteAppendedParentRecord(*h.hdr, ui));
    EXPECT_EQ(ui.lastMessage().text, "The Parent ID# 1 has been deleted.");
    EXPECT_EQ(ui.lastMessage().title, "Parent Deleted");
    EXPECT_EQ(h.reread()->parentCount, 1u);
    EXPECT_EQ(h.hdr->parents[1].radius, radius);

    // The last parent stays: a header without parents cannot be loaded again.
    auto before = test::readBytes(h.hdr->path);
    // With one parent left the command refuses; no third answer is queued, and expectAllUsed
    // confirms the No and Yes were both consumed.
    EXPECT_FALSE(deleteAppendedParentRecord(*h.hdr, ui));
    EXPECT_EQ(ui.lastMessage().text, "The header has only one Parent record left; it cannot be deleted.");
    EXPECT_EQ(ui.lastMessage().icon, Icon::Warning);
    EXPECT_EQ(h.hdr->parentCount, 1u);
    EXPECT_EQ(test::readBytes(h.hdr->path), before);
    ui.expectAllUsed();
}

// One header carries over between cases, so maxNodes stays 6300 after the first: a smaller number
// is ignored but still saved, a cancelled number saves nothing, and declining the change still
// saves.
TEST(HeaderCommands, SetMaxNodesRaisesOnlyAndSavesUnlessCancelled) {
    HeaderOnDisk h;
    auto lodFile = h.dir / "KoreaObj.lod";
    writeLodFile(lodFile, *h.hdr, {12, 0, 6100, 40});
    h.hdr->maxNodes = 5200;
    h.hdr->lods[1].byteSize = 0; // an empty slot whose first word would be 0 anyway

    struct Case {
        Answer answer;
        int number; // -1000: no number asked
        uint32_t expected;
        bool saved;
    };
    const Case cases[] = {
        {Answer::Yes, 6300, 6300, true},
        {Answer::Yes, 100, 6300, true}, // smaller: unchanged but saved
        {Answer::Yes, kNumberCancelled, 6300, false},
        {Answer::No, -1000, 6300, true},
    };
    for (const auto& c : cases) {
        ScriptedUi ui;
        ui.answer(c.answer);
        if (c.number != -1000) ui.number(c.number);
        test::writeBytes(h.hdr->path, {}); // make a save visible
        setMaxNodes(*h.hdr, lodFile, ui);
        EXPECT_EQ(h.hdr->maxNodes, c.expected);
        EXPECT_EQ(test::readBytes(h.hdr->path).empty(), !c.saved);
        EXPECT_EQ(ui.calls[0].title, "HDR Max Nodes");
        ui.expectAllUsed();
    }
    ScriptedUi ui;
    ui.answer(Answer::No);
    h.hdr->maxNodes = 5200;
    setMaxNodes(*h.hdr, lodFile, ui);
    // The question states the current maximum and the largest node count in the LOD file, 6100 of
    // 12, 0, 6100 and 40.
    EXPECT_EQ(
        ui.calls[0].text,
        "HDR maximum nodes set to 5200.  Largest LOD in KO.lod has 6100 nodes.\nDo you wish to change it?");
    EXPECT_EQ(ui.calls[0].icon, Icon::Information);
}

// Without the LOD file the command fails with an error and the header file keeps its bytes.
TEST(HeaderCommands, SetMaxNodesWithoutTheLodFileSaysSoAndSavesNothing) {
    HeaderOnDisk h;
    auto before = test::readBytes(h.hdr->path);
    ScriptedUi ui;
    EXPECT_FALSE(setMaxNodes(*h.hdr, h.dir / "KoreaObj.lod", ui));
    EXPECT_EQ(ui.lastMessage().title, "Error");
    EXPECT_EQ(test::readBytes(h.hdr->path), before);
}

// Reload replaces in-memory edits with the file: lodCount set to 1 returns to 3 without any
// message.
TEST(HeaderCommands, ReloadReadsTheFileAgainAndReportsAnOverrun) {
    HeaderOnDisk h;
    h.hdr->lodCount = 1; // in memory only
    ScriptedUi ui;
    reloadHeader(*h.hdr, ui);
    EXPECT_EQ(h.hdr->lodCount, 3u);
    EXPECT_TRUE(h.hdr->loaded);
    EXPECT_TRUE(ui.calls.empty());

    // A header with no palettes loads with an overrun, which is reported; the LOD count still
    // reads 3.
    test::HeaderShape broken;
    broken.palettes = 0;
    test::writeBytes(h.hdr->path, test::headerBytes(broken));
    reloadHeader(*h.hdr, ui);
    EXPECT_EQ(ui.lastMessage().text, "Hdr Array #2 Overrun ");
    EXPECT_EQ(h.hdr->lodCount, 3u);

    std::filesystem::remove(h.hdr->path);
    reloadHeader(*h.hdr, ui); // silent, tables kept
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(h.hdr->lodCount, 3u);
}

// The path points into a folder that does not exist, so every save fails: append and delete leave
// parentCount at 2, setMaxNodes keeps 5200 instead of 9000, and no file appears.
TEST(HeaderCommands, AFailedSaveLeavesMemoryAsTheFileOnDisk) {
    HeaderOnDisk h;
    h.hdr->path = h.dir / "gone" / "KoreaObj.hdr"; // cannot be written
    ScriptedUi ui;
    EXPECT_FALSE(appendParentRecord(*h.hdr, ui));
    EXPECT_EQ(h.hdr->parentCount, 2u);
    EXPECT_EQ(ui.lastMessage().title, "Error");

    ui.answer(Answer::Yes);
    EXPECT_FALSE(deleteAppendedParentRecord(*h.hdr, ui));
    EXPECT_EQ(h.hdr->parentCount, 2u);

    auto lodFile = h.dir / "KoreaObj.lod";
    writeLodFile(lodFile, *h.hdr, {12});
    h.hdr->maxNodes = 5200;
    // Chained answers for setMaxNodes' question and its number; the earlier Yes was used by the
    // delete.
    ui.answer(Answer::Yes).number(9000);
    EXPECT_FALSE(setMaxNodes(*h.hdr, lodFile, ui));
    EXPECT_EQ(h.hdr->maxNodes, 5200u);
    EXPECT_FALSE(std::filesystem::exists(h.hdr->path));
    ui.expectAllUsed();
}

// A directory at the path beside the header blocks the save; the command then reads the file back,
// so even the radius edit made before it is lost and memory serializes to the disk bytes.
TEST(HeaderCommands, AFailedSaveOverAnExistingHeaderReadsItBack) {
    HeaderOnDisk h;
    auto before = test::readBytes(h.hdr->path);
    // A folder where the new header would be written beside the old one makes the save fail.
    std::filesystem::create_directory(besidePath(h.hdr->path));
    ScriptedUi ui;
    h.hdr->parents[0].radius = 99.0f; // an edit made before the command
    EXPECT_FALSE(appendParentRecord(*h.hdr, ui));
    EXPECT_EQ(ui.lastMessage().text, hdrWriteFailedText(h.hdr->path));
    EXPECT_EQ(h.hdr->parentCount, 2u);
    EXPECT_NE(h.hdr->parents[0].radius, 99.0f);
    EXPECT_EQ(h.hdr->serialize(), before);
    EXPECT_EQ(test::readBytes(h.hdr->path), before);
}
