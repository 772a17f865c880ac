/*
 * Builds the "Go Where?" list with one button per destination. goToButtons enables each button for
 * the current view, and two entries also need their command to have been built. A click passes the
 * entry's view id to choose(). choose() either closes with that view as the result code, for the
 * caller to switch to, or does the work through the host and closes with 0. Buttons are kept by
 * caption so that button() can find them.
 */
#include "shell/ui/GoToDialogBox.h"

#include "shell/Commands.h"
#include "shell/MenuTable.h"
#include "shell/ViewRules.h"
#include "shell/ui/ShellHost.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace ns {

GoToDialogBox::GoToDialogBox(ShellHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName("GoToDialogBox");
    setWindowTitle("Go Where?");
    GoToButtons allowed = goToButtons(host.state().currentView, host.viewExists(ViewObjectiveEditor));
    struct Entry {
        const char* caption;
        int view; // -1: leave the editor
        bool enabled;
    };
    const Entry entries[] = {
        {"No Where", ViewNone, allowed.noWhere},
        {"CT Records", ViewParentSelection, allowed.ctRecords},
        {"Parent Record", ViewParentData, allowed.parentRecord && commandBuilt(cmd::OpenParentView)},
        {"LOD Data", ViewLodData, allowed.lodData},
        {"Model Editor", ViewLodEdit, allowed.modelEditor && commandBuilt(cmd::OpenLodEditor)},
        {"Objective Editor", ViewObjectiveEditor, allowed.objectiveEditor},
        {"Exit to Desktop", -1, allowed.exitToDesktop},
    };
    auto* layout = new QVBoxLayout(this);
    for (const Entry& e : entries) {
        auto* b = new QPushButton(e.caption, this);
        b->setEnabled(e.enabled);
        // Auto-default is off, so pressing Enter does not click whichever destination has focus.
        b->setAutoDefault(false);
        int view = e.view;
        // view is captured by value, so each button keeps its own id after the loop moves on.
        connect(b, &QPushButton::clicked, this, [this, view] { choose(view); });
        layout->addWidget(b);
        buttons_[e.caption] = b;
    }
}

QPushButton* GoToDialogBox::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

void GoToDialogBox::choose(int view) {
    switch (view) {
    case -1:
        host_.command(cmd::Exit);
        // The dialog goes with the editor; it stays only when the exit was cancelled.
        if (host_.exited()) done(0);
        return;
    case ViewParentSelection:
        done(ViewParentSelection);
        return;
    case ViewLodData:
        // When no LOD data view exists yet, the dialog closes with 0 and choosing a model is left
        // to the SelectModel command.
        if (!host_.viewExists(ViewLodData)) {
            done(0);
            host_.command(cmd::SelectModel);
            return;
        }
        done(ViewLodData);
        return;
    case ViewLodEdit:
        done(ViewLodEdit);
        return;
    // Any other view, such as ViewParentData or ViewObjectiveEditor, closes with 0, so the dialog
    // itself switches nothing.
    default:
        done(0);
        return;
    }
}

} // namespace ns
