/*
 * Pure rules for what each view does to the main window: its title, the menu groups it turns on or
 * off, the view-chooser buttons left enabled, and the window rectangles. No function here touches
 * a window; each returns values for the caller to apply.
 */
#include "shell/ViewRules.h"

#include "platform/TextFormat.h"

#include <algorithm>

namespace ns {

std::string viewTitle(int view, const TitleContext& c) {
    switch (view) {
    case ViewParentSelection:
        return "LOD Parent Selection";
    case ViewParentData:
        return "LOD Parent Data";
    case ViewLodData:
        return "LOD Data";
    case ViewLodEdit:
        // A currentLod of 0 or above means the model came from the database's LOD file.
        // objectsFolder is joined to the name as is, so it must carry its own trailing separator.
        if (c.currentLod >= 0) return "LOD Display and Edit - " + c.objectsFolder + "Koreaobj.lod";
        return "LOD Display and Edit - " + c.externalPath;
    case ViewObjectiveEditor: {
        return "Objective Display and Edit - " + c.objectiveFile + " - " + c.objectiveName +
               formatText(" - OCD ID#%d", c.ocdNumber);
    }
    default:
        return "LOD 3-D Model Editor";
    }
}

GroupStates viewGroupStates(int view) {
    GroupStates s;
    // A group the view leaves unset keeps whatever state it had. For example, ViewParentData sets
    // only writeParent.
    switch (view) {
    case ViewParentSelection:
        s.modelFile = false, s.editing = false, s.writeParent = false;
        break;
    case ViewParentData:
        s.writeParent = true;
        break;
    case ViewLodData:
        s.modelFile = true, s.editing = false, s.writeParent = true;
        break;
    case ViewLodEdit:
        s.editing = true;
        break;
    case ViewObjectiveEditor:
        s.modelFile = false, s.editing = false;
        break;
    default:
        break;
    }
    return s;
}

GoToButtons goToButtons(int view, bool objectiveOpen) {
    GoToButtons b;
    // Without an open objective the objective editor button is off in every view. noWhere and
    // exitToDesktop are never cleared.
    if (!objectiveOpen) b.objectiveEditor = false;
    switch (view) {
    case ViewLodData:
        b.lodData = b.modelEditor = false;
        if (objectiveOpen) b.ctRecords = false;
        break;
    case ViewLodEdit:
        b.modelEditor = false;
        if (objectiveOpen) b.lodData = b.ctRecords = false;
        break;
    case ViewParentData:
        b.parentRecord = b.modelEditor = b.lodData = false;
        break;
    case ViewParentSelection:
        b.ctRecords = b.parentRecord = b.lodData = b.modelEditor = b.objectiveEditor = false;
        break;
    case ViewObjectiveEditor:
        b.objectiveEditor = b.parentRecord = b.lodData = b.modelEditor = false;
        break;
    default:
        break;
    }
    return b;
}

Rect noHeaderWindow(int menuBarWidth) {
    return {100, 100, std::max(300, menuBarWidth), 300};
}

Rect windowAroundView(int viewWidth, int viewHeight, int screenWidth, int screenHeight, int captionHeight,
                      int edgeHeight) {
    Rect r;
    r.width = viewWidth + 14;
    // Example: a caption of 20 and an edge of 4 give a height of 20+16+24+viewHeight, and the
    // width adds 14. left and top centre the view, not the frame: a 640-wide view on a 1920 screen
    // sits at 640.
    r.height = captionHeight + 4 * edgeHeight + 24 + viewHeight;
    r.left = (screenWidth - viewWidth) / 2;
    r.top = (screenHeight - viewHeight) / 2;
    return r;
}

} // namespace ns
