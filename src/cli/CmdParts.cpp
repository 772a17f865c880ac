// parts: the parts factory from a terminal. Each --part makes (the first) or appends (the later ones) a
// part, or undoes the last; the assembly is written as a block file and, with --lod, as a new LOD with
// the assembly under its Root.
#include "cli/Command.h"
#include "lodmodel/BlockFile.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/TreeEdit.h"
#include "partsfactory/PartsFactory.h"
#include "platform/SettingsStore.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace ns::cli {
namespace {

// One --part after parsing: either an undo, or a part kind with its key=value fields in the order
// given. The kind stays Wheel for an undo and is not read then.
struct PartStep {
    bool undo = false;
    PartKind kind = PartKind::Wheel;
    // Keys are lower-cased and checked, and values are kept as typed. When fillFields applies them
    // in order, a later repeat of a key overwrites an earlier one.
    std::vector<std::pair<std::string, std::string>> fields;
};

// Lower-cases byte by byte; the cast to unsigned char keeps std::tolower defined for bytes above
// 127.
std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads the kind word, then key=value words, filling step or setting why and returning false. For
// example, "Wheel sides=8 R1=2" gives kind Wheel and the fields (sides, 8), (r1, 2): the kind and
// keys are lower-cased, the values are not.
bool parseStep(const std::string& text, PartStep& step, std::string& why) {
    std::istringstream in(text);
    std::string kind;
    if (!(in >> kind)) return (why = "an empty --part"), false;
    static const std::pair<const char*, PartKind> kinds[] = {{"wheel", PartKind::Wheel},
                                                             {"cylinder", PartKind::Cylinder},
                                                             {"nose", PartKind::Nose},
                                                             {"intake", PartKind::Intake},
                                                             {"exhaust", PartKind::Exhaust}};
    kind = lower(kind);
    if (kind == "undo") {
        step.undo = true;
    } else {
        bool known = false;
        for (const auto& [name, k] : kinds)
            if (kind == name) {
                step.kind = k;
                known = true;
            }
        if (!known)
            return (why = "unknown part '" + kind + "' (wheel, cylinder, nose, intake, exhaust, undo)"),
                   false;
    }
    static const char* keys[] = {"sides", "plates", "r1", "r2",    "width", "length",
                                 "x",     "y",      "z",  "bendy", "bendz"};
    for (std::string word; in >> word;) {
        if (step.undo) return (why = "undo takes no fields"), false;
        const std::size_t eq = word.find('=');
        const std::string key = lower(word.substr(0, eq));
        // A word with no '=' or ending in it, such as "r1" or "r1=", is refused here. "=5" passes
        // this test, but its empty key is refused just below.
        if (eq == std::string::npos || eq + 1 == word.size())
            return (why = "'" + word + "' is not key=value"), false;
        const std::string value = word.substr(eq + 1);
        if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
            return (why = "unknown field '" + key + "'"), false;
        // plates is the only key whose value is checked here; the other values reach the dialog's
        // fields as text.
        if (key == "plates" && value != "none" && value != "left" && value != "right" && value != "both")
            return (why = "plates takes none, left, right or both"), false;
        step.fields.emplace_back(key, value);
    }
    return true;
}

// The dialog's fields as the user would leave them: the kind chosen, then the values typed.
void fillFields(PartsFactoryState& s, const PartStep& step) {
    // The kind is chosen first, as in the dialog, and the values are typed after it.
    choosePartKind(s, step.kind);
    PartFields& f = s.fields;
    for (const auto& [key, value] : step.fields) {
        // plates was checked in parseStep, so any value here that is not none, left or right means
        // both. Its key then matches none of the text fields below.
        if (key == "plates")
            f.endPlates = value == "none"    ? kPlatesNone
                          : value == "left"  ? kPlatesLeft
                          : value == "right" ? kPlatesRight
                                             : kPlatesBoth;
        std::string* text = key == "sides"    ? &f.sides
                            : key == "r1"     ? &f.radius1
                            : key == "r2"     ? &f.radius2
                            : key == "width"  ? &f.width
                            : key == "length" ? &f.length
                            : key == "x"      ? &f.x
                            : key == "y"      ? &f.y
                            : key == "z"      ? &f.z
                            : key == "bendy"  ? &f.bendY
                            : key == "bendz"  ? &f.bendZ
                                              : nullptr;
        if (text) *text = value;
    }
}

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("parts");
    // Exactly one positional, the block file to write; --lod names the optional LOD file.
    if (args.positional.size() != 1) return usageError(self);
    std::vector<PartStep> steps;
    // args.ordered keeps the --part options in command-line order, which is the order the steps
    // run in. Every step is parsed before the factory opens, so a bad one stops the command with
    // nothing made.
    for (const auto& [name, value] : args.ordered) {
        if (name != "--part") continue;
        PartStep step;
        std::string why;
        if (!parseStep(value, step, why)) return usageError(self, "--part \"" + value + "\": " + why);
        steps.push_back(std::move(step));
    }
    if (steps.empty()) return usageError(self, "give at least one --part");

    NodeClipboard clipboard;
    MemorySettingsStore store;
    PartsFactoryContext cx{clipboard, store, "", ui};
    PartsFactoryState state;
    openPartsFactory(state, cx, 0, 0);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const PartStep& step = steps[i];
        bool ok = false;
        if (step.undo) {
            ok = UndoPart(state, cx);
            if (!ok) std::fprintf(stderr, "parts: part %zu: there is no part to undo\n", i + 1);
        } else {
            fillFields(state, step);
            // The first part is made and later ones are appended. After undo empties the list, the
            // next part is made afresh.
            ok = state.parts.empty() ? MakePart(state, cx) : AppendPart(state, cx);
        }
        // An undo with nothing to undo prints its own note and then this refusal as well. Either
        // way the command stops before any file is written.
        if (!ok) {
            std::fprintf(stderr, "parts: part %zu was refused; no file was written.\n", i + 1);
            return kExitFailed;
        }
    }
    for (const std::string& line : state.assembly)
        std::printf("%s\n", line.c_str());
    std::printf("Total Nodes: %d\n", state.nodeCount);
    // The assembly is exported from the clipboard; when every part was undone, the clipboard is
    // empty and nothing is written.
    if (clipboard.empty()) {
        std::fprintf(stderr, "parts: no part is left; no file was written.\n");
        return kExitFailed;
    }

    // The new LOD first: nothing is written when the assembly does not paste.
    LodModel model;
    const bool lod = args.has("--lod");
    if (lod) {
        model = newLodModel();
        // A copy is pasted so that clipboard still holds the assembly for the block export below.
        NodeClipboard pasted = clipboard;
        WorkingCopy wc;
        TreeSelection sel;
        bool combine = true;
        ui.removeSubtree = CheckAnswer::No; // the assembly keeps its SubTree
        TreeEdit e{model, pasted, wc, sel, combine, ui, nullptr};
        if (pasteBlock(e, 0) != kEditDone || !generatePointers(model, ui)) return kExitFailed;
    }
    // The block file is written before the LOD file, so a failed block write leaves the LOD
    // unwritten too.
    if (!exportBlock(clipboard, args.positional[0], ui)) return kExitFailed;
    if (lod && !writeImageFile(model, ui, args.options.at("--lod"))) return kExitFailed;
    return kExitOk;
}

// Registers the command: name, usage, description, the options that take a value, then the flags
// (none here).
Register reg(
    {"parts",
     "<out.blk> [--lod <out.lod>] --part \"KIND key=value ...\" ...",
     "make parts as the parts factory does: KIND wheel|cylinder|nose|intake|exhaust|undo, keys sides, "
     "plates=none|left|right|both, r1, r2, width, length, x, y, z, bendy, bendz (the dialog's fields; the "
     "first part is made, later ones appended)",
     {"--lod", "--part"},
     {},
     run});

} // namespace
} // namespace ns::cli
