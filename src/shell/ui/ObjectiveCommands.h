#pragma once
// The objective commands of the main window: "Export Objective...", "Load Objective...", "Replace
// Objective", "Rotate Objective...", the editor's "Save As" and the Falcon4tree toggle.
#include "shell/CommandTable.h"
#include "shell/ui/ShellHost.h"

#include <functional>
#include <string>

class QWidget;

namespace ns {

void registerObjectiveCommands(CommandTable& table, ShellHost& host, QWidget* parent);

// What opening the objective editor view needs of the window: where views go and its table of views.
struct ObjectiveViewParts {
    QWidget* window;   // parent of the dialogs
    QWidget* viewHost; // parent of the views
    std::function<QWidget*(int view)> view;
    std::function<void(int view, QWidget* widget)> addView;
    std::function<void(const std::string& title)> setTitle;
};

// Main command 10263: loads the objective the browser chose (unless it came from an export file) and
// shows it in the objective editor, created from the template hiRes names or refreshed.
void registerObjectiveView(CommandTable& table, ShellHost& host, ObjectiveViewParts parts);

} // namespace ns
