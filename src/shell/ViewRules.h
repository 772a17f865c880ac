#pragma once
// What switching views does to the main window: its title, the menu groups it enables or greys, the
// buttons of the view chooser, and where the window goes.
#include "shell/Commands.h"

#include <optional>
#include <string>

namespace ns {

// What a title needs to know about the model and the objective.
struct TitleContext {
    std::string objectsFolder;
    int currentLod = -1; // -1: the model belongs to an external file
    std::string externalPath;
    std::string objectiveFile;
    std::string objectiveName;
    int ocdNumber = 0;
};

std::string viewTitle(int view, const TitleContext& context);

// Menu group states a view sets; a group left empty keeps its state.
struct GroupStates {
    std::optional<bool> modelFile;
    std::optional<bool> editing;
    std::optional<bool> writeParent;
};
GroupStates viewGroupStates(int view);

// The buttons of GoToDialogBox ("Go Where?") that can be pressed.
struct GoToButtons {
    bool noWhere = true, ctRecords = true, parentRecord = true, lodData = true, modelEditor = true,
         objectiveEditor = true, exitToDesktop = true;
};
GoToButtons goToButtons(int currentView, bool objectiveEditorOpen);

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The main window without a header: 300 x 300 at 100, 100, widened to its menu bar so that no menu
// hides behind the bar's overflow button.
Rect noHeaderWindow(int menuBarWidth = 0);
// The main window around a view: frame added to the view's size, centred on the usable screen area.
Rect windowAroundView(int viewWidth, int viewHeight, int screenWidth, int screenHeight, int captionHeight,
                      int edgeHeight);

} // namespace ns
