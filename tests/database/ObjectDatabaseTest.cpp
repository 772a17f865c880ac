// openDatabase(): the one way every program opens the object database of a folder.
#include "database/ObjectDatabase.h"
#include "platform/FileSystem.h"
#include "support/HeaderBytes.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

// Opened gives each case a fresh settings store, a database built on that store, and a scripted
// UI, so no case sees what another remembered. The store is declared before db, so it is already
// constructed when db takes it.
struct Opened {
    MemorySettingsStore store;
    ObjectDatabase db{store};
    ScriptedUi ui;
    // The default use is AsRead, the mode in which a header that loads with a problem is still
    // kept and reported.
    Result<HdrStatus> open(const std::filesystem::path& where, HeaderUse use = HeaderUse::AsRead) {
        return openDatabase(where, db, ui, use);
    }
};

TEST(OpenDatabase, FindsTheHeaderOfAFolderWhateverItsCase) {
    TempDir dir;
    writeBytes(dir / "KOREAOBJ.HDR", headerBytes({}));
    Opened o;
    Result<HdrStatus> status = o.open(dir.path());
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, HdrOk);
    EXPECT_TRUE(o.ui.calls.empty());
    // The header is written as "KOREAOBJ.HDR" and only the folder is passed in, so the lookup
    // finds it whatever its letter case. A good open records the header path and the folder, and
    // stores the folder under Paths/FalconObjects.
    EXPECT_EQ(o.db.hdr.path, dir / "KOREAOBJ.HDR");
    EXPECT_TRUE(o.db.hdr.loaded);
    EXPECT_EQ(o.db.hdr.lodCount, 3u);
    EXPECT_EQ(o.db.settings.headerPath, (dir / "KOREAOBJ.HDR").string());
    EXPECT_EQ(o.db.settings.objectsFolder, dir.folder());
    EXPECT_EQ(o.store.read("Paths", "FalconObjects"), dir.folder());

    // A header chosen by name opens the same way, whatever it is called.
    writeBytes(dir / "Other.hdr", headerBytes({}));
    // A second Opened starts from nothing, so this open cannot reuse anything the first one set.
    Opened byName;
    ASSERT_TRUE(byName.open(dir / "Other.hdr"));
    EXPECT_EQ(byName.db.hdr.path, dir / "Other.hdr");
}

TEST(OpenDatabase, MissingFolderAndMissingHeaderAreReportedAndRememberNothing) {
    TempDir dir;
    struct Case {
        std::filesystem::path where;
        std::string text;
    };
    // There are three failures: the folder is missing, the folder has no header (the message names
    // KoreaObj.hdr in that spelling), or the header chosen by name is missing.
    const Case cases[] = {
        {dir / "nowhere", "The folder " + (dir / "nowhere").string() + " does not exist."},
        {dir.path(), "Could not open the object header " + (dir / "KoreaObj.hdr").string() + "."},
        {dir / "missing.hdr", "Could not open the object header " + (dir / "missing.hdr").string() + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where.string());
        Opened o;
        EXPECT_FALSE(o.open(c.where));
        ASSERT_EQ(o.ui.messages().size(), 1u);
        EXPECT_EQ(o.ui.lastMessage().text, c.text);
        EXPECT_EQ(o.ui.lastMessage().title, "Error");
        EXPECT_EQ(o.ui.lastMessage().icon, Icon::Error);
        EXPECT_FALSE(o.db.hdr.loaded);
        // An empty store shows that a failed open writes no setting.
        EXPECT_TRUE(o.store.values.empty());
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())); // nothing created
}

TEST(OpenDatabase, AnIncompleteHeaderIsKeptForTheEditorAndRefusedForChanges) {
    TempDir dir;
    HeaderShape shape;
    // Giving parent 1 thirty slots makes the header load with HdrSlotOverrun rather than fail.
    shape.parentCounts = [](uint32_t i, uint32_t& slots, uint32_t&, uint32_t&) {
        if (i == 1) slots = 30;
    };
    writeBytes(dir / "KoreaObj.hdr", headerBytes(shape));

    Opened asRead;
    Result<HdrStatus> status = asRead.open(dir.path());
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, HdrSlotOverrun);
    ASSERT_EQ(asRead.ui.messages().size(), 1u);
    EXPECT_EQ(asRead.ui.lastMessage().text, "Hdr Array #6 Overrun ");
    EXPECT_TRUE(asRead.db.hdr.loaded);

    // A command is refused with one message that names the load problem.
    for (HeaderUse use : {HeaderUse::CompleteToRead, HeaderUse::CompleteToWrite}) {
        Opened complete;
        EXPECT_FALSE(complete.open(dir.path(), use));
        auto messages = complete.ui.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text.rfind("Hdr Array #6 Overrun", 0), 0u) << messages[0].text;
        EXPECT_NE(messages[0].text.find("did not load completely"), std::string::npos) << messages[0].text;
        EXPECT_FALSE(complete.db.hdr.loaded);
    }
}

} // namespace
} // namespace ns::test
