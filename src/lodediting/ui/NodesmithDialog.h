#pragma once
// The LOD editing window: the drawing area, the node tree, the view and display buttons, the tree
// editing buttons, the "Tools" list, the vertex tools and the read-outs. Its rules live in LodEditor;
// this shows them and forwards the controls. Two layouts, the large one with longer captions and
// larger sizes.
#include "lodediting/LodEditor.h"
#include "lodediting/ui/LodEditHost.h"
#include "lodediting/ui/NodeDialogsUi.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace ns {

class AreaSearchDlg;
class DOFEditDlg;
class DOFnSwitchesDlg;
class FindItemDlg;
class LodDrawingArea;
class NodeTreeView;
class VerifyModelDlg;

// The caption of a control in a layout; controls are named by their standard caption.
QString controlCaption(const QString& standard, bool large);
// The drawing area's side for a layout on a screen of the given usable height.
int drawingSide(bool large, int screenHeight);

// The Edit menu's commands, passed on to the window.
enum class EditCommand { Cut, Copy, Paste, Delete, Replace, BreakBranch };

class NodesmithDialog : public QWidget {
    Q_OBJECT
  public:
    NodesmithDialog(EditorContext context, LodEditHost& host, bool large, int screenHeight,
                    QWidget* parent = nullptr);
    ~NodesmithDialog() override;

    // Opening: the state reset, the view set up, the tree fill deferred to its tick.
    void open();

    LodEditor& editor() { return editor_; }
    bool large() const { return large_; }
    // A control by its standard caption ("Cpy", "Rfsh", "Node On", "Float", "Off", ...).
    QAbstractButton* button(const QString& name) const;
    QLabel* readout(const QString& name) const;
    QLineEdit* clipboardBox() const { return clipboard_; }
    QProgressBar* indicator(SelectionMode mode) const;
    QListWidget* toolsList() const { return tools_; }
    NodeTreeView* tree() const { return tree_; }
    QLabel* rebuildingText() const { return rebuilding_; }
    LodDrawingArea* drawingArea() const { return area_; }
    QWidget* floatingTree() const { return floating_; }
    DOFnSwitchesDlg* palette() const;
    FindItemDlg* finder() const;
    AreaSearchDlg* areaSearch() const;
    VerifyModelDlg* verifyDialog() const;
    DOFEditDlg* dofEditor() const;
    // What the node dialogs work with (the dispatch builds them over it).
    NodeDialogHost& dialogHost();
    // The modeless DOF editor on a DOF node (one at a time); new-DOF mode after "Sel Nodes => DOF".
    void openDofEditor(int dof, bool newDofMode);
    // The active preset view's "X" marker.
    QLabel* presetMarker(PresetView p) const;

    // The Edit menu and "&Find Node...".
    void editCommand(EditCommand c);
    void openFinder();
    // Runs a "Tools" entry (as a click, Enter or "Go" does).
    void runTool(int number);
    void runChosenTool();

    // The timers' ticks (tests call these instead of waiting).
    void windowTick();
    void repeatTick();
    void fillTick();
    void regenerateTick();
    QTimer* timer(int intervalMs) const;

    // Shows the editor's state in every control.
    void sync();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPushButton* addButton(const QString& name, bool checkable = false);
    void connectControls();
    void treeClicked(int node);
    void treeActivated(int node);
    void openNodeDialog(int node);
    void afterModelChange();
    void setFloating(bool floating);
    void showAreaSearch(QWidget* owner = nullptr);
    void openTextureMapping();
    void togglePalette();
    void changeColor();
    void openVerify();
    void openNodeChanger();
    void openMoveModel();
    void redraw();
    void afterGesture(bool released, bool areaSearch);

    EditorContext context_;
    LodEditor editor_;
    LodEditHost& host_;
    bool large_;
    int side_;
    std::map<QString, QAbstractButton*> buttons_;
    std::map<QString, QLabel*> readouts_;
    std::map<PresetView, QLabel*> markers_;
    QLineEdit* clipboard_ = nullptr;
    QProgressBar *blockBar_ = nullptr, *singleBar_ = nullptr;
    QListWidget* tools_ = nullptr;
    LodDrawingArea* area_ = nullptr;
    NodeTreeView* tree_ = nullptr;
    QLabel* rebuilding_ = nullptr;
    QStackedWidget* treeStack_ = nullptr;
    QWidget* treeDock_ = nullptr;
    QWidget* floating_ = nullptr;
    QPointer<DOFnSwitchesDlg> palette_;
    QPointer<FindItemDlg> finder_;
    QPointer<AreaSearchDlg> areaSearch_;
    QPointer<VerifyModelDlg> verify_;
    QPointer<DOFEditDlg> dofEditor_;
    NodeDialogMemory ownMemory_;
    std::unique_ptr<NodeDialogHost> dialogHost_;
    QTimer *windowTimer_ = nullptr, *repeatTimer_ = nullptr, *fillTimer_ = nullptr,
           *regenerateTimer_ = nullptr;
    bool busy_ = false;
};

} // namespace ns
