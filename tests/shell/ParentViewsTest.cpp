/*
 * Tests the parent-record views and the setup wizard against a small sample database written to a
 * temporary objects folder. Views render texts from the in-memory header, take edited input back
 * and write the header file. ParentFixture::onDisk rereads that file, so each test can compare
 * what was stored with what was there before. Refused input must leave both the in-memory record
 * and every file unchanged, which the tests check by comparing folder fingerprints. Other tests
 * script the user's answers through ScriptedUi and check the prompts, appended parents, LODs
 * installed from an import kit and the installer process started.
 */
#include "shell/ParentViews.h"
#include "database/ParentCommands.h"
#include "platform/FileSystem.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ns::test {
namespace {

// Three LODs; parent 1 uses LOD 0, parent 2 LODs 1 and 2; class 0 uses parent 1 in two slots.
struct ParentFixture {
    SampleDb db;
    // Views that name classes and slots need the class table loaded, so the fixture loads it after
    // writing the classes.
    ParentFixture() {
        db.writeDatabase({{rootImage(4, 1, 2, 1)}, {rootImage(3, 1, 0, 2)}, {rootImage(3, 1, 0, 3)}},
                         {{0}, {0}, {1, 2}});
        auto classes = classesUsing({1, 2});
        // Putting parent 1 in slot 3 as well gives class 0 two slots that name it, so the append
        // test can show that only the first one is rewritten.
        classes[0].parents[3] = 1;
        db.writeClasses(classes);
        EXPECT_TRUE(loadClassTable(db.ws.classes, db.ws.settings));
    }
    // Reads the header file again, independent of the workspace's in-memory copy.
    HdrFile onDisk() {
        HdrFile h;
        h.loadFile(db.hdrFile());
        return h;
    }
};

// Compares a parent's fixed record and its per-LOD data byte for byte.
bool sameParent(const HdrFile& a, const HdrFile& b, int p) {
    return std::memcmp(&a.parents[std::size_t(p)], &b.parents[std::size_t(p)], sizeof(ParentRecord)) == 0 &&
           std::memcmp(&a.parentData[std::size_t(p)], &b.parentData[std::size_t(p)], sizeof(ParentData)) == 0;
}

TEST(ParentView, UpdateStoresTheTypedFieldsAndLeavesTheNextRecord) {
    ParentFixture f;
    const HdrFile before = f.onDisk();
    ParentViewTexts texts = parentViewTexts(f.db.ws.hdr, 1, f.db.ws.classes, f.db.ws.settings, 0);
    // The radius text has a leading space and six decimals. Only row 0 is enabled, since parent 1
    // uses a single LOD.
    EXPECT_EQ(texts.radius, " 31.000000");
    EXPECT_TRUE(texts.rows[0].enabled);
    EXPECT_FALSE(texts.rows[1].enabled);
    ParentFieldInput input = parentFieldInput(texts);
    input.iUnk1 = "65535";
    input.iUnk2 = "7";
    // Raising nLOD to 2 opens row 1 for LOD 2 at distance 2500.5. The saved reference is checked
    // against its stored value, 5, not the typed number.
    input.nLOD = "2";
    input.lod[1] = "2";
    input.distance[1] = "2500.5";
    ScriptedUi ui;
    ASSERT_TRUE(updateParentView(f.db.ws.hdr, 1, input, ui));
    HdrFile saved = f.onDisk();
    EXPECT_EQ(saved.parents[1].iUnk1, 65535);
    EXPECT_EQ(saved.parents[1].iUnk2, 7);
    EXPECT_EQ(saved.parentData[1].lods[1].reference, 5);
    EXPECT_EQ(saved.parentData[1].lods[1].distance, 2500.5f);
    // The records on both sides of parent 1 are byte-identical after the save.
    EXPECT_TRUE(sameParent(saved, before, 2));
    EXPECT_TRUE(sameParent(saved, before, 0));
}

TEST(ParentView, AFieldThatDoesNotFitIsRefusedByName) {
    ParentFixture f;
    const std::string files = folderFingerprint(f.db.objects);
    const ParentRecord record = f.db.ws.hdr.parents[1];
    struct Case {
        std::string ParentFieldInput::*field;
        const char* typed;
        const char* name;
    };
    // Each case spoils one field. 65536 overflows iUnk1's 16 bits, 26 and 11 exceed nSlot's and
    // nLOD's limits, and the rest are not valid numbers. The refusal must name the field in
    // quotes.
    const std::vector<Case> cases = {
        {&ParentFieldInput::iUnk1, "65536", "\"iUnk1\""},
        {&ParentFieldInput::nSlot, "26", "\"nSlot\""},
        {&ParentFieldInput::nLOD, "11", "\"nLOD\""},
        {&ParentFieldInput::radius, "wide", "\"Radius\""},
        {&ParentFieldInput::textureSets, "-1", "\"Texture Sets\""},
        {&ParentFieldInput::nDOF, "3x", "\"nDOF\""},
    };
    for (const Case& c : cases) {
        ParentFieldInput input =
            parentFieldInput(parentViewTexts(f.db.ws.hdr, 1, f.db.ws.classes, f.db.ws.settings, 0));
        input.*c.field = c.typed;
        ScriptedUi ui;
        EXPECT_FALSE(updateParentView(f.db.ws.hdr, 1, input, ui));
        EXPECT_NE(ui.lastMessage().text.find(c.name), std::string::npos) << ui.lastMessage().text;
        // After every refusal the in-memory record is as it was, and at the end no file in the
        // folder has changed.
        EXPECT_EQ(std::memcmp(&f.db.ws.hdr.parents[1], &record, sizeof record), 0);
    }
    EXPECT_EQ(folderFingerprint(f.db.objects), files);
}

TEST(ParentView, OpenButtonsViewTexturesAndAppend) {
    ParentFixture f;
    HdrFile& hdr = f.db.ws.hdr;
    hdr.parents[2].nLOD = 10;
    // Ten rows cycle through LODs 0, 1 and 2, so row 9 holds LOD 0 and row 8 holds LOD 2.
    for (std::size_t i = 0; i < 10; ++i)
        hdr.parentData[2].lods[i].reference = LodRef::fromLodNumber(int(i % 3));
    ScriptedUi ui;
    EXPECT_EQ(parentRowLod(hdr, 2, 9, ui), 0);
    EXPECT_EQ(parentRowLod(hdr, 2, 8, ui), 2);
    // A row that names a LOD outside the directory gives no LOD, and so does a row at or past the
    // parent's nLOD.
    hdr.parentData[2].lods[9].reference = LodRef::fromLodNumber(7); // not in the directory
    EXPECT_EQ(parentRowLod(hdr, 2, 9, ui), std::nullopt);
    EXPECT_EQ(parentRowLod(hdr, 1, 1, ui), std::nullopt); // beyond nLOD
    // The texture button uses row 0 and beeps when that row holds no LOD. That is the only beep
    // counted, so the failed row lookups above were silent.
    EXPECT_EQ(parentTextureLod(hdr, 2, ui), 0);
    hdr.parentData[2].lods[0].reference = -1;
    EXPECT_EQ(parentTextureLod(hdr, 2, ui), std::nullopt);
    EXPECT_EQ(ui.ofKind(UiCall::Kind::Beep).size(), 1u);

    // Yes: a copy at the end, the current parent stays. No: an empty record that the class now uses.
    ui.answer(Answer::Yes).answer(Answer::No);
    // Yes appends a copy as record 3 and keeps the view on parent 1, so 1 is returned and the
    // message names record 3.
    EXPECT_EQ(appendParentFromView(hdr, f.db.ws.classes, f.db.ws.settings, 1, 0, ui), 1);
    EXPECT_EQ(ui.lastMessage().text, "Parent Record# 3 has been appended to the HDR file.");
    // No appends an empty record 4, returns it, and points class 0's first slot naming parent 1 at
    // it.
    EXPECT_EQ(appendParentFromView(hdr, f.db.ws.classes, f.db.ws.settings, 1, 0, ui), 4);
    HdrFile saved = f.onDisk();
    // The parent count goes from 3 to 5: the copy at 3 matches parent 1 byte for byte, and record
    // 4 has no texture sets.
    EXPECT_EQ(saved.parentCount, 5u);
    EXPECT_EQ(std::memcmp(&saved.parents[3], &saved.parents[1], sizeof(ParentRecord)), 0);
    EXPECT_EQ(std::memcmp(&saved.parentData[3], &saved.parentData[1], sizeof(ParentData)), 0);
    EXPECT_EQ(saved.parents[4].textureSets, 0);
    ASSERT_TRUE(loadClassTable(f.db.ws.classes, f.db.ws.settings));
    EXPECT_EQ(f.db.ws.classes.entries[0].parents[0], 4); // the first slot that named parent 1
    EXPECT_EQ(f.db.ws.classes.entries[0].parents[3], 1);

    // At the parent limit the append is refused with no value, and expectAllUsed confirms both
    // scripted answers were used up.
    hdr.parentCount = kMaxParents;
    EXPECT_EQ(appendParentFromView(hdr, f.db.ws.classes, f.db.ws.settings, 1, 0, ui), std::nullopt);
    ui.expectAllUsed();
}

TEST(SetupWizard, LoRezDistancesAndSlots) {
    ParentFixture f;
    Workspace& ws = f.db.ws;
    ScriptedUi ui;
    SetupWizard w;
    EXPECT_FALSE(w.lod1Enabled());
    // LOD1 is disabled until a parent is chosen. useParent with -1 appends parent 3 with one
    // texture set.
    ASSERT_TRUE(w.useParent(ws.hdr, -1, ui));
    EXPECT_EQ(w.parent(), 3);
    EXPECT_EQ(ws.hdr.parents[3].textureSets, 1);
    ASSERT_TRUE(w.useLod1(ws, 0, 10000, ui));
    // The first LoRez LOD sets LOD1's distance to half its own, so 30000 gives 15000. A later
    // LoRez at 60000 leaves that distance alone.
    ASSERT_TRUE(w.addLoRezLod(ws, 1, 30000, ui));
    EXPECT_EQ(ws.hdr.parentData[3].lods[0].distance, 15000.0f);
    ASSERT_TRUE(w.addLoRezLod(ws, 2, 60000, ui));
    EXPECT_EQ(ws.hdr.parentData[3].lods[0].distance, 15000.0f);
    EXPECT_EQ(w.loRezText, "(3) 2");
    EXPECT_EQ(ws.hdr.parentData[3].lods[2].reference, 5);

    // A new LOD1 starts the LoRez slots again after it.
    ASSERT_TRUE(w.useLod1(ws, 1, 0, ui)); // below 1: 10000
    // Choosing LOD1 again cuts nLOD back to 1. The next LoRez then goes in row 1, and LOD1's
    // distance becomes half of 40000, which is 20000.
    EXPECT_EQ(ws.hdr.parents[3].nLOD, 1);
    ASSERT_TRUE(w.addLoRezLod(ws, 2, 40000, ui));
    EXPECT_EQ(ws.hdr.parents[3].nLOD, 2);
    EXPECT_EQ(ws.hdr.parentData[3].lods[1].reference, 5);
    EXPECT_EQ(ws.hdr.parentData[3].lods[0].distance, 20000.0f);
    // Rows 2 to 9 fill all ten rows, so an eleventh is refused and nLOD stays 10. LOD 9 is refused
    // because it is not in the three-LOD directory, and parent 9 is refused because it is not in
    // the header; the chosen parent stays 3.
    for (int i = 2; i < 10; ++i)
        ASSERT_TRUE(w.addLoRezLod(ws, 0, 50000, ui));
    EXPECT_FALSE(w.addLoRezLod(ws, 0, 50000, ui)); // the eleventh
    EXPECT_EQ(ws.hdr.parents[3].nLOD, 10);
    EXPECT_FALSE(w.addLoRezLod(ws, 9, 50000, ui));
    EXPECT_FALSE(w.useParent(ws.hdr, 9, ui)); // not in the header
    EXPECT_EQ(w.parent(), 3);

    // updateParent writes the header with four parents, ten LODs for parent 3 and a positive
    // radius.
    ASSERT_TRUE(w.updateParent(ws, ui));
    EXPECT_EQ(w.updateText, "Updated");
    HdrFile saved = f.onDisk();
    EXPECT_EQ(saved.parentCount, 4u);
    EXPECT_EQ(saved.parents[3].nLOD, 10);
    EXPECT_GT(saved.parents[3].radius, 0.0f);
}

TEST(SetupWizard, ButtonsAskWithTheirModes) {
    ParentFixture f;
    ScriptedUi ui;
    SetupWizard w;
    // The scripted numbers, in order: cancel the first parent prompt, then choose parent 2, then
    // LOD 0 and distance 30000 for LOD1.
    ui.number(kNumberCancelled).number(2).number(0).number(30000);
    EXPECT_FALSE(w.selectParent(f.db.ws, ui));
    ASSERT_TRUE(w.selectParent(f.db.ws, ui));
    ASSERT_TRUE(w.selectLod1(f.db.ws, ui));
    auto asked = ui.ofKind(UiCall::Kind::GetNumber);
    ASSERT_EQ(asked.size(), 4u);
    // The parent prompt starts at -1, meaning append. LOD1 asks first for the LOD and then for its
    // distance, which starts at 10000.
    EXPECT_EQ(asked[0].number.mode, NumberMode::ParentOrAppend);
    EXPECT_EQ(asked[0].number.start, "-1");
    EXPECT_EQ(asked[2].number.mode, NumberMode::LodOrAppend);
    EXPECT_EQ(asked[3].number.mode, NumberMode::LodDistance);
    EXPECT_EQ(asked[3].number.start, "10000");
    // The distance goes into parent 2's first row, and the LOD is shown as the text "0".
    EXPECT_EQ(f.db.ws.hdr.parentData[2].lods[0].distance, 30000.0f);
    EXPECT_EQ(w.lod1Text, "0");
    ui.expectAllUsed();
}

// The install view: an import waits for "Install LOD's"; "Update KO.hdr" fills a gap with empty records.
TEST(ParentInstallView, ImportInstallAndUpdate) {
    ParentFixture f;
    Workspace& ws = f.db.ws;
    TempDir kit;
    // The kit folder holds one LOD file. Its path is stored under the F4P Files setting with a
    // trailing separator.
    writeBytes(kit / "hull.lod", rootImage(5, 1, 0, 9));
    ws.store.write("Paths", "F4P Files", withTrailingSeparator(kit.path().string()));
    ParentRecord r;
    ParentData d;
    // The import record has nLOD 3. Rows 0 and 2 name directory LODs, while rows 1 and 2 also name
    // kit files, one of which does not exist yet.
    r.nLOD = 3;
    r.radius = 9;
    d.lods[0] = {LodRef::fromLodNumber(0), 500};
    d.lods[2] = {LodRef::fromLodNumber(2), 9000};
    LodFileNames names;
    names[1] = "hull.lod";
    names[2] = "missing.lod";
    writeBytes(kit / "p.ihr", [&] {
        std::string t = parentIhrText({"Kit Tank", 1, 3, 6}, r, d, names);
        return std::vector<uint8_t>(t.begin(), t.end());
    }());
    // Parent 4 lies past the three-parent count, and its stale radius must be cleared when the
    // header grows past it.
    ws.hdr.parents[4].radius = 77; // stale bytes beyond the count
    ScriptedUi ui;
    LodFileNames read;
    // The import's heading moves the current parent to 6 and the class to 1. Slot 3 shows as
    // Destroyed, and a row still waiting for its file shows LOD -1 next to the file name.
    auto head = readParentIhrInto(ws.hdr, ws.classes, read, kit / "p.ihr", ui);
    ASSERT_TRUE(head);
    int parent = 1, ct = 0, slot = 0;
    ParentInstallView view;
    ParentInstallView::Current cur{parent, ct, slot};
    view.takeImport(ws, cur, *head, read);
    EXPECT_EQ(parent, 6);
    EXPECT_EQ(ct, 1);
    EXPECT_EQ(view.texts().parentType, "Destroyed");
    EXPECT_EQ(view.texts().name, "Kit Tank");
    EXPECT_EQ(view.texts().lod[1], "-1");
    EXPECT_EQ(view.texts().lodFile[1], "hull.lod");
    EXPECT_TRUE(view.installEnabled());

    const std::string header = folderFingerprint(f.db.objects);
    // Updating the header before the LODs are installed is refused and writes no file.
    EXPECT_FALSE(view.updateHeader(ws, cur, installFieldInput(view.texts()), ui));
    EXPECT_EQ(folderFingerprint(f.db.objects), header);

    // hull.lod becomes LOD 3, the next after the three already in the directory. The missing file
    // leaves row 2 at -1 with its name kept, and the message counts rows from 1.
    EXPECT_FALSE(view.installLods(ws, cur, ui)); // one file is missing; the other goes in
    EXPECT_EQ(ws.hdr.parentData[6].lods[1].reference, LodRef::fromLodNumber(3));
    EXPECT_EQ(ws.hdr.parentData[6].lods[2].reference, -1);
    EXPECT_EQ(view.names()[2], "missing.lod");
    EXPECT_TRUE(ui.sawText("The LOD file missing.lod was not installed; row 3 still waits for it."));
    EXPECT_TRUE(view.lod1Loaded());
    EXPECT_EQ(view.texts().nTexture, "2");

    writeBytes(kit / "missing.lod", rootImage(3, 1, 0, 4));
    // Once the file exists it is installed as LOD 4 and the button is disabled. The update then
    // writes seven parents and five LODs; parents 3 to 5 are written as empty records, which
    // clears parent 4's radius.
    EXPECT_TRUE(view.installLods(ws, cur, ui));
    EXPECT_FALSE(view.installEnabled());
    ASSERT_TRUE(view.updateHeader(ws, cur, installFieldInput(view.texts()), ui));
    HdrFile saved = f.onDisk();
    EXPECT_EQ(saved.parentCount, 7u);
    EXPECT_EQ(saved.lodCount, 5u);
    EXPECT_EQ(saved.parents[4].radius, 0.0f);
    EXPECT_EQ(saved.parents[6].radius, 9.0f);
    EXPECT_EQ(saved.parentData[6].lods[2].reference, LodRef::fromLodNumber(4));
}

TEST(ParentInstallView, OpeningOnParentZeroAppendsAParentForTheClass) {
    ParentFixture f;
    // Opening on parent 0 appends parent 3 and writes it into class 1's first slot that holds 0,
    // while slot 0 keeps parent 2.
    int parent = 0, ct = 1, slot = 0;
    f.db.ws.classes.entries[1].parents[2] = 0;
    ParentInstallView view;
    ScriptedUi ui;
    ASSERT_TRUE(view.open(f.db.ws, {parent, ct, slot}, ui));
    EXPECT_EQ(parent, 3);
    EXPECT_EQ(ui.lastMessage().text,
              "Parent Record# 3 has been appended to the HDR file.\n CT and HDR files updated.");
    ASSERT_TRUE(loadClassTable(f.db.ws.classes, f.db.ws.settings));
    EXPECT_EQ(f.db.ws.classes.entries[1].parents[1], 3); // the first slot that held 0
    EXPECT_EQ(f.db.ws.classes.entries[1].parents[0], 2);
    EXPECT_EQ(view.texts().parent, "3");
}

TEST(startInstaller, StartsTheInstallerFromItsFolderWithTheSourceFolder) {
    ParentFixture f;
    TempDir tools, models;
    writeBytes(tools / "Kitmounter", {'#', '!'});
    writeBytes(tools / "Skinmounter", {'#', '!'});
    writeBytes(models / "a.bmp", {1});
    std::vector<ProcessRequest> started;
    int failWith = 0;
    // The starter records each request and reports failWith as its error code; success means that
    // code is 0.
    ProcessStarter starter = [&](const ProcessRequest& r, int& error) {
        started.push_back(r);
        error = failWith;
        return failWith == 0;
    };
    ScriptedUi ui;
    // The first dialog locates the installer programs. For textures, the program started is the
    // other one in that folder, not the file chosen.
    ui.file((tools / "Kitmounter").string()).file((models / "a.bmp").string());
    ASSERT_TRUE(startInstaller(InstallerKind::Textures, f.db.ws.settings, f.db.store, ui, starter));
    auto dialogs = ui.ofKind(UiCall::Kind::ChooseFile);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].file.title, "Locate Installer Programs");
    EXPECT_EQ(dialogs[1].file.title, "Select Textures Folder");
    EXPECT_EQ(dialogs[1].file.filters[0].first, "Tex File   ");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, (tools / "Skinmounter").string());
    std::string objects = f.db.objects.string();
    // The arguments pair "-" markers with the chosen source folder and the objects folder, and the
    // process runs in the source folder.
    EXPECT_EQ(started[0].arguments, (std::vector<std::string>{"-", models.path().string(), "-", objects}));
    EXPECT_EQ(started[0].workingFolder, models.path().string());

    // The folder is remembered; a failed start is said.
    failWith = 2;
    // The installer folder is remembered, so only the Models folder is asked for. The failed start
    // reports its program and error code.
    ui.file((models / "a.bmp").string());
    EXPECT_FALSE(startInstaller(InstallerKind::Models, f.db.ws.settings, f.db.store, ui, starter));
    EXPECT_EQ(ui.lastMessage().text, "Error starting " + (tools / "Kitmounter").string() + ". Error Code: 2");
    EXPECT_EQ(ui.ofKind(UiCall::Kind::ChooseFile).back().file.title, "Select Models Folder");
    ui.expectAllUsed();
}

} // namespace
} // namespace ns::test
