/*
 * Builds and runs the LOD editing window: a drawing area with coordinate read-outs, grouped
 * control buttons, a tool list, and a node tree that can float in its own window. Every button is
 * made by addButton and stored under its standard name in buttons_. connectControls wires each
 * click through a wrapper that drops the command while busy_ is set and calls sync afterwards, so
 * the shown state is read back from the editor after each command. Model and view state live in
 * the editor; this class forwards commands to it, opens the dialogs that results ask for, and
 * refreshes through afterModelChange. Four timers drive deferred work: window refresh,
 * hold-to-repeat, the first tree fill and a pending regeneration. open starts a session by
 * resetting toggles and starting the fill and window timers.
 */
#include "lodediting/ui/NodesmithDialog.h"

#include "lodediting/ui/AddNodeDlg.h"
#include "lodediting/ui/AreaSearchDlg.h"
#include "lodediting/ui/ChangeColorDlg.h"
#include "lodediting/ui/DOFnSwitchesDlg.h"
#include "lodediting/ui/FindItemDlg.h"
#include "lodediting/ui/LodDrawingArea.h"
#include "lodediting/ui/NodeChangerDlg.h"
#include "lodediting/ui/NodeTreeView.h"
#include "lodediting/ui/TextureMapDlg.h"
#include "lodediting/ui/VerifyModelDlg.h"
#include "lodmodel/Verify.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace ns {

namespace {

// Captions for the large layout, keyed by the standard button name; names not in this map keep
// their standard caption.
const std::map<QString, QString>& largeCaptions() {
    static const std::map<QString, QString> m = {{"Rfsh", "Refresh"},    {"Cpy", "Copy"},
                                                 {"Pst", "Paste"},       {"Del", "Delete"},
                                                 {"Rpl", "Replace"},     {"Br Mode", "Branch Mode"},
                                                 {"Blk", "Block"},       {"Sgl", "Single"},
                                                 {"Color", "Chg Color"}, {"Clpbrd", "Clipboard"}};
    return m;
}

// Keys beside the mouse, for users without a three-button mouse.
const std::map<QString, QString>& keyHints() {
    // Tooltip keys for buttons, keyed by standard button name. The keys listed match the cases in
    // keyPressEvent and the undo and redo shortcuts made in the constructor.
    static const std::map<QString, QString> m = {
        {"^", "Up arrow"},    {"v", "Down arrow"},     {"<", "Left arrow"},
        {">", "Right arrow"}, {"L", "Page Up"},        {"R", "Page Down"},
        {"Zoom +", "+"},      {"Zoom -", "-"},         {"Top", "T"},
        {"Bottom", "B"},      {"Front", "F"},          {"Back", "K"},
        {"Left", "L"},        {"Right", "R"},          {"Center", "C"},
        {"Reset", "Home"},    {"Undo Edit", "Ctrl+Z"}, {"Redo Edit", "Ctrl+Y"}};
    return m;
}

// Each entry pairs an editor value with the name of its button. The array order sets the grid
// position, three buttons per row.
const std::pair<PresetView, const char*> kPresets[] = {
    {PresetView::Top, "Top"},   {PresetView::Bottom, "Bottom"}, {PresetView::Front, "Front"},
    {PresetView::Back, "Back"}, {PresetView::Left, "Left"},     {PresetView::Right, "Right"}};

const std::pair<Arrow, const char*> kArrows[] = {{Arrow::Up, "^"},       {Arrow::Down, "v"},
                                                 {Arrow::Left, "<"},     {Arrow::Right, ">"},
                                                 {Arrow::SpinLeft, "L"}, {Arrow::SpinRight, "R"}};

} // namespace

// For example, "Cpy" becomes "Copy" in the large layout, while "Cut" has no entry and stays "Cut".
// In the small layout every name is returned unchanged.
QString controlCaption(const QString& standard, bool large) {
    if (!large) return standard;
    auto it = largeCaptions().find(standard);
    return it == largeCaptions().end() ? standard : it->second;
}

// The wanted size is capped at the screen height minus 150 and kept to at least 200. For example,
// large at height 800 gives min(720, 650) = 650, and small at height 300 gives min(480, 150) =
// 150, raised to 200.
int drawingSide(bool large, int screenHeight) {
    // The square fits the usable screen with room for the menu, title and read-outs.
    const int wanted = large ? 720 : 480;
    return std::max(200, std::min(wanted, screenHeight - 150));
}

// side_ is worked out once here and used both for the drawing area and for the rectangle passed to
// the editor in open.
NodesmithDialog::NodesmithDialog(EditorContext context, LodEditHost& host, bool large, int screenHeight,
                                 QWidget* parent)
    : QWidget(parent), context_(context), editor_(std::move(context)), host_(host), large_(large),
      side_(drawingSide(large, screenHeight)) {
    setObjectName(large ? "R1024NodesmithDlg" : "NodesmithDialog");
    const int buttonWidth = large ? 92 : 52;
    const int rowHeight = large ? 26 : 22;

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(6);

    // Drawing area with its read-outs.
    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    // The top row of file and history buttons sits above the drawing area.
    for (const char* name : {"GoTo...", "Save", "Save As", "Viewer", "Undo Edit", "Redo Edit"})
        top->addWidget(addButton(name));
    top->addStretch();
    left->addLayout(top);
    area_ = new LodDrawingArea(editor_, context_.ui, side_, this);
    left->addWidget(area_);
    auto* reads = new QGridLayout;
    int col = 0;
    // Some labels carry a leading space for spacing. The map key is trimmed, so " X" is stored as
    // "X", and readout trims its argument too.
    for (const char* name : {" X", "Y", "Z", "Len", " Xs", "Ys", "Zs", "Parent #", "Node:"}) {
        reads->addWidget(new QLabel(name, this), 0, col);
        auto* value = new QLabel(this);
        value->setObjectName(QString("readout ") + name);
        value->setMinimumWidth(large ? 64 : 48);
        value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        reads->addWidget(value, 1, col++);
        readouts_[QString(name).trimmed()] = value;
    }
    left->addLayout(reads);
    left->addStretch();
    outer->addLayout(left);

    // Controls.
    auto* controls = new QVBoxLayout;
    // Makes a titled group box in the controls column and returns its grid for the caller to fill.
    auto grid = [&](const char* title) {
        auto* box = new QGroupBox(title, this);
        auto* g = new QGridLayout(box);
        g->setSpacing(2);
        g->setContentsMargins(4, 4, 4, 4);
        controls->addWidget(box);
        return g;
    };
    {
        QGridLayout* g = grid("View");
        int i = 0;
        for (auto [p, name] : kPresets) {
            // Each preset button goes in an even column and its "X" marker in the next column. For
            // example, i = 4 (Left) lands in row 1, columns 2 and 3.
            g->addWidget(addButton(name), i / 3, (i % 3) * 2);
            auto* x = new QLabel("X", this);
            x->setFixedWidth(10);
            markers_[p] = x;
            g->addWidget(x, i / 3, (i % 3) * 2 + 1);
            ++i;
        }
        i = 0;
        for (auto [a, name] : kArrows) {
            (void)a;
            // The arrow buttons go in rows 2 and 3, below the six presets, using the same even
            // columns.
            g->addWidget(addButton(name), 2 + i / 3, (i % 3) * 2);
            ++i;
        }
        i = 0;
        for (const char* name : {"Pan", "Fast", "Center", "Reset", "Zoom +", "Zoom -", "Rfsh"}) {
            // Only Pan and Fast are checkable here. The seven buttons fill rows 4 to 6.
            g->addWidget(addButton(name, QString(name) == "Pan" || QString(name) == "Fast"), 4 + i / 3,
                         (i % 3) * 2);
            ++i;
        }
    }
    {
        QGridLayout* g = grid("Display");
        int i = 0;
        for (const char* name : {"Fill", "Eye View", "Slot - LOD", "Slot - HDR", "Isolate", "Vert #",
                                 "Markers", "Rng", "DOF Mode"}) {
            // Nine checkable display toggles fill rows 0 to 2, three per row.
            g->addWidget(addButton(name, true), i / 3, i % 3);
            ++i;
        }
        g->addWidget(addButton("Show"), 3, 0);
        g->addWidget(addButton("Node On"), 3, 1);
        g->addWidget(addButton("Start", true), 4, 0);
        auto* start = new QLabel(this);
        // The Start and End values are plain labels in readouts_, so sync can write the range
        // numbers into them.
        readouts_["Start"] = start;
        g->addWidget(start, 4, 1);
        g->addWidget(addButton("End", true), 5, 0);
        auto* end = new QLabel(this);
        readouts_["End"] = end;
        g->addWidget(end, 5, 1);
    }
    {
        QGridLayout* g = grid("Edit");
        int i = 0;
        for (const char* name : {"Cut", "Cpy", "Pst", "Del", "Rpl"}) {
            g->addWidget(addButton(name), i / 3, i % 3);
            ++i;
        }
        g->addWidget(addButton("Color"), 1, 2);
        g->addWidget(addButton("Br Mode", true), 2, 0);
        // Each bar has the range 0 to 1 and works as a two-state lamp: value 0 shows the red
        // background, and value 1 fills it with the green chunk.
        auto bar = [&](QProgressBar*& b, const char* name) {
            b = new QProgressBar(this);
            b->setObjectName(name);
            b->setRange(0, 1);
            b->setTextVisible(false);
            b->setFixedSize(8, rowHeight);
            b->setOrientation(Qt::Vertical);
            b->setStyleSheet("QProgressBar { background: red; border: 1px solid gray; }"
                             " QProgressBar::chunk { background: green; }");
        };
        bar(blockBar_, "blockIndicator");
        bar(singleBar_, "singleIndicator");
        auto* modes = new QHBoxLayout;
        modes->addWidget(addButton("Blk", true));
        modes->addWidget(blockBar_);
        modes->addWidget(addButton("Sgl", true));
        modes->addWidget(singleBar_);
        g->addLayout(modes, 2, 1, 1, 2);
        g->addWidget(new QLabel(controlCaption("Clpbrd", large_), this), 3, 0);
        clipboard_ = new QLineEdit(this);
        clipboard_->setReadOnly(true);
        clipboard_->setObjectName("clipboardBox");
        g->addWidget(clipboard_, 3, 1);
    }
    {
        QGridLayout* g = grid("Vertices");
        int i = 0;
        for (const char* name : {"Off", "Add", "<<V", "V>>", "undo", "V#"}) {
            g->addWidget(addButton(name), i / 3, i % 3);
            ++i;
        }
    }
    {
        QGridLayout* g = grid("Tools");
        tools_ = new QListWidget(this);
        tools_->setObjectName("toolsList");
        tools_->setFixedHeight(large ? 150 : 110);
        // Each item keeps its tool number in Qt::UserRole, which runChosenTool reads back.
        for (const ToolEntry& t : editor_.tools()) {
            auto* item = new QListWidgetItem(QString::fromStdString(t.caption), tools_);
            item->setData(Qt::UserRole, t.number);
            // An item that toolBuilt rejects stays in the list and can still be chosen; only its
            // tooltip differs.
            if (!toolBuilt(t.number)) item->setToolTip("Not available yet");
        }
        g->addWidget(tools_, 0, 0);
        g->addWidget(addButton("Go"), 1, 0);
    }
    controls->addStretch();
    outer->addLayout(controls);

    // Tree, docked at first.
    treeDock_ = new QWidget(this);
    auto* treeLayout = new QVBoxLayout(treeDock_);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    auto* treeButtons = new QHBoxLayout;
    for (const char* name : {"Rebuild", "Expand", "Collapse", "Float"})
        treeButtons->addWidget(addButton(name));
    treeLayout->addLayout(treeButtons);
    // The stack switches between the tree and a "Rebuilding" label. sync restyles the tree only
    // while the tree is the shown page.
    treeStack_ = new QStackedWidget(treeDock_);
    tree_ = new NodeTreeView(context_.model, treeStack_);
    rebuilding_ = new QLabel("Rebuilding Node Tree............", treeStack_);
    rebuilding_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    treeStack_->addWidget(tree_);
    treeStack_->addWidget(rebuilding_);
    treeLayout->addWidget(treeStack_);
    treeDock_->setMinimumWidth(large ? 260 : 200);
    outer->addWidget(treeDock_, 1);
    // The editor is given the tree to report regeneration to. The destructor takes it back before
    // the tree goes away.
    editor_.setTree(tree_);

    // This runs after every button has been made, so a button added later would miss these sizes,
    // tooltips and the NoFocus policy. NoFocus keeps keyboard focus off the buttons.
    for (auto& [name, b] : buttons_) {
        b->setFixedHeight(rowHeight);
        b->setMinimumWidth(buttonWidth);
        b->setFocusPolicy(Qt::NoFocus);
        auto hint = keyHints().find(name);
        if (hint != keyHints().end()) b->setToolTip("Key: " + hint->second);
    }
    area_->setFocusPolicy(Qt::StrongFocus);

    // Makes a timer owned by this widget that calls the given member on each timeout. It is not
    // started here.
    auto timer = [this](int ms, void (NodesmithDialog::*tick)()) {
        auto* t = new QTimer(this);
        t->setInterval(ms);
        connect(t, &QTimer::timeout, this, tick);
        return t;
    };
    windowTimer_ = timer(kWindowMs, &NodesmithDialog::windowTick);
    repeatTimer_ = timer(kRepeatMs, &NodesmithDialog::repeatTick);
    fillTimer_ = timer(kFillMs, &NodesmithDialog::fillTick);
    regenerateTimer_ = timer(kRegenerateMs, &NodesmithDialog::regenerateTick);

    // WidgetWithChildrenShortcut limits the shortcut to focus inside this window. It clicks the
    // button, so the busy guard and sync apply.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, this, [this] { button("Undo Edit")->click(); });
    auto* redo = new QShortcut(QKeySequence("Ctrl+Y"), this);
    redo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(redo, &QShortcut::activated, this, [this] { button("Redo Edit")->click(); });

    connectControls();
}

// floating_ is made with no parent, so Qt does not delete it along with this widget and it is
// deleted here.
NodesmithDialog::~NodesmithDialog() {
    editor_.setTree(nullptr);
    delete floating_;
}

// The button is stored under its standard name, not its caption. A second button with the same
// name would replace the first in buttons_.
QPushButton* NodesmithDialog::addButton(const QString& name, bool checkable) {
    auto* b = new QPushButton(controlCaption(name, large_), this);
    b->setObjectName(name);
    b->setCheckable(checkable);
    b->setAutoDefault(false);
    buttons_[name] = b;
    return b;
}

// Returns null for an unknown name. Callers in this file use the result directly, so the names
// they pass must match addButton's names exactly.
QAbstractButton* NodesmithDialog::button(const QString& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

QLabel* NodesmithDialog::readout(const QString& name) const {
    auto it = readouts_.find(name.trimmed());
    return it == readouts_.end() ? nullptr : it->second;
}

// Returns null for any mode other than Block or Single.
QProgressBar* NodesmithDialog::indicator(SelectionMode mode) const {
    return mode == SelectionMode::Block ? blockBar_ : mode == SelectionMode::Single ? singleBar_ : nullptr;
}

DOFnSwitchesDlg* NodesmithDialog::palette() const {
    return palette_;
}

FindItemDlg* NodesmithDialog::finder() const {
    return finder_;
}

AreaSearchDlg* NodesmithDialog::areaSearch() const {
    return areaSearch_;
}

VerifyModelDlg* NodesmithDialog::verifyDialog() const {
    return verify_;
}

QLabel* NodesmithDialog::presetMarker(PresetView p) const {
    auto it = markers_.find(p);
    return it == markers_.end() ? nullptr : it->second;
}

// Finds a timer by its interval. If two intervals are equal, the first one in this list is
// returned.
QTimer* NodesmithDialog::timer(int ms) const {
    for (QTimer* t : {windowTimer_, repeatTimer_, fillTimer_, regenerateTimer_})
        if (t->interval() == ms) return t;
    return nullptr;
}

// Docks a floating tree and opens the editor on a side_ by side_ square. It shows the rebuilding
// label until fillTick swaps in the tree. Every listed toggle is reset and Markers is turned on,
// before sync shows the editor's state.
void NodesmithDialog::open() {
    if (floating_) setFloating(false);
    editor_.open({0, 0, side_, side_});
    area_->modelChanged();
    treeStack_->setCurrentWidget(rebuilding_);
    for (const char* name : {"DOF Mode", "Fill", "Eye View", "Slot - LOD", "Slot - HDR", "Start", "End",
                             "Isolate", "Vert #", "Rng", "Pan", "Fast", "Br Mode", "Blk", "Sgl"})
        button(name)->setChecked(false);
    button("Markers")->setChecked(true);
    sync();
    fillTimer_->start();
    windowTimer_->start();
}

// ---- Controls ----

void NodesmithDialog::connectControls() {
    // Wraps a command so it is dropped while busy_ is set. busy_ is raised while the command runs
    // and sync follows it; a dropped command returns before sync.
    auto on = [this](const QString& name, auto fn) {
        connect(button(name), &QAbstractButton::clicked, this, [this, fn](bool checked) {
            // Commands that arrive while a regeneration or a redraw runs are dropped.
            if (busy_) return;
            busy_ = true;
            fn(checked);
            busy_ = false;
            sync();
        });
    };
    on("GoTo...", [this](bool) { host_.goTo(); });
    on("Save", [this](bool) {
        context_.ui.beep(Beep::Default);
        host_.saveLod();
    });
    on("Save As", [this](bool) { host_.saveLodAs(); });
    on("Viewer", [this](bool) { host_.launchViewer(); });
    // Undo and redo refresh the view only when the editor reports that something changed.
    on("Undo Edit", [this](bool) {
        if (editor_.undo()) afterModelChange();
    });
    on("Redo Edit", [this](bool) {
        if (editor_.redo()) afterModelChange();
    });

    DrawOptions& o = editor_.options();
    // Binds a DrawOptions bool by member pointer, so one lambda serves every display toggle. It
    // writes the checked state and asks for a redraw.
    auto toggle = [&](const char* name, bool DrawOptions::*field) {
        on(name, [this, field](bool checked) {
            editor_.options().*field = checked;
            editor_.requestRedraw();
        });
    };
    toggle("Fill", &DrawOptions::fill);
    toggle("Eye View", &DrawOptions::eyeView);
    toggle("Slot - LOD", &DrawOptions::showSlots);
    toggle("Slot - HDR", &DrawOptions::showHdrSlots);
    toggle("Vert #", &DrawOptions::vertexNumbers);
    toggle("Markers", &DrawOptions::markers);
    toggle("Rng", &DrawOptions::measure);
    toggle("DOF Mode", &DrawOptions::dofMode);
    (void)o;
    on("Isolate", [this](bool checked) { editor_.setIsolate(checked); });
    on("Node On", [this](bool) { editor_.toggleNodeOn(); });
    on("Start", [this](bool) { editor_.toggleRangeStart(); });
    on("End", [this](bool) { editor_.toggleRangeEnd(); });
    on("Show", [this](bool) { togglePalette(); });

    // The structured binding is copied into a plain local because a C++17 lambda cannot capture a
    // structured binding.
    for (auto [p, name] : kPresets) {
        PresetView view = p;
        on(name, [this, view](bool) { editor_.preset(view); });
    }
    for (auto [a, name] : kArrows) {
        Arrow arrow = a;
        on(name, [this, arrow](bool) { editor_.arrow(arrow); });
    }
    on("Pan", [this](bool checked) { editor_.setPanMode(checked); });
    on("Fast", [this](bool checked) { editor_.setFast(checked); });
    on("Center", [this](bool) { editor_.center(); });
    on("Reset", [this](bool) { editor_.reset(); });
    on("Zoom +", [this](bool) { editor_.zoom(true); });
    on("Zoom -", [this](bool) { editor_.zoom(false); });
    on("Rfsh", [this](bool) { editor_.requestRedraw(); });

    // Rebuilding regenerates the tree and then commits the result to the editor.
    on("Rebuild", [this](bool) {
        editor_.regenerate();
        editor_.commit();
    });
    on("Expand", [this](bool) { tree_->expandAll(); });
    on("Collapse", [this](bool) { tree_->collapseAll(); });
    // The tree floats when there is no floating window or it is hidden; otherwise it docks.
    on("Float", [this](bool) { setFloating(!floating_ || !floating_->isVisible()); });

    on("Cut", [this](bool) { editCommand(EditCommand::Cut); });
    on("Cpy", [this](bool) { editCommand(EditCommand::Copy); });
    on("Pst", [this](bool) { editCommand(EditCommand::Paste); });
    on("Del", [this](bool) { editCommand(EditCommand::Delete); });
    on("Rpl", [this](bool) { editCommand(EditCommand::Replace); });
    on("Br Mode", [this](bool checked) { editor_.setBranchMode(checked); });
    on("Blk", [this](bool checked) { editor_.setSelectionMode(SelectionMode::Block, checked); });
    on("Sgl", [this](bool checked) { editor_.setSelectionMode(SelectionMode::Single, checked); });
    on("Color", [this](bool) { changeColor(); });

    on("Off", [this](bool) { editor_.toggleVertexTools(); });
    on("Add", [this](bool) { editor_.toggleAdd(); });
    on("<<V", [this](bool) { editor_.stepBack(); });
    on("V>>", [this](bool) { editor_.stepForward(); });
    on("undo", [this](bool) { editor_.undoVertex(); });
    on("V#", [this](bool) { editor_.vertexNumber(); });

    // A tool runs on an explicit choice, never while the arrow keys move through the list.
    on("Go", [this](bool) { runChosenTool(); });
    // A mouse click runs the tool at once. Moving with the arrow keys only changes the current
    // item and runs nothing.
    connect(tools_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        tools_->setCurrentItem(item);
        runChosenTool();
    });
    connect(tools_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // Enter, or a double click that itemClicked already ran.
        if (QApplication::mouseButtons() != Qt::NoButton) return;
        tools_->setCurrentItem(item);
        runChosenTool();
    });

    connect(tree_, &NodeTreeView::nodeClicked, this, &NodesmithDialog::treeClicked);
    connect(tree_, &NodeTreeView::nodeActivated, this, &NodesmithDialog::treeActivated);
    connect(area_, &LodDrawingArea::gesture, this, &NodesmithDialog::afterGesture);
    // Starting a hold closes any open area-search list and starts the repeat timer; repeatTick
    // stops that timer when the editor ends the repeat.
    connect(area_, &LodDrawingArea::holdStarted, this, [this] {
        if (areaSearch_) areaSearch_->close();
        repeatTimer_->start();
    });
}

// Reads all shown state back from the editor, view and context. Buttons and labels hold no state
// of their own that the editor does not set again here.
void NodesmithDialog::sync() {
    const DrawOptions& o = editor_.options();
    const ViewState& v = editor_.area().view;
    for (auto [p, name] : kPresets) {
        (void)name;
        // Only the preset that was used last shows its "X".
        markers_[p]->setText(v.lastViewButton == p ? "X" : "");
    }
    button("Node On")->setText(editor_.nodeOn() ? "Node On" : "Node Off");
    button("Show")->setText(palette_ && palette_->isVisible() ? "Hide" : "Show");
    button("Float")->setText(floating_ && floating_->isVisible() ? "Dock" : "Float");
    button("Start")->setChecked(editor_.rangeStartOn());
    button("End")->setChecked(editor_.rangeEndOn());
    readouts_["Start"]->setText(QString::number(editor_.rangeStart()));
    readouts_["End"]->setText(QString::number(editor_.rangeEnd()));
    button("Pan")->setChecked(editor_.panMode());
    button("Isolate")->setChecked(o.isolate);
    button("Br Mode")->setChecked(editor_.selection().branchMode);
    button("Blk")->setChecked(editor_.selectionMode() == SelectionMode::Block);
    button("Sgl")->setChecked(editor_.selectionMode() == SelectionMode::Single);
    blockBar_->setValue(editor_.selectionMode() == SelectionMode::Block ? 1 : 0);
    singleBar_->setValue(editor_.selectionMode() == SelectionMode::Single ? 1 : 0);
    clipboard_->setText(QString::fromStdString(editor_.clipboardText()));

    // Edit mode 3 relabels the step buttons as Set and Clr. Add is enabled in modes 2 and 3, and
    // V# only in mode 3.
    const int mode = editor_.editMode();
    const bool tools = editor_.vertexTools();
    button("Off")->setText(tools ? "On" : "Off");
    button("<<V")->setText(mode == 3 ? "Set" : "<<V");
    button("V>>")->setText(mode == 3 ? "Clr" : "V>>");
    button("Add")->setEnabled(mode == 2 || mode == 3);
    button("V#")->setEnabled(mode == 3);
    button("<<V")->setEnabled(tools);
    button("V>>")->setEnabled(tools);
    button("undo")->setEnabled(editor_.canUndoVertex());
    button("Undo Edit")->setEnabled(editor_.history().canUndo());
    button("Redo Edit")->setEnabled(editor_.history().canRedo());

    // ShowSpin returns three strings, written into the Xs, Ys and Zs read-outs in that order.
    const auto spin = ShowSpin(v);
    readouts_["Xs"]->setText(QString::fromStdString(spin[0]));
    readouts_["Ys"]->setText(QString::fromStdString(spin[1]));
    readouts_["Zs"]->setText(QString::fromStdString(spin[2]));
    const Readouts& r = editor_.readouts();
    readouts_["X"]->setText(QString::fromStdString(r.x));
    readouts_["Y"]->setText(QString::fromStdString(r.y));
    readouts_["Z"]->setText(QString::fromStdString(r.z));
    readouts_["Len"]->setText(QString::fromStdString(r.len));
    readouts_["Parent #"]->setText(QString::number(context_.parentRecord));
    readouts_["Node:"]->setText(QString::number(editor_.current()));
    // The tree is not restyled while the rebuilding label is shown.
    if (treeStack_->currentWidget() == tree_)
        tree_->showState(editor_.selection().selection, editor_.current());
    if (palette_) palette_->sync();
}

// Restarts the window timer, which windowTick stops after enough idle ticks.
void NodesmithDialog::redraw() {
    editor_.requestRedraw();
    if (!windowTimer_->isActive()) windowTimer_->start();
}

// Keys are turned into button clicks so they pass through the busy guard and sync like a mouse
// click. Equal also zooms in, as plus may need Shift. Unhandled keys go to QWidget.
void NodesmithDialog::keyPressEvent(QKeyEvent* e) {
    auto click = [this](const char* name) { button(name)->click(); };
    switch (e->key()) {
    case Qt::Key_Up:
        return click("^");
    case Qt::Key_Down:
        return click("v");
    case Qt::Key_Left:
        return click("<");
    case Qt::Key_Right:
        return click(">");
    case Qt::Key_PageUp:
        return click("L");
    case Qt::Key_PageDown:
        return click("R");
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return click("Zoom +");
    case Qt::Key_Minus:
        return click("Zoom -");
    case Qt::Key_T:
        return click("Top");
    case Qt::Key_B:
        return click("Bottom");
    case Qt::Key_F:
        return click("Front");
    case Qt::Key_K:
        return click("Back");
    case Qt::Key_L:
        return click("Left");
    case Qt::Key_R:
        return click("Right");
    case Qt::Key_C:
        return click("Center");
    case Qt::Key_Home:
        return click("Reset");
    default:
        QWidget::keyPressEvent(e);
    }
}

// ---- Tree ----

void NodesmithDialog::treeClicked(int node) {
    // Tree signals do not pass through the on() wrapper, so this slot checks busy_ itself.
    if (busy_) return;
    editor_.treeSelect(node);
    sync();
    redraw();
}

void NodesmithDialog::treeActivated(int node) {
    if (busy_) return;
    // A node dialog opens only when the editor accepts the activation.
    if (editor_.treeActivate(node)) openNodeDialog(node);
    sync();
    redraw();
}

void NodesmithDialog::openNodeDialog(int node) {
    if (node < 0 || node >= context_.model.nodeCount()) return;
    const NodeKind kind = context_.model.nodes[std::size_t(node)].kind();
    // An existing working copy is reused only when it is for this same node; otherwise a new copy
    // is made from the model.
    if (!context_.workingCopy.held() || context_.workingCopy.node != node)
        makeWorkingCopy(context_.model, node, context_.workingCopy);
    NodePropertyDlg dialog(dialogHost(), this);
    const int result = host_.execDialog(dialog);
    // Result 0 discards the working copy and result 10 commits. A follow-up that needs a
    // regeneration or another dialog is deferred to regenerateTimer_, so it runs after this dialog
    // has fully closed.
    if (result == 0) context_.workingCopy.clear();
    DialogFollowUp next = editor_.dialogResult(result, kind);
    if (result == 10) editor_.commit();
    if (next == DialogFollowUp::RegeneratePending || next == DialogFollowUp::OpenOtherDialog)
        regenerateTimer_->start();
    afterModelChange();
}

// The host is made on first use and kept, so its callbacks are bound to this window only once.
NodeDialogHost& NodesmithDialog::dialogHost() {
    if (!dialogHost_) {
        // Dialog memory from the context is used when there is some; otherwise this window's own
        // memory is used.
        NodeDialogMemory& memory = context_.dialogMemory ? *context_.dialogMemory : ownMemory_;
        dialogHost_.reset(new NodeDialogHost(context_.model, context_.workingCopy, memory, context_.hdr,
                                             context_.numbering, context_.renumberList, context_.ui,
                                             context_.db));
        dialogHost_->exec = [this](QDialog& d) { return host_.execDialog(d); };
        dialogHost_->plus = [this](NodeLink link) {
            TreeEdit e = editor_.edit();
            // Plus either pastes a block at the link or opens the add-node dialog, returning that
            // dialog's result.
            if (plusPastesBlock(e)) return pasteBlockAtLink(e, link);
            // The node's working copy is written back by the add; the dialog closes with 10.
            AddNodeDlg add(e, link, this);
            return host_.execDialog(add);
        };
        dialogHost_->rotation = [this] { return editor_.rotationAngles(); };
        dialogHost_->setRotation = [this](Vec3 a) {
            editor_.setRotationAngles(a);
            sync();
        };
        dialogHost_->editDof = [this](int dof) { openDofEditor(dof, false); };
        dialogHost_->redraw = [this] { afterModelChange(); };
    }
    return *dialogHost_;
}

DOFEditDlg* NodesmithDialog::dofEditor() const {
    return dofEditor_;
}

void NodesmithDialog::openDofEditor(int dof, bool newDofMode) {
    // Only one DOF editor is open at a time; the old one is closed and deleted before a new one is
    // made.
    if (dofEditor_) dofEditor_->close(), delete dofEditor_;
    auto* dlg = new DOFEditDlg(dialogHost(), dof, newDofMode, this);
    // A dialog that reports it did not open is deleted and not shown.
    if (!dlg->opened()) {
        delete dlg;
        return;
    }
    dlg->setWindowFlag(Qt::Window);
    dlg->setModal(false);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    connect(dlg, &DOFEditDlg::changed, this, [this] {
        editor_.commit();
        afterModelChange();
    });
    connect(dlg, &DOFEditDlg::dofModeWanted, this, [this] {
        editor_.setDofMode(true);
        sync();
    });
    dofEditor_ = dlg;
    dlg->show();
}

// The move is committed only when the dialog returns kDialogAccepted.
void NodesmithDialog::openMoveModel() {
    MoveModelDlg dlg(context_.model, editor_.measured(), this);
    if (host_.execDialog(dlg) == kDialogAccepted) editor_.commit();
}

// The common refresh: the drawing area reloads the model, the controls are read back, and a redraw
// is queued.
void NodesmithDialog::afterModelChange() {
    area_->modelChanged();
    sync();
    redraw();
}

// addWidget reparents treeStack_, so the same stack moves between the floating window and the
// dock. The floating window is made once, with no parent, and the event filter catches its close.
void NodesmithDialog::setFloating(bool floating) {
    if (floating) {
        if (!floating_) {
            floating_ = new QWidget(nullptr, Qt::Window);
            floating_->setObjectName("floatingTree");
            floating_->setWindowTitle("Node Tree - Double-Click to Edit Node");
            floating_->setLayout(new QVBoxLayout);
            floating_->layout()->setContentsMargins(0, 0, 0, 0);
            floating_->installEventFilter(this);
        }
        floating_->layout()->addWidget(treeStack_);
        floating_->resize(200, 600);
        floating_->show();
    } else {
        treeDock_->layout()->addWidget(treeStack_);
        if (floating_) floating_->hide();
    }
    sync();
}

bool NodesmithDialog::eventFilter(QObject* watched, QEvent* event) {
    // Closing the floating tree docks it.
    if (watched == floating_ && event->type() == QEvent::Close) {
        // The close is ignored and the tree docks instead, so the floating window is hidden but
        // kept for reuse.
        static_cast<QCloseEvent*>(event)->ignore();
        setFloating(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Edit menu, tools ----

void NodesmithDialog::editCommand(EditCommand c) {
    // Every command, including one that changes nothing, ends with afterModelChange.
    switch (c) {
    case EditCommand::Cut:
        editor_.cut();
        break;
    case EditCommand::Copy:
        editor_.copy();
        break;
    case EditCommand::Paste:
        editor_.paste();
        break;
    case EditCommand::Delete:
        editor_.del();
        break;
    case EditCommand::Replace:
        editor_.replace();
        break;
    case EditCommand::BreakBranch:
        editor_.breakBranch();
        break;
    }
    afterModelChange();
}

// Nothing runs when the list has no current item.
void NodesmithDialog::runChosenTool() {
    QListWidgetItem* item = tools_->currentItem();
    if (item) runTool(item->data(Qt::UserRole).toInt());
}

void NodesmithDialog::runTool(int number) {
    // The editor runs the tool and its result picks a follow-up dialog; results not listed need
    // none.
    switch (editor_.runTool(number)) {
    case ToolResult::OpenVerify:
        openVerify();
        break;
    case ToolResult::OpenNodeChanger:
        openNodeChanger();
        break;
    case ToolResult::OpenPartsFactory:
        host_.partsFactory(editor_.area().view, editor_.area().background);
        redraw();
        break;
    case ToolResult::OpenMoveModel:
        openMoveModel();
        break;
    case ToolResult::OpenNewDof: {
        // A new-DOF editor opens only when the current node is in range and is a DOF node.
        const int dof = editor_.current();
        if (dof >= 0 && dof < context_.model.nodeCount() &&
            context_.model.nodes[std::size_t(dof)].kind() == NodeKind::DOF)
            openDofEditor(dof, true);
        break;
    }
    case ToolResult::OpenTextureMapping:
        openTextureMapping();
        break;
    default:
        break;
    }
    // When the editor needs a new fill, the rebuilding label returns until fillTick runs again.
    if (editor_.fillPending()) {
        // Set up again after the shadow model was saved.
        treeStack_->setCurrentWidget(rebuilding_);
        fillTimer_->start();
    }
    afterModelChange();
}

void NodesmithDialog::openVerify() {
    // One at a time: a new one replaces an open one.
    if (verify_) verify_->close(), delete verify_;
    // Uses the smaller of the header's colour count and the colours actually stored. For example,
    // a count of 300 with 256 entries gives 256.
    const int colorCount = int(std::min<std::size_t>(context_.hdr.colorCount, context_.hdr.colors.size()));
    auto* dlg = new VerifyModelDlg(context_.model, colorCount, verifyReportPath(context_.startFolder),
                                   context_.ui, this);
    dlg->setWindowFlag(Qt::Window);
    dlg->setModal(false);
    // Choosing a node in the report selects it in the editor and refreshes the window.
    dlg->setNodeChooser([this](int node) {
        editor_.chooseHit(node);
        sync();
        redraw();
    });
    // A model change from the verify dialog regenerates the tree and commits, as Rebuild does.
    connect(dlg, &VerifyModelDlg::modelChanged, this, [this] {
        editor_.regenerate();
        editor_.commit();
        afterModelChange();
    });
    verify_ = dlg;
    dlg->show();
}

void NodesmithDialog::openTextureMapping() {
    // The last member returns the editor's selection at the time it is called, not a copy made
    // now.
    TexMapContext context{
        context_.model,   *context_.db,           context_.ui,
        *context_.texMap, context_.minSearchArea, [this] { return editor_.selection().selection; }};
    TextureMapDlg dlg(context, editor_.selection().selection, large_, this);
    // "Edit Verts": the texture vertex editor on the current polygon's slice. It works on a copy, so
    // nothing reaches the LOD before the mapping dialog's "Apply".
    dlg.setVertexEditor([this](QWidget* parent, std::vector<TexCoord>& uvs, int texture) {
        // The slice carries only the UV list, so the vertex editor sees just the coordinates.
        Primitive slice;
        slice.uvs = uvs;
        // The model's changed flag is saved and restored, so editing the copy never marks the LOD
        // as changed.
        const bool wasChanged = context_.model.changed;
        NodeTextureEditDlg edit(dialogHost(), &slice, texture, parent);
        const int result = host_.execDialog(edit);
        context_.model.changed = wasChanged;
        if (result != kDialogAccepted) return false;
        uvs = slice.uvs;
        return true;
    });
    // Hits found in the mapping dialog are stored in the editor, and the list is owned by that
    // dialog.
    dlg.setAreaSearchHandler([this, &dlg](const std::vector<int>& hits) {
        editor_.setAreaHits(hits);
        showAreaSearch(&dlg);
    });
    host_.execDialog(dlg);
    // Only a list owned by this mapping dialog is deleted here; a list owned by the main window
    // stays open.
    if (areaSearch_ && areaSearch_->parent() == &dlg) delete areaSearch_;
    if (dlg.lodChanged()) editor_.commit();
    editor_.requestRedraw();
}

void NodesmithDialog::openNodeChanger() {
    NodeChangerDlg dlg(context_.model, context_.hdr, editor_.selection().selection, context_.renumberList,
                       context_.ui, this);
    dlg.setDialogRunner([this](QDialog& d) { return host_.execDialog(d); });
    // A non-zero result runs the editor's batch follow-up; the commit happens either way.
    if (host_.execDialog(dlg) != 0) editor_.afterBatchChange();
    editor_.commit();
}

void NodesmithDialog::changeColor() {
    ChangeColorDlg dlg(context_.model, context_.hdr, editor_.selection().selection, context_.colorFrom,
                       context_.colorTo, context_.ui, this);
    // The result is ignored: the change is committed and the view refreshed whatever the dialog
    // returned.
    host_.execDialog(dlg);
    editor_.commit();
    afterModelChange();
}

void NodesmithDialog::togglePalette() {
    // A visible palette is closed and its finished signal triggers sync. Otherwise it is made on
    // first use and shown.
    if (palette_ && palette_->isVisible()) {
        palette_->close();
        return;
    }
    if (!palette_) {
        palette_ = new DOFnSwitchesDlg(editor_, context_.ui, this);
        palette_->setWindowFlag(Qt::Window);
        connect(palette_, &DOFnSwitchesDlg::redraw, this, [this] { redraw(); });
        connect(palette_, &QDialog::finished, this, [this] { sync(); });
    }
    palette_->show();
}

void NodesmithDialog::openFinder() {
    // The finder is made once and reused; raise brings it to the front when it is already open.
    if (!finder_) {
        finder_ = new FindItemDlg(editor_, this);
        finder_->setWindowFlag(Qt::Window);
        connect(finder_, &FindItemDlg::found, this, [this] {
            sync();
            redraw();
        });
    }
    finder_->show();
    finder_->raise();
}

// ---- Mouse ----

void NodesmithDialog::afterGesture(bool released, bool areaSearch) {
    // Releasing the mouse ends any repeat. An area search then either picks a DOF pivot vertex or
    // opens the hit list.
    if (released) {
        repeatTimer_->stop();
        // With the DOF editor moving vectors, an area search picks its pivot.
        if (areaSearch && dofEditor_ && dofEditor_->core().applyToVectors()) {
            if (auto v = editor_.pickTableVertex(dofEditor_->core().node())) dofEditor_->pivotPicked(*v);
        } else if (areaSearch) {
            showAreaSearch();
        }
    }
    sync();
    if (editor_.redrawPending()) redraw();
}

void NodesmithDialog::showAreaSearch(QWidget* owner) {
    // Any old list is closed first. With no hits, no new list is made.
    if (areaSearch_) areaSearch_->close();
    if (editor_.areaHits().empty()) return;
    // Over a modal dialog the list belongs to that dialog, so that it stays usable.
    auto* dlg = new AreaSearchDlg(context_.model, editor_.areaHits(), owner ? owner : this);
    dlg->setWindowFlag(Qt::Window);
    connect(dlg, &AreaSearchDlg::nodeChosen, this, [this](int node) {
        editor_.chooseHit(node);
        sync();
        redraw();
    });
    // Opening a hit selects it first and then activates it as a tree activation would.
    connect(dlg, &AreaSearchDlg::nodeOpened, this, [this](int node) {
        editor_.chooseHit(node);
        treeActivated(node);
    });
    areaSearch_ = dlg;
    dlg->show();
}

// ---- Timers ----

void NodesmithDialog::windowTick() {
    // While the editor has window work, the area refreshes. After kIdleTicks idle ticks the timer
    // stops until redraw restarts it.
    if (editor_.windowTick()) {
        area_->refresh();
        sync();
    } else if (editor_.idleTicks() >= kIdleTicks) {
        windowTimer_->stop();
    }
}

// Repeats the held action on each tick until the editor returns false.
void NodesmithDialog::repeatTick() {
    if (!editor_.repeatTick()) {
        repeatTimer_->stop();
        return;
    }
    sync();
    redraw();
}

// The fill runs once: the timer is stopped first, and busy_ drops commands during the fill.
// Afterwards the tree replaces the rebuilding label.
void NodesmithDialog::fillTick() {
    fillTimer_->stop();
    busy_ = true;
    editor_.fillTick();
    busy_ = false;
    treeStack_->setCurrentWidget(tree_);
    afterModelChange();
}

// Runs a deferred regeneration once. When the editor has a dialog pending, it is reopened on the
// current node.
void NodesmithDialog::regenerateTick() {
    regenerateTimer_->stop();
    editor_.regenerateTick();
    afterModelChange();
    if (auto kind = editor_.takePendingDialog()) {
        (void)kind;
        openNodeDialog(editor_.current());
    }
}

} // namespace ns
