/*
 * Builds simple solid parts, namely wheels, cylinders and three kinds of cone, as polygon nodes in
 * a node clipboard, all under a first SubTree node whose vector table holds every vertex. MakePart
 * starts a new assembly and AppendPart continues one whose last part ends in a ring, joining to
 * that ring's vertices; both go through addPart, which checks the fields (readInput), computes
 * vertices and polygons (buildPart) and stores a PartRecord that UndoPart later uses to cut the
 * clipboard back. PartsFactoryState holds the typed fields, the parts, the assembly lines and the
 * button enabling; savePartsTo and exitPartsFactory write the clipboard as a block file. The
 * preview section projects the polygons through the state's matrix and turns clicks in a 3 by 3
 * zone grid into zoom, rotation or pan steps.
 */
#include "partsfactory/PartsFactory.h"

#include "drawing/Pens.h"
#include "drawing/Transform.h"
#include "lodmodel/BlockFile.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace ns {

const char* const kEndPlateNames[4] = {"None", "Left End", "Right End", "Both Ends"};

const char* partKindName(PartKind kind) {
    switch (kind) {
    case PartKind::Wheel:
        return "Wheel";
    case PartKind::Cylinder:
        return "Cylinder";
    case PartKind::Nose:
        return "Cone - Nose";
    case PartKind::Intake:
        return "Cone - Intake";
    case PartKind::Exhaust:
        return "Cone - Exhaust";
    }
    // A kind outside the switch gets an empty name.
    return "";
}

bool isCone(PartKind kind) {
    return kind == PartKind::Nose || kind == PartKind::Intake || kind == PartKind::Exhaust;
}

// Width is enabled only for a wheel, Radius #2 only for a cylinder, and Length for every kind
// except a wheel.
FieldEnabling enabledFields(PartKind kind) {
    FieldEnabling e;
    e.width = kind == PartKind::Wheel;
    e.radius2 = kind == PartKind::Cylinder;
    e.length = kind != PartKind::Wheel;
    return e;
}

namespace {

constexpr const char* kSidesTitle = "Error - Number of Sides";
constexpr const char* kPlatesTitle = "Error - Number of End Plates";
constexpr const char* kRadiusTitle = "Error - Radius";
constexpr int32_t kPartPType = 5; // per-vertex colours and normals, plane present

std::string fixed3(float v) {
    return formatText("%6.3f", double(v));
}

bool refuse(Ui& ui, const std::string& text, const char* title) {
    ui.message(text, title, Icon::Error);
    return false;
}

// A part ends in a ring that the next part can continue: wheels, cylinders and an exhaust made first.
bool endsInRing(const PartRecord& r) {
    // vectorsBefore is 0 only for the first part, whose SubTree starts with no vectors, so an
    // exhaust made first ends in its ring while any appended cone ends at its apex.
    return !isCone(r.kind) || (r.kind == PartKind::Exhaust && r.vectorsBefore == 0);
}

// What a part is made of, read from the fields and checked.
struct PartInput {
    int sides = 0;
    int plates = 0;
    float r1 = 0, r2 = 0, L = 0;
    Vec3 start;
    float bendY = 0, bendZ = 0;
};

// A number field; an entry that is no number is refused under the field's title.
std::optional<float> decimalField(const std::string& text, const char* name, const char* title, Ui& ui) {
    // The 1e30 bound keeps the value inside float range, and a NaN fails the test too, since any
    // comparison with it is false.
    auto v = parseWholeDecimal(text);
    if (v && std::fabs(*v) <= 1e30) return float(*v);
    refuse(ui, formatText("%s must be a number.", name), title);
    return std::nullopt;
}

// Reads the fields in the order of the dialog's checks; every failure shows its message.
std::optional<PartInput> readInput(const PartsFactoryState& s, bool append, Ui& ui) {
    PartInput in;
    const PartFields& f = s.fields;
    // The side checks run in this order: a whole number, equal to the assembly's sides when
    // appending, then the upper limit, then the lower one; the first failure shows its message and
    // stops.
    auto sides = parseWholeInteger(f.sides);
    if (!sides) {
        refuse(ui, "Sides must be a whole number.", kSidesTitle);
        return std::nullopt;
    }
    // An appended part joins the previous ring vertex by vertex, so its side count must equal the
    // one stored by the last part.
    if (append && *sides != s.sides) {
        refuse(ui, "Appended parts sides must be equal.", kSidesTitle);
        return std::nullopt;
    }
    if (*sides > kMaxPartSides) {
        refuse(ui, "Only 24 sides allowed for a part with an end plate.", kSidesTitle);
        return std::nullopt;
    }
    if (*sides < kMinPartSides) {
        refuse(ui, "3 sides minimum allowed for parts.", kSidesTitle);
        return std::nullopt;
    }
    in.sides = int(*sides);
    // An end plate value outside None to Both is treated as None.
    in.plates = f.endPlates >= kPlatesNone && f.endPlates <= kPlatesBoth ? f.endPlates : kPlatesNone;

    const bool cone = isCone(s.kind);
    if (append) {
        if (in.plates == kPlatesLeft || in.plates == kPlatesBoth) {
            refuse(ui, "Only Right end plate allowed on an appended part.", kPlatesTitle);
            return std::nullopt;
        }
        // An appended cone gets no plate, and every appended part starts at the previous part's
        // end radius instead of reading Radius #1.
        if (cone) in.plates = kPlatesNone;
        in.r1 = s.endRadius;
    } else {
        if (cone && in.plates == kPlatesBoth) {
            refuse(ui, "Only 1 end plate on a cone.", kPlatesTitle);
            return std::nullopt;
        }
        auto r1 = decimalField(f.radius1, "Radius #1", kRadiusTitle, ui);
        if (!r1) return std::nullopt;
        // The negated test also refuses zero and negative radii.
        if (!(*r1 > 0)) {
            refuse(ui, "Radius #1 must be greater than zero.", kRadiusTitle);
            return std::nullopt;
        }
        in.r1 = *r1;
    }
    if (s.kind == PartKind::Wheel) {
        auto w = decimalField(f.width, "Width", "Error - Width", ui);
        if (!w) return std::nullopt;
        if (!(*w > 0)) {
            refuse(ui, "Width must be greater than zero.", "Error - Width");
            return std::nullopt;
        }
        // A wheel is built like a cylinder of constant radius whose length is its width.
        in.r2 = in.r1;
        in.L = *w;
    } else {
        if (s.kind == PartKind::Cylinder) {
            auto r2 = decimalField(f.radius2, "Radius #2", kRadiusTitle, ui);
            if (!r2) return std::nullopt;
            if (!(*r2 > 0)) {
                refuse(ui, "Radius #2 must be greater than zero.", kRadiusTitle);
                return std::nullopt;
            }
            in.r2 = *r2;
        } else {
            in.r2 = in.r1;
        }
        auto L = decimalField(f.length, "Length", "Error - Length", ui);
        if (!L) return std::nullopt;
        in.L = *L;
    }
    auto x = decimalField(f.x, "X", "Error - Offsets", ui);
    if (!x) return std::nullopt;
    auto y = decimalField(f.y, "Y", "Error - Offsets", ui);
    if (!y) return std::nullopt;
    auto z = decimalField(f.z, "Z", "Error - Offsets", ui);
    if (!z) return std::nullopt;
    auto by = decimalField(f.bendY, "Bend Y", "Error - Bend", ui);
    if (!by) return std::nullopt;
    auto bz = decimalField(f.bendZ, "Bend Z", "Error - Bend", ui);
    if (!bz) return std::nullopt;
    // Bend Y and Bend Z are read only after all offsets parse, so an error in X stops before the
    // bends are checked.
    in.start = {*x, *y, *z};
    in.bendY = *by;
    in.bendZ = *bz;
    return in;
}

// The new vectors and polygons of one part, vertex numbers counted in the SubTree's table.
struct PartGeometry {
    std::vector<Vec3> vectors;
    std::vector<std::vector<int32_t>> polygons;
    Vec3 nextStart;
};

Vec3 add(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// Builds one part in the SubTree's numbering, where V is the number of vectors already in the
// table. Each ring holds n points around the x axis at x offset a: angle 0 gives (S.y, S.z − r)
// and 90 degrees gives (S.y − r, S.z), with a step of 360/n, 90 degrees for n = 4. The branches
// are: new wheel or cylinder, new nose or intake, new exhaust, appended wheel or cylinder,
// appended cone.
PartGeometry buildPart(PartKind kind, const PartInput& in, int V, bool append) {
    PartGeometry g;
    const int n = in.sides;
    const Vec3 S = in.start;
    // Without a bend the points are used as computed, so that they stay exact.
    const bool bent = in.bendY != 0.0f || in.bendZ != 0.0f;
    // The rotation turns points about the part's start S, so a bent part still begins at S.
    const Transform3x4 rotation = rotationAbout(in.bendY, 0.0f, in.bendZ, S);
    auto turn = [&](Vec3 p) { return bent ? apply(rotation, p) : p; };
    auto ring = [&](float a, float r) {
        const float step = 360.0f / float(n);
        float theta = 0.0f;
        for (int i = 0; i < n; ++i) {
            const float rad = theta * kDegToRad;
            g.vectors.push_back(turn({S.x + a, S.y - r * std::sin(rad), S.z - r * std::cos(rad)}));
            theta += step;
        }
    };
    // The next part starts L along the x axis from this one's start, turned with the bend.
    g.nextStart = turn({S.x + in.L, S.y, S.z});
    // The apex lies L beyond (nose, exhaust) or before (intake) the part's end, along its bent axis.
    const Vec3 axial{kind == PartKind::Intake ? -in.L : in.L, 0.0f, 0.0f};
    const Vec3 apexOffset = bent ? applyLinear(rotation, axial) : axial;
    const Vec3 apex = add(g.nextStart, apexOffset);
    auto poly = [&](std::vector<int32_t> v) { g.polygons.push_back(std::move(v)); };
    // For n = 4, countdown(3) gives 3, 2, 1, 0: the first ring wound backwards.
    auto countdown = [&](int from) { // from, from - 1, ..., from - n + 1
        std::vector<int32_t> v;
        for (int i = 0; i < n; ++i)
            v.push_back(from - i);
        return v;
    };
    auto countup = [&](int from) {
        std::vector<int32_t> v;
        for (int i = 0; i < n; ++i)
            v.push_back(from + i);
        return v;
    };

    // Vertices 0 to n−1 form the first ring and n to 2n−1 the second; for n = 4 the side quads are
    // {0,1,5,4}, {1,2,6,5}, {2,3,7,6} and the closing {3,0,4,7}.
    if (!append && !isCone(kind)) {
        ring(0.0f, in.r1);
        ring(in.L, in.r2);
        if (in.plates == kPlatesLeft || in.plates == kPlatesBoth) poly(countdown(n - 1));
        if (in.plates == kPlatesRight || in.plates == kPlatesBoth) poly(countup(n));
        for (int s = 0; s + 1 < n; ++s)
            poly({s, s + 1, n + s + 1, n + s});
        poly({n - 1, 0, n, 2 * n - 1});
    } else if (!append && kind != PartKind::Exhaust) {
        ring(in.L, in.r1);
        g.vectors.push_back(apex);
        if (in.plates != kPlatesNone) poly(countdown(n - 1));
        for (int s = 0; s + 1 < n; ++s)
            poly({s, s + 1, n});
        poly({n - 1, 0, n});
    } else if (!append) {
        g.vectors.push_back(apex);
        ring(in.L, in.r1);
        // The ring 1..n, wound opposite to the nose's plate as the exhaust's triangles are.
        if (in.plates != kPlatesNone) poly(countup(1));
        for (int s = 0; s + 1 < n; ++s)
            poly({s + 2, s + 1, 0});
        poly({1, n, 0});
    } else if (!isCone(kind)) {
        ring(in.L, in.r2);
        if (in.plates == kPlatesRight) poly(countup(V));
        for (int s = 0; s + 1 < n; ++s)
            poly({V - n + s, V - n + s + 1, V + s + 1, V + s});
        poly({V - 1, V - n, V, V + n - 1});
    } else {
        g.vectors.push_back(apex);
        for (int s = 0; s + 1 < n; ++s)
            poly({V - n + s, V - n + s + 1, V});
        poly({V - 1, V - n, V});
    }
    return g;
}

// The normal list repeats the vertex indexes, which works because addPart sizes the SubTree's
// normals to match its vectors. The length computed by createPrimitiveTables is not used.
NodeRecord partPolygon(const std::vector<int32_t>& vertices, int position) {
    NodeRecord node;
    node.vft = vftOfKind(NodeKind::CP);
    node.tag = tagOfKind(NodeKind::CP);
    node.chPtr = position + 1;
    int64_t length = 0;
    createPrimitiveTables(node.prim, kPartPType, int32_t(vertices.size()), length);
    node.prim.vertices = vertices;
    node.prim.normals = vertices;
    return node;
}

NodeRecord assemblySubTree() {
    NodeRecord node;
    node.vft = vftOfKind(NodeKind::SubTree);
    node.tag = tagOfKind(NodeKind::SubTree);
    node.chPtr = -1;
    node.nxPtr = 1;
    return node;
}

// The count display callback is optional; the state's node count is updated either way.
void showCount(PartsFactoryState& s, PartsFactoryContext& cx) {
    s.nodeCount = cx.clipboard.count();
    if (cx.showClipboardCount) cx.showClipboardCount(s.nodeCount);
}

// The fields get "%6.3f" text, so 2.5 becomes " 2.500".
void showStart(PartsFactoryState& s, Vec3 p) {
    s.fields.x = fixed3(p.x);
    s.fields.y = fixed3(p.y);
    s.fields.z = fixed3(p.z);
}

bool addPart(PartsFactoryState& s, PartsFactoryContext& cx, bool append) {
    // Appending needs an existing part whose end is a ring and a clipboard that still holds nodes.
    if (append && (s.parts.empty() || !s.appendEnabled || cx.clipboard.empty())) {
        refuse(cx.ui, "No part can be appended: the assembly does not end in a ring.", "Error - Append Part");
        return false;
    }
    // The fields are checked before the replace question, so a typing error is reported without
    // asking first.
    auto in = readInput(s, append, cx.ui);
    if (!in) return false;
    // Answering No leaves the parts and the clipboard untouched.
    if (!append && !s.parts.empty()) {
        if (cx.ui.ask(
                "You are about to replace parts already made and stored in the Clipboard.\nDo you wish to "
                "continue?",
                "Caution - Potential Data Loss", Icon::Warning, Buttons::YesNo) != Answer::Yes)
            return false;
        s.assembly.clear();
        s.nodeCount = 0;
    }
    if (!append) {
        cx.clipboard.clear();
        cx.clipboard.holdsBlock = false;
        s.parts.clear();
        // A new assembly starts with its SubTree as the only node, so the first part gets V = 0.
        cx.clipboard.nodes.push_back(assemblySubTree());
    }
    // This relies on the clipboard's first node being the SubTree pushed by MakePart.
    NodeRecord& sub = cx.clipboard.nodes.front();
    const int V = int(sub.vectors.size());
    PartGeometry g = buildPart(s.kind, *in, V, append);
    sub.vectors.insert(sub.vectors.end(), g.vectors.begin(), g.vectors.end());
    // Normals are sized to the vectors so each vertex index used as a normal index has a slot.
    sub.normals.resize(sub.vectors.size());
    for (const auto& polygon : g.polygons)
        cx.clipboard.nodes.push_back(partPolygon(polygon, cx.clipboard.count()));

    // The record keeps what UndoPart needs: the vector count before the part, its start, its first
    // radius and how many polygon nodes it added.
    PartRecord record;
    record.vectorsBefore = V;
    record.start = in->start;
    record.radius = in->r1;
    record.polygons = int(g.polygons.size());
    record.kind = s.kind;
    s.parts.push_back(record);
    s.sides = in->sides;

    // Cones are built with r1 only, so their end radius is r1; wheels and cylinders end at r2.
    const float end = isCone(s.kind) ? in->r1 : in->r2;
    s.endRadius = end;
    s.fields.radius1 = s.fields.radius2 = fixed3(end);
    showStart(s, g.nextStart);
    s.assembly.push_back(formatText("%s - %d nodes | R = %6.3f L = %6.3f", partKindName(s.kind),
                                    record.polygons, double(end), double(in->L)));
    showCount(s, cx);
    s.saved = false;
    s.undoEnabled = s.saveEnabled = true;
    // Append stays enabled only while the last part ends in a ring.
    s.appendEnabled = endsInRing(record);
    cx.ui.beep(Beep::Default);
    return true;
}

} // namespace

void choosePartKind(PartsFactoryState& state, PartKind kind) {
    state.kind = kind;
    state.enabled = enabledFields(kind);
    // A wheel defaults to plates at both ends; every other kind to none.
    state.fields.endPlates = kind == PartKind::Wheel ? kPlatesBoth : kPlatesNone;
}

// Clears the clipboard and the state, then sets up the preview: wheel kind, view sized to the
// area, viewing matrix and neutral zoom.
void openPartsFactory(PartsFactoryState& state, PartsFactoryContext& cx, int areaWidth, int areaHeight) {
    cx.clipboard.clear();
    cx.clipboard.holdsBlock = false;
    state = PartsFactoryState{};
    choosePartKind(state, PartKind::Wheel);
    state.areaWidth = areaWidth;
    state.areaHeight = areaHeight;
    state.view = ViewState{};
    state.view.viewWidth = areaWidth;
    state.view.viewHeight = areaHeight;
    state.view.viewRect = previewZoneArea(areaWidth, areaHeight);
    SetViewingSystem(state.viewing, state.matrix, state.view.Xs, state.view.Ys, cx.ui);
    setZoomLevel(state.view, kNeutralZoomLevel);
    showCount(state, cx);
}

bool MakePart(PartsFactoryState& state, PartsFactoryContext& cx) {
    return addPart(state, cx, false);
}

bool AppendPart(PartsFactoryState& state, PartsFactoryContext& cx) {
    return addPart(state, cx, true);
}

bool UndoPart(PartsFactoryState& state, PartsFactoryContext& cx) {
    if (state.parts.empty()) return false;
    const PartRecord record = state.parts.back();
    state.parts.pop_back();
    if (!state.assembly.empty()) state.assembly.pop_back();
    auto& nodes = cx.clipboard.nodes;
    // The last part's polygon nodes are dropped from the end; the min keeps the count from going
    // below zero. With the vectors cut back to vectorsBefore, the SubTree returns to its state
    // before the part.
    nodes.resize(nodes.size() - std::min<std::size_t>(nodes.size(), std::size_t(record.polygons)));
    if (!nodes.empty()) {
        nodes.front().vectors.resize(std::size_t(record.vectorsBefore));
        nodes.front().normals.resize(std::size_t(record.vectorsBefore));
    }
    // A clipboard left with at most the SubTree is cleared completely.
    if (cx.clipboard.count() <= 1) cx.clipboard.clear();
    // For an appended part the stored radius is the previous end radius, so the fields and
    // endRadius return to where the previous part ended.
    state.fields.radius1 = state.fields.radius2 = fixed3(record.radius);
    state.endRadius = record.radius;
    showStart(state, record.start);
    if (state.parts.empty()) {
        state.undoEnabled = state.appendEnabled = state.saveEnabled = false;
    } else {
        // The kind and enabled fields go back to those of the part now last.
        state.kind = state.parts.back().kind;
        state.enabled = enabledFields(state.kind);
        state.appendEnabled = endsInRing(state.parts.back());
    }
    showCount(state, cx);
    state.saved = false;
    return true;
}

bool savePartsTo(PartsFactoryState& state, PartsFactoryContext& cx) {
    // Nothing is written when saving is disabled or the clipboard holds nothing.
    if (!state.saveEnabled || cx.clipboard.empty()) return false;
    const bool written = blockExportCommand(cx.clipboard, cx.store, cx.startFolder, cx.ui);
    // Once a save succeeds, saved stays true even if a later write fails.
    state.saved = state.saved || written;
    return written;
}

int exitPartsFactory(PartsFactoryState& state, PartsFactoryContext& cx) {
    // The prompt appears only when nodes exist and were not saved; answering No leaves saved
    // false.
    if (state.nodeCount > 0 && !state.saved &&
        cx.ui.ask(
            "The Subtree and nodes for this Part are on the Clipboard.\nDo you want to save the Part to a "
            "Block file?",
            "Data Save Options", Icon::Question, Buttons::YesNo) == Answer::Yes)
        state.saved = blockExportCommand(cx.clipboard, cx.store, cx.startFolder, cx.ui);
    // A non-empty clipboard is marked as holding a block before the factory closes; the result is
    // 1 in every case.
    if (!cx.clipboard.empty()) cx.clipboard.holdsBlock = true;
    return 1;
}

// ---- Preview ----

IntRect previewZoneArea(int areaWidth, int areaHeight) {
    return {4, 6, areaWidth - 6, areaHeight - 4};
}

// The scale is 50 at the neutral level, multiplied by 1.2 for each level below it and divided for
// each above: two levels below gives 50 × 1.44 = 72.
float previewScale(int zoomLevel) {
    float scale = 50.0f;
    for (int level = zoomLevel; level < kNeutralZoomLevel; ++level)
        scale *= 1.2f;
    for (int level = zoomLevel; level > kNeutralZoomLevel; --level)
        scale /= 1.2f;
    return scale;
}

Point previewPoint(const PartsFactoryState& state, Vec3 p) {
    const Vec3 q = state.matrix.transformed(p);
    const float scale = previewScale(state.view.zoomLevel);
    // Clamping to ±1e9 keeps the conversion to int inside its range at extreme zoom or pan.
    auto clampInt = [](float v) { return int(std::clamp(v, -1e9f, 1e9f)); };
    return {clampInt((q.x + state.view.panX) * scale), clampInt((q.y + state.view.panY) * scale)};
}

void drawPartsPreview(PartsFactoryState& state, const NodeClipboard& clipboard, Canvas& canvas,
                      Rgb background) {
    const int w = state.areaWidth, h = state.areaHeight;
    // Half-pixel logical units with the origin at the centre.
    canvas.setMapping(w / 2, h / 2, 0.5);
    // Fewer than two nodes means no polygon beyond the SubTree, so only the background is painted.
    if (clipboard.count() < 2) {
        canvas.fillRect(-w, -h, w, h, background);
        return;
    }
    // The matrix is rebuilt from the view's angles at each paint, and previewPoint uses this
    // rebuilt matrix.
    state.matrix.ResetMatrix();
    state.matrix.Rotate(state.view.Xs, state.view.Ys, state.view.Zs);
    canvas.fillRect(-w, -h, w, h, background);
    const VectorTable& vectors = clipboard.nodes.front().vectors;
    canvas.setPen(kBlack, 1);
    canvas.setBrush(kPolygonGrey);
    for (const NodeRecord& node : clipboard.nodes) {
        // Only primitive nodes are drawn, and vertex indexes outside the SubTree's table are
        // skipped.
        if (!isPrimitiveNode(node.kind())) continue;
        std::vector<Point> points;
        for (int32_t v : node.prim.vertices)
            if (v >= 0 && std::size_t(v) < vectors.size())
                points.push_back(previewPoint(state, vectors[std::size_t(v)]));
        if (points.empty()) continue;
        // Filling needs the fill option and at least three points; the outline is drawn always and
        // closed back to the first point.
        if (state.fill && points.size() > 2) canvas.polygon(points);
        canvas.moveTo(points[0].x, points[0].y);
        for (std::size_t k = 1; k < points.size(); ++k)
            canvas.lineTo(points[k].x, points[k].y);
        canvas.lineTo(points[0].x, points[0].y);
    }
    // Guide lines through the centre of the area.
    canvas.setPen(kBlue, 1);
    canvas.moveTo(-w, 0);
    canvas.lineTo(w, 0);
    canvas.moveTo(0, -h);
    canvas.lineTo(0, h);
}

bool previewPress(PartsFactoryState& state, int mx, int my, bool rightButton) {
    const IntRect area = previewZoneArea(state.areaWidth, state.areaHeight);
    const ClickZone z = clickZoneIn(area, area.height(), mx, my);
    // Zones 1 to 9 form a 3 by 3 grid; a press outside them changes nothing and returns false.
    if (z.zone < 1 || z.zone > 9) return false;
    ViewState& v = state.view;
    // The centre zone zooms: left button in, right button out.
    if (z.zone == 5) return rightButton ? zoomOut(v) : zoomIn(v);
    // The right button pans even when pan mode is off.
    const bool pan = rightButton || state.panMode;
    auto step = [&](Arrow a) { arrowStep(v, a, pan); };
    // Corner zones take two steps, except that the far edge of the top corners spins the view
    // instead.
    switch (z.zone) {
    case 1:
        if (z.farLeft) {
            step(Arrow::SpinLeft);
        } else {
            step(Arrow::Up);
            step(Arrow::Left);
        }
        break;
    case 2:
        step(Arrow::Up);
        break;
    case 3:
        if (z.farRight) {
            step(Arrow::SpinRight);
        } else {
            step(Arrow::Up);
            step(Arrow::Right);
        }
        break;
    case 4:
        step(Arrow::Left);
        break;
    case 6:
        step(Arrow::Right);
        break;
    case 7:
        step(Arrow::Down);
        step(Arrow::Left);
        break;
    case 8:
        step(Arrow::Down);
        break;
    case 9:
        step(Arrow::Down);
        step(Arrow::Right);
        break;
    }
    return true;
}

void previewPreset(PartsFactoryState& state, PresetView preset) {
    applyPresetView(state.view, preset);
}

void previewCenter(PartsFactoryState& state) {
    state.view.panX = state.view.panY = state.view.panZ = 0;
}

// A reset combines centring, neutral zoom and the top preset view.
void previewReset(PartsFactoryState& state) {
    previewCenter(state);
    setZoomLevel(state.view, kNeutralZoomLevel);
    applyPresetView(state.view, PresetView::Top);
}

} // namespace ns
