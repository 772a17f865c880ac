/*
 * Checks the rules behind the five views: the title each view builds from a TitleContext, which
 * menu groups each view sets, and which go-to buttons it offers with or without an objective open.
 * It also checks the geometry of the header-less window and of a window placed around a view.
 */
#include "shell/ViewRules.h"

#include <gtest/gtest.h>

using namespace ns;

TEST(ViewRules, TitlesPerView) {
    TitleContext c;
    c.objectsFolder = "/games/f4/objects/";
    c.currentLod = 12;
    c.externalPath = "/tmp/model.lod";
    c.objectiveFile = "Falcon4.ocd";
    c.objectiveName = "Airbase";
    c.ocdNumber = 7;
    EXPECT_EQ(viewTitle(ViewParentSelection, c), "LOD Parent Selection");
    EXPECT_EQ(viewTitle(ViewParentData, c), "LOD Parent Data");
    EXPECT_EQ(viewTitle(ViewLodData, c), "LOD Data");
    // While a LOD number is current, the edit view names Koreaobj.lod in the objects folder, and
    // externalPath is not used.
    EXPECT_EQ(viewTitle(ViewLodEdit, c), "LOD Display and Edit - /games/f4/objects/Koreaobj.lod");
    // A current LOD of -1 switches the edit title to externalPath.
    c.currentLod = -1;
    EXPECT_EQ(viewTitle(ViewLodEdit, c), "LOD Display and Edit - /tmp/model.lod");
    EXPECT_EQ(viewTitle(ViewObjectiveEditor, c),
              "Objective Display and Edit - Falcon4.ocd - Airbase - OCD ID#7");
}

// std::nullopt stands where viewGroupStates must report no value for that group, so optional
// equality tells an unset group from one turned off.
TEST(ViewRules, MenuGroupsPerView) {
    struct Case {
        int view;
        std::optional<bool> modelFile, editing, writeParent;
    };
    const Case cases[] = {
        {ViewParentSelection, false, false, false},
        {ViewParentData, std::nullopt, std::nullopt, true},
        {ViewLodData, true, false, true},
        {ViewLodEdit, std::nullopt, true, std::nullopt},
        {ViewObjectiveEditor, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        GroupStates s = viewGroupStates(c.view);
        EXPECT_EQ(s.modelFile, c.modelFile);
        EXPECT_EQ(s.editing, c.editing);
        EXPECT_EQ(s.writeParent, c.writeParent);
    }
}

TEST(ViewRules, GoToButtonsPerView) {
    // ct, parent, lodData, modelEditor, objective
    struct Case {
        int view;
        bool objectiveOpen;
        bool ct, parent, lod, editor, objective;
    };
    // An open objective turns on the objective button in the LOD and parent data views and turns
    // off the class-table button in both LOD views. Only the LOD edit view without an objective
    // offers the LOD data button.
    const Case cases[] = {
        {ViewLodData, false, true, true, false, false, false},
        {ViewLodData, true, false, true, false, false, true},
        {ViewLodEdit, false, true, true, true, false, false},
        {ViewLodEdit, true, false, true, false, false, true},
        {ViewParentData, false, true, false, false, false, false},
        {ViewParentData, true, true, false, false, false, true},
        {ViewParentSelection, false, false, false, false, false, false},
        {ViewParentSelection, true, false, false, false, false, false},
        {ViewObjectiveEditor, true, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.view) + (c.objectiveOpen ? " with objective" : ""));
        GoToButtons b = goToButtons(c.view, c.objectiveOpen);
        EXPECT_EQ(b.ctRecords, c.ct);
        EXPECT_EQ(b.parentRecord, c.parent);
        EXPECT_EQ(b.lodData, c.lod);
        EXPECT_EQ(b.modelEditor, c.editor);
        EXPECT_EQ(b.objectiveEditor, c.objective);
        EXPECT_TRUE(b.noWhere);
        EXPECT_TRUE(b.exitToDesktop);
    }
}

// windowAroundView centres the view on the screen: left = (1280 - 601) / 2 = 339.5 and top = (1024
// - 401) / 2 = 311.5 become 339 and 311, and a view 1401 wide gives (1280 - 1401) / 2 = -60.5, so
// -60.
TEST(ViewRules, WindowGeometry) {
    // With no width, or one below 300, the window is 300 wide; a larger width such as 512 is kept
    // as given.
    EXPECT_EQ(noHeaderWindow(), (Rect{100, 100, 300, 300}));
    EXPECT_EQ(noHeaderWindow(250), (Rect{100, 100, 300, 300}));
    EXPECT_EQ(noHeaderWindow(512), (Rect{100, 100, 512, 300})); // the whole menu bar shows
    // Odd differences round toward zero.
    EXPECT_EQ(windowAroundView(601, 401, 1280, 1024, 20, 3), (Rect{339, 311, 615, 457}));
    // A view wider than the screen starts left of it rather than being cut.
    EXPECT_EQ(windowAroundView(1401, 300, 1280, 1024, 20, 3).left, -60);
}
