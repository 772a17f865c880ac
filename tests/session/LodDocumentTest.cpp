// Operations that parse or write the model: load, open, new, save, save as, replace, the save prompt.
#include "database/LodStore.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodWriter.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <functional>

namespace ns::test {
namespace {

// Bundles a sample database with its workspace. It serves as the fixture base and also as a fresh
// instance for each case of the loop test.
struct ModelDb {
    SampleDb db;
    // Bound to db.ws; db is declared first, so it is constructed before this reference is taken.
    Workspace& ws = db.ws;

    // Ten Root-only LODs, each used by its own parent and class; an optional unused gap after LOD 3.
    void tenLods(uint32_t gapAfter3 = 0) {
        std::vector<LodSpec> lods;
        std::vector<std::vector<int>> parents;
        for (int n = 0; n < 10; ++n) {
            // The first rootImage argument is the root's vector count (5 gives 5 vectors in
            // OpenModelFile), so each LOD has a different size. The gap goes only on LOD 3.
            lods.push_back({rootImage(4 + n, 2, 1, n + 1), n == 3 ? gapAfter3 : 0});
            parents.push_back({n});
        }
        db.writeDatabase(lods, parents);
        db.writeClasses(classesUsing({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    // A fresh ScriptedUi has no queued answers. An ASSERT failing here ends only this helper, and
    // the calling test keeps running.
    void load(int n) {
        ScriptedUi ui;
        ASSERT_TRUE(loadLodByNumber(ws, n, -1, ui));
        ASSERT_FALSE(ws.doc.model.empty());
    }

    // Eight more vectors and one more texture: the image grows by exactly 100 bytes.
    void growBy100() {
        for (int i = 0; i < 8; ++i)
            ws.doc.model.nodes[0].vectors.push_back({float(i), 1, 2});
        ws.doc.model.nodes[0].textures.push_back(3);
        ws.doc.model.changed = true;
    }

    std::vector<std::vector<uint8_t>> allImages() {
        std::vector<std::vector<uint8_t>> images;
        for (int n = 0; n < 10; ++n)
            images.push_back(db.imageOf(n));
        return images;
    }

    // The working copy that loads and saves write; the tests compare database images against it.
    std::vector<uint8_t> tempLod() { return readBytes(ws.settings.tempLodPath); }

    // Flags any file in the objects folder whose name starts with "KoreaObj." other than the .lod
    // and .hdr files, such as leftovers from rewriting the database.
    void expectOnlyGameFiles() {
        for (const auto& e : std::filesystem::directory_iterator(db.objects)) {
            std::string name = e.path().filename().string();
            EXPECT_TRUE(name.rfind("KoreaObj.", 0) != 0 || name == "KoreaObj.lod" || name == "KoreaObj.hdr")
                << "left behind: " << name;
        }
    }
};

class LodStoreModel : public ::testing::Test, public ModelDb {};

TEST_F(LodStoreModel, GrownSaveMovesTheFollowingLodsAndFixesTheirOffsets) {
    struct Case {
        int n;
        uint32_t gap;
    };
    // The cases are: LOD 3 with no gap, LOD 3 followed by 30 unused bytes, a middle LOD 5, and the
    // first LOD 0.
    for (Case c : {Case{3, 0}, Case{3, 30}, Case{5, 0}, Case{0, 0}}) {
        SCOPED_TRACE(::testing::Message() << "LOD " << c.n << " gap " << c.gap);
        // Each case builds its own database, so files rewritten by one case never reach the next.
        ModelDb m;
        SampleDb& db = m.db;
        Workspace& ws = m.ws;
        m.tenLods(c.gap);
        auto before = m.allImages();
        // Snapshot of the first ten directory records before the save, used to compute the
        // expected offsets.
        std::vector<LodRecord> dir(ws.hdr.lods.begin(), ws.hdr.lods.begin() + 10);
        m.load(c.n);
        m.growBy100();
        ScriptedUi ui;
        ui.answer(Answer::Yes);
        ASSERT_TRUE(saveModel(ws, ui));
        auto asked = ui.ofKind(UiCall::Kind::Ask);
        // The growth confirmation must be the only question asked.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(
            asked[0].text,
            "The length of the replacement LOD is greater than the original.\nDo you wish to continue?");
        EXPECT_EQ(asked[0].title, "LOD Lengths Different");
        EXPECT_FALSE(ws.doc.model.changed);

        HdrFile saved;
        ASSERT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
        // Later LODs move by 100 bytes less the unused gap behind the grown LOD. With LOD 3 and a
        // 30-byte gap they move 70; every other case moves 100.
        int64_t shift = 100 - int64_t(c.n == 3 ? c.gap : 0);
        for (int k = 0; k < 10; ++k) {
            const LodRecord& rec = saved.lods[std::size_t(k)];
            EXPECT_EQ(rec.word0, dir[std::size_t(k)].word0);
            // LODs before the grown one keep their offsets. The grown LOD keeps its own offset and
            // becomes exactly 100 bytes longer.
            if (k < c.n) {
                EXPECT_EQ(rec.fileOffset, dir[std::size_t(k)].fileOffset) << k;
            } else if (k == c.n) {
                EXPECT_EQ(rec.fileOffset, dir[std::size_t(k)].fileOffset);
                EXPECT_EQ(rec.byteSize, dir[std::size_t(k)].byteSize + 100);
            } else {
                EXPECT_EQ(int64_t(rec.fileOffset), int64_t(dir[std::size_t(k)].fileOffset) + shift) << k;
            }
            // The saved record is copied into ws.hdr before imageOf reads LOD k, so the read uses
            // the new offset and size.
            ws.hdr.lods[std::size_t(k)] = rec;
            EXPECT_EQ(db.imageOf(k), k == c.n ? m.tempLod() : before[std::size_t(k)]) << "LOD " << k;
        }
        // Copy out and copy back each run from 0, never past 100.
        const auto& pos = ui.progressPositions;
        ASSERT_FALSE(pos.empty());
        EXPECT_EQ(std::count(pos.begin(), pos.end(), 0), 1);
        EXPECT_LE(*std::max_element(pos.begin(), pos.end()), 100);
        // The progress caption shown first names the rebuild.
        EXPECT_EQ(ui.progressCaptions.at(0), "Rebuilding LOD file");
        m.expectOnlyGameFiles();
    }
}

// LOD 9 is last in the file, so it grows in place. Nothing is moved, no progress is shown, and the
// file ends right after the new image.
TEST_F(LodStoreModel, LastLodGrowsInPlaceAndSmallerImagesLeaveUnusedBytes) {
    tenLods();
    auto before = allImages();
    uint32_t lastOffset = ws.hdr.lods[9].fileOffset;
    load(9);
    growBy100();
    ScriptedUi ui;
    ui.answer(Answer::Yes);
    ASSERT_TRUE(saveModel(ws, ui));
    EXPECT_TRUE(ui.progressPositions.empty());
    EXPECT_EQ(ws.hdr.lods[9].fileOffset, lastOffset);
    EXPECT_EQ(readBytes(db.lodFile()).size(), lastOffset + tempLod().size());
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(db.imageOf(k), before[std::size_t(k)]);

    load(2);
    // Dropping two vectors shortens the image by 2 × 12 = 24 bytes. Those bytes stay in the file
    // unused, which is the 24 the check reports below.
    ws.doc.model.nodes[0].vectors.resize(ws.doc.model.nodes[0].vectors.size() - 2);
    ScriptedUi smaller; // no question for a shorter image
    ASSERT_TRUE(saveModel(ws, smaller));
    EXPECT_EQ(db.imageOf(2), tempLod());
    ScriptedUi check;
    ASSERT_TRUE(checkKoreaObjLod(ws, check, LodCheckMode::Check));
    EXPECT_EQ(
        check.lastMessage().text,
        "0 ghost LODs found with total of 0 bytes.\n24 bytes unaccounted for.\nOffset Order Changes = 0");
}

TEST_F(LodStoreModel, DecliningTheLongerImageChangesNothing) {
    tenLods();
    load(4);
    growBy100();
    // Fingerprint of the whole objects folder, so any write at all would show.
    auto fingerprint = folderFingerprint(db.objects);
    ScriptedUi ui;
    ui.answer(Answer::No);
    // Answering No makes the save fail and keeps the edit pending.
    EXPECT_FALSE(saveModel(ws, ui));
    EXPECT_TRUE(ws.doc.model.changed);
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
}

TEST_F(LodStoreModel, DirectoryOutOfFileOrderSendsAGrownImageToTheEnd) {
    tenLods();
    // The swap is made only in memory. allImages and load(2) read through the swapped directory,
    // so "LOD 2" here is the image stored where LOD 8's record pointed.
    std::swap(ws.hdr.lods[2], ws.hdr.lods[8]);
    auto before = allImages();
    auto fileSize = readBytes(db.lodFile()).size();
    load(2);
    growBy100();
    ScriptedUi ui;
    ui.answer(Answer::Yes);
    ASSERT_TRUE(saveModel(ws, ui));
    EXPECT_EQ(
        ui.lastMessage().text,
        "LOD# 2 could not grow in place because the LOD directory is not in file order.\nIts new image was "
        "written at the end of KoreaObj.lod; compacting KoreaObj.lod reclaims the old bytes.");
    EXPECT_EQ(ui.lastMessage().title, "LOD Saved");
    // The new offset equals the old file length, so the image was appended. The header on disk
    // records the same offset.
    EXPECT_EQ(ws.hdr.lods[2].fileOffset, fileSize);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(db.imageOf(k), k == 2 ? tempLod() : before[std::size_t(k)]) << k;
    HdrFile saved;
    ASSERT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
    EXPECT_EQ(saved.lods[2].fileOffset, fileSize);
}

TEST_F(LodStoreModel, AnEarlierLodInTheGapBehindAGrownLodIsNotOverwritten) {
    // tenLods(300) leaves 300 unused bytes after LOD 3. LOD 0's image is copied 10 bytes into that
    // gap and the directory is pointed there. LOD 3 grown by 100 would then overlap it, so LOD 3
    // must go to the end instead.
    tenLods(300);
    // LOD 0's image moves into the unused bytes behind LOD 3, where the grown LOD 3 would reach.
    const std::vector<uint8_t> zero = db.imageOf(0);
    auto lodBytes = readBytes(db.lodFile());
    uint32_t inGap = ws.hdr.lods[3].fileOffset + ws.hdr.lods[3].byteSize + 10;
    // This overwrites bytes inside the existing buffer, so lodBytes.size() is still the file
    // length before the save.
    std::copy(zero.begin(), zero.end(), lodBytes.begin() + inGap);
    writeBytes(db.lodFile(), lodBytes);
    ws.hdr.lods[0].fileOffset = inGap;
    ScriptedUi setup;
    // Writes the moved LOD 0 record to the header on disk before the LOD is loaded and saved.
    ASSERT_TRUE(ws.hdr.save(setup));
    auto before = allImages();
    load(3);
    growBy100();
    ScriptedUi ui;
    ui.answer(Answer::Yes);
    ASSERT_TRUE(saveModel(ws, ui));
    EXPECT_EQ(ui.lastMessage().title, "LOD Saved");
    // Appended at the old file end rather than grown into the occupied gap.
    EXPECT_EQ(ws.hdr.lods[3].fileOffset, lodBytes.size());
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(db.imageOf(k), k == 3 ? tempLod() : before[std::size_t(k)]) << k;
}

// LOD 9's record points 5000 bytes past the end of the file. Growing LOD 8 must leave that record
// alone and show no message. Only LODs 0 to 8 are compared, since LOD 9 has no readable image.
TEST_F(LodStoreModel, FollowingEntriesBeyondTheFileEndHaveNothingToMove) {
    tenLods();
    const auto fileSize = readBytes(db.lodFile()).size();
    ws.hdr.lods[9].fileOffset = uint32_t(fileSize + 5000);
    ScriptedUi setup;
    ASSERT_TRUE(ws.hdr.save(setup));
    auto before = allImages();
    const LodRecord old8 = ws.hdr.lods[8], old9 = ws.hdr.lods[9];
    load(8);
    growBy100();
    ScriptedUi ui;
    ui.answer(Answer::Yes);
    ASSERT_TRUE(saveModel(ws, ui));
    EXPECT_TRUE(ui.ofKind(UiCall::Kind::Message).empty()) << ui.lastMessage().text;
    HdrFile saved;
    ASSERT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
    EXPECT_EQ(saved.lods[8].fileOffset, old8.fileOffset);
    EXPECT_EQ(saved.lods[8].byteSize, old8.byteSize + 100);
    EXPECT_EQ(saved.lods[9].fileOffset, old9.fileOffset);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(db.imageOf(k), k == 8 ? tempLod() : before[std::size_t(k)]) << k;
    expectOnlyGameFiles();
}

// The header path points into a folder named "gone" under the objects folder, so the header write
// fails. LOD 3 is not last, so growing it needs a move. The move must not start: the folder is
// unchanged, the in-memory directory keeps its old offsets and sizes, and the edit stays pending.
TEST_F(LodStoreModel, AHeaderThatCannotBeWrittenStopsAMoveBeforeKoreaObjLodChanges) {
    tenLods();
    load(3);
    growBy100();
    const std::vector<LodRecord> dir(ws.hdr.lods.begin(), ws.hdr.lods.begin() + 10);
    ws.hdr.path = db.objects / "gone" / "KoreaObj.hdr";
    const auto before = folderFingerprint(db.objects);
    ScriptedUi ui;
    ui.answer(Answer::Yes);
    EXPECT_FALSE(saveModel(ws, ui));
    EXPECT_EQ(ui.lastMessage().text, "The object header could not be written to " + ws.hdr.path.string() +
                                         ".\nThe file on disk was left as it was.");
    EXPECT_EQ(folderFingerprint(db.objects), before);
    for (std::size_t k = 0; k < dir.size(); ++k) {
        EXPECT_EQ(ws.hdr.lods[k].fileOffset, dir[k].fileOffset) << k;
        EXPECT_EQ(ws.hdr.lods[k].byteSize, dir[k].byteSize) << k;
    }
    EXPECT_TRUE(ws.doc.model.changed);
}

TEST_F(LodStoreModel, ALodEmptiedByCompactionIsSavedAtTheEnd) {
    tenLods();
    // LOD 7 is loaded before compaction, so the document still holds its image after compaction
    // leaves it with byteSize 0.
    db.writeClasses(classesUsing({0, 1, 2, 3, 4, 5, 6, 8, 9})); // LOD 7 becomes a ghost
    load(7);
    ScriptedUi compact;
    compact.answer(Answer::Yes);
    ASSERT_TRUE(checkKoreaObjLod(ws, compact, LodCheckMode::Compact));
    ASSERT_EQ(ws.hdr.lods[7].byteSize, 0u);
    // Taken after compaction, because compaction rewrites KoreaObj.lod.
    auto before = allImages();
    auto fileSize = readBytes(db.lodFile()).size();
    ScriptedUi ui;
    ui.answer(Answer::Yes);
    ASSERT_TRUE(saveModel(ws, ui));
    EXPECT_EQ(
        ui.lastMessage().text,
        "LOD# 7 had no place of its own in KoreaObj.lod.\nIts image was written at the end of the file.");
    EXPECT_EQ(ws.hdr.lods[7].fileOffset, fileSize);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(db.imageOf(k), k == 7 ? tempLod() : before[std::size_t(k)]) << k;
}

TEST_F(LodStoreModel, SaveAsMovesTheModelToItsNewFile) {
    tenLods();
    load(4);
    auto dbBefore = folderFingerprint(db.objects);
    ScriptedUi ui;
    // The name is given without an extension; the file appears as copy.lod.
    ui.file((db.start / "copy").string());
    ASSERT_TRUE(saveModelAs(ws, ui));
    auto request = ui.ofKind(UiCall::Kind::ChooseFile).at(0).file;
    EXPECT_EQ(request.title, "Save Model AS");
    EXPECT_EQ(request.filters, (std::vector<std::pair<std::string, std::string>>{{"LOD File", "*.lod"}}));
    auto file = db.start / "copy.lod";
    EXPECT_EQ(readBytes(file), tempLod());
    // After Save As the document belongs to the external file: no LOD number and no parent.
    EXPECT_EQ(ws.doc.source.currentLod, -1);
    EXPECT_EQ(ws.doc.source.externalPath, file.string());
    EXPECT_EQ(ws.doc.currentParent, -1);
    // The dialog's starting folder is kept, not the chosen one.
    EXPECT_EQ(db.store.read("Paths", "Objects").value_or(""), db.ws.settings.startFolder);

    // A later plain save writes to the external file only. The database folder keeps its
    // fingerprint, and ws.hdr.lods[4] still holds LOD 4's original size, which plus 100 is the new
    // file size.
    growBy100();
    ScriptedUi again;
    ASSERT_TRUE(saveModel(ws, again));
    EXPECT_EQ(readBytes(file), tempLod());
    EXPECT_EQ(readBytes(file).size(), db.ws.hdr.lods[4].byteSize + 100);
    EXPECT_EQ(folderFingerprint(db.objects), dbBefore);

    ScriptedUi importer;
    importer.file((db.start / "imported.lod").string());
    // The third argument only changes the dialog title checked here.
    ASSERT_TRUE(saveModelAs(ws, importer, true));
    EXPECT_EQ(importer.ofKind(UiCall::Kind::ChooseFile).at(0).file.title, "Save Converted File AS");
}

TEST_F(LodStoreModel, NoModelIsWrittenOverTheDatabaseFiles) {
    tenLods();
    load(4);
    auto fingerprint = folderFingerprint(db.objects);
    ScriptedUi saveAs;
    saveAs.file(db.lodFile().string());
    EXPECT_FALSE(saveModelAs(ws, saveAs));
    EXPECT_EQ(
        saveAs.lastMessage().text,
        "KoreaObj.lod is a file of the object database; a single model cannot be saved over it.\nChoose "
        "another file name.");
    EXPECT_EQ(ws.doc.source.currentLod, 4);

    ScriptedUi fresh;
    fresh.file(db.hdrFile().string());
    // The values 3, 0, 0 pass the range check in NewModelWritesAnEmptyRoot, so the refusal comes
    // from the chosen header file.
    EXPECT_FALSE(newModel(ws, fresh, 3, 0, 0));

    // A model opened from KoreaObj.lod itself cannot be saved back over it either.
    ScriptedUi open;
    open.file(db.lodFile().string());
    ASSERT_TRUE(openModelFile(ws, open));
    ScriptedUi save;
    EXPECT_FALSE(saveModel(ws, save));
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
}

TEST_F(LodStoreModel, LoadByNumberSetsParentExtentAndNumbering) {
    // DOFs 3 and 31, switch 2 with a slot in state 1, and switches 25 and 35. Numbers on both
    // sides of 30 exercise the count rule below.
    LodModel m = newLodModel({{1, 2, 3}, {-4, 5, 6}});
    addChild(m, 0, makeDof(3));
    addChild(m, 0, makeDof(31));
    int sw = addChild(m, 0, makeSwitch(2, 2));
    addToState(m, sw, 1, makeSlot(0));
    addChild(m, 0, makeSwitch(25, 1));
    addChild(m, 0, makeSwitch(35, 1));
    finishModel(m);
    ScriptedUi quiet;
    std::vector<uint8_t> image;
    ASSERT_TRUE(saveImage(m, quiet, image));
    // LODs 1 and 2 share the built image. Parents list {0}, {1} and {0, 1}; parent 1 gets its DOF
    // and switch counts and radius overridden in memory.
    db.writeDatabase({{rootImage(1, 0, 0, 1)}, {image}, {image}}, {{0}, {1}, {0, 1}});
    ws.hdr.parents[1].nDOF = 7;
    ws.hdr.parents[1].nSwitch = 9;
    ws.hdr.parents[1].radius = 123.5f;
    db.writeClasses(classesUsing({0, 2}));
    ScriptedUi classUi;
    ASSERT_TRUE(loadClassTableReporting(ws.classes, ws.settings, classUi));

    ScriptedUi ui;
    // With no browser parent, the search settles on parent 1. The view extent, DOF count and
    // switch count then come from that parent's record.
    ASSERT_TRUE(loadLodByNumber(ws, 1, -1, ui));
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(ws.doc.currentParent, 1); // parent 0 names LOD 0 only
    EXPECT_EQ(ws.doc.model.viewExtent, 123.5f);
    EXPECT_EQ(ws.doc.parentClass, "N/A"); // no class uses parent 1
    EXPECT_EQ(ws.numbering.dofCount, 7);
    EXPECT_EQ(ws.numbering.switchCount, 9);
    EXPECT_EQ(ws.doc.lastLoaded, 1);
    EXPECT_EQ(tempLod(), image);

    // Browser's current parent wins; its class has a name.
    ASSERT_TRUE(loadLodByNumber(ws, 2, 0, ui));
    EXPECT_EQ(ws.doc.currentParent, 0);
    EXPECT_EQ(ws.doc.parentClass, "vcd 0");
    EXPECT_EQ(ws.numbering.dofCount, 0);

    // Without a parent, the model's own numbers count (above 30 ignored), 0..31 and 0..25 are marked.
    ws.hdr.parentCount = 1;
    // Only parent 0 remains, and it names LOD 0, so LOD 1 has no parent. The extent falls back to
    // 20, and the counts come from the model. DOFs 3 and 31 give 3 + 1 = 4, since 31 is above 30;
    // switches 2, 25 and 35 give 25 + 1 = 26.
    ws.hdr.parentData[0].lods[0].reference = LodRef::fromLodNumber(0);
    ASSERT_TRUE(loadLodByNumber(ws, 1, -1, ui));
    EXPECT_EQ(ws.doc.currentParent, -1);
    EXPECT_EQ(ws.doc.model.viewExtent, 20.0f);
    const LodNumbering& num = ws.numbering;
    EXPECT_EQ(num.dofCount, 4);
    EXPECT_EQ(num.switchCount, 26);
    for (int d = 0; d < kMarkedDofNumbers; ++d)
        EXPECT_EQ(num.dofMarks[std::size_t(d)] && num.dofVisible[std::size_t(d)], d == 3 || d == 31) << d;
    for (int s = 0; s < kMarkedSwitchNumbers; ++s)
        EXPECT_EQ(num.switchMarks[std::size_t(s)] && num.switchVisible[std::size_t(s)], s == 2 || s == 25)
            << s;

    // The LOD already loaded is not loaded again.
    ws.doc.model.changed = true;
    // Temp.lod is removed first, so a second load of the same LOD would show up as a recreated
    // file or a cleared changed flag.
    std::filesystem::remove(ws.settings.tempLodPath);
    ASSERT_TRUE(loadLodByNumber(ws, 1, -1, ui));
    EXPECT_TRUE(ws.doc.model.changed);
    EXPECT_FALSE(std::filesystem::exists(ws.settings.tempLodPath));
    EXPECT_TRUE(ui.calls.empty());
}

// What a failed load must leave exactly as it was.
struct LoadState {
    int nodes = 0;
    std::vector<Vec3> rootVectors;
    int currentLod = 0, currentParent = 0, lastLoaded = 0;
    std::string externalPath, parentClass;
    uint32_t lodSize = 0;
    float viewExtent = 0;
    bool changed = false, workingFile = false;
    std::vector<uint8_t> workingBytes;
    bool operator==(const LoadState&) const = default;
};

// Root vectors are read only when a model exists, and Temp.lod bytes only when the file exists, so
// an empty workspace can be captured too.
LoadState loadState(const Workspace& ws) {
    LoadState s;
    s.nodes = ws.doc.model.nodeCount();
    if (!ws.doc.model.empty()) s.rootVectors = ws.doc.model.nodes[0].vectors;
    s.currentLod = ws.doc.source.currentLod;
    s.currentParent = ws.doc.currentParent;
    s.lastLoaded = ws.doc.lastLoaded;
    s.externalPath = ws.doc.source.externalPath;
    s.parentClass = ws.doc.parentClass;
    s.lodSize = ws.doc.source.lodSize;
    s.viewExtent = ws.doc.model.viewExtent;
    s.changed = ws.doc.model.changed;
    s.workingFile = std::filesystem::exists(ws.settings.tempLodPath);
    if (s.workingFile) s.workingBytes = readBytes(ws.settings.tempLodPath);
    return s;
}

TEST_F(LodStoreModel, LoadFailuresLeaveThePreviousModelAndTempLod) {
    std::vector<uint8_t> junk(64, 0x41);
    // LOD 1 is 64 bytes of junk that will not parse. LOD 2's size is then set in memory to 5000,
    // past the end of the file.
    db.writeDatabase({{rootImage(2, 1, 0, 1)}, {junk}, {rootImage(2, 1, 0, 3)}}, {{0}});
    db.writeClasses(classesUsing({0}));
    ws.hdr.lods[2].byteSize = 5000; // past the end
    auto brokenFile = db.start / "broken.lod";
    // An 11-byte external file that the parser rejects.
    writeBytes(brokenFile, {1, 0, 0, 0, 2, 0, 0, 0, 9, 9, 9});
    auto replacement = db.start / "replacement.lod";
    writeBytes(replacement, junk);

    struct Case {
        const char* what;
        std::function<bool(ScriptedUi&)> load;
        std::string text, title;
    };
    const Case cases[] = {
        {"LOD that does not parse", [&](ScriptedUi& ui) { return loadLodByNumber(ws, 1, -1, ui); },
         "Model failed to load.  Aborting.", "Model Load Error"},
        {"LOD beyond the end", [&](ScriptedUi& ui) { return loadLodByNumber(ws, 2, -1, ui); },
         "LOD# 2 points beyond the end of KoreaObj.lod.", "Error"},
        {"file that does not parse",
         [&](ScriptedUi& ui) {
             ui.file(brokenFile.string());
             return openModelFile(ws, ui);
         },
         "Model failed to load.  Aborting.", "Model Load Error"},
        {"replacement that does not parse",
         [&](ScriptedUi& ui) {
             ui.file(replacement.string()).answer(Answer::Yes);
             return replaceModel(ws, ui);
         },
         "Model failed to load.  Aborting.", "Model Load Error"},
    };
    // Once with a model loaded (and an edit in memory), once with none and no Temp.lod yet.
    for (bool withModel : {true, false}) {
        for (const Case& c : cases) {
            // Replace needs a LOD of KoreaObj.lod to be loaded, so its case runs only with a
            // model.
            if (!withModel && std::string(c.what).rfind("replacement", 0) == 0) continue; // needs a LOD
            SCOPED_TRACE(::testing::Message() << c.what << (withModel ? " over LOD 0" : " with no model"));
            if (withModel) {
                load(0);
                // An unsaved edit to root vector 1 that a failed load must keep.
                ws.doc.model.nodes[0].vectors[1] = {7, 8, 9};
            } else {
                // Resets the document and removes Temp.lod, so a failure must not create either
                // one.
                releaseModel(ws.doc.model);
                ws.doc = LodDocument{};
                std::filesystem::remove(ws.settings.tempLodPath);
            }
            LoadState before = loadState(ws);
            auto fingerprint = folderFingerprint(db.objects);
            ScriptedUi ui;
            EXPECT_FALSE(c.load(ui));
            // A prefix match, since the message may carry more text after the expected start.
            EXPECT_EQ(ui.lastMessage().text.rfind(c.text, 0), 0u) << ui.lastMessage().text;
            EXPECT_EQ(ui.lastMessage().title, c.title);
            EXPECT_TRUE(loadState(ws) == before);
            EXPECT_EQ(ws.doc.model.empty(), !withModel);
            EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
        }
    }
    // With KoreaObj.lod gone, even LOD 0 fails with a file error.
    std::filesystem::remove(db.lodFile());
    ScriptedUi ui;
    EXPECT_FALSE(loadLodByNumber(ws, 0, -1, ui));
    EXPECT_EQ(ui.lastMessage().title, "File Error");
}

TEST_F(LodStoreModel, OpenModelFile) {
    tenLods();
    auto empty = db.start / "empty.lod";
    writeBytes(empty, {});
    ScriptedUi ui;
    ui.file(empty.string());
    EXPECT_FALSE(openModelFile(ws, ui));
    // An empty file is rejected before any parsing.
    EXPECT_EQ(ui.lastMessage().text, "File is empty.");
    EXPECT_EQ(ui.lastMessage().title, "File Error");
    auto request = ui.ofKind(UiCall::Kind::ChooseFile).at(0).file;
    EXPECT_EQ(request.title, "Open LOD File");
    EXPECT_EQ(request.presetName, "*.lod");
    EXPECT_TRUE(request.mustExist);

    auto sub = db.root.path() / "models";
    std::filesystem::create_directories(sub);
    auto file = sub / "box.lod";
    auto image = rootImage(5, 2, 1, 42);
    writeBytes(file, image);
    load(3);
    ScriptedUi open;
    open.file(file.string());
    ASSERT_TRUE(openModelFile(ws, open));
    EXPECT_EQ(ws.doc.source.currentLod, -1);
    EXPECT_EQ(ws.doc.source.externalPath, file.string());
    EXPECT_EQ(ws.doc.source.lodSize, image.size());
    EXPECT_EQ(ws.doc.model.nodes[0].vectors.size(), 5u);
    EXPECT_EQ(tempLod(), image);
    // Opening stores the chosen file's folder, with a trailing slash, as the Objects path. Save
    // As, by contrast, keeps the starting folder.
    EXPECT_EQ(db.store.read("Paths", "Objects").value_or(""), sub.string() + "/");

    ScriptedUi failed;
    FileChoice broken;
    // A dialog result carrying an error code instead of a path; the code appears in the message as
    // given.
    broken.errorCode = 12290;
    failed.files.push_back(broken);
    EXPECT_FALSE(openModelFile(ws, failed));
    EXPECT_EQ(failed.lastMessage().text, "File open error# 12290");
    EXPECT_EQ(failed.lastMessage().title, "Error");
}

TEST_F(LodStoreModel, NewModelWritesAnEmptyRoot) {
    tenLods();
    struct Bad {
        int v, n, t;
    };
    // Rejected values: 0 or more than 10000 vectors, a negative count or more than 10000 normals,
    // and a negative texture count.
    for (Bad b : {Bad{0, 0, 0}, Bad{10001, 0, 0}, Bad{1, -1, 0}, Bad{1, 10001, 0}, Bad{1, 0, -1}}) {
        ScriptedUi ui;
        EXPECT_FALSE(newModel(ws, ui, b.v, b.n, b.t));
        EXPECT_EQ(ui.lastMessage().text, "One or more of the parameters are out of range.");
        EXPECT_EQ(ui.lastMessage().title, "Parameter Error");
    }
    ScriptedUi ui;
    ui.file((db.start / "fresh").string());
    ASSERT_TRUE(newModel(ws, ui, 10, 10, 1));
    EXPECT_EQ(ui.ofKind(UiCall::Kind::ChooseFile).at(0).file.title, "Save to New External LOD File");
    auto bytes = readBytes(db.start / "fresh.lod");
    // 10 vectors and 10 normals at 12 bytes each plus 1 texture at 4 bytes, after a 56-byte head:
    // 56 + 240 + 4 = 300.
    ASSERT_EQ(bytes.size(), 56u + 12 * 20 + 4);
    ByteReader r(bytes);
    std::vector<int32_t> head;
    for (int i = 0; i < 14; ++i)
        head.push_back(r.i32());
    // The section offsets 48, 168 and 288 each differ by 10 × 12 = 120 bytes. Everything after the
    // head is zero.
    EXPECT_EQ(head, (std::vector<int32_t>{1, 2, 0x465168, -1, 48, 10, 0, -1, 168, 10, -1, 288, 1, -1}));
    EXPECT_TRUE(std::all_of(bytes.begin() + 56, bytes.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(ws.doc.source.currentLod, -1);
    EXPECT_EQ(ws.doc.source.externalPath, (db.start / "fresh.lod").string());
    EXPECT_EQ(ws.doc.source.lodSize, bytes.size());
    EXPECT_EQ(ws.doc.model.viewExtent, 20.0f);
    EXPECT_EQ(ws.doc.model.nodes[0].normals.size(), 10u);
}

// A smaller file gets the "less than or equal" question, and declining leaves the document and the
// folder untouched. A bigger file gets one question; its bytes replace LOD 4 exactly, and the
// document switches to that external file.
TEST_F(LodStoreModel, ReplacePutsTheFileInPlaceOfTheLoadedLod) {
    tenLods();
    auto before = allImages();
    auto bigger = db.start / "bigger.lod";
    writeBytes(bigger, rootImage(20, 2, 1, 99));
    auto smaller = db.start / "smaller.lod";
    writeBytes(smaller, rootImage(1, 0, 0, 98));
    load(4);
    {
        auto fingerprint = folderFingerprint(db.objects);
        ScriptedUi ui;
        ui.file(smaller.string()).answer(Answer::No);
        EXPECT_FALSE(replaceModel(ws, ui));
        EXPECT_EQ(
            ui.ofKind(UiCall::Kind::Ask).at(0).text,
            "The length of the replacement LOD is less than or equal to the original.\nThis LOD will replace "
            "the original without changing the length of KoreaObj.lod .\nDo you wish to continue?");
        EXPECT_EQ(ws.doc.source.currentLod, 4); // declined: the document still belongs to LOD 4
        EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
    }
    ScriptedUi ui;
    ui.file(bigger.string()).answer(Answer::Yes);
    ASSERT_TRUE(replaceModel(ws, ui));
    auto asked = ui.ofKind(UiCall::Kind::Ask);
    ASSERT_EQ(asked.size(), 1u); // the save's own longer-image question is skipped
    EXPECT_EQ(asked[0].text,
              "The length of the replacement LOD is greater than the original.\nThe KoreaObj.lod may "
              "not be F4P compatible.\nDo you wish to continue?");
    EXPECT_EQ(asked[0].title, "LOD Lengths Different");
    EXPECT_EQ(db.imageOf(4), readBytes(bigger));
    for (int k = 0; k < 10; ++k)
        if (k != 4) {
            EXPECT_EQ(db.imageOf(k), before[std::size_t(k)]) << k;
        }
    EXPECT_EQ(ws.doc.source.currentLod, -1);
    EXPECT_EQ(ws.doc.source.externalPath, bigger.string());
    EXPECT_EQ(ws.doc.source.lodSize, readBytes(bigger).size());
    expectOnlyGameFiles();
}

TEST_F(LodStoreModel, ExplicitOperationsOpenNoDialog) {
    tenLods();
    ScriptedUi ui; // any file dialog or number entry would fail the test
    const auto fresh = db.start / "fresh.lod";
    ASSERT_TRUE(newModelFile(ws, fresh.string(), 3, 1, 2, ui));
    // 3 vectors and 1 normal at 12 bytes each plus 2 textures at 4 bytes: 56 + 48 + 8 = 112.
    EXPECT_EQ(readBytes(fresh).size(), 56u + 12 * 4 + 8);
    EXPECT_EQ(ws.doc.source.externalPath, fresh.string());

    const auto copy = db.start / "copy.lod";
    ws.doc.model.nodes[0].vectors.push_back({1, 2, 3});
    ws.doc.model.changed = true;
    ASSERT_TRUE(saveModelAsFile(ws, copy.string(), ui));
    EXPECT_FALSE(ws.doc.model.changed);
    EXPECT_EQ(ws.doc.source.externalPath, copy.string());
    EXPECT_EQ(ws.doc.source.lodSize, readBytes(copy).size());

    ASSERT_TRUE(openExternalModel(ws, fresh.string(), ui));
    EXPECT_EQ(ws.doc.model.nodes[0].vectors.size(), 3u);
    EXPECT_EQ(ws.doc.currentParent, -1);

    // Replace refuses a document that is not a LOD of KoreaObj.lod, then replaces LOD 2 after asking.
    EXPECT_FALSE(replaceModelWith(ws, copy.string(), ui));
    EXPECT_EQ(ui.lastMessage().text, "Load a LOD from KoreaObj.lod before replacing it.");
    load(2);
    ui.answer(Answer::Yes);
    ASSERT_TRUE(replaceModelWith(ws, copy.string(), ui));
    EXPECT_EQ(db.imageOf(2), readBytes(copy));
    EXPECT_EQ(ws.doc.source.externalPath, copy.string());
    EXPECT_TRUE(ui.ofKind(UiCall::Kind::ChooseFile).empty());
    // The queued Yes must have been used by the replace.
    ui.expectAllUsed();
}

TEST_F(LodStoreModel, SavePromptAndWorkingFileUpdate) {
    tenLods();
    load(6);
    auto fingerprint = folderFingerprint(db.objects);
    ScriptedUi update;
    // One vector fewer makes Temp.lod 12 bytes shorter than LOD 6's directory size. Only Temp.lod
    // is written; the database folder is unchanged.
    ws.doc.model.nodes[0].vectors.pop_back();
    ASSERT_TRUE(updateWorkingFile(ws, update));
    EXPECT_EQ(tempLod().size(), db.ws.hdr.lods[6].byteSize - 12);
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);

    struct Case {
        Answer answer;
        bool goOn, stillChanged, saved;
    };
    // Cancel stops the caller and keeps the edit. No goes on and drops the edit without writing.
    // Yes goes on and writes LOD 6.
    for (Case c : {Case{Answer::Cancel, false, true, false}, Case{Answer::No, true, false, false},
                   Case{Answer::Yes, true, false, true}}) {
        ws.doc.model.changed = true;
        auto lodBefore = db.imageOf(6);
        ScriptedUi ui;
        ui.answer(c.answer);
        EXPECT_EQ(savePrompt(ws, ui), c.goOn);
        EXPECT_EQ(ui.ofKind(UiCall::Kind::Ask).at(0).text,
                  "Changes have been made to the current LOD.\n  Do you want to save the changes?");
        EXPECT_EQ(ui.ofKind(UiCall::Kind::Ask).at(0).title, "Save LOD?");
        EXPECT_EQ(ui.ofKind(UiCall::Kind::Ask).at(0).buttons, Buttons::YesNoCancel);
        EXPECT_EQ(ws.doc.model.changed, c.stillChanged);
        EXPECT_EQ(db.imageOf(6) != lodBefore, c.saved);
    }
    ScriptedUi none; // nothing changed: nothing asked
    EXPECT_TRUE(savePrompt(ws, none));
    EXPECT_TRUE(none.calls.empty());

    // A pending objective is asked about even though the LOD is unchanged. No calls its discard
    // and goes on; Yes calls its save, and that save's false result stops the caller.
    PendingObjective objective;
    objective.changed = true;
    bool discarded = false;
    objective.discard = [&] { discarded = true; };
    objective.save = [] { return false; };
    ScriptedUi no;
    no.answer(Answer::No);
    EXPECT_TRUE(savePrompt(ws, no, &objective));
    EXPECT_TRUE(discarded);
    EXPECT_EQ(no.ofKind(UiCall::Kind::Ask).at(0).text,
              "Changes have been made to the current Objective.\n  Do you want to save the changes?");
    ScriptedUi yes;
    yes.answer(Answer::Yes);
    EXPECT_FALSE(savePrompt(ws, yes, &objective)); // its save failed
}

} // namespace
} // namespace ns::test
