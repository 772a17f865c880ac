#pragma once
// What the LOD editing window needs of the main window that hosts it.
#include "drawing/Pens.h"

class QDialog;

namespace ns {

class LodEditHost {
  public:
    virtual ~LodEditHost() = default;
    // The main window's "Save" and "Save As" of the LOD.
    virtual bool saveLod() = 0;
    virtual void saveLodAs() = 0;
    // "GoTo...": the save prompt, then the "Go Where?" box.
    virtual void goTo() = 0;
    // Starts the viewer with the LOD number or the LOD file.
    virtual void launchViewer() = 0;
    // Runs a modal dialog; tests replace this to answer it.
    virtual int execDialog(QDialog& dialog) = 0;
    // The drawing area could not be set up: the editor closes.
    virtual void closeEditor() = 0;
    // "Parts Factory": its modal dialog, which works on the clipboard and borrows the window's view; the
    // dialog's result.
    virtual int partsFactory(ViewState& view, Rgb background) = 0;
};

} // namespace ns
