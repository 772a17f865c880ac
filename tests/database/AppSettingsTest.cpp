/*
 * Checks how start-up settings are built and kept. A command line sets hi-res or the developer
 * menu, and stored preferences then fill in or override those fields and give the start folder and
 * the Temp.lod path. Within a test, parseCommandLine runs before applyStartupPreferences, so the
 * switch's value is what gets written when the store lacks it, and a stored value beats the
 * switch. A ScriptedUi records every dialog request and message and hands back queued answers,
 * which lets the tests check titles, filters, starting folders and the folders remembered in the
 * store under Paths.
 */
#include "database/AppSettings.h"
#include "platform/FolderMemory.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace ns;
using ns::test::ScriptedUi;

// Switches match without regard to case but only as whole words, so -hiresx and --objects set
// nothing. When two switches appear the first decides: -QkDv -hires gives the developer menu and
// no hi-res.
TEST(CommandLine, FirstSwitchDecides) {
    struct Case {
        const char* line;
        bool hiRes;
        bool developer;
    };
    const Case cases[] = {
        {"", false, false},          {"somefile", false, false},    {"-hires", true, false},
        {"-HIRES", true, false},     {"-hires -qkdv", true, false}, // only the first switch counts
        {"-qkdv", false, true},      {"-QkDv -hires", false, true}, {"-hiresx", false, false},
        {"--objects", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh AppSettings per case, so no flag carries over from the previous line.
        AppSettings s;
        parseCommandLine(s, c.line);
        EXPECT_EQ(s.hiRes, c.hiRes);
        EXPECT_EQ(s.developerMenu, c.developer);
    }
}

TEST(StartupPreferences, MissingValuesAreWrittenAndPresentOnesOverrideTheSwitch) {
    MemorySettingsStore store;
    AppSettings s;
    parseCommandLine(s, "-HIRES");
    // The store is empty, so the value set by the -HIRES switch is written back as HiRes=1, and
    // the default minimum search area 2 is both written and taken.
    applyStartupPreferences(s, store, "/home/me/work");
    EXPECT_TRUE(s.hiRes);
    EXPECT_EQ(store.read("Preferences", "HiRes"), "1");
    EXPECT_EQ(store.read("Preferences", "MinSearchArea"), "2");
    EXPECT_EQ(s.minSearchArea, 2);
    EXPECT_EQ(s.startFolder, "/home/me/work");
    // Temp.lod sits directly in the start folder.
    EXPECT_EQ(s.tempLodPath, "/home/me/work/Temp.lod");

    // Next start: the stored value wins over the switch.
    store.write("Preferences", "HiRes", "0");
    store.write("Preferences", "MinSearchArea", "7");
    AppSettings next;
    parseCommandLine(next, "-hires");
    // This start folder ends in a slash, yet the Temp.lod path below comes out with a single
    // separator.
    applyStartupPreferences(next, store, "/home/me/work/");
    // Stored HiRes=0 beats the -hires switch, and the stored 7 replaces the default 2.
    EXPECT_FALSE(next.hiRes);
    EXPECT_EQ(next.minSearchArea, 7);
    EXPECT_EQ(next.tempLodPath, "/home/me/work/Temp.lod");
}

// Stored text that does not parse as a number is ignored: hiRes keeps the switch's true,
// minSearchArea keeps the default 2, and the stored text stays in place.
TEST(StartupPreferences, ValuesThatAreNotNumbersLeaveTheFields) {
    MemorySettingsStore store;
    store.write("Preferences", "HiRes", "yes");
    store.write("Preferences", "MinSearchArea", "wide");
    AppSettings s;
    parseCommandLine(s, "-hires");
    applyStartupPreferences(s, store, "/w");
    EXPECT_TRUE(s.hiRes);
    EXPECT_EQ(s.minSearchArea, 2);
    EXPECT_EQ(store.read("Preferences", "HiRes"), "yes"); // present values are not rewritten
}

// The header dialog opens in the folder remembered under Paths/FalconObjects. A chosen file sets
// headerPath, and its folder with a trailing slash becomes objectsFolder and the newly remembered
// folder.
TEST(StartupLocation, ChosenHeaderSetsTheObjectsFolderAndRemembersIt) {
    MemorySettingsStore store;
    store.write("Paths", "FalconObjects", "/games/f4/objects/");
    ScriptedUi ui;
    ui.file("/games/f4/objects2/KoreaObj.hdr");
    AppSettings s;
    ASSERT_TRUE(locateObjectDatabase(s, store, ui));
    const auto& req = ui.calls.at(0).file;
    EXPECT_EQ(req.title, "Open Falcon 4 Object Header File");
    EXPECT_EQ(req.presetName, "KoreaObj.hdr");
    ASSERT_EQ(req.filters.size(), 1u);
    // The filter label carries two trailing spaces and is compared exactly.
    EXPECT_EQ(req.filters[0].first, "F4 Object File  ");
    EXPECT_EQ(req.filters[0].second, "*.hdr");
    EXPECT_TRUE(req.mustExist);
    // The dialog starts in the previously remembered folder, not in the one finally chosen.
    EXPECT_EQ(req.initialFolder, "/games/f4/objects/");
    EXPECT_EQ(s.headerPath, "/games/f4/objects2/KoreaObj.hdr");
    EXPECT_EQ(s.objectsFolder, "/games/f4/objects2/");
    EXPECT_EQ(store.read("Paths", "FalconObjects"), "/games/f4/objects2/");
}

// Cancelling returns false and shows no message. With nothing remembered, the dialog starts with
// an empty folder, and nothing is stored.
TEST(StartupLocation, CancelFailsQuietlyAndADialogErrorIsReported) {
    MemorySettingsStore store;
    ScriptedUi ui;
    ui.cancelFile();
    AppSettings s;
    EXPECT_FALSE(locateObjectDatabase(s, store, ui));
    EXPECT_EQ(ui.calls.at(0).file.initialFolder, "");
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(store.has("Paths", "FalconObjects"));

    // A FileChoice with a nonzero errorCode is queued directly, and its number appears verbatim in
    // the error message.
    FileChoice failed;
    failed.errorCode = 12291;
    ui.files.push_back(failed);
    EXPECT_FALSE(locateObjectDatabase(s, store, ui));
    EXPECT_EQ(ui.lastMessage().text, "File open error# 12291");
    EXPECT_EQ(ui.lastMessage().title, "Error");
}

// toggleHiRes returns the new state and stores it as 1 or 0. changeMinSearchArea asks for a
// number, starting from the current value as text.
TEST(PreferenceCommands, HiResToggleAndMinimumSearchArea) {
    MemorySettingsStore store;
    AppSettings s;
    EXPECT_TRUE(toggleHiRes(s, store));
    EXPECT_EQ(store.read("Preferences", "HiRes"), "1");
    EXPECT_FALSE(toggleHiRes(s, store));
    EXPECT_EQ(store.read("Preferences", "HiRes"), "0");

    ScriptedUi ui;
    s.minSearchArea = 4;
    store.write("Preferences", "MinSearchArea", "4");
    // kNumberCancelled is the answer a cancelled number dialog gives, so the field and the store
    // both stay at 4.
    ui.number(kNumberCancelled);
    EXPECT_FALSE(changeMinSearchArea(s, store, ui));
    EXPECT_EQ(ui.calls.at(0).number.mode, NumberMode::MinSearchArea);
    EXPECT_EQ(ui.calls.at(0).number.start, "4");
    EXPECT_EQ(ui.calls.at(0).text, "Min Search Area");
    EXPECT_EQ(s.minSearchArea, 4);
    EXPECT_EQ(store.read("Preferences", "MinSearchArea"), "4");

    ui.number(9);
    EXPECT_TRUE(changeMinSearchArea(s, store, ui));
    EXPECT_EQ(s.minSearchArea, 9);
    EXPECT_EQ(store.read("Preferences", "MinSearchArea"), "9");

    // toggleUseTreeFiles takes no store. It starts false in a fresh AppSettings, and each call
    // returns the new state.
    EXPECT_TRUE(toggleUseTreeFiles(s));
    EXPECT_FALSE(toggleUseTreeFiles(s));
}

TEST(PreferenceCommands, MinimumSearchAreaRefusesNumbersOutOfRange) {
    MemorySettingsStore store;
    AppSettings s;
    applyStartupPreferences(s, store, "/w");
    // Values on both sides of the range and far beyond it are each refused with a warning, leaving
    // the 2 from start-up in the field and in the store.
    for (int typed : {-5, 0, 101, 100000}) {
        SCOPED_TRACE(typed);
        ScriptedUi ui;
        ui.number(typed);
        EXPECT_FALSE(changeMinSearchArea(s, store, ui));
        EXPECT_EQ(ui.lastMessage().text, "Min Search Area must be a number from 1 to 100.");
        EXPECT_EQ(ui.lastMessage().icon, Icon::Warning);
        EXPECT_EQ(s.minSearchArea, 2);
        EXPECT_EQ(store.read("Preferences", "MinSearchArea"), "2");
    }
    // The bounds 1 and 100 are accepted and show no message.
    for (int typed : {1, 100}) {
        ScriptedUi ui;
        ui.number(typed);
        EXPECT_TRUE(changeMinSearchArea(s, store, ui));
        EXPECT_EQ(s.minSearchArea, typed);
        EXPECT_EQ(store.read("Preferences", "MinSearchArea"), std::to_string(typed));
        EXPECT_TRUE(ui.messages().empty());
    }
    // A value out of range in the store (written by an older version) is not taken at start.
    store.write("Preferences", "MinSearchArea", "-5");
    AppSettings next;
    applyStartupPreferences(next, store, "/w");
    EXPECT_EQ(next.minSearchArea, 2);
}

TEST(FolderMemory, TextureDialogStartsInStartFolderThenInTheChosenFolder) {
    MemorySettingsStore store;
    AppSettings s;
    applyStartupPreferences(s, store, "/started/here");
    ScriptedUi ui;
    ui.file("/elsewhere/art/1234.bmp").file("/x/y.bmp");
    FileRequest req;
    // There is no Paths/Textures entry yet, so the dialog starts in startFolder with a slash
    // appended: /started/here becomes /started/here/.
    chooseFileRemembered(ui, store, "Textures", req, s.startFolder);
    EXPECT_EQ(ui.calls[0].file.initialFolder, "/started/here/");
    EXPECT_EQ(store.read("Paths", "Textures"), "/elsewhere/art/");
    // The second call opens where the first choice was made; the queued /x/y.bmp is its answer.
    chooseFileRemembered(ui, store, "Textures", req, s.startFolder);
    EXPECT_EQ(ui.calls[1].file.initialFolder, "/elsewhere/art/");
}
