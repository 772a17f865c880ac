/*
 * Builds the objective editor window's widgets and connects each control to ObjectiveView, which
 * holds the edit rules; most button handlers call one view operation and then repaint the drawing
 * area. Buttons and read-outs are kept in maps keyed by their standard name, so connectControls,
 * showCaptions and showReadouts look them up by name, and map at() throws for a name that was
 * never added. The three lists mirror the view's lines: fillLists rebuilds them with filling_ set
 * so the row-change handlers ignore the rows Qt reports during the refill. A repeat timer, started
 * when the drawing area reports a hold, ticks the view until the view reports nothing left to
 * repeat.
 */
#include "objectives/ui/OEEditDlg.h"

#include "objectives/ObjectiveData.h"
#include "objectives/ui/ObjectiveDrawingArea.h"
#include "platform/TextFormat.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ns {

namespace {

// Interval of the hold-repeat timer; at 10 ms a held control can step the view about 100 times a
// second.
constexpr int kRepeatMs = 10;
// Delay after an item dialog returns before one extra redraw of the drawing area.
constexpr int kAfterDialogMs = 500;

using List = ObjectiveLists::List;

// Only the controls whose large-template caption differs are listed. The function-local static
// builds the map once, on first use.
const std::map<QString, QString>& largeCaptions() {
    static const std::map<QString, QString> captions = {
        {"Refresh", "Rfsh"}, {"Fast", "Fast Pan"}, {"PD Labels", "PD Lbl On"}};
    return captions;
}

// The display switches by their control names.
const std::pair<const char*, ObjectiveToggle> kToggles[] = {
    {"Fill", ObjectiveToggle::Fill},
    {"PHD", ObjectiveToggle::Headers},
    {"Feature", ObjectiveToggle::Features},
    {"Tiles", ObjectiveToggle::Tiles},
    {"Isolate", ObjectiveToggle::Isolate},
    {"Label", ObjectiveToggle::FeatureLabels},
    {"PD Labels", ObjectiveToggle::PointLabels},
};

// The six preset views. They share an exclusive QButtonGroup and are laid out as two rows of three
// in the view controls group.
const std::pair<const char*, PresetView> kPresets[] = {
    {"Front", PresetView::Front}, {"Top", PresetView::Top},       {"Back", PresetView::Back},
    {"Left", PresetView::Left},   {"Bottom", PresetView::Bottom}, {"Right", PresetView::Right},
};

// Size passed to the drawing area: 720 for the large template and 480 otherwise.
int drawingSideOf(bool large) {
    return large ? 720 : 480;
}

} // namespace

// Example: ("Fast", true) gives "Fast Pan", while ("Save", true) gives "Save" because it has no
// entry. With large false, every name comes back unchanged.
QString objectiveCaption(const QString& standard, bool large) {
    if (!large) return standard;
    auto it = largeCaptions().find(standard);
    return it == largeCaptions().end() ? standard : it->second;
}

// The layout is built left to right: the drawing area with its X/Y/Z/L read-outs, then a right
// column of groups, the lists and, in the large template only, the feature location read-outs.
// Every button goes through addButton, so it is in buttons_ before connectControls runs last and
// looks each one up by name.
OEEditDlg::OEEditDlg(ObjectDatabase& db, ObjectiveState& objective, ObjectiveLists& lists,
                     ObjectiveEditMemory& memory, ObjectiveEditHost& host, Ui& ui, bool large,
                     QWidget* parent)
    : QWidget(parent), db_(db), s_(objective), host_(host), ui_(ui), large_(large),
      view_(objective, lists, memory) {
    setObjectName(large ? "R1024OEEditDlg" : "OEEditDlg");
    const int side = drawingSideOf(large);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(6);

    // Drawing area with its read-outs.
    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    for (const char* name : {"GoTo...", "Save", "Save As"})
        top->addWidget(addButton(name));
    top->addStretch();
    left->addLayout(top);
    area_ = new ObjectiveDrawingArea(view_, ui, side, this);
    area_->setHeader(&db.hdr);
    left->addWidget(area_);
    auto* reads = new QHBoxLayout;
    // The leading space in " X" is part of the key; showReadouts and readout() must spell it the
    // same way.
    for (const char* name : {" X", "Y", "Z", "L"}) {
        reads->addWidget(new QLabel(name, this));
        auto* value = new QLabel(this);
        value->setObjectName(QString("readout ") + name);
        value->setMinimumWidth(large ? 72 : 56);
        value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        reads->addWidget(value);
        readouts_[name] = value;
    }
    reads->addStretch();
    left->addLayout(reads);
    left->addStretch();
    outer->addLayout(left);

    auto* right = new QVBoxLayout;
    // Each call appends a group box to the right column in call order and returns its grid. An
    // empty title gives an untitled box.
    auto group = [&](const QString& title) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        grid->setSpacing(2);
        right->addWidget(box);
        return grid;
    };
    {
        // The four arrows form a cross around "Pan" in columns 0-2, the spin buttons sit in the
        // top corners, and zoom and center fill column 3.
        QGridLayout* g = group(large ? "View Controls" : "");
        g->addWidget(addButton("^"), 0, 1);
        g->addWidget(addButton("<"), 1, 0);
        g->addWidget(addButton("Pan"), 1, 1);
        g->addWidget(addButton(">"), 1, 2);
        g->addWidget(addButton("v"), 2, 1);
        g->addWidget(addButton("L"), 0, 0);
        g->addWidget(addButton("R"), 0, 2);
        g->addWidget(addButton("Zoom +"), 0, 3);
        g->addWidget(addButton("Zoom -"), 1, 3);
        g->addWidget(addButton("Center"), 2, 3);
        auto* presets = new QButtonGroup(this);
        int i = 0;
        for (const auto& [name, p] : kPresets) {
            QAbstractButton* b = addButton(name);
            b->setCheckable(true);
            presets->addButton(b);
            // For i = 0..5, i / 3 and i % 3 place Front, Top and Back on row 3, and Left, Bottom
            // and Right on row 4.
            g->addWidget(b, 3 + i / 3, i % 3);
            ++i;
        }
        g->addWidget(addButton("Reset"), 3, 3);
        g->addWidget(addButton("Markers"), 4, 3);
        g->addWidget(addButton("Fast"), 5, 0);
        g->addWidget(addButton("Refresh"), 5, 1);
        // These three are on/off switches. Their handlers read isChecked() after the click has
        // already flipped the state.
        for (const char* name : {"Pan", "Markers", "Fast"})
            buttons_[name]->setCheckable(true);
    }
    {
        QGridLayout* g = group("");
        int i = 0;
        for (const auto& [name, t] : kToggles) {
            g->addWidget(addButton(name), i / 4, i % 4);
            ++i;
        }
        // There are four toggles per row. The seven toggles leave i = 7, so "Tile Setup" lands at
        // row 1, column 3.
        g->addWidget(addButton("Tile Setup"), i / 4, i % 4);
    }
    {
        // The vertex tools of the LOD editing window have no use here.
        QGridLayout* g = group("Edit");
        std::vector<const char*> names = {"Off", "<<V", "V>>", "undo", "V#", "Add"};
        if (large)
            for (const char* extra : {"<<X", "X>>", "cw", "<<Y", "Y>>", "ccw"})
                names.push_back(extra);
        int i = 0;
        for (const char* name : names) {
            // The "vertex " prefix keeps these keys apart from the list group's "Add"; without it,
            // the later entry would replace this one in buttons_. The second argument keeps the
            // short caption on the button.
            QAbstractButton* b = addButton(QString("vertex ") + name, name);
            b->setEnabled(false);
            g->addWidget(b, i / 6, i % 6);
            ++i;
        }
        // i continues from the vertex tools. With 6 names (small) or 12 names (large), i % 6 is 0
        // and then 1, so both buttons take columns 0 and 1 of row 2.
        for (const char* name : {"Grd", "Update Position"}) {
            QAbstractButton* b = addButton(name);
            b->setEnabled(false);
            g->addWidget(b, 2, i % 6);
            ++i;
        }
    }
    right->addWidget(buildLists());
    {
        QGridLayout* g = group("");
        int i = 0;
        for (const char* name :
             {"Copy", "Cut", "Paste", "Delete", "Replace", "Edit", "Move ^", "Move v", "Add"}) {
            // Five buttons per row: Copy to Replace fill row 0, and Edit, Move ^, Move v and Add
            // fill row 1.
            g->addWidget(addButton(name), i / 5, i % 5);
            ++i;
        }
        // The SOI and CB label/value pairs take columns 0-3 of row 2, and "clr" follows in column
        // 4.
        int col = 0;
        for (const char* name : {"SOI", "CB"}) {
            g->addWidget(new QLabel(name, this), 2, col++);
            auto* value = new QLabel(this);
            value->setObjectName(QString("readout ") + name);
            value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            value->setMinimumWidth(56);
            g->addWidget(value, 2, col++);
            readouts_[name] = value;
        }
        g->addWidget(addButton("clr"), 2, col);
    }
    if (large) {
        QGridLayout* g = group("Feature Location");
        int col = 0;
        for (const char* name : {"Loc X", "Loc Y", "Heading"}) {
            // The label drops the "Loc " prefix and reads X, Y and Heading, while the read-out
            // keys keep the full names.
            g->addWidget(new QLabel(QString(name).remove("Loc "), this), 0, col++);
            auto* value = new QLabel(this);
            value->setObjectName(QString("readout ") + name);
            value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            value->setMinimumWidth(72);
            g->addWidget(value, 0, col++);
            readouts_[name] = value;
        }
    }
    right->addStretch();
    outer->addLayout(right);

    // Only the drawing area's holdStarted starts this timer. A release, or a tick the view turns
    // down, stops it.
    repeatTimer_ = new QTimer(this);
    repeatTimer_->setInterval(kRepeatMs);
    connect(repeatTimer_, &QTimer::timeout, this, &OEEditDlg::repeatTick);
    connectControls();
}

OEEditDlg::~OEEditDlg() = default;

// The features list spans both columns of the top row, with PHD and PD side by side below it. This
// widget filters each list's events, so focusing a list makes it the view's active list.
QWidget* OEEditDlg::buildLists() {
    auto* box = new QGroupBox(large_ ? "Features (FED)" : "Features", this);
    auto* g = new QGridLayout(box);
    features_ = new QListWidget(box);
    features_->setObjectName("Features");
    headers_ = new QListWidget(box);
    headers_->setObjectName("PHD");
    points_ = new QListWidget(box);
    points_->setObjectName("PD");
    features_->setMinimumWidth(large_ ? 300 : 220);
    g->addWidget(features_, 0, 0, 1, 2);
    g->addWidget(new QLabel("PHD", box), 1, 0);
    g->addWidget(new QLabel("PD", box), 1, 1);
    g->addWidget(headers_, 2, 0);
    g->addWidget(points_, 2, 1);
    for (QListWidget* l : {features_, headers_, points_}) {
        l->setFixedHeight(large_ ? 150 : 96);
        l->installEventFilter(this);
    }
    return box;
}

// The name is both the map key and the object name. The caption defaults to the template's caption
// for that name, and reusing a name replaces its map entry.
QAbstractButton* OEEditDlg::addButton(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption.isEmpty() ? objectiveCaption(name, large_) : caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons_[name] = b;
    return b;
}

// Returns nullptr for an unknown name, unlike the at() lookups used inside this file.
QAbstractButton* OEEditDlg::button(const QString& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

QLabel* OEEditDlg::readout(const QString& name) const {
    auto it = readouts_.find(name);
    return it == readouts_.end() ? nullptr : it->second;
}

// Any value other than Headers or Points, including Features, gives the features list.
QListWidget* OEEditDlg::list(List which) const {
    switch (which) {
    case List::Headers:
        return headers_;
    case List::Points:
        return points_;
    default:
        return features_;
    }
}

// The on helper runs its action and then redraws. buttons_.at throws for a name the constructor
// did not create, so this must run after every addButton call.
void OEEditDlg::connectControls() {
    auto on = [this](const char* name, auto&& action) {
        connect(buttons_.at(name), &QAbstractButton::clicked, this, [this, action] {
            action();
            redraw();
        });
    };
    on("^", [this] { view_.arrow(Arrow::Up); });
    on("v", [this] { view_.arrow(Arrow::Down); });
    on("<", [this] { view_.arrow(Arrow::Left); });
    on(">", [this] { view_.arrow(Arrow::Right); });
    on("L", [this] { view_.arrow(Arrow::SpinLeft); });
    on("R", [this] { view_.arrow(Arrow::SpinRight); });
    on("Zoom +", [this] { view_.zoom(true); });
    on("Zoom -", [this] { view_.zoom(false); });
    on("Center", [this] { view_.center(); });
    on("Reset", [this] {
        view_.reset();
        // setChecked does not emit clicked, so checking "Top" here does not call view_.preset
        // again; it only brings the button in line with the reset view.
        buttons_.at("Top")->setChecked(true);
    });
    on("Pan", [this] { view_.setPanMode(buttons_.at("Pan")->isChecked()); });
    on("Fast", [this] { view_.setFast(buttons_.at("Fast")->isChecked()); });
    on("Markers", [this] { view_.setMarkers(buttons_.at("Markers")->isChecked()); });
    // These two only redraw.
    on("Refresh", [] {});
    on("Edit", [] {});
    // The copy into a local is needed because C++17 lambdas cannot capture structured bindings.
    for (const auto& [name, p] : kPresets) {
        const PresetView preset = p;
        on(name, [this, preset] { view_.preset(preset); });
    }
    for (const auto& [name, t] : kToggles) {
        const ObjectiveToggle toggle = t;
        on(name, [this, toggle] {
            view_.toggle(toggle);
            // Toggle captions reflect the display state, so they are rewritten after every toggle.
            showCaptions();
        });
    }
    connect(buttons_.at("GoTo..."), &QAbstractButton::clicked, this, [this] { host_.goTo(); });
    connect(buttons_.at("Save"), &QAbstractButton::clicked, this, &OEEditDlg::save);
    connect(buttons_.at("Save As"), &QAbstractButton::clicked, this, [this] {
        host_.saveAs();
        // The beep follows every Save As, whereas save() beeps only when saving succeeds.
        ui_.beep(Beep::Default);
        refresh();
    });
    const std::pair<const char*, ObjectiveView::ListOp> ops[] = {
        {"Copy", ObjectiveView::ListOp::Copy},       {"Cut", ObjectiveView::ListOp::Cut},
        {"Paste", ObjectiveView::ListOp::Paste},     {"Delete", ObjectiveView::ListOp::Delete},
        {"Replace", ObjectiveView::ListOp::Replace}, {"Move ^", ObjectiveView::ListOp::MoveUp},
        {"Move v", ObjectiveView::ListOp::MoveDown}, {"clr", ObjectiveView::ListOp::ClearClipboard},
    };
    for (const auto& [name, op] : ops) {
        const ObjectiveView::ListOp o = op;
        connect(buttons_.at(name), &QAbstractButton::clicked, this, [this, o] { listOp(o); });
    }
    connect(buttons_.at("Add"), &QAbstractButton::clicked, this, &OEEditDlg::add);

    // The button is enabled only when the host offers tile setup. When the setup reports true,
    // tiles are reloaded from the stored settings; the area redraws either way.
    buttons_.at("Tile Setup")->setEnabled(host_.hasTileSetup());
    connect(buttons_.at("Tile Setup"), &QAbstractButton::clicked, this, [this] {
        if (host_.tileSetup()) view_.loadTiles(readTileSettings(db_.store), ui_);
        redraw();
    });

    // Rows reported while filling_ is set are skipped, as is the -1 Qt reports for a cleared list.
    // Picking a header rebuilds only the points list for it, under filling_, and restores the
    // view's point row.
    auto selected = [this](List which, int row) {
        if (filling_ || row < 0) return;
        view_.select(which, row);
        if (which == List::Headers) {
            filling_ = true;
            points_->clear();
            for (const std::string& line : view_.pointLines())
                points_->addItem(QString::fromStdString(line));
            points_->setCurrentRow(view_.lists().point);
            filling_ = false;
        }
        showReadouts();
        redraw();
    };
    connect(features_, &QListWidget::currentRowChanged, this,
            [=](int row) { selected(List::Features, row); });
    connect(headers_, &QListWidget::currentRowChanged, this, [=](int row) { selected(List::Headers, row); });
    connect(points_, &QListWidget::currentRowChanged, this, [=](int row) { selected(List::Points, row); });
    const std::pair<QListWidget*, List> lists[] = {
        {features_, List::Features}, {headers_, List::Headers}, {points_, List::Points}};
    for (const auto& [widget, which] : lists) {
        const List w = which;
        QListWidget* l = widget;
        // Nothing happens when the host has no item dialogs. The list is activated first so the
        // dialog applies to that list's current row. Afterwards the window is refreshed, and the
        // area is redrawn once more 500 ms later.
        connect(l, &QListWidget::itemDoubleClicked, this, [this, l, w] {
            if (!host_.hasItemDialogs()) return;
            view_.activate(w);
            host_.openItemDialog(w, l->currentRow());
            refresh();
            QTimer::singleShot(kAfterDialogMs, this, [this] { redraw(); });
        });
    }

    // The gesture signal updates the read-outs, stops the repeat on release, and passes on an area
    // search that has just finished.
    connect(area_, &ObjectiveDrawingArea::holdStarted, this, [this] { repeatTimer_->start(); });
    connect(area_, &ObjectiveDrawingArea::gesture, this, [this](bool released, bool searched) {
        showReadouts();
        if (released) repeatTimer_->stop();
        if (searched) areaSearchFinished();
    });
}

// Focus on any of the three lists makes it the active list for Add and the list operations. The
// read-outs, including the Add button's enabled state, follow. The event is always passed on.
bool OEEditDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == features_) view_.activate(List::Features);
        if (watched == headers_) view_.activate(List::Headers);
        if (watched == points_) view_.activate(List::Points);
        showReadouts();
    }
    return QWidget::eventFilter(watched, event);
}

void OEEditDlg::open() {
    // The view starts from a rectangle at the origin with the area's width and height at the time
    // of this call.
    view_.open({0, 0, area_->width(), area_->height()});
    area_->modelChanged();
    // As in Reset, setChecked emits no clicked, so these calls only match the buttons to the
    // freshly opened view.
    buttons_.at("Top")->setChecked(true);
    buttons_.at("Markers")->setChecked(true);
    buttons_.at("Pan")->setChecked(false);
    buttons_.at("Fast")->setChecked(false);
    refresh();
}

// The order is: the view first, then the lists built from it, the title, captions, read-outs, and
// finally the repaint.
void OEEditDlg::refresh() {
    view_.refresh();
    fillLists();
    host_.setTitle(view_.title());
    showCaptions();
    showReadouts();
    redraw();
}

// filling_ keeps selected() from reacting to the clears and row changes. The current rows come
// from the view's lists, and a row of -1 leaves that list with no current item.
void OEEditDlg::fillLists() {
    filling_ = true;
    const ObjectiveLists& l = view_.lists();
    const std::pair<QListWidget*, std::vector<std::string>> contents[] = {
        {features_, view_.featureLines()}, {headers_, view_.headerLines()}, {points_, view_.pointLines()}};
    for (const auto& [widget, lines] : contents) {
        widget->clear();
        for (const std::string& line : lines)
            widget->addItem(QString::fromStdString(line));
    }
    features_->setCurrentRow(l.feature);
    headers_->setCurrentRow(l.header);
    points_->setCurrentRow(l.point);
    filling_ = false;
}

// Each toggle's text comes from toggleCaption for the view's current display state.
void OEEditDlg::showCaptions() {
    for (const auto& [name, t] : kToggles)
        buttons_.at(name)->setText(QString::fromStdString(toggleCaption(t, view_.display())));
}

void OEEditDlg::showReadouts() {
    const Readouts& r = view_.readouts();
    readouts_.at(" X")->setText(QString::fromStdString(r.x));
    readouts_.at("Y")->setText(QString::fromStdString(r.y));
    readouts_.at("Z")->setText(QString::fromStdString(r.z));
    readouts_.at("L")->setText(QString::fromStdString(r.len));
    readouts_.at("SOI")->setText(QString::fromStdString(view_.soiText()));
    readouts_.at("CB")->setText(QString::fromStdString(view_.clipboardText()));
    // A feature is added through the feature selection dialog only.
    buttons_.at("Add")->setEnabled(view_.lists().active != List::Features || host_.hasFeatureChooser());
    if (!large_) return;
    const ObjectiveLists& l = view_.lists();
    QString x, y, heading;
    // Example: with PD active, header row 2 and point row 5, Heading comes from header 2 and X/Y
    // from its point 5 with two decimals. With PHD active, only Heading is shown. When the points
    // side is active but its header row is out of range, the else branch shows the selected
    // feature instead.
    const bool onPoints = l.active == List::Points || l.active == List::Headers;
    if (onPoints && l.header >= 0 && std::size_t(l.header) < s_.headers.size()) {
        const PointHeader& h = s_.headers[std::size_t(l.header)];
        heading = QString::number(h.phd.heading);
        if (l.active == List::Points && l.point >= 0 && std::size_t(l.point) < h.points.size()) {
            x = QString::fromStdString(formatText("%.2f", double(h.points[std::size_t(l.point)].x)));
            y = QString::fromStdString(formatText("%.2f", double(h.points[std::size_t(l.point)].y)));
        }
    } else if (l.feature >= 0 && std::size_t(l.feature) < s_.features.size()) {
        const FedRecord& f = s_.features[std::size_t(l.feature)].fed;
        x = QString::fromStdString(formatText("%.2f", double(f.x)));
        y = QString::fromStdString(formatText("%.2f", double(f.y)));
        heading = QString::number(f.heading);
    }
    readouts_.at("Loc X")->setText(x);
    readouts_.at("Loc Y")->setText(y);
    readouts_.at("Heading")->setText(heading);
}

// Only the drawing area repaints; the lists and read-outs are left as they are.
void OEEditDlg::redraw() {
    area_->refresh();
}

// List operations and Add can change any list's contents and rows, so all three lists are
// refilled.
void OEEditDlg::afterListChange() {
    fillLists();
    showReadouts();
    redraw();
}

void OEEditDlg::listOp(ObjectiveView::ListOp op) {
    view_.listOp(op, ui_);
    afterListChange();
}

// Adding a feature without a chooser only beeps. modelChanged runs only when the view reports the
// add succeeded, but the lists are refilled either way.
void OEEditDlg::add() {
    if (view_.lists().active == List::Features && !host_.hasFeatureChooser()) {
        ui_.beep(Beep::Default);
        return;
    }
    if (view_.add(db_, ui_, [this] { return host_.chooseFeatureClass(); })) area_->modelChanged();
    afterListChange();
}

// The beep marks a successful save. refresh runs either way.
void OEEditDlg::save() {
    if (saveObjectiveAsLoaded(db_, s_, ui_)) ui_.beep(Beep::Default);
    refresh();
}

// When the host has an area search list, it shows the hits. Otherwise the first hit, if any, is
// chosen. In both cases the lists, read-outs and area are brought up to date.
void OEEditDlg::areaSearchFinished() {
    if (host_.hasAreaSearchList()) {
        host_.showAreaSearch();
    } else if (!view_.areaHits().empty()) {
        // Without the list the first hit is chosen.
        view_.chooseHit(view_.areaHits().front());
    }
    fillLists();
    showReadouts();
    redraw();
}

// Each 10 ms tick repaints while the view keeps accepting ticks. The first refusal stops the
// timer.
void OEEditDlg::repeatTick() {
    if (!view_.repeatTick()) {
        repeatTimer_->stop();
        return;
    }
    redraw();
}

} // namespace ns
