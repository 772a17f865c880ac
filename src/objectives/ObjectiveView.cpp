/*
 * Carries the objective editor window's logic over an ObjectiveState, ObjectiveLists and
 * ObjectiveEditMemory that it holds by reference and edits in place, plus its own DrawingArea,
 * display switches and tiles. List edits go to free functions and are always followed by
 * clampSelections, so the selected indices stay inside their lists. A mouse press picks a Hold
 * mode from the button and modifiers, moves update the tracking and read-outs, and release acts on
 * the mode held, while repeatTick re-runs the zone command for held zone or pan presses.
 * areaSearch rebuilds the scale and matrix as drawObjective does, and scene() packages the state
 * for drawing.
 */
#include "objectives/ObjectiveView.h"

#include "objectives/ObjectiveData.h"
#include "objectives/ObjectiveLists.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace ns {

// The caption names the state after the next click: with features shown it reads "Feature Off".
// The empty string is returned only for a value outside the enum.
std::string toggleCaption(ObjectiveToggle t, const ObjectiveDisplay& d) {
    auto pair = [](bool on, const char* name) { return std::string(name) + (on ? " Off" : " On"); };
    switch (t) {
    case ObjectiveToggle::Features:
        return pair(d.features, "Feature");
    case ObjectiveToggle::Headers:
        return pair(d.headers, "PHD");
    case ObjectiveToggle::PointLabels:
        return pair(d.pointLabels, "PD Lbl");
    case ObjectiveToggle::FeatureLabels:
        return pair(d.featureLabels, "Label");
    case ObjectiveToggle::Tiles:
        return pair(d.tiles, "Tile");
    case ObjectiveToggle::Isolate:
        return pair(d.isolate, "Isolate");
    case ObjectiveToggle::Fill:
        return pair(d.fill, "Fill");
    }
    return {};
}

ObjectiveView::ObjectiveView(ObjectiveState& objective, ObjectiveLists& lists, ObjectiveEditMemory& memory)
    : s_(objective), l_(lists), m_(memory) {}

// A NullCanvas lets the view be set up without drawing anything. All per-window state is reset
// first, and refresh then clamps the selections.
void ObjectiveView::open(IntRect rect) {
    NullCanvas none;
    SetupView(area_, none, rect);
    applyPresetView(area_.view, PresetView::Top);
    display_ = ObjectiveDisplay{};
    l_.active = ObjectiveLists::List::Features;
    tiles_.clear();
    images_ = TileImages{};
    panMode_ = false;
    speed_ = 1.0f;
    hold_ = Hold::None;
    readouts_ = {};
    m_.clickPoint.reset();
    hits_.clear();
    refresh();
}

void ObjectiveView::refresh() {
    clampSelections();
}

// Only the rectangle and its size change; the zoom scale follows at the next draw through
// objectiveZoomScale.
void ObjectiveView::resize(IntRect rect) {
    ViewState& v = area_.view;
    v.viewRect = rect;
    v.viewWidth = rect.width();
    v.viewHeight = rect.height();
}

void ObjectiveView::clampSelections() {
    // An empty list selects −1 and an out-of-range index falls back to 0, so header 7 among 3
    // headers becomes 0. The point is clamped after the header, against the points of the already
    // clamped header.
    auto clamp = [](int& index, std::size_t size) {
        if (size == 0)
            index = -1;
        else if (index < 0 || std::size_t(index) >= size)
            index = 0;
    };
    clamp(l_.feature, s_.features.size());
    clamp(l_.header, s_.headers.size());
    clamp(l_.point, l_.header >= 0 ? s_.headers[std::size_t(l_.header)].points.size() : 0);
}

std::string ObjectiveView::title() const {
    std::string file = s_.source.kind == ObjectiveSource::Kind::ExportFile ? s_.source.exportPath
                                                                           : ocdFileName(s_.source.treeFiles);
    return formatText("Objective Display and Edit - %s - %s - OCD ID#%d", file.c_str(),
                      s_.ocd.nameText().c_str(), s_.ocdNumber);
}

void ObjectiveView::toggle(ObjectiveToggle t) {
    switch (t) {
    case ObjectiveToggle::Features:
        display_.features = !display_.features;
        break;
    case ObjectiveToggle::Headers:
        display_.headers = !display_.headers;
        break;
    case ObjectiveToggle::PointLabels:
        display_.pointLabels = !display_.pointLabels;
        break;
    case ObjectiveToggle::FeatureLabels:
        display_.featureLabels = !display_.featureLabels;
        break;
    case ObjectiveToggle::Tiles:
        display_.tiles = !display_.tiles;
        break;
    case ObjectiveToggle::Isolate:
        display_.isolate = !display_.isolate;
        break;
    case ObjectiveToggle::Fill:
        display_.fill = !display_.fill;
        break;
    }
}

std::vector<std::string> ObjectiveView::featureLines() const {
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < s_.features.size(); ++k)
        lines.push_back(featureLine(s_, int(k)));
    return lines;
}

std::vector<std::string> ObjectiveView::headerLines() const {
    std::vector<std::string> lines;
    for (std::size_t h = 0; h < s_.headers.size(); ++h)
        lines.push_back(headerLine(s_, int(h)));
    return lines;
}

std::vector<std::string> ObjectiveView::pointLines() const {
    std::vector<std::string> lines;
    if (l_.header < 0 || std::size_t(l_.header) >= s_.headers.size()) return lines;
    const PointHeader& h = s_.headers[std::size_t(l_.header)];
    for (std::size_t p = 0; p < h.points.size(); ++p)
        lines.push_back(pointLine(h, int(p)));
    return lines;
}

void ObjectiveView::select(ObjectiveLists::List list, int index) {
    switch (list) {
    case ObjectiveLists::List::Features:
        if (index >= 0 && std::size_t(index) < s_.features.size()) l_.feature = index;
        break;
    case ObjectiveLists::List::Headers:
        // Selecting the header already selected keeps the current point; a new header selects its
        // first point, or −1 when it has none.
        if (index >= 0 && std::size_t(index) < s_.headers.size() && index != l_.header) {
            l_.header = index;
            l_.point = s_.headers[std::size_t(index)].points.empty() ? -1 : 0;
        }
        break;
    case ObjectiveLists::List::Points:
        // A point index is accepted only while the selected header is valid, and is checked
        // against that header's point count.
        if (l_.header >= 0 && std::size_t(l_.header) < s_.headers.size() && index >= 0 &&
            std::size_t(index) < s_.headers[std::size_t(l_.header)].points.size())
            l_.point = index;
        break;
    }
}

std::string ObjectiveView::soiText() const {
    switch (l_.active) {
    case ObjectiveLists::List::Headers:
        return "PHD";
    case ObjectiveLists::List::Points:
        return "PD";
    default:
        return "Features";
    }
}

std::string ObjectiveView::clipboardText() const {
    return std::to_string(clipboardCount(l_));
}

// Any operation can grow or shrink a list, so the selections are clamped afterwards whatever the
// outcome.
bool ObjectiveView::listOp(ListOp op, Ui& ui) {
    bool done = false;
    switch (op) {
    case ListOp::MoveUp:
    case ListOp::MoveDown:
        done = moveItem(s_, l_, op == ListOp::MoveUp, ui);
        break;
    case ListOp::Copy:
        done = copyItem(s_, l_, ui);
        break;
    case ListOp::Cut:
        done = cutItem(s_, l_, ui);
        break;
    case ListOp::Paste:
        done = pasteItems(s_, l_, ui);
        break;
    case ListOp::Delete:
        done = deleteItem(s_, l_, ui);
        break;
    case ListOp::Replace:
        done = replaceItem(s_, l_, ui);
        break;
    case ListOp::ClearClipboard:
        clearClipboard(l_);
        done = true;
        break;
    }
    clampSelections();
    return done;
}

bool ObjectiveView::add(const ObjectDatabase& db, Ui& ui,
                        const std::function<std::optional<int>()>& chooseClass) {
    bool done = addItem(db, s_, l_, ui, chooseClass);
    clampSelections();
    return done;
}

// ---- View ----

void ObjectiveView::arrow(Arrow a) {
    arrowStep(area_.view, a, panMode_, speed_);
}

void ObjectiveView::preset(PresetView p) {
    applyPresetView(area_.view, p);
    m_.clickPoint.reset();
}

void ObjectiveView::zoom(bool in) {
    if (in)
        zoomIn(area_.view);
    else
        zoomOut(area_.view);
}

void ObjectiveView::center() {
    // Only the pan is cleared; the zoom and spin stay as they are.
    area_.view.panX = area_.view.panY = area_.view.panZ = 0;
}

void ObjectiveView::reset() {
    ViewState& v = area_.view;
    v.panX = v.panY = v.panZ = 0;
    // preset() also clears the click point.
    setZoomLevel(v, kNeutralZoomLevel);
    preset(PresetView::Top);
}

// ---- Mouse ----

namespace {

IntRect normalised(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Objective model values under a mouse position: north up.
Vec3 modelAt(const ViewState& v, int x, int y, Vec3 start = {}) {
    // The mouse position is converted to model values along the view's horizontal and vertical
    // screen axes, and the result is start as PickAxes leaves it.
    PickAxes(v, ScreenToModelObjective(v, x, ScreenAxis::Horizontal),
             ScreenToModelObjective(v, y, ScreenAxis::Vertical), start);
    return start;
}

} // namespace

Rubber ObjectiveView::rubber() const {
    // A press without any drag shows no rubber band.
    if (!track_.dragged) return Rubber::None;
    switch (hold_) {
    case Hold::Measure:
    case Hold::Rotate:
        return Rubber::Line;
    case Hold::Area:
        return Rubber::Rect;
    default:
        return Rubber::None;
    }
}

void ObjectiveView::mousePress(MouseButton b, Modifiers m, int x, int y) {
    // A press in zone 0 starts the track but holds nothing.
    track_.start(x, y);
    hold_ = Hold::None;
    if (clickZone(area_.view, x, y).zone == 0) return;
    if (b == MouseButton::Left) {
        if (m.ctrl) {
            hold_ = Hold::Area;
        } else if (m.shift) {
            hold_ = Hold::Measure;
        } else {
            hold_ = Hold::Zones;
            zoneCommand();
        }
        return;
    }
    // Any button other than the left follows this branch: Ctrl sets the click point, Shift
    // rotates, and a plain press pans and runs its first zone command at once.
    if (m.ctrl) {
        hold_ = Hold::ClickPoint;
    } else if (m.shift) {
        hold_ = Hold::Rotate;
    } else {
        hold_ = Hold::Pan;
        panMode_ = true;
        zoneCommand();
    }
}

void ObjectiveView::mouseMove(int x, int y) {
    track_.moveTo(x, y, hold_ != Hold::None);
    // During measure and rotate drags the position read-out is not updated, so the drag's own
    // read-out is kept.
    if (hold_ == Hold::Measure || hold_ == Hold::Rotate) return;
    showPosition(readouts_, modelAt(area_.view, x, y));
}

bool ObjectiveView::mouseRelease(MouseButton, int x, int y) {
    track_.drag = {x, y};
    const Hold held = hold_;
    // The hold is cleared before acting, so repeatTick stops repeating at once.
    hold_ = Hold::None;
    const ViewState& v = area_.view;
    switch (held) {
    case Hold::Pan:
        panMode_ = false;
        break;
    case Hold::Measure: {
        // The measure is the difference between the model values at release and at press on each
        // screen axis, which PickAxes maps into model components.
        const float du = ScreenToModelObjective(v, x, ScreenAxis::Horizontal) -
                         ScreenToModelObjective(v, track_.press.x, ScreenAxis::Horizontal);
        const float dv = ScreenToModelObjective(v, y, ScreenAxis::Vertical) -
                         ScreenToModelObjective(v, track_.press.y, ScreenAxis::Vertical);
        Vec3 d;
        PickAxes(v, du, dv, d);
        showMeasure(readouts_, d, du, dv);
        m_.clickPoint.reset();
        break;
    }
    case Hold::Rotate: {
        // A rotate press released without dragging leaves the rotation unchanged.
        if (!track_.dragged) break;
        const float swept = dragSweep(track_.press, track_.firstDrag, {x, y});
        turnByDrag(rotation_, v.lastViewButton, swept);
        showRotation(readouts_, rotation_, swept);
        break;
    }
    case Hold::Area:
        // This is the only case that returns true, telling the caller that fresh hits are ready.
        areaSearch(normalised(track_.press, {x, y}));
        return true;
    case Hold::ClickPoint: {
        const Vec3 p = modelAt(v, x, y);
        m_.clickPoint = std::array<float, 2>{p.x, p.y};
        break;
    }
    default:
        break;
    }
    return false;
}

bool ObjectiveView::repeatTick() {
    if (hold_ != Hold::Zones && hold_ != Hold::Pan) return false;
    zoneCommand();
    return true;
}

void ObjectiveView::zoneCommand() {
    // The zone is taken at the current drag point, so a held press follows the mouse. Zone 5 zooms
    // in for a left press and out for a pan; every other zone steps its arrows.
    ClickZone z = clickZone(area_.view, track_.drag.x, track_.drag.y);
    if (z.zone == 5) {
        zoom(hold_ != Hold::Pan);
        return;
    }
    for (Arrow a : zoneArrows(z))
        arrow(a);
}

// ---- Area search ----

const std::vector<AreaHit>& ObjectiveView::areaSearch(IntRect rect) {
    // A click is widened so that it can hit a marker.
    const int m = 2;
    // A plain click gives a zero-size rectangle, which is widened here: a click at x = 100 spans
    // 98..102.
    if (rect.width() < 2 * m) rect.left -= m, rect.right += m;
    if (rect.height() < 2 * m) rect.top -= m, rect.bottom += m;
    // The picture's scale and spin, as the last redraw had them.
    objectiveZoomScale(area_.view, s_);
    area_.matrix.ResetMatrix();
    area_.matrix.Rotate(area_.view.Xs, area_.view.Ys, area_.view.Zs);
    AreaSearchQuery q;
    q.featuresShown = display_.features;
    q.headersShown = display_.headers;
    q.isolate = display_.isolate;
    q.selectedFeature = l_.feature;
    q.selectedHeader = l_.header;
    // The lambda captures this and a copy of rect, so it stays valid only while this view exists.
    q.inside = [this, rect](float x, float y) { return showsInside(area_, x, y, rect); };
    hits_ = ns::areaSearch(s_, q);
    return hits_;
}

std::vector<std::string> ObjectiveView::hitLines() const {
    std::vector<std::string> lines;
    for (const AreaHit& h : hits_)
        lines.push_back(areaHitLine(s_, h));
    return lines;
}

void ObjectiveView::chooseHit(const AreaHit& hit) {
    if (hit.isFeature()) {
        select(ObjectiveLists::List::Features, hit.feature);
    } else {
        // The header must be selected first, because a point selection is checked against
        // l_.header.
        select(ObjectiveLists::List::Headers, hit.header);
        select(ObjectiveLists::List::Points, hit.point);
    }
}

// ---- Tiles and picture ----

void ObjectiveView::setTiles(const TileLayout& layout, const TilePictures& pictures) {
    tiles_ = layout;
    images_ = tileImagesOf(pictures);
}

// The layout is taken by value, and the path of each square that fails to load is cleared, so the
// stored layout matches the loaded images.
void ObjectiveView::loadTiles(TileLayout layout, Ui& ui) {
    TilePictures pictures;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            std::string& path = layout.at(row, column);
            if (path.empty()) continue;
            pictures.squares[std::size_t(row)][std::size_t(column)] = loadTilePicture(path, ui);
            if (!pictures.at(row, column)) path.clear();
        }
    setTiles(layout, pictures);
}

ObjectiveScene ObjectiveView::scene(std::span<const ColorEntry> colours) const {
    ObjectiveScene sc;
    // The scene points into this view's state and images, so it is valid only while the view lives
    // and its tiles are not replaced.
    sc.objective = &s_;
    sc.feature = l_.feature;
    sc.header = l_.header;
    sc.point = l_.point;
    sc.display = display_;
    sc.tiles = &images_;
    sc.colours = colours;
    return sc;
}

} // namespace ns
