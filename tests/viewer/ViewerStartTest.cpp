// Start-up without a window: the command line, the objects folder, the header and the model argument.
#include "ViewerFixtures.h"

#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "support/HeaderBytes.h"
#include "support/LodFixtures.h"
#include "viewer/ObjectsFolder.h"
#include "viewer/ViewerArgs.h"
#include "viewer/ViewerSession.h"

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::viewer;

TEST(ViewerArgs, CommandLines) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        ViewerMode mode;
        std::string model, folder, output;
        int width, height;
    };
    // By these cases: View defaults to 640x480 and Thumbnails to 128x128, and a single --size
    // number gives a square. --window and --keys are accepted only after --snapshot. "--" ends the
    // options, so "--odd.lod" is a model. "-5" counts as a model rather than an option. More than
    // two positionals are refused.
    const Case cases[] = {
        {{"5"}, true, ViewerMode::View, "5", "", "", 640, 480},
        {{"5", "/db"}, true, ViewerMode::View, "5", "/db", "", 640, 480},
        {{"a.lod", "/db", "x"}, false, ViewerMode::View, "", "", "", 0, 0},
        {{}, false, ViewerMode::View, "", "", "", 0, 0},
        {{"--snapshot", "o.png", "3"}, true, ViewerMode::Snapshot, "3", "", "o.png", 640, 480},
        {{"--snapshot", "o.png", "--size", "32x16", "--keys", "wW", "3"},
         true,
         ViewerMode::Snapshot,
         "3",
         "",
         "o.png",
         32,
         16},
        {{"--snapshot", "o.png", "--size", "0x16", "3"}, false, ViewerMode::Snapshot, "", "", "", 0, 0},
        {{"--snapshot", "o.png", "--size", "big", "3"}, false, ViewerMode::Snapshot, "", "", "", 0, 0},
        {{"--snapshot", "o.png", "--window", "3"}, true, ViewerMode::Snapshot, "3", "", "o.png", 640, 480},
        {{"--window", "3"}, false, ViewerMode::View, "", "", "", 0, 0},
        {{"--keys", "w", "3"}, false, ViewerMode::View, "", "", "", 0, 0},
        {{"--snapshot"}, false, ViewerMode::View, "", "", "", 0, 0},
        {{"--frobnicate", "3"}, false, ViewerMode::View, "", "", "", 0, 0},
        {{"--thumbnails", "out"}, true, ViewerMode::Thumbnails, "", "", "out", 128, 128},
        {{"--thumbnails", "out", "--size", "64", "/db"},
         true,
         ViewerMode::Thumbnails,
         "",
         "/db",
         "out",
         64,
         64},
        {{"--thumbnails", "out", "/db", "more"}, false, ViewerMode::Thumbnails, "", "", "", 0, 0},
        {{"--", "--odd.lod"}, true, ViewerMode::View, "--odd.lod", "", "", 640, 480},
        {{"-5"}, true, ViewerMode::View, "-5", "", "", 640, 480},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        ViewerOptions o = parseViewerArgs(c.args);
        // An empty error string means the command line was accepted. The other fields are checked
        // only then.
        EXPECT_EQ(o.error.empty(), c.ok) << o.error;
        if (!c.ok) continue;
        EXPECT_EQ(o.mode, c.mode);
        EXPECT_EQ(o.model.value_or(""), c.model);
        EXPECT_EQ(o.objectsFolder.value_or(""), c.folder);
        EXPECT_EQ(o.outputPath, c.output);
        EXPECT_EQ(o.width, c.width);
        EXPECT_EQ(o.height, c.height);
    }
    EXPECT_NE(viewerUsage().find("vistra"), std::string::npos);
    EXPECT_EQ(windowTitle("12"), "Vistra : OpenGL LOD Viewer v7 - 12");
}

TEST(ViewerArgs, ModelArguments) {
    struct Case {
        std::string arg;
        bool file;
        long long number;
        std::string folder;
    };
    const Case cases[] = {
        {"12", false, 12, ""},
        {"/objects/plane.lod", true, 0, "/objects/"},
        {"C:\\models\\plane.lod", true, 0, "C:\\models\\"},
        {"/objects/PLANE.LOD", false, 0, "/objects/"}, // case matters: read as the number 0
        {"plane.Lod", false, 0, ""},
        {"7abc", false, 7, ""},
        {"  3", false, 3, ""},
        {"-2", false, -2, ""},
        {"99999999999", false, -1, ""},
        {".lod", true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(isLodFilePath(c.arg), c.file);
        if (!c.file) {
            EXPECT_EQ(lodNumberOf(c.arg), c.number);
        }
        EXPECT_EQ(modelFolderOf(c.arg), c.folder);
    }
}

TEST(ObjectsFolder, Order) {
    struct Case {
        const char* name;
        FolderSources sources;
        std::string folder, printed;
    };
    const auto with = [](std::optional<std::string> arg, std::optional<std::string> setting,
                         std::optional<std::string> game, bool windows) {
        FolderSources s;
        s.argument = arg;
        s.settingsValue = setting;
        s.gameBaseDir = game;
        s.windows = windows;
        s.currentDir = "/work/here";
        return s;
    };
    // The sources are tried in order: argument, stored setting, then the game key or the fixed
    // folder on Windows only, then the current directory. The result always ends in a separator.
    // An empty setting falls through without printing.
    const Case cases[] = {
        {"argument", with("/db", "/set/", "C:\\game", true), "/db/", ""},
        {"argument with separator", with("/db/", {}, {}, false), "/db/", ""},
        {"setting", with({}, "/set/", "C:\\game", true), "/set/", "read NS reg\n"},
        {"setting without separator", with({}, "/set", {}, false), "/set/", "read NS reg\n"},
        {"empty setting", with({}, "", {}, false), "/work/here/", ""},
        {"game key on Windows", with({}, {}, "C:\\Falcon4", true), "C:\\Falcon4\\terrdata\\objects\\",
         "read F4 reg\n"},
        {"fixed folder on Windows", with({}, {}, {}, true), "c:\\microprose\\falcon4\\terrdata\\objects\\",
         ""},
        {"current directory elsewhere", with({}, {}, {}, false), "/work/here/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FolderChoice f = chooseObjectsFolder(c.sources);
        EXPECT_EQ(f.folder, c.folder);
        EXPECT_EQ(f.printed, c.printed);
    }
}

TEST(ObjectsFolder, ReadsTheEditorsSettingFromAnIniFile) {
    test::TempDir dir;
    std::string ini = (dir / "settings.ini").string();
    {
        QtSettingsStore store(ini);
        store.write("Paths", "FalconObjects", "/games/falcon/objects/");
    }
    FolderSources s = readFolderSources(std::nullopt, ini, "/cwd");
    EXPECT_EQ(s.settingsValue, "/games/falcon/objects/");
    EXPECT_EQ(chooseObjectsFolder(s).printed, "read NS reg\n");
    // With an argument the store is not read.
    s = readFolderSources(std::string("/db"), ini, "/cwd");
    EXPECT_FALSE(s.settingsValue.has_value());
    // A missing settings file gives no value rather than an error.
    EXPECT_EQ(readFolderSources(std::nullopt, (dir / "none.ini").string(), "/cwd").settingsValue,
              std::nullopt);
}

TEST(ViewerHeader, Acceptance) {
    struct Case {
        const char* name;
        test::HeaderShape shape;
        std::function<void(std::vector<uint8_t>&)> spoil;
        bool accepted;
    };
    auto shape = [](std::function<void(test::HeaderShape&)> f) {
        test::HeaderShape s;
        f(s);
        return s;
    };
    // Only parent 1 gets the given slot, dynamic-position and LOD counts. The cases place each
    // limit between the accepted 30, 99 or 12 and the refused 100.
    auto parents = [](uint32_t slots, uint32_t dyn, uint32_t refs) {
        test::HeaderShape s;
        s.parentCounts = [=](uint32_t i, uint32_t& sl, uint32_t& d, uint32_t& r) {
            if (i == 1) sl = slots, d = dyn, r = refs;
        };
        return s;
    };
    const std::vector<Case> cases = {
        {"plain", {}, nullptr, true},
        {"no colours", shape([](auto& s) { s.colors = 0; }), nullptr, false},
        {"colours beyond 2000", shape([](auto& s) { s.colors = 2001; }), nullptr, false},
        {"no palettes", shape([](auto& s) { s.palettes = 0; }), nullptr, false},
        {"palettes beyond 1000 go on", shape([](auto& s) { s.palettes = 1001; }), nullptr, true},
        {"no textures", shape([](auto& s) { s.textures = 0; }), nullptr, false},
        {"textures beyond 8000", shape([](auto& s) { s.textures = 8001; }), nullptr, false},
        {"no LODs", shape([](auto& s) { s.lods = 0; }), nullptr, false},
        {"no parents", shape([](auto& s) { s.parents = 0; }), nullptr, false},
        {"parents beyond 5000", shape([](auto& s) { s.parents = 5001; }), nullptr, false},
        {"30 slots go on", parents(30, 0, 1), nullptr, true},
        {"99 dynamic positions go on", parents(0, 99, 1), nullptr, true},
        {"12 LODs go on", parents(0, 0, 12), nullptr, true},
        {"100 slots", parents(100, 0, 1), nullptr, false},
        {"100 dynamic positions", parents(0, 100, 1), nullptr, false},
        {"100 LODs", parents(0, 0, 100), nullptr, false},
        {"negative colour count", {}, [](std::vector<uint8_t>& b) { b[7] = 0x80; }, false},
        {"an empty file", {}, [](std::vector<uint8_t>& b) { b.clear(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = test::headerBytes(c.shape);
        if (c.spoil) c.spoil(bytes);
        // Every case goes through the present-header path. An empty byte vector is refused there.
        EXPECT_EQ(headerFromBytes(true, bytes)->accepted, c.accepted);
    }
    // When no header file exists, the header is still accepted. It is marked not present and has
    // no colours.
    auto missing = headerFromBytes(false, {});
    EXPECT_TRUE(missing->accepted);
    EXPECT_FALSE(missing->present);
    EXPECT_EQ(missing->hdr.colorCount, 0u);
}

namespace {

// A database of ten LODs, LOD k a square of colour k % 8; LOD 3 also as a file named "10" in the
// current directory.
struct TenLods {
    test::ViewerDb db;
    test::TempDir cwd;
    std::vector<std::vector<uint8_t>> images;
    TenLods() {
        for (int k = 0; k < 10; ++k) {
            LodModel m = test::squareModel(k % 8);
            // The extra vector at z = k sets the box's max.z to k. That is how read() tells the
            // LODs apart, except LODs 0 and 1, whose square already reaches z = 1.
            m.nodes[0].vectors.push_back({0, 0, float(k)}); // every LOD has bytes of its own
            images.push_back(test::imageOf(m));
            db.addLod(images.back());
        }
        db.write();
        // Files in the current directory: "10" holds LOD 3's image, "model.LOD" LOD 4's and
        // "model.lod" LOD 6's.
        test::writeBytes(cwd / "10", images[3]);
        test::writeBytes(cwd / "model.LOD", images[4]);
        test::writeBytes(cwd / "model.lod", images[6]);
    }
    // Opens a session on the database with `cwd` as the current directory and reads the model
    // argument. It returns "LOD k" from the box, "nothing" for an empty scene with no output, or
    // the printed text otherwise.
    std::string read(const std::string& arg, bool* empty = nullptr) {
        ViewerSession s;
        std::string printed;
        ViewerLog log = ViewerLog::toString(printed);
        FolderSources src;
        src.argument = db.objects.string();
        src.currentDir = cwd.path().string();
        EXPECT_TRUE(openSession(s, arg, src, log));
        auto m = readModelArgument(s, log);
        if (empty) *empty = m->nodes.empty();
        if (m->root && m->box.max.z > 1) return "LOD " + std::to_string(int(m->box.max.z));
        if (m->root) return "LOD 0 or 1";
        return printed.empty() ? "nothing" : "empty: " + printed;
    }
};

} // namespace

TEST(ViewerStart, ModelArgumentsChooseTheLod) {
    TenLods t;
    EXPECT_EQ(t.read("5"), "LOD 5");
    EXPECT_EQ(t.read("9"), "LOD 9");
    EXPECT_EQ(t.read("0"), "LOD 0 or 1");
    // 10 is past the directory: the file named 10 in the current directory.
    EXPECT_EQ(t.read("10"), "LOD 3");
    std::filesystem::remove(t.cwd / "10");
    EXPECT_EQ(t.read("10"), "nothing"); // not there: an empty scene, nothing printed
    // The upper-case extension is not a LOD file: it reads as the number 0.
    EXPECT_EQ(t.read((t.cwd / "model.LOD").string()), "LOD 0 or 1");
    // A bare "model.lod" is found in the current directory given in the sources.
    EXPECT_EQ(t.read("model.lod"), "LOD 6");
    EXPECT_EQ(t.read((t.cwd / "model.lod").string()), "LOD 6");
    EXPECT_EQ(t.read((t.cwd / "gone.lod").string()), "nothing");
    // A negative number names no LOD and no file.
    EXPECT_EQ(t.read("-1"), "nothing");
}

TEST(ViewerStart, OpenSessionPrintsHowTheFolderWasFoundAndRefusesABadHeader) {
    test::ViewerDb db;
    db.write();
    test::TempDir cwd;
    std::string printed;
    ViewerLog log = ViewerLog::toString(printed);
    FolderSources src;
    src.settingsValue = db.objects.string();
    src.currentDir = cwd.path().string();
    ViewerSession s;
    // The folder came from the stored setting, hence the "read NS reg" line. The model folder is
    // taken from the model path.
    EXPECT_TRUE(openSession(s, "/x/y/model.lod", src, log));
    EXPECT_EQ(printed, "read NS reg\n");
    EXPECT_EQ(s.modelFolder, "/x/y/");
    EXPECT_EQ(s.objectsFolder, withTrailingSeparator(db.objects.string()));
    EXPECT_TRUE(s.header->present);

    // Overwrites the header with one that has no textures, which openSession refuses.
    test::writeBytes(db.objects / "KoreaObj.hdr", test::headerBytes([] {
                         test::HeaderShape sh;
                         sh.textures = 0;
                         return sh;
                     }()));
    ViewerSession refused;
    EXPECT_FALSE(openSession(refused, "0", src, log));

    // y with a header now refused keeps the old tables; a good one replaces them.
    test::RecordingRenderer r;
    s.model = std::make_unique<ViewerModel>();
    reloadSession(s, r);
    EXPECT_EQ(s.header->hdr.colorCount, test::kTableColors.size());
    test::writeBytes(db.objects / "KoreaObj.hdr", test::headerBytes({}));
    reloadSession(s, r);
    EXPECT_EQ(s.header->hdr.colorCount, 3u);
    // A header that disappeared counts as present-less and empty.
    std::filesystem::remove(db.objects / "KoreaObj.hdr");
    reloadSession(s, r);
    EXPECT_FALSE(s.header->present);
}

TEST(ViewerStart, SlotModelsFromTheCurrentDirectoryAndTheCameraDistance) {
    test::ViewerDb db;
    LodModel main = test::squareModel(1);
    db.addLod(test::imageOf(main));
    db.write();
    test::TempDir cwd;
    LodModel slot = test::squareModel(2);
    test::writeBytes(cwd / "slot-3.lod", test::imageOf(slot));
    // This file holds only 4 bytes. It prints "; NodeCount 1" but yields no Root, so slot 4 stays
    // empty.
    test::writeBytes(cwd / "slot-4.lod", {1, 0, 0, 0}); // no Root: read and dropped
    LodModel far = test::squareModel(3);
    far.nodes[0].vectors.push_back({0, 0, 40});
    test::writeBytes(cwd / "slot-9.lod", test::imageOf(far));
    // A folder with a slot name is passed over, and nothing is printed for it.
    std::filesystem::create_directory(cwd / "slot-5.lod");

    ViewerSession s;
    std::string printed;
    ViewerLog log = ViewerLog::toString(printed);
    FolderSources src;
    src.argument = db.objects.string();
    src.currentDir = cwd.path().string();
    ASSERT_TRUE(openSession(s, "0", src, log));
    test::RecordingRenderer r;
    loadSessionModel(s, r, log);
    EXPECT_NE(s.model->slotModel(3), nullptr);
    EXPECT_EQ(s.model->slotModel(4), nullptr);
    EXPECT_EQ(s.model->slotModel(5), nullptr);
    EXPECT_NE(s.model->slotModel(9), nullptr);
    EXPECT_EQ(s.model->slotModel(3)->attachedTo, s.model.get());
    // Slot 9's vector at z = 40 does not change the camera distance. Only the main model's box is
    // used for it.
    EXPECT_EQ(s.view.cameraDistance, 2); // the main model's box alone
    // Three draw objects: the main model, slot 3 and slot 9.
    EXPECT_EQ(r.drawObjects, 3);
    // The main model, then the slot files in number order.
    EXPECT_EQ(printed, "; NodeCount 2\n2\n7\n; NodeCount 2\n2\n7\n; NodeCount 1\n; NodeCount 2\n2\n7\n");
}
