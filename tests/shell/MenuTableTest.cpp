/*
 * Tests the static menu table: the bar built by menuBar, single-item lookup through findMenuItem,
 * the groups that are enabled and disabled together, and caption text with its mnemonic markers
 * removed. The developer bar is the normal bar plus one extra popup. Every test walks the popups
 * and their items, and itemsById fails on any id that appears twice in a bar.
 */
#include "shell/MenuTable.h"
#include "shell/Commands.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace ns;

namespace {
// Flattens a bar into a map by id. emplace refuses a second item with the same id, which is
// reported as a failure while the first item is kept.
std::map<int, MenuItem> itemsById(const std::vector<MenuPopup>& bar) {
    std::map<int, MenuItem> out;
    for (const auto& popup : bar)
        for (const auto& m : popup.items) {
            EXPECT_TRUE(out.emplace(m.id, m).second) << "id twice: " << m.id;
        }
    return out;
}
} // namespace

TEST(MenuTable, EveryCommandHasItsCaption) {
    struct Case {
        int id;
        const char* caption;
    };
    const Case cases[] = {
        {10231, "&New Model"},
        {10208, "&Select Model..."},
        {10207, "&Open Model File..."},
        {10206, "Sa&ve Model..."},
        {10232, "Save Model &As..."},
        {10235, "&Update Temp.lod file"},
        {10241, "Import 3DS Model..."},
        {10242, "Import P3D Model..."},
        {10280, "Open Object &Header..."}, // ours: choose a header after the start-up dialog
        {10202, "E&xit NS"},
        {18028, "&Cut Node"},
        {18030, "C&opy Node"},
        {18029, "&Paste Node"},
        {15082, "&Delete Node"},
        {18031, "&Replace Node"},
        {18042, "Break Branch"},
        {10214, "&Calculate Model Normals..."},
        {10237, "&Replace Model..."},
        {10215, "&Append Model..."},
        {10216, "&Delete Appended Model..."},
        {10253, "Set HDR Max Nodes..."},
        {10240, "&Verify Model..."},
        {10254, "Append Parent Record"},
        {10255, "Delete Appended Parent Record"},
        {10230, "&Write F4P Format Parent Record..."},
        {10243, "Append /Replace &Texture...."},
        {10244, "De&lete Texture..."},
        {10256, "Export Texture..."},
        {10258, "Add/Replace Palette..."},
        {10259, "Delete Palette..."},
        {10213, "Paint Shop Pro"},
        {10245, "Photo Shop"},
        {10246, "&Export Slots..."},
        {10247, "&Import Slots..."},
        {10236, "&Output Node Tree"},
        {10252, "Chec&k KoreaObj.lod"},
        {10249, "Compact KoreaObj.lod"},
        {10251, "Check K&oreaObj.tex"},
        {10248, "&Compact KoreaObj.tex"},
        {10276, "Check for Unused Palettes"},
        {10277, "Compact Palettes"},
        {19029, "Bad Te&xtures Check"},
        {19030, "Find &Unused Textures"},
        {19037, "&Find LOD(s) Using a Texture..."},
        {19014, "F&ind CT(s) Using a LOD..."},
        {17002, "Fi&nd CT(s) Using a Parent..."},
        {10260, "Show Last Indices..."},
        {10250, "Model/Texture &Setup..."},
        {10261, "Model Viewer - By LOD#"},
        {18064, "Model Viewer - By File"},
        {10269, "Database Utilities"},
        {10270, "Install Model..."},
        {10271, "Install All Models..."},
        {10272, "Install All Textures..."},
        {10210, "Relaod KO.hdr"},
        {10273, "Check for No Parent/LOD1"},
        {10274, "Print  CT Parent/LOD1 Check "},
        {10275, "Remove Spaces from NTCR"},
        {10266, "Export Objective..."},
        {10268, "Load Objective..."},
        {28046, "Replace Objective"},
        {28019, "Rotate Objective..."},
        {10226, "&Find Node..."},
        {18032, "1024x768+ Display"},
        {10257, "Minimum Search Area..."},
        {10265, "Use Falcon4tree files (OE)"},
        {10205, "&DOF and Switch Types..."},
        {10203, "&Animation Script Types..."},
        {10262, "Model Viewer Commands"},
        {10204, "About Nodesmith"},
    };
    auto dev = itemsById(menuBar(true));
    // Since the helper already rejects duplicates, equal counts mean the developer bar holds
    // exactly these items and no others.
    EXPECT_EQ(dev.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(dev.count(c.id));
        EXPECT_EQ(dev[c.id].caption, c.caption);
        // Each item must be found by findMenuItem too, not only in the bar.
        ASSERT_NE(findMenuItem(c.id), nullptr);
    }
    // The two palette exports share one submenu.
    for (int id : {cmd::PaletteExportPsp, cmd::PaletteExportPhotoShop})
        EXPECT_EQ(dev[id].submenu, "Output &Palettes...") << id;
}

TEST(MenuTable, DeveloperMenuAddsOnlyDevUtilities) {
    auto normal = menuBar(false);
    auto dev = menuBar(true);
    // The developer bar adds exactly one popup, holding eight items. The normal bar must have
    // neither that popup nor the developer-only commands.
    ASSERT_EQ(dev.size(), normal.size() + 1);
    std::set<std::string> captions;
    for (const auto& p : normal)
        captions.insert(p.caption);
    EXPECT_FALSE(captions.count("Dev Utilities"));
    int found = 0;
    for (const auto& p : dev)
        if (p.caption == "Dev Utilities") {
            ++found;
            EXPECT_EQ(p.items.size(), 8u);
        }
    EXPECT_EQ(found, 1);
    auto plain = itemsById(normal);
    EXPECT_FALSE(plain.count(cmd::DatabaseUtilities));
    EXPECT_FALSE(plain.count(cmd::ReloadHeader));
}

TEST(MenuTable, GroupsHoldTheirCommandsAndStartGrey) {
    // The tests don't rely on the order in which groupItems returns ids, so both sides are sorted
    // before comparing.
    std::vector<int> modelFile = {10206, 10232, 10235, 10214, 10237, 10216, 10240};
    std::vector<int> editing = {18028, 18030, 18029, 15082, 18031, 18042, 10213, 10246, 10247, 10236, 10226};
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(groupItems(MenuGroup::ModelFile)), sorted(modelFile));
    EXPECT_EQ(sorted(groupItems(MenuGroup::Editing)), sorted(editing));
    EXPECT_EQ(groupItems(MenuGroup::WriteParent), std::vector<int>{cmd::WriteF4pParent});
    for (int id : modelFile)
        EXPECT_TRUE(findMenuItem(id)->greyAtStart) << id;
    for (int id : editing)
        EXPECT_TRUE(findMenuItem(id)->greyAtStart) << id;
    // Install Model starts grey and is also marked unavailable; Select Model is the contrast,
    // enabled from the start.
    EXPECT_TRUE(findMenuItem(cmd::InstallModel)->greyAtStart);
    EXPECT_FALSE(findMenuItem(cmd::InstallModel)->available);
    EXPECT_FALSE(findMenuItem(cmd::SelectModel)->greyAtStart);
}

TEST(MenuTable, WithoutAHeaderOnlyOpeningOneExitPreferencesAndHelpRemain) {
    // needsHeader marks items that stay unusable until a header is open. Only these nine work
    // without one, and two of them are check items.
    std::set<int> free;
    for (const auto& p : menuBar(true))
        for (const auto& m : p.items)
            if (!m.needsHeader) free.insert(m.id);
    EXPECT_EQ(free, (std::set<int>{cmd::OpenObjectHeader, cmd::Exit, cmd::HiResDisplay, cmd::MinSearchArea,
                                   cmd::UseTreeFiles, cmd::DofSwitchTypes, cmd::ScriptTypes,
                                   cmd::ViewerCommands, cmd::About}));
    EXPECT_TRUE(findMenuItem(cmd::HiResDisplay)->checkable);
    EXPECT_TRUE(findMenuItem(cmd::UseTreeFiles)->checkable);
}

TEST(MenuTable, PlainCaptionDropsMnemonics) {
    // plainCaption removes each single & and turns a doubled && into one literal &.
    EXPECT_EQ(plainCaption("E&xit NS"), "Exit NS");
    EXPECT_EQ(plainCaption("Save Model &As..."), "Save Model As...");
    EXPECT_EQ(plainCaption("Fish && Chips"), "Fish & Chips");
}
