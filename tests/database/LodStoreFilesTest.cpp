// Raw LOD images: extraction, append, delete appended, check and compaction of KoreaObj.lod.
#include "database/LodStore.h"
#include "support/LodFixtures.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <functional>

namespace ns::test {
namespace {

// Ten LODs, one parent per LOD, one class per parent, so that every LOD is in use.
void tenLods(SampleDb& db, std::vector<int> usedParents = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
             uint32_t gapAfter3 = 0) {
    // LOD n is rootImage(2 + n, 1, n % 3, n + 1), so sizes differ from LOD to LOD. Only LOD 3 gets
    // gapAfter3 as its second LodSpec value: the unused bytes after it in KoreaObj.lod. With the
    // default class list no parent, and so no LOD, is a ghost.
    std::vector<LodSpec> lods;
    std::vector<std::vector<int>> parents;
    for (int n = 0; n < 10; ++n) {
        lods.push_back({rootImage(2 + n, 1, n % 3, n + 1), n == 3 ? gapAfter3 : 0});
        parents.push_back({n});
    }
    db.writeDatabase(lods, parents);
    db.writeClasses(classesUsing(usedParents));
}

TEST(LodStoreFiles, ExtractWritesTheImageAndRefusesBadEntries) {
    SampleDb db;
    tenLods(db);
    ScriptedUi ui;
    auto out = db.start / "four.lod";
    // LOD 4 is the n = 4 image. LOD 5's size is then pushed past the end of the file, so bounds
    // checks are tested alongside out-of-range numbers.
    ASSERT_TRUE(extractLod(db.ws, 4, out, ui));
    EXPECT_EQ(readBytes(out), rootImage(6, 1, 1, 5));

    db.ws.hdr.lods[5].byteSize = 100000; // past the end of the file
    auto fingerprint = folderFingerprint(db.root.path());
    struct Case {
        int lod;
        std::string text;
    };
    // Each bad entry gives exactly one error message. rfind(text, 0) == 0 only checks that the
    // message starts with the text, so a message may carry more after it.
    for (const Case& c : {Case{5, "LOD# 5 points beyond the end of KoreaObj.lod."},
                          Case{10, "LOD# 10 is not in the LOD directory (10 entries)."},
                          Case{-1, "LOD# -1 is not in the LOD directory"}}) {
        ScriptedUi bad;
        EXPECT_FALSE(extractLod(db.ws, c.lod, db.start / "bad.lod", bad));
        ASSERT_EQ(bad.messages().size(), 1u);
        EXPECT_EQ(bad.lastMessage().text.rfind(c.text, 0), 0u) << bad.lastMessage().text;
        EXPECT_EQ(bad.lastMessage().icon, Icon::Error);
    }
    // No failing extraction leaves a file behind; the whole sample folder is unchanged.
    EXPECT_EQ(folderFingerprint(db.root.path()), fingerprint);

    ScriptedUi overDatabase;
    // Extracting onto KoreaObj.lod itself is refused and leaves the folder unchanged.
    EXPECT_FALSE(extractLod(db.ws, 1, db.lodFile(), overDatabase));
    EXPECT_EQ(folderFingerprint(db.root.path()), fingerprint);

    // With KoreaObj.lod gone, extraction fails with a File Error title.
    std::filesystem::remove(db.lodFile());
    ScriptedUi missing;
    EXPECT_FALSE(extractLod(db.ws, 1, out, missing));
    EXPECT_EQ(missing.lastMessage().title, "File Error");
}

// rootCheck returns the node count of an image that starts with a Root, so the three-tag image
// gives 3. It returns -1 for anything else, including an empty buffer, plain text, or a count that
// would run past the end.
TEST(LodStoreFiles, RootCheckReadsTheRawWords) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int64_t nodes;
    };
    std::vector<uint8_t> notRoot = rootImage(1, 0, 0, 1);
    notRoot[8] = 0x38; // a SubTree first
    std::vector<uint8_t> hugeCount = rootImage(1, 0, 0, 1);
    hugeCount[3] = 0x7f;
    std::vector<Case> cases = {
        {"root", rootImage(3, 1, 1, 1), 1},
        {"three tags", rootImageWithNodeCount(3, 1), 3},
        {"not a root", notRoot, -1},
        {"count beyond the file", hugeCount, -1},
        {"empty", {}, -1},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rootCheck(c.bytes), c.nodes) << c.what;
}

// The question reports the chainModel(5299) image as 5300 nodes, more than maxNodes allows. After
// saving, maxNodes is 5500, above that node count. The image goes at the old end of the file,
// every earlier byte stays as it was, and the Objects path setting ends up as the start folder.
TEST(LodStoreFiles, AppendAddsTheImageBehindTheLastEntry) {
    SampleDb db;
    tenLods(db);
    auto before = readBytes(db.lodFile());
    auto file = db.start / "new.lod";
    LodModel big = chainModel(5299); // more nodes than maxNodes, every one of them real
    auto image = imageOf(big);
    writeBytes(file, image);

    ScriptedUi ui;
    // The scripted UI supplies the file for the chooser and Yes for the one question.
    ui.file(file.string()).answer(Answer::Yes);
    AppendResult r = appendLod(db.ws, ui, AppendMode::Interactive);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lodNumber, 10);
    auto asked = ui.ofKind(UiCall::Kind::Ask);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "This LOD has 5300 nodes and is " + std::to_string(image.size()) +
                                 " bytes in length.\nDo you want to append this LOD?");
    EXPECT_EQ(asked[0].title, " Import LOD File OK");
    EXPECT_EQ(ui.lastMessage().text, "LOD# 10 appended to the KoreaObj.lod file.");
    EXPECT_EQ(ui.lastMessage().title, "LOD Appended!");
    auto fileRequest = ui.ofKind(UiCall::Kind::ChooseFile).at(0).file;
    EXPECT_EQ(fileRequest.title, "Open LOD Import File");
    EXPECT_EQ(fileRequest.presetName, "*.lod");
    EXPECT_EQ(db.store.read("Paths", "Objects").value_or(""), db.ws.settings.startFolder);

    // Reading the header back from disk shows that Interactive mode saves it.
    HdrFile saved;
    ASSERT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
    EXPECT_EQ(saved.lodCount, 11u);
    EXPECT_EQ(saved.lods[10].fileOffset, before.size());
    EXPECT_EQ(saved.lods[10].byteSize, image.size());
    EXPECT_EQ(saved.maxNodes, 5500u);
    auto after = readBytes(db.lodFile());
    ASSERT_EQ(after.size(), before.size() + image.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), after.begin() + std::ptrdiff_t(before.size())));
}

// Once LOD 9 is deleted its bytes count as free, so the next append starts where LOD 8 ends rather
// than at the end of the file.
TEST(LodStoreFiles, AppendReusesBytesBehindADeletedEntryButNeverAnotherLodsBytes) {
    SampleDb db;
    tenLods(db);
    auto file = db.start / "small.lod";
    writeBytes(file, rootImage(1, 0, 0, 50));

    // After deleting LOD 9 its bytes are free again.
    ScriptedUi del;
    del.answer(Answer::Yes);
    ASSERT_TRUE(deleteAppendedLod(db.ws.hdr, del));
    EXPECT_EQ(del.ofKind(UiCall::Kind::Ask).at(0).text,
              "This function will delete the last Appended LOD by changing the HDR LOD count.\nDo you wish "
              "to continue?");
    EXPECT_EQ(del.lastMessage().text, "The last LOD was deleted.");
    EXPECT_EQ(del.lastMessage().title, "LOD Deleted");
    EXPECT_EQ(db.ws.hdr.lodCount, 9u);
    // freed is where LOD 8 ends, which is where LOD 9 started, since only LOD 3 has a gap after
    // it.
    uint32_t freed = db.ws.hdr.lods[8].fileOffset + db.ws.hdr.lods[8].byteSize;

    ScriptedUi ui;
    ui.file(file.string()).answer(Answer::Yes);
    ASSERT_TRUE(appendLod(db.ws, ui, AppendMode::Interactive).ok);
    EXPECT_EQ(db.ws.hdr.lods[9].fileOffset, freed);

    // With the last entry pointing into the middle of the file, the image goes behind every entry.
    std::swap(db.ws.hdr.lods[2], db.ws.hdr.lods[9]);
    ScriptedUi again;
    again.file(file.string()).answer(Answer::Yes);
    ASSERT_TRUE(appendLod(db.ws, again, AppendMode::Interactive).ok);
    // furthest is the largest offset plus size over entries 0 to 9. The new image must start
    // there, not behind the swapped last entry, which now sits mid-file.
    uint32_t at = db.ws.hdr.lods[10].fileOffset, furthest = 0;
    for (int k = 0; k < 10; ++k)
        furthest = std::max(furthest, db.ws.hdr.lods[std::size_t(k)].fileOffset +
                                          db.ws.hdr.lods[std::size_t(k)].byteSize);
    EXPECT_EQ(at, furthest);
}

// CheckOnly validates the file and reports its node count without changing anything, and
// Interactive answered No changes nothing either. Wizard and Install append in memory only: they
// show no message and leave the header on disk as it was, for the caller to report and save.
TEST(LodStoreFiles, AppendModes) {
    SampleDb db;
    tenLods(db);
    auto file = db.start / "x.lod";
    writeBytes(file, rootImage(2, 2, 0, 9));
    // Install receives only the name x.lod; this line points the F4P Files path at the start
    // folder, where that file lies.
    db.store.write("Paths", "F4P Files", db.ws.settings.startFolder);

    {
        auto fingerprint = folderFingerprint(db.objects);
        ScriptedUi ui;
        ui.file(file.string());
        AppendResult r = appendLod(db.ws, ui, AppendMode::CheckOnly);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.nodeCount, 1);
        EXPECT_EQ(db.ws.hdr.lodCount, 10u);
        EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
    }
    {
        auto fingerprint = folderFingerprint(db.objects);
        ScriptedUi ui;
        ui.file(file.string()).answer(Answer::No);
        EXPECT_FALSE(appendLod(db.ws, ui, AppendMode::Interactive).ok);
        EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
    }
    for (AppendMode mode : {AppendMode::Wizard, AppendMode::Install}) {
        ScriptedUi ui;
        if (mode == AppendMode::Wizard) ui.file(file.string());
        auto header = readBytes(db.hdrFile());
        AppendResult r = appendLod(db.ws, ui, mode, "x.lod");
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(ui.messages().empty()); // the caller reports and saves
        EXPECT_EQ(readBytes(db.hdrFile()), header);
        EXPECT_EQ(db.ws.hdr.lods[std::size_t(r.lodNumber)].byteSize, readBytes(file).size());
    }
    // The two in-memory appends raised the count from 10 to 12.
    EXPECT_EQ(db.ws.hdr.lodCount, 12u);
}

// The Root check alone passes, but the image is refused in every mode before any question, because
// its nodes cannot be parsed.
TEST(LodStoreFiles, AppendRefusesAnImageWhoseNodesDoNotParse) {
    SampleDb db;
    tenLods(db);
    auto file = db.start / "fake.lod";
    // A good Root behind a tag table that promises three nodes more than there are.
    writeBytes(file, rootImageWithNodeCount(4, 1));
    auto fingerprint = folderFingerprint(db.objects);
    for (AppendMode mode : {AppendMode::Interactive, AppendMode::CheckOnly, AppendMode::Wizard}) {
        ScriptedUi ui;
        ui.file(file.string());
        EXPECT_FALSE(appendLod(db.ws, ui, mode).ok);
        EXPECT_TRUE(ui.ofKind(UiCall::Kind::Ask).empty());
        EXPECT_EQ(ui.lastMessage().text,
                  "The file " + file.string() + " is not a LOD the editor can load; it was not appended.");
        EXPECT_EQ(ui.lastMessage().title, "Append LOD");
        EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
    }
    EXPECT_EQ(db.ws.hdr.lodCount, 10u);
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
}

TEST(LodStoreFiles, AppendRefusesWhatIsNotALod) {
    SampleDb db;
    tenLods(db);
    auto file = db.start / "readme.lod";
    writeBytes(file, {3, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0x38, 0x51, 0x46, 0});
    auto fingerprint = folderFingerprint(db.objects);
    for (AppendMode mode : {AppendMode::Interactive, AppendMode::CheckOnly}) {
        ScriptedUi ui;
        ui.file(file.string());
        EXPECT_FALSE(appendLod(db.ws, ui, mode).ok);
        // A file that fails the Root check gets its own title and text, distinct from the
        // unparsable-nodes refusal above.
        EXPECT_EQ(ui.lastMessage().text, "The selected file does not appear to be a LOD file.");
        EXPECT_EQ(ui.lastMessage().title, "Root Node Check Failed.");
    }
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);

    // A chosen file that does not exist gives a File Error.
    ScriptedUi missingFile;
    missingFile.file(db.start.string() + "/missing.lod");
    EXPECT_FALSE(appendLod(db.ws, missingFile, AppendMode::Wizard).ok);
    EXPECT_EQ(missingFile.lastMessage().title, "File Error");

    // With KoreaObj.lod gone, appending a valid image fails instead of creating the file, and the
    // count stays at 10.
    std::filesystem::remove(db.lodFile());
    ScriptedUi noLodFile;
    writeBytes(file, rootImage(1, 0, 0, 1));
    noLodFile.file(file.string());
    EXPECT_FALSE(appendLod(db.ws, noLodFile, AppendMode::Wizard).ok);
    EXPECT_FALSE(std::filesystem::exists(db.lodFile()));
    EXPECT_EQ(noLodFile.lastMessage().title, "File Error");
    EXPECT_EQ(db.ws.hdr.lodCount, 10u);
}

// Two LODs under one parent. No keeps both and Yes drops the last. With one left, deletion is
// refused with a warning and without asking. Only the count changes; KoreaObj.lod keeps all its
// bytes.
TEST(LodStoreFiles, DeleteAppendedKeepsTheLastEntryAndTheBytes) {
    SampleDb db;
    db.writeDatabase({{rootImage(1, 0, 0, 1)}, {rootImage(1, 0, 0, 2)}}, {{0, 1}});
    auto lodBytes = readBytes(db.lodFile());
    ScriptedUi no;
    no.answer(Answer::No);
    EXPECT_FALSE(deleteAppendedLod(db.ws.hdr, no));
    EXPECT_EQ(db.ws.hdr.lodCount, 2u);
    ScriptedUi yes;
    yes.answer(Answer::Yes);
    EXPECT_TRUE(deleteAppendedLod(db.ws.hdr, yes));
    ScriptedUi last;
    EXPECT_FALSE(deleteAppendedLod(db.ws.hdr, last));
    EXPECT_EQ(last.lastMessage().icon, Icon::Warning);
    EXPECT_EQ(db.ws.hdr.lodCount, 1u);
    EXPECT_EQ(readBytes(db.lodFile()), lodBytes);
}

// ---- Check and compact ----

std::string checkReport(SampleDb& db, LodCheckMode mode = LodCheckMode::Check) {
    // Runs the check, which must succeed, and returns the text of the first message, which must be
    // the informational report.
    ScriptedUi ui;
    EXPECT_TRUE(checkKoreaObjLod(db.ws, ui, mode));
    EXPECT_EQ(ui.messages().at(0).title, "KoreaObj.lod Compacting");
    EXPECT_EQ(ui.messages().at(0).icon, Icon::Information);
    return ui.messages().at(0).text;
}

// The three reports with ghosts or gaps depend on the byte sizes of the built LODs, so they are
// filled in inside the loop; ghostBytes is the sum of LODs 7 to 9. A gap adds a line with the
// unaccounted bytes, and ghosts without a gap also name the ghost parents. Checking never changes
// a file.
TEST(LodStoreCheck, ReportsOfTheThreeKinds) {
    struct Case {
        const char* what;
        std::vector<int> usedParents;
        uint32_t gap;
        std::string report;
    };
    std::vector<Case> cases = {
        {"clean",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         0,
         "KoreaObj.lod does not need compacting. No ghost LODs.  Offset Order Changes = 0"},
        // Parents 7..9 have no class; parent 0 is used by the empty slots.
        {"ghosts", {0, 1, 2, 3, 4, 5, 6}, 0, ""},
        {"ghosts and a gap", {0, 1, 2, 3, 4, 5, 6}, 33, ""},
        {"gap only", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 33, ""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleDb db;
        tenLods(db, c.usedParents, c.gap);
        int ghostBytes = 0;
        for (int n = 7; n < 10; ++n)
            ghostBytes += static_cast<int>(db.ws.hdr.lods[std::size_t(n)].byteSize);
        if (std::string(c.what) == "ghosts")
            c.report = "3 ghost Parents resulting in 3 ghost LODs found with total of " +
                       std::to_string(ghostBytes) + " bytes.\nOffset Order Changes = 0";
        if (std::string(c.what) == "ghosts and a gap")
            c.report = "3 ghost LODs found with total of " + std::to_string(ghostBytes) +
                       " bytes.\n33 bytes unaccounted for.\nOffset Order Changes = 0";
        if (std::string(c.what) == "gap only")
            c.report = "0 ghost LODs found with total of 0 bytes.\n33 bytes unaccounted for.\nOffset Order "
                       "Changes = 0";
        auto fingerprint = folderFingerprint(db.objects);
        EXPECT_EQ(checkReport(db), c.report);
        EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
    }
}

TEST(LodStoreCheck, CountsOffsetOrderChangesAndEmptySlots) {
    SampleDb db;
    tenLods(db);
    // Swapping entries 2 and 6 puts their offsets out of directory order. Out-of-order entries
    // alone do not call for compaction.
    std::swap(db.ws.hdr.lods[2], db.ws.hdr.lods[6]);
    ScriptedUi ui;
    LodCheckReport report;
    ASSERT_TRUE(checkKoreaObjLod(db.ws, ui, LodCheckMode::Check, &report));
    // Offsets now run 0,1,6,3,4,5,2,7,...: record 3 and record 6 are each below their predecessor.
    EXPECT_EQ(report.orderChanges, 2);
    EXPECT_FALSE(report.needsCompacting());
}

// Ghost LODs 3, 7 and 9, a 40-byte gap after LOD 3, and swapped entries 5 and 6 are all cleaned up
// by one compaction. The images and word0 values are captured first so the result can be compared.
TEST(LodStoreCheck, CompactionPacksUsedLodsAndEmptiesGhosts) {
    SampleDb db;
    tenLods(db, {0, 1, 2, 4, 5, 6, 8}, 40); // parents 3, 7, 9 are ghosts, 40 unused bytes after LOD 3
    std::swap(db.ws.hdr.lods[5], db.ws.hdr.lods[6]);
    std::vector<std::vector<uint8_t>> images;
    for (int n = 0; n < 10; ++n)
        images.push_back(db.imageOf(n));
    std::vector<uint32_t> words;
    for (int n = 0; n < 10; ++n)
        words.push_back(db.ws.hdr.lods[std::size_t(n)].word0);

    ScriptedUi ui;
    ui.answer(Answer::Yes);
    // Compact asks once (Yes here) and shows two progress steps.
    ASSERT_TRUE(checkKoreaObjLod(db.ws, ui, LodCheckMode::Compact));
    EXPECT_EQ(ui.lastMessage().text, "KoreaObj.lod compaction completed.");
    EXPECT_EQ(ui.lastMessage().title, "KoreaObj.lod Compacting");
    EXPECT_EQ(ui.ofKind(UiCall::Kind::Progress).size(), 2u);
    EXPECT_EQ(ui.progressCaptions.at(0), "Checking for Orphaned Parents");
    EXPECT_EQ(ui.progressCaptions.at(1), "Rebuilding LOD file");

    HdrFile saved;
    ASSERT_EQ(saved.loadFile(db.hdrFile()), HdrOk);
    // After compaction each used LOD lies at the running sum of the sizes before it in directory
    // order, starting at 0. Ghosts become offset 0 and size 0, and word0 is kept for every entry.
    uint32_t packed = 0;
    for (int n = 0; n < 10; ++n) {
        const LodRecord& rec = saved.lods[std::size_t(n)];
        EXPECT_EQ(rec.word0, words[std::size_t(n)]);
        if (n == 3 || n == 7 || n == 9) {
            EXPECT_EQ(rec.fileOffset, 0u) << n;
            EXPECT_EQ(rec.byteSize, 0u) << n;
            continue;
        }
        EXPECT_EQ(rec.fileOffset, packed) << "LOD " << n << " packed in directory order";
        packed += rec.byteSize;
        // Copying the saved record into the workspace lets imageOf read the image from its new
        // place.
        db.ws.hdr.lods[std::size_t(n)] = rec;
        EXPECT_EQ(db.imageOf(n), images[std::size_t(n)]) << "LOD " << n;
    }
    EXPECT_EQ(readBytes(db.lodFile()).size(), packed);
    // The .new work files are gone once compaction completes.
    EXPECT_FALSE(std::filesystem::exists(db.objects / "KoreaObj.lod.new"));
    EXPECT_FALSE(std::filesystem::exists(db.objects / "KoreaObj.hdr.new"));

    // The three ghost entries now sit at offset 0 after a larger offset, which is where the three
    // order changes come from; no ghosts or gaps remain.
    EXPECT_EQ(checkReport(db),
              "KoreaObj.lod does not need compacting. No ghost LODs.  Offset Order Changes = 3");
}

// Damage is applied to a database with ghosts and a gap. Only the entry past the end still lets
// Check succeed, with the error as its last message. Compact fails in every case, and neither mode
// touches a file.
TEST(LodStoreCheck, BadInputChangesNoFile) {
    struct Case {
        const char* what;
        std::function<void(SampleDb&)> damage;
        std::string text;
        bool checks; // the check itself still reports
    };
    std::vector<Case> cases = {
        {"entry past the end", [](SampleDb& db) { db.ws.hdr.lods[1].fileOffset = 1u << 30; },
         "LOD# 1 points beyond the end of KoreaObj.lod.", true},
        {"no KoreaObj.lod", [](SampleDb& db) { std::filesystem::remove(db.lodFile()); },
         "KoreaObj.lod could not be opened", false},
        {"truncated class table",
         [](SampleDb& db) {
             auto ct = readBytes(db.objects / "Falcon4.ct");
             ct.resize(ct.size() - 10);
             writeBytes(db.objects / "Falcon4.ct", ct);
         },
         "The class table ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (LodCheckMode mode : {LodCheckMode::Check, LodCheckMode::Compact}) {
            SampleDb db;
            tenLods(db, {0, 1, 2}, 10);
            c.damage(db);
            auto fingerprint = folderFingerprint(db.objects);
            ScriptedUi ui;
            bool ok = checkKoreaObjLod(db.ws, ui, mode);
            EXPECT_EQ(ok, c.checks && mode == LodCheckMode::Check);
            EXPECT_EQ(ui.lastMessage().text.rfind(c.text, 0), 0u) << ui.lastMessage().text;
            EXPECT_NE(ui.lastMessage().icon, Icon::Information);
            EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
        }
    }
}

// The question names every ghost LOD and the bytes dropped: 40 for the gap plus the three ghost
// sizes. No leaves both the files and the in-memory directory as they were, while Yes empties the
// ghost entries.
TEST(LodStoreCheck, CompactionAsksListingTheLodsItDrops) {
    SampleDb db;
    tenLods(db, {0, 1, 2, 4, 5, 6, 8}, 40); // LODs 3, 7 and 9 are ghosts
    int64_t dropped = 40;
    for (int n : {3, 7, 9})
        dropped += db.ws.hdr.lods[std::size_t(n)].byteSize;
    const std::string question = "Compacting drops 3 ghost LODs (LOD# 3, 7, 9) and " +
                                 std::to_string(dropped) +
                                 " bytes in all from KoreaObj.lod, and rewrites KoreaObj.lod and "
                                 "KoreaObj.hdr.\nContinue?";
    auto fingerprint = folderFingerprint(db.objects);
    ScriptedUi no;
    no.answer(Answer::No);
    EXPECT_FALSE(checkKoreaObjLod(db.ws, no, LodCheckMode::Compact));
    const auto asked = no.ofKind(UiCall::Kind::Ask);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, question);
    EXPECT_EQ(asked[0].title, "KoreaObj.lod Compacting");
    EXPECT_EQ(asked[0].buttons, Buttons::YesNo);
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
    // LOD 3 is the n = 3 image, still whole after No.
    EXPECT_EQ(db.ws.hdr.lods[3].byteSize, rootImage(5, 1, 0, 4).size());

    ScriptedUi yes;
    yes.answer(Answer::Yes);
    EXPECT_TRUE(checkKoreaObjLod(db.ws, yes, LodCheckMode::Compact));
    EXPECT_EQ(db.ws.hdr.lods[3].byteSize, 0u);
    yes.expectAllUsed();

    // The check only reports: it asks nothing.
    ScriptedUi check;
    EXPECT_TRUE(checkKoreaObjLod(db.ws, check, LodCheckMode::Check));
    EXPECT_TRUE(check.ofKind(UiCall::Kind::Ask).empty());
}

// The only parent the class table names has no LODs, so compaction would drop the whole file. It
// is refused with an error before any question.
TEST(LodStoreCheck, CompactionThatWouldDropEveryByteIsRefused) {
    SampleDb db;
    tenLods(db, {});
    // A class table naming no parent that has LODs: every LOD looks like a ghost.
    std::vector<ClassSpec> classes = classesUsing({0});
    classes[0].parents = {};
    db.writeClasses(classes);
    db.ws.hdr.parents[0].nLOD = 0; // parent 0, the only one the class names, has no LODs
    auto fingerprint = folderFingerprint(db.objects);
    ScriptedUi ui;
    EXPECT_FALSE(checkKoreaObjLod(db.ws, ui, LodCheckMode::Compact));
    EXPECT_EQ(ui.lastMessage().text,
              "Compacting would drop all " + std::to_string(readBytes(db.lodFile()).size()) +
                  " bytes of KoreaObj.lod: no class uses any of its LODs.\nKoreaObj.lod was not compacted.");
    EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
    EXPECT_TRUE(ui.ofKind(UiCall::Kind::Ask).empty());
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
}

// A class table is a 2-byte record count plus 81 bytes per record, so 3 records need 245.
// Inserting 2 bytes into the second record gives 247, and lowering the count to 1 needs 83.
TEST(LodStoreCheck, ADamagedClassTableStopsTheCheckAndTheCompaction) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::string text;
    };
    std::vector<Case> cases = {
        {"bytes inserted",
         [](std::vector<uint8_t>& ct) {
             ct.insert(ct.begin() + 2 + 81 + 61, {9, 9});
         },
         "holds 247 bytes, but its record count 3 needs 245 (2 + 81 per record)"},
        {"count lowered", [](std::vector<uint8_t>& ct) { ct[0] = 1; }, "its record count 1 needs 83"},
        {"negative count", [](std::vector<uint8_t>& ct) { ct[1] = 0x80; },
         "has a negative record count (-32765)"},
        {"record of a missing class data record", [](std::vector<uint8_t>& ct) { ct[2 + 81 + 77] = 200; },
         "has no record for CT #1"},
    };
    for (const Case& c : cases) {
        // The count is read as a signed little-endian 16-bit word: 0x80 over the low byte 3 gives
        // 0x8003, which is -32765. Setting byte 77 of the second record to 200 gives the error for
        // CT #1.
        for (LodCheckMode mode : {LodCheckMode::Check, LodCheckMode::Compact}) {
            SCOPED_TRACE(std::string(c.what) + (mode == LodCheckMode::Check ? " / check" : " / compact"));
            SampleDb db;
            tenLods(db, {0, 1, 2}, 10);
            auto ct = readBytes(db.objects / "Falcon4.ct");
            c.damage(ct);
            writeBytes(db.objects / "Falcon4.ct", ct);
            auto fingerprint = folderFingerprint(db.objects);
            ScriptedUi ui;
            EXPECT_FALSE(checkKoreaObjLod(db.ws, ui, mode));
            // Every case stops both modes with an error that names the damage and says
            // KoreaObj.lod was not checked or not compacted.
            const std::string text = ui.lastMessage().text;
            EXPECT_NE(text.find(c.text), std::string::npos) << text;
            EXPECT_NE(text.find(mode == LodCheckMode::Check ? "KoreaObj.lod was not checked."
                                                            : "KoreaObj.lod was not compacted."),
                      std::string::npos)
                << text;
            EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
            EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
        }
    }
}

// KoreaObj.lod is cut 100 bytes short of where its directory reaches. The check still succeeds and
// sets fileShort. It reports both sizes and then names LOD 9, the last one, as reaching past the
// end.
TEST(LodStoreCheck, AFileShorterThanItsDirectoryIsSaidSo) {
    SampleDb db;
    tenLods(db);
    auto bytes = readBytes(db.lodFile());
    const std::size_t full = bytes.size();
    bytes.resize(full - 100);
    writeBytes(db.lodFile(), bytes);
    ScriptedUi ui;
    LodCheckReport report;
    EXPECT_TRUE(checkKoreaObjLod(db.ws, ui, LodCheckMode::Check, &report));
    EXPECT_TRUE(report.fileShort());
    EXPECT_EQ(
        ui.messages().at(0).text,
        "0 ghost LODs found with total of 0 bytes.\nKoreaObj.lod is shorter than its directory: the file "
        "has " +
            std::to_string(full - 100) + " bytes, its LODs reach to byte " + std::to_string(full) +
            ".\nOffset Order Changes = 0");
    EXPECT_EQ(ui.lastMessage().text.rfind("LOD# 9 points beyond the end of KoreaObj.lod.", 0), 0u);
}

} // namespace
} // namespace ns::test
