/*
 * Draws an LOD model's node tree onto a Canvas and collects picking results in the same pass. A
 * Pass walks the nodes depth-first with an explicit stack. Each entry carries the node, the
 * inherited vector and normal tables, the enclosing switch and DOF numbers, the branch and the
 * accumulated transform. visit pushes children according to the node's kind and draws primitives,
 * lit strings and slots through the area's shared ViewMatrix, ViewState and PenCache, while
 * notePoint writes area hits and the nearest picked vertex into DrawResult and DrawOptions.
 * runPass keeps a second pass from starting on the same area while one runs, and the three entry
 * points differ only in the parts they draw and the start transform.
 */
#include "drawing/DrawLod.h"

#include "drawing/Transform.h"

#include <cstdio>
#include <map>

namespace ns {

// Without a header the scene holds only the model. Colours are limited to the smaller of
// colorCount and the table size. Slots are copied only when parent is valid for the count and for
// all three tables, up to the smaller of nSlot and kMaxSlots.
LodScene lodScene(const LodModel& model, const HdrFile* hdr, int parent) {
    LodScene scene;
    scene.model = &model;
    if (!hdr) return scene;
    scene.colours = std::span<const ColorEntry>(hdr->colors.data(),
                                                std::min<std::size_t>(hdr->colorCount, hdr->colors.size()));
    if (parent >= 0 && uint32_t(parent) < hdr->parentCount && std::size_t(parent) < hdr->parents.size() &&
        std::size_t(parent) < hdr->parentData.size()) {
        std::size_t count = std::min<std::size_t>(hdr->parents[std::size_t(parent)].nSlot, kMaxSlots);
        for (std::size_t k = 0; k < count; ++k) {
            const Position& p = hdr->parentData[std::size_t(parent)].slots[k];
            scene.hdrSlots.push_back({p.x, p.y, p.z});
        }
    }
    return scene;
}

// Shows only the first non-empty error for the life of the latch; an empty error leaves it unset.
void DrawErrorLatch::report(const DrawResult& result, Ui& ui) {
    if (result.error.empty() || shown_) return;
    shown_ = true;
    ui.message(result.error, kInvalidNodeTitle, Icon::Error);
}

namespace {

// Node indices beyond this are not followed, whatever the model's size.
constexpr int kNodeIndexLimit = 24000000;
// The measure axes run this far from the origin, with a labelled tick every 100 units.
constexpr float kMeasureLength = 1000.0f;

// The state a node inherits from its parent. pushedBy is the pushing node (-1 for the root), and
// kNoEnclosing marks no enclosing switch or DOF.
struct DrawStackEntry {
    int node = 0;
    int pushedBy = -1;
    const VectorTable* vectors = nullptr;
    const NormalTable* normals = nullptr;
    int switchNumber = kNoEnclosing;
    int dofNumber = kNoEnclosing;
    int branch = 0;
    Transform3x4 transform;
};

// The text is cut off at 63 characters by snprintf.
std::string formatted(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

std::string number(int value) {
    return std::to_string(value);
}

// Codes (after folding) that carry one colour; the others carry one per vertex.
bool oneColourCode(int code) {
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 10:
    case 11:
    case 14:
        return true;
    default:
        return false;
    }
}

void drawMarkerOverlay(Canvas& c, const ViewState& view, const ViewMatrix& matrix, PenCache& pens,
                       const DrawOptions& opt);

// What a pass does besides the traversal.
enum PassParts : unsigned { kTraversalOnly = 0, kFrame = 1, kOverlays = 2 };

class Pass {
  public:
    // placed_ is true whenever start differs from a default-constructed Transform3x4; DrawLod
    // passes that default, so its points are left unmoved.
    Pass(Canvas& canvas, DrawingArea& area, const LodScene& scene, DrawOptions& options,
         const Transform3x4& start, DrawResult& result)
        : c_(canvas), area_(area), view_(area.view), matrix_(area.matrix), pens_(area.pens),
          model_(*scene.model), scene_(scene), opt_(options), result_(result), start_(start),
          placed_(!(start == Transform3x4{})) {}

    void run(unsigned parts);

  private:
    // Index 0 and indices outside the model are never pushed. A pointer of 0 therefore ends a
    // chain, and the root, which is node 0, is never visited a second time.
    void push(const DrawStackEntry& from, int node, int by) {
        if (node < 1 || node >= model_.nodeCount() || node >= kNodeIndexLimit) return;
        DrawStackEntry e = from;
        e.node = node;
        e.pushedBy = by;
        stack_.push_back(std::move(e));
    }
    // The frame geometry is drawn in: the node transform, or in "DOF Mode" the DOF's own frame with the
    // test turn applied per vertex (the transform of a DOF under test then leaves it out).
    Vec3 inFrame(const DrawStackEntry& e, Vec3 v) const {
        if (!opt_.dofMode) return apply(e.transform, v);
        return placedAt(testTurned(e) ? apply(rotationX(opt_.testAngle), v) : v);
    }
    // Normals take only the linear part of each transform, never the translation.
    Vec3 normalInFrame(const DrawStackEntry& e, Vec3 n) const {
        if (!opt_.dofMode) return applyLinear(e.transform, n);
        Vec3 local = testTurned(e) ? applyLinear(rotationX(opt_.testAngle), n) : n;
        return placed_ ? applyLinear(start_, local) : local;
    }
    // A model point where the scene stands; an unplaced model keeps its points bit for bit.
    Vec3 placedAt(Vec3 p) const { return placed_ ? apply(start_, p) : p; }
    // Only the DOF under test is turned, and only by a non-zero angle.
    bool testTurned(const DrawStackEntry& e) const {
        return e.dofNumber == opt_.testDof && opt_.testAngle != 0.0f;
    }
    // The normal points away from the viewer (θ > 90°): its depth component is positive. A normal
    // exactly across the view direction faces the viewer.
    bool facesAway(const DrawStackEntry& e, Vec3 n) const {
        return matrix_.rotatedOnly(normalInFrame(e, n)).z > 0.0f;
    }
    bool hidden(const DrawStackEntry& e, int index, bool backFaceTest, Vec3 normal) const;
    void visit(const DrawStackEntry& e);
    void drawPrimitive(const DrawStackEntry& e, int index, const Primitive& prim, StockPen pen,
                       bool backFaces);
    void drawLitString(const DrawStackEntry& e, int index, const NodeRecord& node);
    void drawSlot(int index, const NodeRecord& node);
    void useColour(int colour, bool selected);
    void notePoint(int index, int vertex, Vec3 model, Point screen);
    bool nearer(Vec3 a, Vec3 b) const;
    void writeLabels(const std::vector<std::pair<Point, int>>& labels);
    void overlays();
    void projectedCircle(Vec3 p, int radius, StockPen pen);

    Canvas& c_;
    DrawingArea& area_;
    ViewState& view_;
    ViewMatrix& matrix_;
    PenCache& pens_;
    const LodModel& model_;
    const LodScene& scene_;
    DrawOptions& opt_;
    DrawResult& result_;
    const Transform3x4& start_;
    bool placed_;
    std::vector<DrawStackEntry> stack_;
    std::vector<char> isolated_;
    std::vector<char> collected_;
    bool picked_ = false;
    Vec3 pickedPoint_;
    bool failed_ = false;
};

// The view matrix is rebuilt from the view's three angles on every pass. isolated_ flags the
// isolated nodes; collected_ keeps a node from being added to the area hits twice.
void Pass::run(unsigned parts) {
    matrix_.ResetMatrix();
    matrix_.Rotate(view_.Xs, view_.Ys, view_.Zs);
    c_.setTextColor(kBlack);
    pens_.selectBrush(c_, StockBrush::Polygon, area_.background);
    pens_.selectPen(c_, StockPen::Black);
    if (parts & kFrame)
        c_.fillRect(-view_.viewWidth, -view_.viewHeight, view_.viewWidth, view_.viewHeight, area_.background);

    int count = model_.nodeCount();
    isolated_.assign(std::size_t(count), 0);
    for (int i : opt_.isolatedNodes)
        if (i >= 0 && i < count) isolated_[std::size_t(i)] = 1;
    collected_.assign(std::size_t(count), 0);

    if (parts & kFrame) updateZoomScale(view_);
    result_.hits.clear();

    stack_.reserve(1000);
    DrawStackEntry root;
    root.transform = start_;
    stack_.push_back(root);
    // Visits are capped at the node count, so pointers that loop back end after that many visits.
    // A failed visit returns at once, skipping the overlays and the final pen and brush reset.
    for (int visits = 0; !stack_.empty() && visits < count; ++visits) {
        DrawStackEntry e = std::move(stack_.back());
        stack_.pop_back();
        pens_.selectPen(c_, StockPen::Black);
        visit(e);
        if (failed_) return;
    }
    if (parts & kOverlays) overlays();
    pens_.selectPen(c_, StockPen::Black);
    pens_.selectBrush(c_, StockBrush::White, area_.background);
}

// For Root and SubTree nodes, chPtr continues with the current tables while nxPtr gets this node's
// tables. nxPtr is pushed last, so it is visited first.
void Pass::visit(const DrawStackEntry& e) {
    int index = e.node;
    const NodeRecord& n = model_.nodes[std::size_t(index)];
    switch (n.kind()) {
    case NodeKind::Root:
    case NodeKind::SubTree: {
        push(e, n.chPtr, index);
        DrawStackEntry child = e;
        child.vectors = &n.vectors;
        child.normals = &n.normals;
        push(child, n.nxPtr, index);
        break;
    }
    case NodeKind::DOF: {
        push(e, n.chPtr, index);
        DrawStackEntry child = e;
        // Outside DOF mode the test turn is built into the child's transform; in DOF mode it is
        // applied per vertex in inFrame instead, so it is never applied twice.
        child.transform = compose(e.transform, transformFromAxes(n.axisI, n.axisJ, n.axisK, n.translation));
        if (n.dofNumber == opt_.testDof && opt_.testAngle != 0.0f && !opt_.dofMode)
            child.transform = compose(child.transform, rotationX(opt_.testAngle));
        child.vectors = &n.vectors;
        child.normals = &n.normals;
        child.dofNumber = n.dofNumber;
        push(child, n.nxPtr, index);
        break;
    }
    case NodeKind::Switch: {
        push(e, n.chPtr, index);
        int branches = static_cast<int>(n.states.size());
        DrawStackEntry child = e;
        child.switchNumber = n.switchNumber;
        // The switch under test shows only its test branch. An out-of-range test branch is reset
        // to 0 in the options themselves.
        if (opt_.testSwitch != kNoTest && n.switchNumber == opt_.testSwitch) {
            if (opt_.testBranch < 0 || opt_.testBranch >= branches) opt_.testBranch = 0;
            if (branches > 0) {
                child.branch = opt_.testBranch;
                push(child, n.states[std::size_t(opt_.testBranch)], index);
            }
        } else {
            // Branches are pushed in reverse, so branch 0 is visited first.
            for (int b = branches - 1; b >= 0; --b) {
                child.branch = b;
                push(child, n.states[std::size_t(b)], index);
            }
        }
        break;
    }
    case NodeKind::Split: {
        // In eye view with the plane facing away, the back branch is drawn first, and the front
        // one after it; otherwise the front branch comes first.
        bool away = opt_.eyeView && facesAway(e, {n.plane[0], n.plane[1], n.plane[2]});
        push(e, n.chPtr, index);
        // The branch pushed last is drawn first.
        if (away) {
            push(e, n.frontPtr, index);
            push(e, n.backPtr, index);
        } else {
            push(e, n.backPtr, index);
            push(e, n.frontPtr, index);
        }
        break;
    }
    case NodeKind::PT:
    case NodeKind::CP:
        push(e, n.chPtr, index);
        drawPrimitive(e, index, n.prim, StockPen::Black, true);
        break;
    case NodeKind::LP:
        pens_.selectPen(c_, StockPen::Blue);
        push(e, n.chPtr, index);
        drawPrimitive(e, index, n.prim, StockPen::Blue, false);
        break;
    case NodeKind::LitString:
        drawLitString(e, index, n);
        break;
    case NodeKind::Special:
        push(e, n.chPtr, index);
        break;
    case NodeKind::Slot:
        push(e, n.chPtr, index);
        drawSlot(index, n);
        break;
    default:
        // An unknown node kind stops the whole pass with an error.
        result_.error = kInvalidNodeText;
        failed_ = true;
        break;
    }
}

// The conditions are checked in order, and only the first one that applies counts. A hidden node
// is still drawn when it is the selected node, or when it is isolated and on. With isolate set,
// everything else is hidden, and DOF mode hides geometry that lies outside every DOF.
bool Pass::hidden(const DrawStackEntry& e, int index, bool backFaceTest, Vec3 normal) const {
    const NodeRecord& n = model_.nodes[std::size_t(index)];
    bool hide = false;
    if (e.switchNumber >= 0 && e.switchNumber < kSwitchChecks &&
        !opt_.switchVisible[std::size_t(e.switchNumber)])
        hide = true;
    else if (e.dofNumber >= 0 && e.dofNumber < kDofChecks && !opt_.dofVisible[std::size_t(e.dofNumber)])
        hide = true;
    else if (opt_.dofMode && e.dofNumber == kNoEnclosing)
        hide = true;
    else if (!n.nodeOn)
        hide = true;
    else if (opt_.isolate)
        hide = true;
    else if (backFaceTest && opt_.eyeView && facesAway(e, normal))
        hide = true;
    if (!hide) return false;
    if (index == opt_.selectedNode) return false;
    return !(isolated_[std::size_t(index)] && n.nodeOn);
}

// Colour is changed only when filling. The selection pen turns red only if SelectColor succeeded.
void Pass::useColour(int colour, bool selected) {
    if (!opt_.fill) return;
    if (pens_.SelectColor(c_, scene_.colours, colour) && selected) pens_.selectPen(c_, StockPen::Red);
}

void Pass::drawPrimitive(const DrawStackEntry& e, int index, const Primitive& prim, StockPen pen,
                         bool backFaces) {
    // Types 14 and above fold down by 12, so 14 becomes 2 and 15 becomes 3. Only folded codes of 2
    // and above get the back-face test, and only when backFaces is set.
    int code = prim.pType >= 14 ? prim.pType - 12 : prim.pType;
    bool backFaceTest = backFaces && code >= 2;
    if (hidden(e, index, backFaceTest, {prim.plane[0], prim.plane[1], prim.plane[2]})) return;
    if (prim.vertices.empty() || !e.vectors) return;
    bool one = oneColourCode(code);
    bool selected = index == opt_.selectedNode;
    pens_.selectPen(c_, selected ? StockPen::Red : pen);
    if (one) useColour(prim.color, selected);

    const VectorTable& vectors = *e.vectors;
    std::vector<Point> screen;
    std::vector<std::pair<Point, int>> labels;
    int firstColour = -1;
    screen.reserve(prim.vertices.size());
    for (std::size_t i = 0; i < prim.vertices.size(); ++i) {
        int vi = prim.vertices[i];
        // Vertex indices outside the vector table are skipped without a break in the outline.
        if (vi < 0 || std::size_t(vi) >= vectors.size()) continue;
        Vec3 p = inFrame(e, vectors[std::size_t(vi)]);
        int colour = i < prim.colors.size() ? prim.colors[i] : -1;
        if (!one) {
            if (screen.empty()) firstColour = colour;
            useColour(colour, selected);
        }
        // x and y are read back after MoveToPoint or LineToPoint as the projected screen position.
        float x = p.x, y = p.y, z = p.z;
        // Code 0 draws points: each vertex starts a new move and gets a marker circle, and no
        // outline joins them.
        if (code == 0 || screen.empty())
            MoveToPoint(c_, view_, matrix_, x, y, z);
        else
            LineToPoint(c_, view_, matrix_, x, y, z);
        Point s{truncToScreen(x), truncToScreen(y)};
        if (code == 0) {
            DrawCircle(c_, s.x, s.y, view_.markerSize);
            c_.moveTo(s.x, s.y);
        }
        screen.push_back(s);
        if (opt_.vertexNumbers && selected) labels.push_back({s, vi});
        notePoint(index, vi, p, s);
    }
    if (screen.empty()) return;
    // Outlines are closed back to their first vertex. With a colour per vertex, the closing edge
    // uses the first vertex's colour, and a filled polygon is then drawn over the outline with the
    // black or red pen.
    if (code != 0) {
        if (!one) useColour(firstColour, selected);
        c_.lineTo(screen.front().x, screen.front().y);
        if (opt_.fill) {
            pens_.selectPen(c_, selected ? StockPen::Red : StockPen::Black);
            c_.polygon(screen);
        }
    }
    writeLabels(labels);
}

void Pass::drawLitString(const DrawStackEntry& e, int index, const NodeRecord& n) {
    // The colour is chosen from the lit normal: the back colour when it faces away in eye view,
    // the front colour otherwise.
    bool away = opt_.eyeView && facesAway(e, n.litNormal);
    pens_.SelectColor(c_, scene_.colours, away ? n.backColor : n.frontColor);
    // The child is pushed before the hidden test, so a hidden lit string still has its children
    // visited.
    push(e, n.chPtr, index);
    if (hidden(e, index, false, {}) || n.litVertices.empty() || !e.vectors) return;
    bool selected = index == opt_.selectedNode;
    if (selected) pens_.selectPen(c_, StockPen::Red);
    const VectorTable& vectors = *e.vectors;
    std::vector<std::pair<Point, int>> labels;
    bool first = true;
    for (int vi : n.litVertices) {
        if (vi < 0 || std::size_t(vi) >= vectors.size()) continue;
        Vec3 p = inFrame(e, vectors[std::size_t(vi)]);
        float x = p.x, y = p.y, z = p.z;
        if (n.stringType == 0 || first)
            MoveToPoint(c_, view_, matrix_, x, y, z);
        else
            LineToPoint(c_, view_, matrix_, x, y, z);
        Point s{truncToScreen(x), truncToScreen(y)};
        if (n.stringType == 0) {
            DrawCircle(c_, s.x, s.y, view_.markerSize);
            c_.moveTo(s.x, s.y);
        }
        first = false;
        if (opt_.vertexNumbers && selected) labels.push_back({s, vi});
        notePoint(index, vi, p, s);
    }
    writeLabels(labels);
}

void Pass::drawSlot(int index, const NodeRecord& n) {
    if (!opt_.showSlots) return;
    // A slot is drawn as a blue cross 6 units across. notePoint receives vertex -1, so a slot can
    // be an area hit but never a picked vertex.
    Point s = screenPoint(view_, matrix_, placedAt(n.location));
    pens_.selectPen(c_, StockPen::Blue);
    c_.moveTo(s.x - 3, s.y - 3);
    c_.lineTo(s.x + 3, s.y + 3);
    c_.moveTo(s.x + 3, s.y - 3);
    c_.lineTo(s.x - 3, s.y + 3);
    if (opt_.vertexNumbers) c_.text(s.x, s.y, number(n.slotNumber), TextAlign::BaselineLeft);
    notePoint(index, -1, placedAt(n.location), s);
}

void Pass::writeLabels(const std::vector<std::pair<Point, int>>& labels) {
    for (const auto& [s, vi] : labels)
        c_.text(s.x + 3, s.y - 3, number(vi), TextAlign::BaselineLeft);
}

// Each preset view compares the depth along its own axis: for Top the smaller z is nearer, for
// Front the larger x. Any other view gives false, so the first vertex picked is kept.
bool Pass::nearer(Vec3 a, Vec3 b) const {
    switch (view_.lastViewButton) {
    case PresetView::Top:
        return a.z < b.z;
    case PresetView::Bottom:
        return a.z > b.z;
    case PresetView::Left:
        return a.y < b.y;
    case PresetView::Right:
        return a.y > b.y;
    case PresetView::Front:
        return a.x > b.x;
    case PresetView::Back:
        return a.x < b.x;
    }
    return false;
}

// The pick rectangle is in device coordinates and includes its edges. Area picks record each node
// once, up to kMaxAreaHits; vertex picks keep the nearest vertex by nearer(), and the first hit is
// always taken.
void Pass::notePoint(int index, int vertex, Vec3 model, Point screen) {
    // The marked vertex follows its node, so the overlay stays on it after the model moved.
    if (vertex >= 0 && index == opt_.markNode && vertex == opt_.markVertex) opt_.markPoint = model;
    if (!opt_.pickActive) return;
    Point d = deviceOf(view_, screen.x, screen.y);
    const IntRect& r = opt_.pickRect;
    if (d.x < r.left || d.x > r.right || d.y < r.top || d.y > r.bottom) return;
    if (!opt_.pickVertices) {
        if (result_.hits.size() < std::size_t(kMaxAreaHits) && !collected_[std::size_t(index)]) {
            collected_[std::size_t(index)] = 1;
            result_.hits.push_back(index);
        }
        return;
    }
    if (vertex < 0) return;
    if (picked_ && !nearer(model, pickedPoint_)) return;
    picked_ = true;
    pickedPoint_ = model;
    opt_.markNode = index;
    opt_.markVertex = vertex;
    opt_.markPoint = model;
    result_.vertexMarked = true;
}

void Pass::projectedCircle(Vec3 p, int radius, StockPen pen) {
    Point s = screenPoint(view_, matrix_, p);
    pens_.selectPen(c_, pen);
    DrawCircle(c_, s.x, s.y, radius);
}

// Edit mode 3 rings the marked vertex with two circles. The other non-zero modes outline the
// polygons under construction, in ascending polygon number as the map orders them, and ring the
// vector of the current pair.
void Pass::overlays() {
    int size = view_.markerSize;
    if (opt_.editMode == 3) {
        if (opt_.markNode >= 0 && opt_.markVertex >= 0) {
            projectedCircle(opt_.markPoint, size, StockPen::Green);
            projectedCircle(opt_.markPoint, size / 2, StockPen::Blue);
        }
    } else if (opt_.editMode != 0) {
        // Polygons under construction, through the new vectors, each in the order of its pairs.
        std::map<int, std::vector<Point>> outlines;
        for (const PolygonVertex& pv : opt_.polygonVertices)
            if (pv.vector >= 0 && std::size_t(pv.vector) < opt_.newVectors.size())
                outlines[pv.polygon].push_back(
                    screenPoint(view_, matrix_, opt_.newVectors[std::size_t(pv.vector)]));
        for (const auto& [polygon, outline] : outlines) {
            pens_.selectPen(c_, polygon == opt_.currentPolygon ? StockPen::Magenta : StockPen::Red);
            c_.moveTo(outline.front().x, outline.front().y);
            for (std::size_t k = 1; k < outline.size(); ++k)
                c_.lineTo(outline[k].x, outline[k].y);
            // An outline of one point gets no closing line.
            if (outline.size() > 1) c_.lineTo(outline.front().x, outline.front().y);
        }
        if (opt_.currentPair >= 0 && std::size_t(opt_.currentPair) < opt_.polygonVertices.size()) {
            int v = opt_.polygonVertices[std::size_t(opt_.currentPair)].vector;
            if (v >= 0 && std::size_t(v) < opt_.newVectors.size())
                projectedCircle(opt_.newVectors[std::size_t(v)], size, StockPen::Blue);
        }
    }
    // The header's slots are drawn as small cyan circles, moved with the model when it is placed.
    if (opt_.showHdrSlots)
        for (const Vec3& p : scene_.hdrSlots)
            projectedCircle(placedAt(p), 3, StockPen::Cyan);
    drawMarkerOverlay(c_, view_, matrix_, pens_, opt_);
}

void drawMarkerOverlay(Canvas& c, const ViewState& view, const ViewMatrix& matrix, PenCache& pens,
                       const DrawOptions& opt) {
    if (!opt.markers) return;

    if (opt.measure) {
        const float L = kMeasureLength;
        const Vec3 ends[2] = {{0, 0, -L}, {L, 0, 0}};
        for (const Vec3& end : ends) {
            pens.selectPen(c, StockPen::Red);
            float x = 0, y = 0, z = 0;
            MoveToPoint(c, view, matrix, x, y, z);
            x = end.x, y = end.y, z = end.z;
            LineToPoint(c, view, matrix, x, y, z);
            Point s{truncToScreen(x), truncToScreen(y)};
            pens.selectPen(c, StockPen::Blue);
            DrawCircle(c, s.x, s.y, 6);
            c.text(s.x, s.y, formatted("%5.0f ft", double(L)), TextAlign::BaselineLeft);
        }
        // int(1000 * 0.01) is 10, so k runs from 1 to 9 and the tick labels read 100 to 900 along
        // both measure axes.
        int ticks = int(L * 0.01f);
        for (int k = 1; k < ticks; ++k) {
            float d = float(k) * 100.0f;
            for (Vec3 p : {Vec3{0, 0, -d}, Vec3{d, 0, 0}}) {
                Point s = screenPoint(view, matrix, p);
                c.text(s.x, s.y, formatted("%5.0f", double(d)), TextAlign::BaselineLeft);
            }
        }
    }

    Point o = screenPoint(view, matrix, {0, 0, 0});
    pens.selectPen(c, StockPen::Red);
    DrawCircle(c, o.x, o.y, 6);
    DrawCircle(c, o.x, o.y, 3);
    pens.selectPen(c, StockPen::Black);
    DrawCircle(c, o.x, o.y, 3);

    int w = view.viewWidth, h = view.viewHeight;
    // The axis triad sits up and left of the bottom-right corner: for a view width of 700, cx is
    // 350 - 100 = 250, and each half-axis is 700 / 12 = 58 units long.
    int cx = w / 2 - w / 7, cy = h / 2 - h / 7;
    float len = float(w / 12);
    static const char* const names[3][2] = {{"-X", "X"}, {"-Y", "Y"}, {"-Z", "Z"}};
    pens.selectPen(c, StockPen::Triad);
    c.setTextColor(kBlue);
    for (int axis = 0; axis < 3; ++axis) {
        const auto& row = matrix.R[std::size_t(axis)];
        // Each axis is drawn from its rotated x and y components, with the "-" label at the
        // negative end.
        int dx = truncToScreen(row[0] * len), dy = truncToScreen(row[1] * len);
        c.moveTo(cx - dx, cy - dy);
        c.lineTo(cx + dx, cy + dy);
        c.text(cx - dx, cy - dy, names[axis][0], TextAlign::Centre);
        c.text(cx + dx, cy + dy, names[axis][1], TextAlign::Centre);
    }
    c.setTextColor(kBlack);

    // Ticks on the borders at one sixth, one half and five sixths.
    pens.selectPen(c, StockPen::Blue);
    // For a width of 700, left is -350 and right is 349, and the ticks fall at -234, 0 and 233,
    // each 25 units long.
    int left = -(w / 2), top = -(h / 2), right = w - 1 - w / 2, bottom = h - 1 - h / 2;
    for (int k : {1, 3, 5}) {
        int x = left + w * k / 6, y = top + h * k / 6;
        c.moveTo(x, top);
        c.lineTo(x, top + 25);
        c.moveTo(x, bottom);
        c.lineTo(x, bottom - 25);
        c.moveTo(left, y);
        c.lineTo(left + 25, y);
        c.moveTo(right, y);
        c.lineTo(right - 25, y);
    }
}

// Sets the flag for the life of the object and clears it on every way out, early returns included.
struct RunningFlag {
    explicit RunningFlag(bool& f) : flag(f) { flag = true; }
    ~RunningFlag() { flag = false; }
    bool& flag;
};

} // namespace

namespace {

DrawResult runPass(Canvas& canvas, DrawingArea& area, const LodScene& scene, DrawOptions& options,
                   const Transform3x4& start, unsigned parts) {
    DrawResult result;
    // No model, an empty model, or a pass already running on this area returns the result without
    // setting ran.
    if (!scene.model || scene.model->empty() || area.passRunning) return result;
    RunningFlag running(area.passRunning);
    result.ran = true;
    Pass(canvas, area, scene, options, start, result).run(parts);
    return result;
}

} // namespace

DrawResult DrawLod(Canvas& canvas, DrawingArea& area, const LodScene& scene, DrawOptions& options) {
    // A full redraw: background fill, zoom update, traversal and overlays, with the model left
    // unplaced.
    return runPass(canvas, area, scene, options, Transform3x4{}, kFrame | kOverlays);
}

DrawResult DrawLodModel(Canvas& canvas, DrawingArea& area, const LodScene& scene, DrawOptions& options,
                        const Transform3x4& start) {
    // Traversal only, placed by start: no background fill, zoom update or overlays.
    return runPass(canvas, area, scene, options, start, kTraversalOnly);
}

void DrawMarkers(Canvas& canvas, DrawingArea& area, const DrawOptions& options) {
    // Skipped while a pass runs on the area. Otherwise it rebuilds the matrix itself, since no
    // pass does it here.
    if (area.passRunning) return;
    area.matrix.ResetMatrix();
    area.matrix.Rotate(area.view.Xs, area.view.Ys, area.view.Zs);
    drawMarkerOverlay(canvas, area.view, area.matrix, area.pens, options);
    area.pens.selectPen(canvas, StockPen::Black);
}

} // namespace ns
