// The objective commands of the main window and the objective's question in the save prompt.
#include "EditorFixture.h"

#include "objectives/ObjectiveData.h"
#include "objectives/ui/OEEditDlg.h"
#include "session/Workspace.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace ns::test {
namespace {

const char* const kObjectiveQuestion =
    "Changes have been made to the current Objective.\n  Do you want to save the changes?";

// An objective of one feature (class 3, LOD 1) with one header, written as an export file.
std::string writeLeo(EditorFixture& f, const std::string& name) {
    ObjectiveState s;
    s.source.kind = ObjectiveSource::Kind::ExportFile;
    s.ocdNumber = 2;
    s.ocd.firstHeader = 1;
    FeatureEntry e;
    e.fed.ctIndex = 3;
    e.fed.x = 10;
    e.fed.heading = 350;
    e.classRecord[76] = 1;
    e.lodNumber = 1;
    s.features.push_back(e);
    s.ocd.featureCount = 1;
    PointHeader h;
    h.phd.listType = 1;
    h.phd.heading = 300;
    h.points.push_back(PdRecord{5, 6, 3 + 768, 0});
    h.phd.pointCount = 1;
    s.headers.push_back(h);
    const std::string path = (f.db.root / name).string();
    writeBytes(path, exportBytes(s));
    return path;
}

TEST(ObjectiveCommands, LoadExportRotateAndSaveAsWorkFromTheMenu) {
    EditorFixture f;
    for (int id : {cmd::ExportObjective, cmd::LoadObjective, cmd::ReplaceObjective, cmd::RotateObjective})
        EXPECT_TRUE(f.enabled(id)) << id;
    const std::string in = writeLeo(f, "in.leo"), out = (f.db.root / "out.leo").string();

    // Nothing loaded yet.
    f.window->command(cmd::RotateObjective);
    EXPECT_EQ(f.ui.lastMessage().text, "No objective is loaded.");

    f.ui.file(in);
    f.window->command(cmd::LoadObjective);
    Workspace& ws = f.db.ws;
    ASSERT_TRUE(ws.objective.loaded());
    EXPECT_EQ(ws.objective.ocdNumber, 2);
    EXPECT_EQ(ws.objective.source.exportPath, in);
    // The loaded objective shows in the objective editor view, its title naming it.
    EXPECT_EQ(f.window->state().currentView, ViewObjectiveEditor);
    auto* editor = qobject_cast<OEEditDlg*>(f.window->viewWidget(ViewObjectiveEditor));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->list(ObjectiveLists::List::Features)->count(), 1);
    EXPECT_EQ(editor->list(ObjectiveLists::List::Headers)->count(), 1);
    EXPECT_TRUE(f.window->windowTitle().startsWith("Objective Display and Edit - "))
        << f.window->windowTitle().toStdString();

    f.ui.file(out);
    f.window->command(cmd::SaveObjectiveExport);
    EXPECT_EQ(readBytes(in), readBytes(out)) << "Save As of the unchanged objective";

    f.ui.number(90);
    f.window->command(cmd::RotateObjective);
    EXPECT_EQ(ws.objective.features[0].fed.heading, 80);
    EXPECT_EQ(ws.objective.headers[0].phd.heading, 30);
    EXPECT_TRUE(ws.objective.changed);

    // Loading another asks the objective's question first; Cancel keeps the rotated objective.
    f.ui.answer(Answer::Cancel);
    f.window->command(cmd::LoadObjective);
    EXPECT_EQ(ws.objective.features[0].fed.heading, 80);
    EXPECT_TRUE(f.ui.sawText(kObjectiveQuestion));

    // A replace needs an objective class chosen; Cancel there writes nothing.
    f.answerDialog = [](QDialog&) { return 0; };
    f.window->command(cmd::ReplaceObjective);
    EXPECT_TRUE(ws.objective.changed);
    f.ui.expectAllUsed();
}

TEST(ObjectiveCommands, TreeToggleAndExitAskTheObjectivesQuestion) {
    EditorFixture f;
    Workspace& ws = f.db.ws;
    ws.objective.source.kind = ObjectiveSource::Kind::ExportFile;
    ws.objective.source.exportPath = (f.db.root / "x.leo").string();
    ws.objective.changed = true;

    f.ui.answer(Answer::Cancel);
    f.window->command(cmd::UseTreeFiles);
    EXPECT_FALSE(ws.settings.useTreeFiles);
    EXPECT_FALSE(f.window->action(cmd::UseTreeFiles)->isChecked());
    EXPECT_TRUE(ws.objective.changed);

    f.ui.answer(Answer::No);
    f.window->command(cmd::UseTreeFiles);
    EXPECT_TRUE(ws.settings.useTreeFiles);
    EXPECT_TRUE(f.window->action(cmd::UseTreeFiles)->isChecked());
    EXPECT_FALSE(ws.objective.changed);

    // Yes saves the export file it came from before the editor exits.
    ws.objective.changed = true;
    f.ui.answer(Answer::Yes);
    f.window->command(cmd::Exit);
    EXPECT_TRUE(f.window->exited());
    EXPECT_FALSE(readBytes(f.db.root / "x.leo").empty());
    EXPECT_EQ(f.ui.ofKind(UiCall::Kind::Ask).size(), 3u);
    f.ui.expectAllUsed();
}

} // namespace
} // namespace ns::test
