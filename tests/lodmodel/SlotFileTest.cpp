/*
 * Tests the binary Slot file, which holds a 4-byte count followed by one 52-byte record per Slot:
 * a 4-byte number, then twelve floats for axisI, axisJ, axisK and location. Fixtures build a Root
 * whose Slots sit at predictable points, encode records by hand, and compare Slot locations before
 * and after an import. The cases cover the export layout and matching records to Slots by number.
 * They also check that each refusal leaves the model as it was, sweep single-bit flips over a good
 * file, and run the export and import commands with their file dialogs and remembered folder.
 */
#include "lodmodel/SlotFile.h"
#include "lodmodel/LodBuilder.h"
#include "support/LodFixtures.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace ns {
namespace {

using namespace test;

// A Root with one Slot per number, slot k at (k, 10k, 100k).
LodModel slotModel(std::vector<int> numbers) {
    LodModel m = newLodModel();
    for (int n : numbers)
        addChild(m, 0, makeSlot(n, {float(n), float(10 * n), float(100 * n)}));
    finishModel(m);
    return m;
}

// Gives each axis one nonzero component equal to base and puts the location at (base, base+1,
// base+2), so record(2, 8) moves a Slot to (8, 9, 10).
SlotRecord record(int number, float base) {
    return {number, {base, 0, 0}, {0, base, 0}, {0, 0, base}, {base, base + 1, base + 2}};
}

// Encodes records in the import layout: the count word, then for each record the number and twelve
// floats, 52 bytes a record. Passing count writes that value in place of the real record total, so
// a case can claim more or fewer records than the bytes hold.
std::vector<uint8_t> slotFile(const std::vector<SlotRecord>& records, std::optional<int> count = {}) {
    Words w;
    w.i(count.value_or(int(records.size())));
    for (const SlotRecord& r : records)
        w.i(r.number).floats({r.axisI.x, r.axisI.y, r.axisI.z, r.axisJ.x, r.axisJ.y, r.axisJ.z, r.axisK.x,
                              r.axisK.y, r.axisK.z, r.location.x, r.location.y, r.location.z});
    return w.bytes;
}

// Collects Slot locations in node order, so two snapshots of the same model compare position by
// position.
std::vector<Vec3> locations(const LodModel& m) {
    std::vector<Vec3> out;
    for (const NodeRecord& n : m.nodes)
        if (n.kind() == NodeKind::Slot) out.push_back(n.location);
    return out;
}

TEST(SlotFile, ExportWritesCountThenOneRecordPerSlotWithTheNumberFirst) {
    LodModel m = slotModel({3, 7});
    // Gives the last Slot a distinctive axisJ so the read-back comparison covers that axis too.
    m.nodes[std::size_t(m.nodeCount() - 1)].axisJ = {0.5f, 0.25f, 2};
    TempDir dir;
    ScriptedUi ui;
    ASSERT_TRUE(exportSlots(m, dir / "s.slt", ui));
    EXPECT_TRUE(ui.messages().empty());
    const auto bytes = readBytes(dir / "s.slt");
    // Two Slots: 4 count bytes plus 2 × 52 record bytes, 108 in all.
    ASSERT_EQ(bytes.size(), 4u + 2 * 52u);
    std::vector<SlotRecord> records;
    ASSERT_TRUE(parseSlotFile(bytes, ui, records));
    int k = 0;
    for (const NodeRecord& n : m.nodes) {
        if (n.kind() != NodeKind::Slot) continue;
        // The Slot number is the first word of record k, at byte 4 + 52k.
        EXPECT_EQ(wordAt(bytes, 4 + 52 * k), n.slotNumber);
        EXPECT_EQ(records[k], (SlotRecord{n.slotNumber, n.axisI, n.axisJ, n.axisK, n.location}));
        ++k;
    }
}

TEST(SlotFile, TwentySlotsExportToA1044ByteFileThatTheImportRefuses) {
    std::vector<int> numbers(20);
    // Numbers run 0..16 and then 0..3, so every number is valid on its own and only the count of
    // 20 exceeds the import limit.
    for (int k = 0; k < 20; ++k)
        numbers[k] = k % 17;
    LodModel m = slotModel(numbers);
    TempDir dir;
    ScriptedUi ui;
    ASSERT_TRUE(exportSlots(m, dir / "twenty.slt", ui));
    // 4 + 20 × 52 = 1044, so the export writes all twenty Slots without applying the import's
    // limit of 16.
    EXPECT_EQ(readBytes(dir / "twenty.slt").size(), 1044u);
    const auto before = locations(m);
    EXPECT_FALSE(importSlots(m, dir / "twenty.slt", ui));
    EXPECT_EQ(ui.lastMessage().text, "The number of Slots in this file is out of range (0-16).");
    EXPECT_EQ(ui.lastMessage().title, "Slot Import Error!");
    EXPECT_EQ(ui.lastMessage().icon, Icon::Warning);
    EXPECT_EQ(locations(m), before);
}

TEST(SlotFile, RecordsGoToTheSlotsOfTheirNumberTheLastRecordWinning) {
    LodModel m = slotModel({2, 3, 5, 2});
    TempDir dir;
    // The model has two Slots numbered 2 and the file has two records numbered 2; record 9 matches
    // no Slot.
    writeBytes(dir / "in.slt", slotFile({record(2, 1), record(5, 4), record(9, 7), record(2, 8)}));
    ScriptedUi ui;
    ASSERT_TRUE(importSlots(m, dir / "in.slt", ui));
    EXPECT_TRUE(ui.messages().empty());
    for (const NodeRecord& n : m.nodes) {
        if (n.kind() != NodeKind::Slot) continue;
        const Vec3 unchanged{float(n.slotNumber), float(10 * n.slotNumber), float(100 * n.slotNumber)};
        // Both Slots numbered 2 take the later record(2, 8), location (8, 9, 10). Slot 5 takes
        // record(5, 4), location (4, 5, 6). Slot 3 keeps its fixture point (3, 30, 300).
        const Vec3 expected = n.slotNumber == 2   ? Vec3{8, 9, 10}
                              : n.slotNumber == 5 ? Vec3{4, 5, 6}
                                                  : unchanged;
        EXPECT_EQ(n.location, expected) << n.slotNumber;
        if (n.slotNumber == 5) {
            EXPECT_EQ(n.axisK, (Vec3{0, 0, 4}));
        }
    }
    // Accepted although no record matches: the LOD is still to be marked changed.
    LodModel none = slotModel({11});
    writeBytes(dir / "other.slt", slotFile({record(4, 1)}));
    EXPECT_TRUE(importSlots(none, dir / "other.slt", ui));
    EXPECT_EQ(locations(none), (std::vector<Vec3>{{11, 110, 1100}}));
}

struct Refusal {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* text;
    const char* title;
    Icon icon;
};

TEST(SlotFile, RefusedFilesChangeNothing) {
    const char* range = "The number of Slots in this file is out of range (0-16).";
    const char* number = "A Slot number in this file is out of range (0-16).";
    auto cut = [](std::vector<uint8_t> b, std::size_t n) {
        b.resize(n);
        return b;
    };
    // Each case pairs broken bytes with the one message the import must show: the empty and
    // truncated files get a File Error, the rest a warning. The two-byte file cannot hold a count
    // word and is reported as a count out of range. The truncated case stops at 4 + 52 + 51 bytes,
    // one byte short of its second record.
    const Refusal cases[] = {
        {"empty", {}, "File is empty.", "File Error", Icon::Error},
        {"count 0", slotFile({}, 0), range, "Slot Import Error!", Icon::Warning},
        {"count 17", slotFile({record(2, 1)}, 17), range, "Slot Import Error!", Icon::Warning},
        {"count -1", slotFile({record(2, 1)}, -1), range, "Slot Import Error!", Icon::Warning},
        {"two bytes", {1, 0}, range, "Slot Import Error!", Icon::Warning},
        {"17 in the last record", slotFile({record(2, 1), record(5, 2), record(17, 3)}), number,
         "Slot Import Error!", Icon::Warning},
        {"a negative slot number", slotFile({record(-1, 1)}), number, "Slot Import Error!", Icon::Warning},
        {"shorter than its count", cut(slotFile({record(2, 1), record(5, 2)}), 4 + 52 + 51),
         "The slot file ends before its last Slot record; nothing was changed.", "File Error", Icon::Error},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model, folder and UI for each case, so every refusal is checked against
        // untouched Slots 2, 3 and 5 and exactly one message.
        LodModel m = slotModel({2, 3, 5});
        const auto before = locations(m);
        TempDir dir;
        writeBytes(dir / "in.slt", c.bytes);
        ScriptedUi ui;
        EXPECT_FALSE(importSlots(m, dir / "in.slt", ui));
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.lastMessage().text, c.text);
        EXPECT_EQ(ui.lastMessage().title, c.title);
        EXPECT_EQ(ui.lastMessage().icon, c.icon);
        EXPECT_EQ(locations(m), before);
    }
    // Bytes after the last record are ignored.
    LodModel m = slotModel({2});
    auto bytes = slotFile({record(2, 1)});
    // The three extra bytes lie past the single counted record and are fewer than a record.
    bytes.insert(bytes.end(), {1, 2, 3});
    TempDir dir;
    writeBytes(dir / "tail.slt", bytes);
    ScriptedUi ui;
    EXPECT_TRUE(importSlots(m, dir / "tail.slt", ui));
    EXPECT_EQ(locations(m), (std::vector<Vec3>{{1, 2, 3}}));
}

TEST(SlotFile, EveryBitFlipIsAcceptedWholeOrRefusedWithoutAChange) {
    // Three records make a 160-byte file, so the loop tries 1280 single-bit flips.
    const auto good = slotFile({record(2, 1), record(5, 2), record(3, 3)});
    TempDir dir;
    for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
        auto bytes = good;
        bytes[bit / 8] ^= uint8_t(1u << (bit % 8));
        writeBytes(dir / "flip.slt", bytes);
        LodModel m = slotModel({2, 3, 5});
        const auto before = locations(m);
        ScriptedUi ui;
        if (importSlots(m, dir / "flip.slt", ui)) {
            EXPECT_TRUE(ui.messages().empty()) << bit;
            std::vector<SlotRecord> records;
            // An accepted import must give the same result as parsing the same bytes and applying
            // the records to a fresh model.
            ASSERT_TRUE(parseSlotFile(bytes, ui, records));
            LodModel expected = slotModel({2, 3, 5});
            applySlotRecords(expected, records);
            // memcmp compares the location bytes, so a flip that turns a float into NaN still
            // matches, where == on the floats would fail; three Vec3s because the model has three
            // Slots.
            EXPECT_EQ(std::memcmp(locations(m).data(), locations(expected).data(), 3 * sizeof(Vec3)), 0)
                << bit;
        } else {
            EXPECT_EQ(ui.messages().size(), 1u) << bit;
            EXPECT_EQ(locations(m), before) << bit;
        }
        // The import only reads, so the file on disk still holds the flipped bytes.
        EXPECT_EQ(readBytes(dir / "flip.slt"), bytes);
    }
}

TEST(SlotFile, AModelWithoutSlotsRefusesBothWaysBeforeTheDialog) {
    LodModel m = slotModel({});
    MemorySettingsStore store;
    ScriptedUi ui;
    EXPECT_FALSE(slotExportCommand(m, store, "/tmp", ui));
    EXPECT_EQ(ui.lastMessage().text, "There are no Slots in this model to export.");
    EXPECT_EQ(ui.lastMessage().title, "Slot Export Error!");
    EXPECT_FALSE(slotImportCommand(m, store, "/tmp", ui));
    EXPECT_EQ(ui.lastMessage().text,
              "There are no Slots in this model. To import Slots\n you need to have the same "
              "number of Slots\n and with the same Slot #s as the imported Slots.");
    EXPECT_EQ(ui.lastMessage().title, "Slot Import Error!");
    EXPECT_EQ(ui.lastMessage().icon, Icon::Warning);
    // No ChooseFile call shows that both refusals came before any file dialog.
    EXPECT_TRUE(ui.ofKind(UiCall::Kind::ChooseFile).empty());
}

TEST(SlotFile, TheCommandsAskForTheFileInTheObjectsFolder) {
    TempDir dir;
    MemorySettingsStore store;
    LodModel m = slotModel({2, 5});
    ScriptedUi ui;
    // The scripted choice has no extension; the export is then found as carried.slt.
    ui.file((dir / "carried").string());
    ASSERT_TRUE(slotExportCommand(m, store, dir.folder(), ui));
    const UiCall d = ui.ofKind(UiCall::Kind::ChooseFile).at(0);
    EXPECT_EQ(d.file.title, "Export Slot File");
    EXPECT_EQ(d.file.presetName, "*.slt");
    EXPECT_EQ(d.file.filters, (std::vector<std::pair<std::string, std::string>>{{"Slot File", "*.slt"}}));
    EXPECT_EQ(d.file.initialFolder, dir.folder());
    EXPECT_EQ(readBytes(dir / "carried.slt").size(), 4u + 2 * 52u);
    // The export remembers the chosen folder under Paths/Objects in the settings store.
    EXPECT_EQ(store.read("Paths", "Objects").value_or(""), dir.folder());

    LodModel target = slotModel({5});
    ui.file((dir / "carried.slt").string());
    ASSERT_TRUE(slotImportCommand(target, store, dir.folder(), ui));
    const UiCall open = ui.ofKind(UiCall::Kind::ChooseFile).at(1);
    EXPECT_EQ(open.file.title, "Open Slot Export File");
    EXPECT_TRUE(open.file.mustExist);
    // Slot 5 of the exported model also sat at (5, 50, 500), so the import succeeds and leaves the
    // target's Slot at that point.
    EXPECT_EQ(locations(target), (std::vector<Vec3>{{5, 50, 500}}));
    // A cancelled dialog makes the import command return false with no message.
    ui.cancelFile();
    EXPECT_FALSE(slotImportCommand(target, store, dir.folder(), ui));
    EXPECT_TRUE(ui.messages().empty());
}

} // namespace
} // namespace ns
