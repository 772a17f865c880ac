#pragma once
// The main window's parent record and database utility commands: the parent views, writing a parent to
// an .f4p file, the used-by reports, the setup wizard, the database utility window, the installers and
// the class table checks.
#include "shell/CommandTable.h"
#include "shell/ui/ShellHost.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace ns {

class HelpTestSetup;

// What these commands need of the window beyond the host: where views and windows go, and the window's
// table of views (of which the parent view is one).
struct ParentWindowParts {
    QWidget* window;   // parent of the dialogs and the setup wizard
    QWidget* viewHost; // parent of the views
    std::function<QWidget*(int view)> view;
    std::function<void(int view, QWidget* widget)> addView;
    std::function<void(int view)> dropView;
    QPointer<HelpTestSetup>& wizard; // the one setup wizard, closed by the window with the database
};

void registerParentWindowCommands(CommandTable& table, ShellHost& host, ParentWindowParts parts);

} // namespace ns
