// Loading, saving, exporting, importing and rotating objectives on hand-made objective files.
#include "objectives/ObjectiveFixture.h"

#include "objectives/ObjectiveData.h"
#include "objectives/ObjectiveRecords.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace ns::test {
namespace {

// What an objective holds, without the numbers that say where it lies in the files.
std::string describe(const ObjectiveState& s) {
    // Prints the name, OCD words, runway feature, features, headers and points, but leaves out the
    // record numbers that locate them in the files. This lets an objective be compared before and
    // after a save moves its records.
    std::ostringstream out;
    out << s.ocd.nameText() << " w" << s.ocd.word0 << " d" << s.ocd.deaggDistance << " r"
        << int(s.runwayFeature()) << "\n";
    for (const FeatureEntry& f : s.features)
        out << "F " << f.fed.ctIndex << " " << f.name() << " " << f.fed.x << "," << f.fed.y << "," << f.fed.z
            << " h" << f.fed.heading << " u" << f.fed.unk1 << "/" << f.fed.unk2 << "/" << f.fed.unk3 << " lod"
            << f.lodNumber << "\n";
    for (const PointHeader& h : s.headers) {
        out << "H " << int(h.phd.listType) << " h" << h.phd.heading << " t" << h.phd.textureId << " s";
        for (uint8_t slot : h.phd.features)
            out << int(slot) << ",";
        out << "\n";
        for (const PdRecord& p : h.points)
            out << "  P " << p.x << "," << p.y << " t" << p.type << " f" << p.flag << "\n";
    }
    return out.str();
}

// Loads each of the first count objectives with its own UI. A failed load is recorded as "not
// loaded" plus its last message, so failures compare too.
std::vector<std::string> describeAll(ObjectiveFixture& fx, int count) {
    std::vector<std::string> all;
    for (int k = 0; k < count; ++k) {
        ScriptedUi ui;
        ObjectiveState s;
        int r = LoadObjective(fx.ws, s, k, ui);
        all.push_back(r == 0 ? describe(s)
                             : "not loaded: " + (ui.messages().empty() ? "" : ui.lastMessage().text));
    }
    return all;
}

// Objective 7 has two features, the second being the runway, and two headers of one and two
// points, 3 points in all. Loading it shows no message.
TEST(ObjectiveLoad, ReadsEveryFieldOfObjectiveSeven) {
    ObjectiveFixture fx;
    ScriptedUi ui;
    ObjectiveState s;
    ASSERT_EQ(LoadObjective(fx.ws, s, 7, ui), 0);
    EXPECT_EQ(s.ocdNumber, 7);
    EXPECT_EQ(s.ocd.nameText(), "Objective 7");
    EXPECT_EQ(s.ocd.word22, 0xBEEF);
    ASSERT_EQ(s.features.size(), 2u);
    EXPECT_EQ(s.features[1].name(), "Tower");
    EXPECT_TRUE(s.features[1].runway);
    EXPECT_FALSE(s.features[0].runway);
    EXPECT_FLOAT_EQ(s.features[1].fed.x, 71.0f);
    EXPECT_EQ(s.features[1].lodNumber, 1);
    ASSERT_TRUE(s.features[1].model);
    EXPECT_GE(s.features[1].model->nodeCount(), 1);
    ASSERT_EQ(s.headers.size(), 2u);
    EXPECT_EQ(s.headers[1].points.size(), 2u);
    EXPECT_EQ(s.headers[1].phd.listType, 4);
    EXPECT_FLOAT_EQ(s.headers[1].points[1].x, 701.0f);
    EXPECT_EQ(s.totalPoints(), 3);
    EXPECT_TRUE(ui.messages().empty());
}

// With its feature list emptied, objective 4 loads with result 1, stays unloaded and says why.
TEST(ObjectiveLoad, WithoutFeaturesLoadsNothing) {
    auto specs = defaultObjectives();
    specs[4].features.clear();
    ObjectiveFixture fx(specs);
    ScriptedUi ui;
    ObjectiveState s;
    EXPECT_EQ(LoadObjective(fx.ws, s, 4, ui), 1);
    EXPECT_FALSE(s.loaded());
    EXPECT_EQ(ui.lastMessage().text, "Objective 4 has no features.");
}

// For both tree settings and all ten objectives, loading then saving unchanged must leave every
// file identical.
TEST(ObjectiveSave, UnchangedSaveRewritesEveryFileByteForByte) {
    for (bool tree : {false, true})
        for (int k = 0; k < 10; ++k) {
            ObjectiveFixture fx;
            fx.ws.settings.useTreeFiles = tree;
            auto before = fx.snapshot();
            ScriptedUi ui;
            ObjectiveState s;
            ASSERT_EQ(LoadObjective(fx.ws, s, k, ui), 0) << k;
            EXPECT_EQ(SaveObjective(fx.ws, s, k, ui), SavedObjective) << k;
            EXPECT_EQ(fx.snapshot(), before) << "objective " << k << (tree ? " tree" : "");
        }
}

// Objective 7 gains two features and loses its first header, and each file's record count moves by
// exactly that much. The FED file stays a 2-byte count plus 32-byte records.
TEST(ObjectiveSave, TwoFeaturesMoreAndOneHeaderFewerShiftOnlyWhatMoved) {
    ObjectiveFixture fx;
    auto others = describeAll(fx, 10);
    auto fed0 = fx.file("Falcon4.fed"), phd0 = fx.file("Falcon4.phd"), pd0 = fx.file("Falcon4.pd");
    auto ocd0 = fx.file("Falcon4.ocd");
    ScriptedUi ui;
    ObjectiveState s;
    ASSERT_EQ(LoadObjective(fx.ws, s, 7, ui), 0);
    s.features.push_back(s.features[0]);
    s.features.push_back(s.features[1]);
    s.features.back().runway = false;
    int removedPoints = int(s.headers[0].points.size());
    s.headers.erase(s.headers.begin());
    ASSERT_EQ(SaveObjective(fx.ws, s, 7, ui), SavedObjective);

    auto fed = fx.file("Falcon4.fed"), phd = fx.file("Falcon4.phd"), pd = fx.file("Falcon4.pd");
    auto ocd = fx.file("Falcon4.ocd"), tree = fx.file("Falcon4tree.ocd");
    EXPECT_EQ(recordCount(fed), recordCount(fed0) + 2);
    EXPECT_EQ(recordCount(phd), recordCount(phd0) - 1);
    EXPECT_EQ(recordCount(pd), recordCount(pd0) - removedPoints);
    EXPECT_EQ(int(fed.size()), 2 + 32 * recordCount(fed));
    // In each 54-byte OCD record, the 16-bit value at 52 is the first feature and the one at 26 is
    // the first header. Objectives before 7 keep both. Later objectives move 2 features on and 1
    // header back, while 0 stays 0 for no headers, in the tree file as well.
    for (int m = 0; m < 10; ++m) {
        int e0 = recordU16(ocd0, 54, m, 52), h0 = recordU16(ocd0, 54, m, 26);
        int e = recordU16(ocd, 54, m, 52), h = recordU16(ocd, 54, m, 26);
        if (m < 7) {
            EXPECT_EQ(e, e0) << m;
            EXPECT_EQ(h, h0) << m;
        } else if (m > 7) {
            EXPECT_EQ(e, e0 + 2) << m;
            EXPECT_EQ(h, h0 == 0 ? 0 : h0 - 1) << m;
            // The tree file's headers point into the same Falcon4.phd.
            EXPECT_EQ(recordU16(tree, 54, m, 26), h) << m;
        }
    }
    // The saved chain is contiguous and ends with 0; its points follow each other.
    int h7 = recordU16(ocd, 54, 7, 26);
    // The chain keeps its start. Its one header ends it with next 0 at byte 26 of the 28-byte PHD
    // record, and its field at 0 reads 7, the saved objective's number.
    EXPECT_EQ(h7, recordU16(ocd0, 54, 7, 26));
    EXPECT_EQ(recordU16(phd, 28, h7, 26), 0);
    EXPECT_EQ(recordU16(phd, 28, h7, 0), 7);
    // Every other objective must describe exactly as before, and objective 7 must reload as saved.
    auto after = describeAll(fx, 10);
    for (int m = 0; m < 10; ++m)
        if (m != 7) {
            EXPECT_EQ(after[std::size_t(m)], others[std::size_t(m)]) << m;
        }
    ObjectiveState again;
    ASSERT_EQ(LoadObjective(fx.ws, again, 7, ui), 0);
    EXPECT_EQ(describe(again), describe(s));
}

// First placement: an objective that had no block gets one behind the nearest earlier objective's.
TEST(ObjectiveSave, FirstBlocksGoBehindTheNearestEarlierObjective) {
    struct Case {
        const char* name;
        std::vector<int> withoutHeaders, withoutFeatures; // objectives made empty first
        int saved;
        int expectHeader; // first header number after the save
        int expectFeature;
    };
    // Default layout: headers of objective k: (k + 1) % 3, so 2, 5, 8 have none.
    const Case cases[] = {
        {"headers after 1's chain", {}, {}, 2, 1 + 1 + 2, -1},
        {"headers at record 1 when none before", {0, 1}, {}, 2, 1, -1},
        {"objective 0 gets record 1", {0}, {}, 0, 1, -1},
    };
    // By default, objective 0 holds header 1, objective 1 holds headers 2 and 3, and objective 2
    // has none, so objective 2's new chain starts at 1 + 1 + 2 = 4. With 0 and 1 emptied, nothing
    // comes earlier, so the chain starts at record 1, the same record objective 0 gets.
    for (const Case& c : cases) {
        auto specs = defaultObjectives();
        for (int k : c.withoutHeaders)
            specs[std::size_t(k)].headers.clear();
        ObjectiveFixture fx(specs);
        auto others = describeAll(fx, 10);
        ScriptedUi ui;
        ObjectiveState s;
        ASSERT_EQ(LoadObjective(fx.ws, s, c.saved, ui), 0) << c.name;
        ASSERT_TRUE(s.headers.empty()) << c.name;
        PointHeader h;
        h.phd.listType = 6;
        // Points are given as x, y, type and flag.
        h.points = {{1, 2, 3, 0}, {4, 5, 6, 0}};
        s.headers.push_back(h);
        ASSERT_EQ(SaveObjective(fx.ws, s, c.saved, ui), SavedObjective) << c.name;
        EXPECT_EQ(recordU16(fx.file("Falcon4.ocd"), 54, c.saved, 26), c.expectHeader) << c.name;
        auto after = describeAll(fx, 10);
        for (int m = 0; m < 10; ++m)
            if (m != c.saved) {
                EXPECT_EQ(after[std::size_t(m)], others[std::size_t(m)]) << c.name << " " << m;
            }
        ObjectiveState again;
        ASSERT_EQ(LoadObjective(fx.ws, again, c.saved, ui), 0);
        EXPECT_EQ(describe(again), describe(s)) << c.name;
    }
}

// Objectives 0 and 3 lose their features. For each, objective 1 is loaded, its headers are
// dropped, and its OCD record is swapped for the featureless one's, so the save writes objective
// 1's features under that number. Objective 0's features start at 0, and objective 3's start three
// records behind objective 2's first.
TEST(ObjectiveSave, FeaturesOfAnObjectiveWithoutAnyGoBehindTheNearestEarlierOne) {
    auto specs = defaultObjectives();
    specs[3].features.clear();
    specs[0].features.clear();
    ObjectiveFixture fx(specs);
    auto others = describeAll(fx, 10);
    // Objective 0 gets features at 0; objective 3 behind objective 2's.
    for (int saved : {3, 0}) {
        ScriptedUi ui;
        ObjectiveState s;
        // Load a neighbour and save its features under the featureless objective.
        ASSERT_EQ(LoadObjective(fx.ws, s, 1, ui), 0);
        s.headers.clear();
        auto ocdFile = fx.file("Falcon4.ocd");
        // Byte 2 + 54 * saved is where that objective's record starts, after the 2-byte count.
        ByteReader r(ocdFile.data() + 2 + 54 * saved, 54);
        s.ocd = readOcd(r);
        int expect = 0;
        if (saved == 3) expect = recordU16(fx.file("Falcon4.ocd"), 54, 2, 52) + 3;
        int headerBefore = recordU16(fx.file("Falcon4.ocd"), 54, saved, 26);
        ASSERT_EQ(SaveObjective(fx.ws, s, saved, ui), SavedObjective);
        EXPECT_EQ(recordU16(fx.file("Falcon4.ocd"), 54, saved, 52), expect) << saved;
        // Saving with no headers sets the header field to 0, whatever it held before.
        EXPECT_EQ(recordU16(fx.file("Falcon4.ocd"), 54, saved, 26), 0) << saved << " had " << headerBefore;
        auto after = describeAll(fx, 10);
        // Objectives 0 and 3 both change over the loop, so only the others are compared.
        for (int m = 0; m < 10; ++m)
            if (m != saved && m != 3 && m != 0) {
                EXPECT_EQ(after[std::size_t(m)], others[std::size_t(m)]) << m;
            }
    }
}

// Saving objective 5 without features still rewrites the files, returns SavedWithoutFeatures and
// drops its FED records. Afterwards it no longer loads.
TEST(ObjectiveSave, WithoutFeaturesStillRewritesTheFilesConsistently) {
    ObjectiveFixture fx;
    auto others = describeAll(fx, 10);
    auto fed0 = fx.file("Falcon4.fed");
    ScriptedUi ui;
    ObjectiveState s;
    ASSERT_EQ(LoadObjective(fx.ws, s, 5, ui), 0);
    int had = int(s.features.size());
    s.features.clear();
    EXPECT_EQ(SaveObjective(fx.ws, s, 5, ui), SavedWithoutFeatures);
    EXPECT_EQ(recordCount(fx.file("Falcon4.fed")), recordCount(fed0) - had);
    auto after = describeAll(fx, 10);
    for (int m = 0; m < 10; ++m)
        if (m != 5) {
            EXPECT_EQ(after[std::size_t(m)], others[std::size_t(m)]) << m;
        }
    EXPECT_EQ(after[5], "not loaded: Objective 5 has no features.");
}

// Clearing objective 4's headers writes 0 as its first header and leaves every other objective as
// it was.
TEST(ObjectiveSave, WithoutHeadersTheFirstHeaderBecomesZero) {
    ObjectiveFixture fx;
    auto others = describeAll(fx, 10);
    ScriptedUi ui;
    ObjectiveState s;
    ASSERT_EQ(LoadObjective(fx.ws, s, 4, ui), 0);
    ASSERT_FALSE(s.headers.empty());
    s.headers.clear();
    ASSERT_EQ(SaveObjective(fx.ws, s, 4, ui), SavedObjective);
    EXPECT_EQ(recordU16(fx.file("Falcon4.ocd"), 54, 4, 26), 0);
    auto after = describeAll(fx, 10);
    for (int m = 0; m < 10; ++m)
        if (m != 4) {
            EXPECT_EQ(after[std::size_t(m)], others[std::size_t(m)]) << m;
        }
}

// Damaged input: a clear message, no hang, and not one file changed.
TEST(ObjectiveFaults, DamagedFilesAreRefusedWithoutChangingAnything) {
    // Each case damages one file of a fresh fixture. Loading must then return 1, load nothing,
    // give the exact message and leave the folder's fingerprint unchanged.
    struct Case {
        const char* name;
        std::function<void(ObjectiveFixture&)> damage;
        int objective;
        std::string message;
    };
    auto patch16 = [](ObjectiveFixture& fx, const char* name, std::size_t at, uint16_t v) {
        auto bytes = fx.file(name);
        bytes[at] = uint8_t(v);
        bytes[at + 1] = uint8_t(v >> 8);
        writeBytes(fx.objects / name, bytes);
    };
    // FED record 13 is objective 7's first feature, so writing 9 at its start names a class past
    // the table. Objective 10 lies past the ten OCD records.
    const Case cases[] = {
        {"truncated FED",
         [](ObjectiveFixture& fx) {
             auto b = fx.file("Falcon4.fed");
             b.resize(b.size() - 5);
             writeBytes(fx.objects / "Falcon4.fed", b);
         },
         7, "Falcon4.fed is shorter than its record count says."},
        {"looping chain",
         [&](ObjectiveFixture& fx) {
             // Objective 7's chain starts at header h; pointing the next header's field at 26 back
             // to h makes the chain loop.
             int h = recordU16(fx.file("Falcon4.ocd"), 54, 7, 26);
             patch16(fx, "Falcon4.phd", 2 + 28 * std::size_t(h + 1) + 26, uint16_t(h));
         },
         7, "The point header chain starting at 8 in Falcon4.phd loops or leaves the file."},
        {"chain leaving the file",
         [&](ObjectiveFixture& fx) {
             int h = recordU16(fx.file("Falcon4.ocd"), 54, 7, 26);
             // A next value of 4000 lies beyond the PHD records.
             patch16(fx, "Falcon4.phd", 2 + 28 * std::size_t(h) + 26, 4000);
         },
         7, "The point header chain starting at 8 in Falcon4.phd loops or leaves the file."},
        {"CT index past the table", [&](ObjectiveFixture& fx) { patch16(fx, "Falcon4.fed", 2 + 32 * 13, 9); },
         7, "Feature 0 names class 9, beyond the class table (Falcon4.ct)."},
        {"missing PD", [](ObjectiveFixture& fx) { std::filesystem::remove(fx.objects / "Falcon4.pd"); }, 7,
         "Falcon4.pd could not be read."},
        {"OCD number past the file", [](ObjectiveFixture&) {}, 10, "Falcon4.ocd holds no record 10."},
    };
    for (const Case& c : cases) {
        ObjectiveFixture fx;
        c.damage(fx);
        auto before = folderFingerprint(fx.objects);
        ScriptedUi ui;
        ObjectiveState s;
        EXPECT_EQ(LoadObjective(fx.ws, s, c.objective, ui), 1) << c.name;
        EXPECT_FALSE(s.loaded()) << c.name;
        ASSERT_FALSE(ui.messages().empty()) << c.name;
        EXPECT_EQ(ui.lastMessage().text, c.message) << c.name;
        EXPECT_EQ(folderFingerprint(fx.objects), before) << c.name;
    }
}

// The files are damaged after a good load, so the state in memory is whole and only the check of
// the blocks on disk fails. Objective 7's chain runs from header 8 to 9. Writing 0 at byte 20 of
// header 9, setting header 8's next to 2, or setting the first feature to 30 moves a block from
// where the numbers say. Each save must be refused without touching any file.
TEST(ObjectiveFaults, SaveRefusesBlocksThatAreNotWhereTheirNumbersSay) {
    struct Case {
        const char* name;
        int at; // byte offset in the file named
        const char* file;
        uint16_t value;
        std::string message;
    };
    // Objective 7 starts its chain at header 8 (records 1..7 belong to 0, 1, 3, 4, 6).
    const Case cases[] = {
        {"points not contiguous", 2 + 28 * 9 + 20, "Falcon4.phd", 0,
         "The records of objective 7 in Falcon4.phd are not where its numbers say. Nothing was saved."},
        {"chain not contiguous", 2 + 28 * 8 + 26, "Falcon4.phd", 2,
         "The records of objective 7 in Falcon4.phd are not where its numbers say. Nothing was saved."},
        {"features past the file", 2 + 54 * 7 + 52, "Falcon4.ocd", 30,
         "The records of objective 7 in Falcon4.fed are not where its numbers say. Nothing was saved."},
    };
    for (const Case& c : cases) {
        ObjectiveFixture fx;
        ScriptedUi ui;
        ObjectiveState s;
        ASSERT_EQ(LoadObjective(fx.ws, s, 7, ui), 0);
        ASSERT_EQ(recordU16(fx.file("Falcon4.ocd"), 54, 7, 26), 8);
        auto bytes = fx.file(c.file);
        bytes[std::size_t(c.at)] = uint8_t(c.value);
        bytes[std::size_t(c.at) + 1] = uint8_t(c.value >> 8);
        writeBytes(fx.objects / c.file, bytes);
        auto before = folderFingerprint(fx.objects);
        EXPECT_EQ(SaveObjective(fx.ws, s, 7, ui), SaveRefused) << c.name;
        EXPECT_EQ(ui.lastMessage().text, c.message) << c.name;
        EXPECT_EQ(folderFingerprint(fx.objects), before) << c.name;
    }
}

// rotateObjective turns positions and headings by one angle and brings headings into 0..359. With
// 90 degrees, (10, 0) becomes (0, -10), 350 + 90 becomes 80, and the header's 300 becomes 30 with
// sine 0.5. 810 acts as 90, and -450 acts as -90: (10, 0) goes to (0, 10), heading 0 becomes 270,
// and the header becomes 300.
TEST(ObjectiveRotation, TurnsPositionsAndHeadings) {
    struct Case {
        int degrees;
        float x, y;
        int16_t heading;
        uint16_t headerHeading;
        float ex, ey;
        int eHeading, eHeader;
        float eSine;
    };
    const Case cases[] = {
        {90, 10, 0, 350, 300, 0, -10, 80, 30, 0.5f},
        {-90, 0, -10, 80, 30, 10, 0, 350, 300, -0.8660254f},
        {720 + 90, 10, 0, 350, 300, 0, -10, 80, 30, 0.5f},
        {-450, 10, 0, 0, 30, 0, 10, 270, 300, -0.8660254f},
    };
    for (const Case& c : cases) {
        ObjectiveState s;
        s.source.kind = ObjectiveSource::Kind::Data;
        FeatureEntry f;
        f.fed.x = c.x, f.fed.y = c.y, f.fed.heading = c.heading;
        s.features.push_back(f);
        PointHeader h;
        h.phd.heading = c.headerHeading;
        // The header's one point shares the feature's position, so it must land on the same
        // rotated spot.
        h.points.push_back({c.x, c.y, 3, 0});
        s.headers.push_back(h);
        rotateObjective(s, c.degrees);
        EXPECT_NEAR(s.features[0].fed.x, c.ex, 1e-4) << c.degrees;
        EXPECT_NEAR(s.features[0].fed.y, c.ey, 1e-4) << c.degrees;
        EXPECT_EQ(s.features[0].fed.heading, c.eHeading) << c.degrees;
        EXPECT_EQ(s.headers[0].phd.heading, c.eHeader) << c.degrees;
        EXPECT_NEAR(s.headers[0].phd.sine, c.eSine, 1e-5) << c.degrees;
        EXPECT_NEAR(s.headers[0].points[0].x, c.ex, 1e-4) << c.degrees;
        EXPECT_NEAR(s.headers[0].points[0].y, c.ey, 1e-4) << c.degrees;
        EXPECT_TRUE(s.changed);
    }
}

// RotateObjective asks for the angle under the label "Angle (deg)". The answer -90 is applied as
// given, so heading 100 becomes 10.
TEST(ObjectiveRotation, AskedAngleOfMinusNinetyNineIsAnAngle) {
    ObjectiveState s;
    s.source.kind = ObjectiveSource::Kind::Data;
    PointHeader h;
    h.phd.heading = 100;
    s.headers.push_back(h);
    ScriptedUi ui;
    ui.number(-90);
    ASSERT_TRUE(RotateObjective(s, ui));
    EXPECT_EQ(s.headers[0].phd.heading, 10);
    EXPECT_EQ(ui.ofKind(UiCall::Kind::GetNumber).at(0).number.label, "Angle (deg)");
}

// Reads a little-endian 32-bit value starting at the given byte.
uint32_t u32At(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}

// For objectives 0, 4, 7 and 8 in both tree modes, an export read back must describe the same,
// keep its objective number, mark itself as coming from an export file, and export the same bytes.
// The tree setting is flipped before import, and the import must restore the exported one.
TEST(ObjectiveExport, ExportImportExportIsByteForByte) {
    for (bool tree : {false, true})
        for (int k : {0, 4, 7, 8}) {
            ObjectiveFixture fx;
            fx.ws.settings.useTreeFiles = tree;
            ScriptedUi ui;
            ObjectiveState s;
            ASSERT_EQ(LoadObjective(fx.ws, s, k, ui), 0);
            auto path = fx.root / "o.leo";
            ASSERT_TRUE(writeExportFile(s, path, ui));
            auto first = readBytes(path);
            fx.ws.settings.useTreeFiles = !tree;
            ObjectiveState back;
            ASSERT_TRUE(readExportFile(fx.ws, path, back, ui));
            EXPECT_EQ(fx.ws.settings.useTreeFiles, tree);
            EXPECT_EQ(back.source.kind, ObjectiveSource::Kind::ExportFile);
            EXPECT_EQ(back.ocdNumber, k);
            EXPECT_EQ(describe(back), describe(s));
            EXPECT_EQ(exportBytes(back), first) << k;
        }
}

// The export header holds 32-bit counts of features, headers and points at 12, 16 and 20, all
// taken from the vectors: 1, 3 and 1 + 2 + 1 = 4. The OCD follows at 24. Its byte 50 is rewritten
// to the feature count, and byte 51 becomes 255 once the runway feature is gone.
TEST(ObjectiveExport, CountsAndTheChainAreWrittenFromWhatIsInMemory) {
    ObjectiveFixture fx;
    ScriptedUi ui;
    ObjectiveState s;
    ASSERT_EQ(LoadObjective(fx.ws, s, 7, ui), 0);
    s.headers.push_back(s.headers[1]);
    s.headers.back().points.pop_back();
    s.headers.back().phd.pointCount = 77; // stale: the file says what is there
    s.features.pop_back();
    auto bytes = exportBytes(s);
    const std::size_t ocdAt = 24;
    EXPECT_EQ(u32At(bytes, 12), 1u);   // features
    EXPECT_EQ(u32At(bytes, 16), 3u);   // headers
    EXPECT_EQ(u32At(bytes, 20), 4u);   // points
    EXPECT_EQ(bytes[ocdAt + 50], 1);   // byte 50: feature count
    EXPECT_EQ(bytes[ocdAt + 51], 255); // the " - R" feature went
    // Each feature takes 32 + 81 + 60 bytes, so the 28-byte headers start at 24 + 54 + 173. Their
    // next fields read 1, 2, 0, and their counts at byte 3 come from the points held, not the
    // stale 77.
    std::size_t headersAt = ocdAt + 54 + 1 * (32 + 81 + 60);
    std::vector<int> chain, counts;
    for (int i = 0; i < 3; ++i) {
        chain.push_back(bytes[headersAt + 28 * i + 26] | (bytes[headersAt + 28 * i + 27] << 8));
        counts.push_back(bytes[headersAt + 28 * i + 3]);
    }
    EXPECT_EQ(chain, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

// The first-header field at byte 26 of the exported OCD is 0 whenever there are no headers. With
// headers, a loaded 0 becomes 1 and any other value is kept. With no features or points, the file
// is 24 + 54 bytes plus 28 per header.
TEST(ObjectiveExport, HeaderFieldIsZeroExactlyWithoutHeaders) {
    struct Case {
        uint16_t loaded;
        int headers;
        int expect;
    };
    const Case cases[] = {{0, 0, 0}, {9, 0, 0}, {0, 1, 1}, {9, 2, 9}};
    for (const Case& c : cases) {
        ObjectiveState s;
        s.source.kind = ObjectiveSource::Kind::Data;
        s.ocd.firstHeader = c.loaded;
        for (int i = 0; i < c.headers; ++i)
            s.headers.push_back(PointHeader{});
        auto bytes = exportBytes(s);
        EXPECT_EQ(bytes[24 + 26] | (bytes[24 + 27] << 8), c.expect) << c.loaded << " " << c.headers;
        EXPECT_EQ(bytes.size(), 24u + 54 + 28 * std::size_t(c.headers)) << c.loaded << " " << c.headers;
    }
}

// Each case imports bad bytes over a copy of objective 7. The import must fail with the expected
// first message and leave the copy describing as before. The cases are: 3 bytes cut off the end;
// the first header's next set to 0, ending the chain early; a point count of 9 that is not the
// header counts' sum; and the last 4 bytes, the Tower feature's LOD, set to 99.
TEST(ObjectiveImport, RefusesWhatIsNotAWholeExportFile) {
    ObjectiveFixture fx;
    ScriptedUi ui;
    ObjectiveState s;
    ASSERT_EQ(LoadObjective(fx.ws, s, 7, ui), 0);
    const auto good = exportBytes(s);
    auto put32 = [](std::vector<uint8_t> b, std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = uint8_t(v >> (8 * i));
        return b;
    };
    std::size_t headersAt = 24 + 54 + 2 * (32 + 81 + 60);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    auto cut = good;
    cut.resize(good.size() - 3);
    auto loop = good;
    loop[headersAt + 26] = 0; // the chain ends one header early
    const Case cases[] = {
        {"wrong signature", put32(good, 0, 1942), "This file is not an NS-OE export file."},
        {"empty file", {}, "This file is not an NS-OE export file."},
        {"short file", cut, "Objective file load was not successful."},
        {"256 features", put32(good, 12, 256), "Objective file load was not successful."},
        {"huge counts", put32(put32(good, 16, 0xFFFFFFFF), 20, 0xFFFFFFFF),
         "Objective file load was not successful."},
        {"chain ends before the count", loop, "Objective file load was not successful."},
        {"points not the sum", put32(good, 20, 9), "Objective file load was not successful."},
        {"LOD past the directory", put32(good, good.size() - 4, 99),
         "Feature Tower has no model: LOD 99 is not in the LOD directory."},
    };
    for (const Case& c : cases) {
        auto path = fx.root / "bad.leo";
        writeBytes(path, c.bytes);
        ObjectiveState kept = s;
        ScriptedUi ui2;
        EXPECT_FALSE(readExportFile(fx.ws, path, kept, ui2)) << c.name;
        ASSERT_FALSE(ui2.messages().empty()) << c.name;
        EXPECT_EQ(ui2.messages().front().text, c.message) << c.name;
        // The objective in memory stays.
        EXPECT_EQ(describe(kept), describe(s)) << c.name;
    }
}

// When the OCD's field at 26 is zero, no headers are read and the LOD numbers follow the features
// directly. The test therefore keeps the bytes up to the headers and appends the last 8 bytes, the
// two LOD numbers 0 and 1. A header count of zero at 16 with the field set to 1 likewise reads no
// headers.
TEST(ObjectiveImport, HeadersAreReadOnlyWhenTheFlagAndTheCountSayTheyAreThere) {
    ObjectiveFixture fx;
    ScriptedUi ui;
    ObjectiveState s;
    ASSERT_EQ(LoadObjective(fx.ws, s, 7, ui), 0);
    auto bytes = exportBytes(s);
    // Field 26 zero: the headers that follow are not read and the LOD numbers come next; so drop them.
    std::size_t headersAt = 24 + 54 + 2 * (32 + 81 + 60);
    std::vector<uint8_t> noFlag(bytes.begin(), bytes.begin() + std::ptrdiff_t(headersAt));
    for (std::size_t i = bytes.size() - 8; i < bytes.size(); ++i)
        noFlag.push_back(bytes[i]);
    noFlag[24 + 26] = noFlag[24 + 27] = 0;
    ObjectiveState out;
    bool tree = false, bad = false;
    std::vector<int> lods;
    ASSERT_TRUE(parseExportBytes(noFlag, out, tree, lods, bad));
    EXPECT_TRUE(out.headers.empty());
    EXPECT_EQ(lods, (std::vector<int>{0, 1}));
    // Count zero with the flag set: the same.
    auto noCount = noFlag;
    noCount[24 + 26] = 1;
    noCount[16] = 0;
    ASSERT_TRUE(parseExportBytes(noCount, out, tree, lods, bad));
    EXPECT_TRUE(out.headers.empty());
}

// The import is changed so that feature 0 is named Jangar. When the chooser yields no number,
// nothing is replaced. With number 2 it is written over objective 2 with one beep, and reloading 2
// gives the imported features and headers.
TEST(ObjectiveReplace, WritesTheClassRecordsAndBeeps) {
    ObjectiveFixture fx;
    ScriptedUi ui;
    ObjectiveState s;
    ASSERT_EQ(LoadObjective(fx.ws, s, 7, ui), 0);
    auto path = fx.root / "o.leo";
    ASSERT_TRUE(writeExportFile(s, path, ui));
    ObjectiveState imported;
    ASSERT_TRUE(readExportFile(fx.ws, path, imported, ui));
    imported.features[0].fcdRecord[8] = 'J'; // "Jangar"
    EXPECT_FALSE(ReplaceObjective(fx.ws, imported, ui, [] { return std::optional<int>{}; }));
    EXPECT_TRUE(ReplaceObjective(fx.ws, imported, ui, [] { return std::optional<int>{2}; }));
    EXPECT_EQ(ui.ofKind(UiCall::Kind::Beep).size(), 1u);
    ObjectiveState again;
    ASSERT_EQ(LoadObjective(fx.ws, again, 2, ui), 0);
    EXPECT_EQ(again.features[0].name(), "Jangar");
    EXPECT_EQ(again.features.size(), 2u);
    EXPECT_EQ(again.headers.size(), 2u);
}

} // namespace
} // namespace ns::test

namespace ns::test {
namespace {

// Objective 3 is changed, and the answer to the prompt is queued. Yes saves and goes on; No goes
// on without saving and clears the changed flag; Cancel stops and keeps the flag. Reloading
// objective 3 shows whether the moved X reached the files.
TEST(ObjectiveSavePrompt, AsksAfterTheModelAndSavesTheWayTheObjectiveWasLoaded) {
    struct Case {
        Answer answer;
        bool goesOn, saved, stillChanged;
    };
    const Case cases[] = {{Answer::Yes, true, true, false},
                          {Answer::No, true, false, false},
                          {Answer::Cancel, false, false, true}};
    for (const Case& c : cases) {
        ObjectiveFixture fx;
        ScriptedUi ui;
        ObjectiveState& s = fx.ws.objective;
        ASSERT_EQ(LoadObjective(fx.ws, s, 3, ui), 0);
        s.features[0].fed.x = 1234.5f;
        s.changed = true;
        ui.answer(c.answer);
        PendingObjective pending = pendingObjective(fx.ws, s, ui);
        EXPECT_EQ(savePrompt(fx.ws, ui, &pending), c.goesOn);
        EXPECT_EQ(ui.ofKind(UiCall::Kind::Ask).at(0).text,
                  "Changes have been made to the current Objective.\n  Do you want to save the changes?");
        EXPECT_EQ(s.changed, c.stillChanged);
        ObjectiveState again;
        ASSERT_EQ(LoadObjective(fx.ws, again, 3, ui), 0);
        EXPECT_EQ(again.features[0].fed.x == 1234.5f, c.saved);
    }
}

} // namespace
} // namespace ns::test
