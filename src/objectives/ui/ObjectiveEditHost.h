#pragma once
// What the objective editor window needs of the main window that hosts it, and of the dialogs it
// opens. A host that lacks one of the dialogs answers false, and the window leaves its button
// disabled.
#include "session/ObjectiveState.h"

#include <optional>
#include <string>

namespace ns {

class ObjectiveEditHost {
  public:
    virtual ~ObjectiveEditHost() = default;
    // "GoTo...": the save prompt (the objective's question included), then the "Go Where?" box.
    virtual void goTo() = 0;
    // "Save As": write an export file (main command 10267).
    virtual void saveAs() = 0;
    // The main window's title while the view is shown.
    virtual void setTitle(const std::string& title) = 0;

    // The item dialogs, modal, on the selected item of the list; false when the host has none.
    virtual bool hasItemDialogs() const { return false; }
    virtual bool openItemDialog(ObjectiveLists::List, int) { return false; }
    // The feature selection dialog for "Add": the chosen class number, nothing on Cancel.
    virtual bool hasFeatureChooser() const { return false; }
    virtual std::optional<int> chooseFeatureClass() { return std::nullopt; }
    // "Tile Setup": the tile selection dialog; true when it was accepted (the layout may have changed).
    virtual bool hasTileSetup() const { return false; }
    virtual bool tileSetup() { return false; }
    // The area search list after a Ctrl + left drag.
    virtual bool hasAreaSearchList() const { return false; }
    virtual void showAreaSearch() {}
};

} // namespace ns
