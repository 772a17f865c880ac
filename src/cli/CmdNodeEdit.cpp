// node-edit: runs the steps of a node's property dialog and the editors it opens (one step per button or
// field group) on one LOD, then writes the result to a file of its own. The object database is only read.
#include "cli/CmdModelSource.h"
#include "cli/Command.h"
#include "lodediting/DofEditor.h"
#include "lodediting/NodeDialogs.h"
#include "lodediting/TableEditors.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <sstream>

namespace ns::cli {
namespace {

// Splits a step on any whitespace. A blank step gives an empty list, which run skips, so "select
// 2; ; accept" holds two steps.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// parseWholeInteger's value is narrowed to int only when it fits, so an out-of-range number fails
// instead of wrapping.
std::optional<int> whole(const std::string& text) {
    auto v = parseWholeInteger(text);
    if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
    return int(*v);
}

// "2,5", "3-7" or a mix.
std::optional<std::vector<int>> rowList(const std::string& text) {
    // Each comma item is one row or an inclusive range. The dash is looked for from the second
    // character, so a leading minus stays a sign: "-3" is one row and "-3-2" gives -3 to 2.
    // "2,5,3-4" gives 2, 5, 3, 4 in that order. A reversed range, a span over a million and an
    // empty result are all refused.
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        std::size_t dash = item.find('-', 1);
        if (dash == std::string::npos) {
            auto n = whole(item);
            if (!n) return std::nullopt;
            out.push_back(*n);
        } else {
            auto a = whole(item.substr(0, dash)), b = whole(item.substr(dash + 1));
            if (!a || !b || *a > *b || *b - *a > 1000000) return std::nullopt;
            for (int n = *a; n <= *b; ++n)
                out.push_back(n);
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// "x,y,z" (count numbers).
std::optional<std::vector<float>> numbers(const std::string& text, std::size_t count) {
    // The count must match exactly: "1,2" is refused where three numbers are needed, and so is
    // "1,2,3,4".
    std::vector<float> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        auto v = parseWholeDecimal(item);
        if (!v) return std::nullopt;
        out.push_back(float(*v));
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

// Needs at least three elements; every caller passes a list that numbers checked for three.
Vec3 vec3(const std::vector<float>& v) {
    return {v[0], v[1], v[2]};
}

// Only the three polygon kinds are accepted, matched against their kindName text.
std::optional<NodeKind> polygonKind(const std::string& text) {
    for (NodeKind k : {NodeKind::PT, NodeKind::LP, NodeKind::CP})
        if (text == kindName(k)) return k;
    return std::nullopt;
}

// Step name, then the forms of its arguments: 'L' row list, 'I' whole number, '3' / '4' number groups,
// 'O' on|off, 'K' PT|LP|CP, 'S' a|b, 'M' mirror axes; lower case: optional.
struct StepForm {
    const char* name;
    const char* args;
};
// "3?" lets scale run with no numbers. "3P" lets rotate take an optional "pivot x,y,z" pair after
// its angles.
constexpr StepForm kSteps[] = {
    {"select", "L"},
    {"selected", "O"},
    {"offsets", "3"},
    {"scale", "3?"},
    {"shadow", ""},
    {"rotate", "3P"},
    {"mirror", "M"},
    {"add-vector", ""},
    {"copy-vectors", ""},
    {"paste-vectors", ""},
    {"copy-append", ""},
    {"delete-vectors", ""},
    {"set-vector", "I3"},
    {"add-normal", ""},
    {"delete-normals", ""},
    {"set-normal", "I3"},
    {"shading", ""},
    {"side", "S"},
    {"add-vertex", "i"},
    {"delete-vertex", "I"},
    {"color-set-all", ""},
    {"reverse", ""},
    {"copy-to-b", ""},
    {"calc", ""},
    {"plane", "4"},
    {"texture", "I"},
    {"type", "K"},
    {"copy-uv", "I"},
    {"paste-uv", "I"},
    {"vertex-offsets", "3"},
    {"assign-new-vector", "I"},
    {"number", "I"},
    {"script", "I"},
    {"add-state", ""},
    {"delete-state", "I"},
    {"swap", "I"},
    {"add-point", "i"},
    {"delete-point", "I"},
    {"dof-pivot", "I"},
    {"dof-rotate", "3"},
    {"dof-translate", "3"},
    {"apply-to-vectors", "O"},
    {"dof-zero", ""},
    {"new-dof", ""},
    {"move", "3"},
    {"accept", ""},
    {"exit", ""},
};

// Every argument is checked here, before the model is loaded. runStep relies on this when it
// dereferences whole, numbers and polygonKind results without a check.
bool wellFormed(const std::vector<std::string>& w, std::string& why) {
    const StepForm* form = nullptr;
    for (const StepForm& f : kSteps)
        if (w[0] == f.name) form = &f;
    if (!form) return (why = "unknown step '" + w[0] + "'"), false;
    const std::string forms = form->args;
    std::size_t at = 1;
    for (std::size_t k = 0; k < forms.size(); ++k) {
        const char f = forms[k];
        // An argument is optional when its letter is lower case, when '?' follows it, or when it
        // is the pivot pair. A missing optional argument is skipped without moving at.
        const bool optional =
            (f >= 'a' && f <= 'z') || (k + 1 < forms.size() && forms[k + 1] == '?') || f == 'P';
        if (f == '?') continue;
        if (at >= w.size()) {
            if (optional) continue;
            return (why = "'" + w[0] + "' needs more arguments"), false;
        }
        const std::string& a = w[at];
        bool ok = true;
        switch (f) {
        case 'L':
            ok = rowList(a).has_value();
            break;
        case 'I':
        case 'i':
            ok = whole(a).has_value();
            break;
        case '3':
            ok = numbers(a, 3).has_value();
            break;
        case '4':
            ok = numbers(a, 4).has_value();
            break;
        case 'O':
            ok = a == "on" || a == "off";
            break;
        case 'K':
            ok = polygonKind(a).has_value();
            break;
        case 'S':
            ok = a == "a" || a == "b";
            break;
        case 'M':
            ok = !a.empty() && a.find_first_not_of("xyz") == std::string::npos;
            break;
        case 'P':
            // The pivot form uses two words, the keyword and three numbers. For "rotate 1,2,3
            // pivot 0,0,0", '3' takes word 1, 'P' takes words 2 and 3, and at ends at 4, the word
            // count.
            ok = a == "pivot" && at + 1 < w.size() && numbers(w[at + 1], 3).has_value();
            if (ok) ++at;
            break;
        }
        if (!ok) return (why = "'" + a + "' does not fit '" + w[0] + "'"), false;
        ++at;
    }
    // Words left over after all the forms have been read make the step too long.
    if (at != w.size()) return (why = "'" + w[0] + "' takes fewer arguments"), false;
    return true;
}

// Holds what lasts from step to step: the node's working copy, the row selection and the dialogs
// now open. Each dialog kind has at most one instance, and each is created on the first step that
// needs it.
struct Session {
    Session(LodModel& m, ConsoleUi& u, int n) : model(m), ui(u), node(n) {}
    LodModel& model;
    ConsoleUi& ui;
    int node;
    DataLimits limits;
    WorkingCopy wc;
    NodeDialogMemory mem;
    Vec3 readouts;
    LodNumbering numbering;
    RenumberList renumber;
    std::vector<int> rows;
    bool nodeOpen = false;
    bool selectedOnly = false;
    std::unique_ptr<PolygonDialog> poly;
    std::unique_ptr<VectorTableDialog> vectors;
    std::unique_ptr<NormalTableDialog> normals;
    std::unique_ptr<VertexVectorDialog> vertexVectors;
    std::unique_ptr<DofEditor> dof;
    std::string where;

    bool fail(const std::string& why) {
        std::fprintf(stderr, "%s: %s\n", where.c_str(), why.c_str());
        return false;
    }
    NodeKind kind() const { return model.nodes[std::size_t(node)].kind(); }
    // Opening is lazy and happens once. Later calls reuse the working copy until accept or exit
    // closes it. A polygon dialog is made only for primitive kinds.
    void openNode() {
        if (nodeOpen) return;
        makeWorkingCopy(model, node, wc);
        nodeOpen = true;
        poly.reset();
        if (isPrimitiveNode(wc.copy.kind())) poly = std::make_unique<PolygonDialog>(wc, model, mem, ui);
    }
    bool needPolygon() {
        openNode();
        return poly ? true : fail(std::string("node is a ") + kindName(kind()) + " node, not a polygon");
    }
    // The current row selection and the selected-only flag are applied on every vector step. A
    // "select" given after the table opened therefore counts from the next table step on.
    bool vectorTable() {
        openNode();
        if (!isTableOwner(wc.copy.kind()))
            return fail(std::string("a ") + kindName(kind()) +
                        " node has no vector table of its own (its owner is node " +
                        std::to_string(wc.owner) + ")");
        if (!vectors) vectors = std::make_unique<VectorTableDialog>(wc, model, mem, readouts, ui);
        vectors->select(rows);
        vectors->offsetsSelected = vectors->scaleSelected = vectors->rotateSelected =
            vectors->mirrorSelected = selectedOnly;
        return true;
    }
    bool normalTable(bool polygonMode) {
        openNode();
        if (!polygonMode && !isTableOwner(wc.copy.kind()))
            return fail(std::string("a ") + kindName(kind()) + " node has no normal table of its own");
        // Polygon mode and side B are fixed when the dialog is made. Later normal steps reuse it
        // whatever they ask for.
        if (!normals)
            normals = std::make_unique<NormalTableDialog>(wc, model, mem, ui, polygonMode,
                                                          poly && poly->side() == PolygonSide::B);
        normals->select(rows);
        return true;
    }
    bool vertexTable() {
        openNode();
        if (!poly && wc.copy.kind() != NodeKind::LitString)
            return fail("only polygons and lit strings use vertex vectors");
        if (!vertexVectors)
            vertexVectors =
                std::make_unique<VertexVectorDialog>(wc, model, ui, poly && poly->side() == PolygonSide::B);
        vertexVectors->select(rows);
        return true;
    }
    // The editor is reused, except that new-dof always replaces it. If opening fails, no editor is
    // left behind.
    bool dofEditor(bool newDof) {
        if (dof && !newDof) return true;
        dof = std::make_unique<DofEditor>(model, node, wc, mem, ui, newDof);
        if (!dof->open()) {
            dof.reset();
            return false;
        }
        return true;
    }
    // "Accept" of the innermost open dialog.
    bool acceptInnermost() {
        // Closes the innermost dialog first: the vector, normal and vertex-vector tables, then the
        // DOF editor, then the node itself. The vertex-vector accept counts only when it returns
        // kDialogAccepted.
        if (vectors) return vectors->accept(), vectors.reset(), true;
        if (normals) return normals->accept(), normals.reset(), true;
        if (vertexVectors) {
            const bool ok = vertexVectors->accept() == kDialogAccepted;
            vertexVectors.reset();
            return ok;
        }
        if (dof) return dof->exit(), dof.reset(), true;
        if (!nodeOpen) return fail("no dialog is open");
        if (poly)
            poly->accept(poly->prim().plane, poly->prim().texture, limits);
        else
            acceptNode(wc, model, numbering, limits, ui);
        // The working copy goes back into the model only when the node dialog itself is accepted.
        writeBackWorkingCopy(model, wc);
        nodeOpen = false;
        poly.reset();
        return true;
    }
    bool exitInnermost() {
        // The three table dialogs are dropped together, and restoreSideTables is called on the
        // working copy and the model.
        if (vectors || normals || vertexVectors) {
            vectors.reset(), normals.reset(), vertexVectors.reset();
            restoreSideTables(wc, model);
            return true;
        }
        if (dof) return dof->exit(), dof.reset(), true;
        if (!nodeOpen) return fail("no dialog is open");
        // Exiting the node drops its working copy without writing it back, so the model keeps what
        // it held before the node was opened.
        wc.clear();
        nodeOpen = false;
        poly.reset();
        return true;
    }
};

// Runs one checked step. Table, DOF and node-dialog steps open their dialog first, and any refusal
// is printed with the step's text in where.
bool runStep(Session& s, const std::vector<std::string>& w) {
    const std::string& op = w[0];
    auto tri = [&](std::size_t i) { return vec3(*numbers(w[i], 3)); };
    // Replaces the row list. The tables pick it up on their next step.
    if (op == "select") return s.rows = *rowList(w[1]), true;
    if (op == "selected") return s.selectedOnly = w[1] == "on", true;
    if (op == "accept") return s.acceptInnermost();
    if (op == "exit") return s.exitInnermost();
    if (op == "move") return moveModel(s.model, tri(1)), true;
    // ---- Vector table ----
    if (op == "offsets" || op == "scale" || op == "shadow" || op == "rotate" || op == "mirror" ||
        op == "add-vector" || op == "copy-vectors" || op == "paste-vectors" || op == "copy-append" ||
        op == "delete-vectors" || op == "set-vector") {
        if (!s.vectorTable()) return false;
        VectorTableDialog& d = *s.vectors;
        if (op == "offsets") return d.offsets = tri(1), d.applyOffsets(), true;
        if (op == "scale") {
            // With no numbers, the scale already in the dialog is applied again.
            if (w.size() > 1) d.scale = tri(1);
            return d.applyScaling();
        }
        if (op == "shadow") return d.setShadow(!d.shadow), true;
        if (op == "rotate") {
            Vec3 a = tri(1);
            // The three numbers are taken in the order z, x, y: "rotate 10,20,30" sets zAxis 10,
            // xAxis 20 and yAxis 30.
            d.zAxis = a.x, d.xAxis = a.y, d.yAxis = a.z;
            // A fourth word means the pivot form, so w[3] holds its coordinates.
            if (w.size() > 2) d.pivot = tri(3);
            return d.applyRotation(), true;
        }
        if (op == "mirror") {
            d.mirrorX = w[1].find('x') != std::string::npos;
            d.mirrorY = w[1].find('y') != std::string::npos;
            d.mirrorZ = w[1].find('z') != std::string::npos;
            return d.applyMirror(), true;
        }
        if (op == "add-vector") return d.addVector(), true;
        if (op == "copy-vectors")
            return d.copyToClipboard(), !d.selection().empty() || s.fail("no row is selected");
        if (op == "paste-vectors") return d.paste(), true;
        if (op == "copy-append")
            return d.copyAndAppend(s.renumber), !d.selection().empty() || s.fail("no row is selected");
        if (op == "delete-vectors")
            return d.deleteSelected() || s.fail("nothing to delete (select rows; 2 vectors at least)");
        return d.setRow(*whole(w[1]), tri(2)) || s.fail("no such row");
    }
    // ---- Normal table ----
    if (op == "add-normal" || op == "delete-normals" || op == "set-normal" || op == "shading") {
        // "shading" forces polygon mode. Otherwise the first normal step on a polygon opens the
        // table in polygon mode, and an existing dialog keeps the mode it was made with.
        const bool polygonMode = op == "shading" || (s.normals == nullptr && s.poly != nullptr);
        if (!s.normalTable(polygonMode)) return false;
        NormalTableDialog& d = *s.normals;
        if (op == "shading") return true;
        if (op == "add-normal")
            return polygonMode ? d.newNormal() || s.fail("no entry is selected") : (d.addNormal(), true);
        if (op == "delete-normals")
            return d.deleteSelected() || s.fail("nothing to delete (select rows; 2 normals at least)");
        return d.setRow(*whole(w[1]), tri(2)) || s.fail("no such row");
    }
    // ---- Vertex vectors ----
    if (op == "vertex-offsets" || op == "assign-new-vector") {
        if (!s.vertexTable()) return false;
        if (op == "vertex-offsets")
            return s.vertexVectors->offsets = tri(1), s.vertexVectors->applyOffsets(), true;
        // The vertex dialog's selection is set to this one row, whatever "select" chose.
        s.vertexVectors->select({*whole(w[1])});
        return s.vertexVectors->assignNewVector() || s.fail("no new vector (row or owner)");
    }
    // ---- DOF editor ----
    if (op.rfind("dof-", 0) == 0 || op == "apply-to-vectors" || op == "new-dof") {
        // The kind is read from the model's node, not from the working copy.
        if (s.kind() != NodeKind::DOF) return s.fail("the node is no DOF");
        if (!s.dofEditor(op == "new-dof")) return false;
        DofEditor& d = *s.dof;
        if (op == "new-dof") return true;
        if (op == "dof-pivot")
            return d.pickPivot(*whole(w[1])) ||
                   s.fail("no such vector in the DOF's table, or Apply to Vectors is off");
        if (op == "dof-rotate") {
            Vec3 a = tri(1);
            d.zAxis = a.x, d.xAxis = a.y, d.yAxis = a.z;
            return d.applyRotation(), true;
        }
        if (op == "dof-translate") return d.translation = tri(1), d.applyTranslation(), true;
        if (op == "dof-zero") return d.zeroMatrix(), true;
        // The flag is set and then read back, and the step fails when the editor keeps it on.
        d.setApplyToVectors(w[1] == "on");
        return d.applyToVectors() == (w[1] == "on") || s.fail("Apply to Vectors stays on in new-DOF mode");
    }
    // ---- Node dialog ----
    s.openNode();
    NodeRecord& n = s.wc.copy;
    if (op == "number") {
        const int v = *whole(w[1]);
        switch (n.kind()) {
        case NodeKind::Slot:
            return n.slotNumber = v, true;
        case NodeKind::DOF:
            return n.dofNumber = v, true;
        case NodeKind::Switch:
            return n.switchNumber = v, true;
        default:
            return s.fail("the node has no number field");
        }
    }
    if (op == "script") {
        if (n.kind() != NodeKind::Root) return s.fail("only the Root has a script");
        const int v = *whole(w[1]);
        // Accepts -1 up to the number of script names minus two. With 20 names that is -1 to 18,
        // as the message says.
        if (v < -1 || v + 1 >= int(scriptNames().size())) return s.fail("the script is -1 to 18");
        return n.script = v, true;
    }
    if (op == "add-state" || op == "delete-state") {
        if (n.kind() != NodeKind::Switch) return s.fail("the node is no Switch");
        if (op == "add-state") return addSwitchState(n), true;
        return deleteSwitchState(n, *whole(w[1]), s.ui) || s.fail("the state stays");
    }
    if (op == "swap") {
        if (n.kind() != NodeKind::Split) return s.fail("the node is no Split");
        return swapSplitPointers(n, *whole(w[1])), true;
    }
    if (op == "add-point" || op == "delete-point") {
        if (n.kind() != NodeKind::LitString) return s.fail("the node is no LitString");
        if (op == "add-point") return addLitPoint(n, w.size() > 1 ? *whole(w[1]) : -1), true;
        return deleteLitPoint(n, *whole(w[1])) || s.fail("the point stays");
    }
    // A Split keeps its plane in the node itself. For any other kind, "plane" falls through to the
    // polygon's plane below.
    if (op == "plane" && n.kind() == NodeKind::Split) {
        auto v = *numbers(w[1], 4);
        return std::copy(v.begin(), v.end(), n.plane.begin()), true;
    }
    // The steps left need a polygon dialog.
    if (!s.needPolygon()) return false;
    PolygonDialog& d = *s.poly;
    if (op == "side") {
        if (d.kind() != NodeKind::LP && w[1] == "b") return s.fail("only an LP has a side B");
        return d.showSide(w[1] == "b" ? PolygonSide::B : PolygonSide::A), true;
    }
    if (op == "add-vertex") return d.addVertex(w.size() > 1 ? *whole(w[1]) : -1), true;
    if (op == "delete-vertex") return d.deleteVertex(*whole(w[1])) || s.fail("the vertex stays");
    if (op == "color-set-all") return d.colorSetAll(), true;
    if (op == "reverse") return d.reverse() || s.fail("a polygon needs more than two vertices to reverse");
    if (op == "copy-to-b") return d.copyToSideB();
    if (op == "calc") return d.calc().status == CalcStatus::Done || s.fail("no plane was calculated");
    if (op == "plane") {
        if (!hasPlaneFields(d.prim().pType)) return s.fail("the polygon type has no plane");
        auto v = *numbers(w[1], 4);
        return std::copy(v.begin(), v.end(), d.prim().plane.begin()), true;
    }
    if (op == "texture") {
        if (!hasTexCoords(d.prim().pType)) return s.fail("the polygon type has no texture");
        return d.prim().texture = *whole(w[1]), true;
    }
    if (op == "copy-uv") return d.copyUv(*whole(w[1])) || s.fail("no texture coordinates to copy");
    if (op == "paste-uv") return d.pasteUv(*whole(w[1])) || s.fail("nothing to paste");
    // type
    const NodeKind to = *polygonKind(w[1]);
    if (to == d.kind()) return s.fail(std::string("the node is a ") + kindName(to) + " node already");
    auto result = d.chooseType(to);
    // A declined change succeeds, unless the question went unanswered.
    if (!result) return !s.ui.unanswered; // "No" leaves the node as it was
    // The dispatch writes the copy back and opens the node in its new dialog.
    writeBackWorkingCopy(s.model, s.wc);
    s.nodeOpen = false;
    // nodeOpen is cleared first so openNode makes a new working copy, and the dialog that matches
    // the new kind.
    s.openNode();
    return true;
}

// Checks all the words and every step before any model is loaded, so a malformed step is refused
// before a file is read.
int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("node-edit");
    const bool folder = !args.positional.empty() && std::filesystem::is_directory(args.positional[0]);
    const std::size_t sourceWords = folder ? 2 : 1;
    if (args.positional.size() != sourceWords + 1) return usageError(self);
    long long node = 0;
    // The upper bound of the node is checked only after loading, against the model's node count.
    if (!parseInt(args.positional[sourceWords], node) || node < 0)
        return usageError(self, "the node must be a whole number from 0");
    if (!args.has("--ops")) return usageError(self, "--ops is needed");
    if (!args.has("--out")) return usageError(self, "--out is needed");
    std::vector<std::vector<std::string>> steps;
    std::stringstream ops(args.options.at("--ops"));
    // Steps are separated by ';', and the words inside a step by whitespace.
    for (std::string text; std::getline(ops, text, ';');) {
        auto w = words(text);
        if (w.empty()) continue;
        std::string why;
        if (!wellFormed(w, why))
            return usageError(self, "step " + std::to_string(steps.size() + 1) + ": " + why);
        steps.push_back(std::move(w));
    }
    if (steps.empty()) return usageError(self, "--ops names no step");

    Args source = args;
    source.positional.resize(sourceWords);
    ModelSource src;
    if (int code = openModelSource(source, self, ui, src); code != kExitOk) return code;
    LodModel& model = *src.model;
    if (node >= model.nodeCount()) {
        std::fprintf(stderr, "node-edit: there is no node %lld (the LOD has %d nodes)\n", node,
                     model.nodeCount());
        return kExitFailed;
    }
    const std::string& out = args.options.at("--out");
    if (!outputAllowed(src, out, ui)) return kExitFailed;
    Session s(model, ui, int(node));
    s.limits.colorCount = src.colorCount;
    // The texture limit is the size of the first node's texture list. The numbering is copied only
    // from a folder's workspace.
    s.limits.textureCount = int(model.nodes.front().textures.size());
    if (src.db) s.numbering = src.db->ws->numbering;
    // Cleared so that only what the steps change decides whether anything is written.
    model.changed = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        s.where = "node-edit: step " + std::to_string(i + 1) + " (";
        for (std::size_t k = 0; k < steps[i].size(); ++k)
            s.where += (k ? " " : "") + steps[i][k];
        s.where += ")";
        const int errors = ui.errors;
        // A step fails when it returns false, when the UI counted a new error during it, or when a
        // question went unanswered. The run then stops, and no file is written.
        if (!runStep(s, steps[i]) || ui.errors != errors || ui.unanswered) {
            std::fprintf(stderr, "%s refused or changed nothing; no file was written.\n", s.where.c_str());
            return kExitFailed;
        }
    }
    // Dialogs still open are accepted, as the steps left them.
    while (s.vectors || s.normals || s.vertexVectors || s.dof || s.nodeOpen) {
        s.where = "node-edit: closing";
        if (!s.acceptInnermost()) return kExitFailed;
    }
    // Steps that changed nothing produce no file, and the run fails.
    if (!model.changed) {
        std::fprintf(stderr, "node-edit: the steps changed nothing; no file was written.\n");
        return kExitFailed;
    }
    // Layout and writing happen only after every step and every close has succeeded.
    if (!writeModel(model, out, ui)) return kExitFailed;
    std::printf("%d nodes written to %s\n", model.nodeCount(), out.c_str());
    return kExitOk;
}

Register
    reg({"node-edit",
         "<dir|file.lod> [lod] <node> --ops \"<step>; ...\" --out <out.lod> [--yes|--no] [--max-nodes N] "
         "[--colors N]",
         "run the steps of a node's dialog and its editors, one per button (select 2,5; selected on|off; "
         "delete-vectors; offsets|scale X,Y,Z; scale; shadow; rotate A,B,C [pivot x,y,z]; mirror xyz; "
         "add-vector; copy-vectors; paste-vectors; copy-append; set-vector ROW X,Y,Z; add-normal; "
         "delete-normals; set-normal ROW X,Y,Z; shading; side a|b; add-vertex [ROW]; delete-vertex ROW; "
         "color-set-all; reverse; copy-to-b; calc; plane nx,ny,nz,loc; texture N; type PT|LP|CP; "
         "copy-uv|paste-uv ROW; vertex-offsets X,Y,Z; assign-new-vector ROW; number N; script N; "
         "add-state; delete-state N; swap 0|1; add-point [ROW]; delete-point ROW; dof-pivot N; "
         "dof-rotate A,B,C; dof-translate X,Y,Z; apply-to-vectors on|off; dof-zero; new-dof; move X,Y,Z; "
         "accept; exit); dialogs left open are accepted; the result goes to --out",
         {"--ops", "--out", "--max-nodes", "--colors"},
         {},
         run});

} // namespace
} // namespace ns::cli
