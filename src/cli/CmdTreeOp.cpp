// tree-op: runs the editor's tree operations on one LOD with one clipboard and one selection, then
// writes the result to a file of its own. The object database is only read.
#include "cli/CmdModelSource.h"
#include "cli/StepWords.h"
#include "database/LodStore.h"
#include "lodmodel/BlockFile.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/TreeEdit.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace ns::cli {
namespace {

// Maps a link word to the field a new node is attached by. "state" followed by a non-negative
// whole number picks that state slot, so "state2" gives State with 2, and "state-1" is rejected.
std::optional<NodeLink> linkName(const std::string& text) {
    if (text == "ch") return NodeLink{LinkField::Ch};
    if (text == "nx") return NodeLink{LinkField::Nx};
    if (text == "front") return NodeLink{LinkField::Front};
    if (text == "back") return NodeLink{LinkField::Back};
    if (text.rfind("state", 0) == 0)
        if (auto k = wholeNumber(text.substr(5)); k && *k >= 0) return NodeLink{LinkField::State, *k};
    return std::nullopt;
}

// Matches case-insensitively against both the add-dialog name and the plain kind name of each kind
// in kAddNodeKinds; the first match wins.
std::optional<NodeKind> addKind(const std::string& text) {
    for (NodeKind k : kAddNodeKinds)
        if (lowerCase(text) == lowerCase(addNodeKindName(k)) || lowerCase(text) == lowerCase(kindName(k)))
            return k;
    return std::nullopt;
}

// Only PT, LP and CP are accepted as change-type targets, in any letter case.
std::optional<NodeKind> polygonKind(const std::string& text) {
    for (NodeKind k : {NodeKind::PT, NodeKind::LP, NodeKind::CP})
        if (lowerCase(text) == lowerCase(kindName(k))) return k;
    return std::nullopt;
}

// The fields of "add" after the kind: key=value, keys as the dialog's fields in lower case.
bool addFields(const std::vector<std::string>& w, std::size_t from, AddNodesRequest& r, std::string& why) {
    for (std::size_t i = from; i < w.size(); ++i) {
        std::size_t eq = w[i].find('=');
        // A word with no '=' takes the whole word as key and an empty value; the key is
        // lower-cased, so "pType=1" and "ptype=1" match alike.
        std::string key = lowerCase(w[i].substr(0, eq));
        std::string value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
        // These are parallel tables: the key at index k writes through the pointer at the same
        // index, so "ptype=1" sets r.pType and "nz=0.5" sets r.nz. Keys that are not given leave
        // the request's own values.
        int* ints[] = {&r.quantity, &r.pType, &r.nVerts, &r.nVects, &r.nNorms, &r.slot};
        const char* intKeys[] = {"quantity", "ptype", "nverts", "nvects", "nnorms", "slot"};
        float* floats[] = {&r.position.x, &r.position.y, &r.position.z, &r.nx, &r.ny, &r.nz, &r.scale};
        const char* floatKeys[] = {"x", "y", "z", "nx", "ny", "nz", "scale"};
        bool known = false;
        for (std::size_t k = 0; k < std::size(intKeys) && !known; ++k)
            if (key == intKeys[k]) {
                auto v = wholeNumber(value);
                if (!v) return (why = "'" + w[i] + "' needs a whole number"), false;
                *ints[k] = *v;
                known = true;
            }
        // The float table is searched only when no integer key matched, and parseWholeDecimal's
        // result is narrowed to float.
        for (std::size_t k = 0; k < std::size(floatKeys) && !known; ++k)
            if (key == floatKeys[k]) {
                auto v = parseWholeDecimal(value);
                if (!v) return (why = "'" + w[i] + "' needs a number"), false;
                *floats[k] = float(*v);
                known = true;
            }
        if (!known) return (why = "unknown field '" + w[i] + "'"), false;
    }
    return true;
}

// One ';'-separated step holds its text as typed and its words, with w[0] as the step name.
struct Step {
    std::string text;
    std::vector<std::string> w;
};

// Checks the form of a step before anything runs: its name, its argument count and its words.
bool wellFormed(const Step& s, std::string& why) {
    const auto& w = s.w;
    const std::string& op = w[0];
    // args(n) holds when exactly n words follow the step name, and it sets why otherwise.
    auto args = [&](std::size_t n) {
        if (w.size() == n + 1) return true;
        why = "'" + op + "' takes " + std::to_string(n) + " argument(s)";
        return false;
    };
    // nodeArg only checks that the word is a whole number; runStep checks against the current
    // model whether such a node exists.
    auto nodeArg = [&](std::size_t i) {
        if (wholeNumber(w[i])) return true;
        why = "'" + w[i] + "' is no node number";
        return false;
    };
    // Each comma expression sets why and yields false, so a failed check returns false with its
    // reason.
    if (op == "select") return args(1) && (numberList(w[1]) || (why = "bad node list '" + w[1] + "'", false));
    if (op == "branch-mode")
        return args(1) && ((w[1] == "on" || w[1] == "off") || (why = "branch-mode takes on or off", false));
    if (op == "copy" || op == "block-select" || op == "paste" || op == "paste-branch" ||
        op == "paste-block" || op == "replace" || op == "delete" || op == "break")
        return args(1) && nodeArg(1);
    if (op == "copy-selection" || op == "delete-selection") return args(0);
    if (op == "block-export" || op == "block-import") return args(1);
    if (op == "wrap")
        return args(1) &&
               ((w[1] == "dof" || w[1] == "subtree") || (why = "wrap takes dof or subtree", false));
    if (op == "change-type")
        return args(2) && nodeArg(1) &&
               (polygonKind(w[2]) || (why = "change-type takes PT, LP or CP", false));
    if (op == "add") {
        // add needs at least a node, a link and a kind. Any further words are fields, checked here
        // by a trial addFields into a request that is then dropped.
        if (w.size() < 4) return (why = "add takes a node, a link and a kind"), false;
        if (!nodeArg(1)) return false;
        if (!linkName(w[2]))
            return (why = "unknown link '" + w[2] + "' (nx, ch, front, back, stateK)"), false;
        if (!addKind(w[3])) return (why = "unknown node kind '" + w[3] + "'"), false;
        AddNodesRequest r;
        return addFields(w, 4, r, why);
    }
    why = "unknown step '" + op + "'";
    return false;
}

// Carries state from step to step: the model being edited, the clipboard that copy and import
// steps fill and pastes read, the working copy add uses, and the selection.
struct Session {
    LodModel model;
    NodeClipboard clipboard;
    WorkingCopy workingCopy;
    TreeSelection sel;
    bool combineVectors = true;
    int colorCount = 2000; // the header's colour count (or --colors): block imports read colours against it
};

// Steps that leave the LOD as it was; a run of only these needs no --out.
bool keepsModel(const Step& step) {
    // block-export and block-import touch only the clipboard; none of the listed steps edits
    // s.model.
    static const char* ops[] = {"select",       "branch-mode",  "copy",        "copy-selection",
                                "block-select", "block-export", "block-import"};
    return std::find(std::begin(ops), std::end(ops), step.w[0]) != std::end(ops);
}

// Runs one step; false when it refused or changed nothing (its messages are shown).
bool runStep(Session& s, const Step& step, ConsoleUi& ui, const std::string& where) {
    TreeEdit e{s.model, s.clipboard, s.workingCopy, s.sel, s.combineVectors, ui, nullptr};
    const auto& w = step.w;
    const std::string& op = w[0];
    // The word was proved a whole number by wellFormed. Here it must also name a node of the
    // current model, whose node count can change between steps.
    auto nodeAt = [&](const std::string& text) -> std::optional<int> {
        int n = *wholeNumber(text);
        if (n >= 0 && n < s.model.nodeCount()) return n;
        std::fprintf(stderr, "%s: there is no node %d (the LOD has %d nodes)\n", where.c_str(), n,
                     s.model.nodeCount());
        return std::nullopt;
    };
    if (op == "select") {
        std::vector<int> nodes = *numberList(w[1]);
        for (int n : nodes)
            if (!nodeAt(std::to_string(n))) return false;
        // The last listed node becomes current. Otherwise the selection is stored sorted with
        // duplicates removed, and its lowest node becomes the anchor.
        s.sel.current = nodes.back();
        // In branch mode, selecting a single node selects its branch through selectBranch instead.
        if (s.sel.branchMode && nodes.size() == 1) return selectBranch(s.model, s.sel, nodes[0], ui);
        std::sort(nodes.begin(), nodes.end());
        nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
        s.sel.selection = nodes;
        s.sel.anchor = nodes.front();
        return true;
    }
    if (op == "branch-mode") {
        s.sel.branchMode = w[1] == "on";
        // Turning branch mode off clears the selection, while turning it on keeps it.
        if (!s.sel.branchMode) s.sel.selection.clear();
        return true;
    }
    if (op == "copy-selection") {
        // An empty selection counts as a refused step.
        if (s.sel.selection.empty()) return false;
        copySelection(e);
        return true;
    }
    if (op == "delete-selection") return deleteSelection(e) > 0;
    if (op == "wrap") return wrapSelection(e, w[1] == "dof" ? NodeKind::DOF : NodeKind::SubTree) == kEditDone;
    if (op == "block-export") return exportBlock(s.clipboard, w[1], ui);
    if (op == "block-import") return importBlock(s.clipboard, w[1], s.colorCount, ui);

    // Every remaining step names a node in w[1], which becomes the current node before the edit
    // runs.
    auto n = nodeAt(w[1]);
    if (!n) return false;
    s.sel.current = *n;
    if (op == "copy") {
        copyCommand(e);
        // copy counts as done only when it left something on the clipboard.
        return !s.clipboard.empty();
    }
    if (op == "block-select") return blockSelectCopy(e, *n);
    if (op == "paste") return pasteCommand(e) == kEditDone;
    if (op == "paste-branch") return pasteBranch(e, *n) == kEditDone;
    if (op == "paste-block") return pasteBlock(e, *n) == kEditDone;
    if (op == "replace") return replaceCommand(e) == kEditDone;
    if (op == "delete") return deleteCommand(e) == kEditDone;
    if (op == "break") return breakBranch(e, *n) == kEditDone;
    if (op == "change-type") {
        NodeKind to = *polygonKind(w[2]);
        NodeKind from = s.model.nodes[*n].kind();
        // change-type only converts a node that isPrimitiveNode accepts, and only into a different
        // kind.
        if (!isPrimitiveNode(from) || from == to) {
            std::fprintf(stderr, "%s: node %d is a %s node\n", where.c_str(), *n, kindName(from));
            return false;
        }
        return changeNodeType(e, *n, to) == kEditDone;
    }
    // add
    AddNodesRequest r;
    r.kind = *addKind(w[3]);
    std::string why;
    // The result can be ignored here because wellFormed ran addFields on these same words before
    // any step ran.
    addFields(w, 4, r, why);
    // The working copy is built around node n for addNodes and cleared afterwards, so no later
    // step sees it.
    makeWorkingCopy(s.model, *n, s.workingCopy);
    int result = addNodes(e, *linkName(w[2]), r);
    s.workingCopy.clear();
    return result == kEditDone;
}

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("tree-op");
    if (!args.has("--ops")) return usageError(self, "--ops is needed");
    std::vector<Step> steps;
    std::stringstream ops(args.options.at("--ops"));
    // Steps are split on ';' and blank ones are skipped: "select 3; ; copy 3" gives two steps,
    // numbered 1 and 2 in messages.
    for (std::string text; std::getline(ops, text, ';');) {
        Step step{text, words(text)};
        if (step.w.empty()) continue;
        std::string why;
        // Every step is checked for form before the model is opened, so a bad last step stops the
        // run before any edit.
        if (!wellFormed(step, why))
            return usageError(self, "step " + std::to_string(steps.size() + 1) + ": " + why);
        steps.push_back(std::move(step));
    }
    if (steps.empty()) return usageError(self, "--ops names no step");
    // --out may be left out only when every step keeps the model as it was.
    const bool keeps = std::all_of(steps.begin(), steps.end(), keepsModel);
    if (!keeps && !args.has("--out")) return usageError(self, "--out is needed: a step changes the LOD");

    ModelSource src;
    if (int code = openModelSource(args, self, ui, src); code != kExitOk) return code;
    // The result never replaces a file of the database the LOD came from.
    if (args.has("--out") && !outputAllowed(src, args.options.at("--out"), ui)) return kExitFailed;
    Session s;
    // The session takes over the model; src.model is not read after this.
    s.model = std::move(*src.model);
    s.colorCount = src.colorCount;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string where = "tree-op: step " + std::to_string(i + 1) + " (";
        for (std::size_t k = 0; k < steps[i].w.size(); ++k)
            where += (k ? " " : "") + steps[i].w[k];
        where += ")";
        // A step fails when it returns false, raises the ui error count or leaves a question
        // unanswered. The run then stops and nothing is written.
        int errors = ui.errors;
        bool ok = runStep(s, steps[i], ui, where);
        if (!ok || ui.errors != errors || ui.unanswered) {
            std::fprintf(stderr, "%s refused or changed nothing; no file was written.\n", where.c_str());
            return kExitFailed;
        }
    }
    if (!args.has("--out")) return kExitOk;
    const std::string& out = args.options.at("--out");
    // Pointers are generated before the image is written, and a failure of either ends with
    // kExitFailed.
    if (!generatePointers(s.model, ui) || !writeImageFile(s.model, ui, out)) return kExitFailed;
    std::printf("%d nodes written to %s\n", s.model.nodeCount(), out.c_str());
    return kExitOk;
}

Register reg({"tree-op",
              "<dir|file.lod> [lod] --ops \"<step>; ...\" [--out <out.lod>] [--max-nodes N] [--colors N]",
              "run tree editing steps (select 3-7|3,5,9, branch-mode on|off, copy|block-select|paste|"
              "paste-branch|paste-block|replace|delete|break N, copy-selection, delete-selection, wrap "
              "dof|subtree, add N nx|ch|front|back|stateK KIND quantity=2 ptype=1 ..., change-type N "
              "PT|LP|CP, block-export|block-import FILE.blk) on one LOD and write it to another file (--out "
              "may be left out "
              "when no step changes the LOD)",
              {"--ops", "--out", "--max-nodes", "--colors"},
              {},
              run});

} // namespace
} // namespace ns::cli
