// texmap: runs the texture mapping dialog's controls on the textured polygons of chosen nodes, prints
// their coordinates, and writes the LOD to a file of its own when asked. The object database is only read.
#include "cli/CmdModelSource.h"
#include "lodediting/TextureMapping.h"
#include "platform/NumberText.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <sstream>

namespace ns::cli {
namespace {

// Splits on whitespace and lower-cases each word, so step words match in any case: "CW X10"
// becomes cw, x10.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        for (char& c : w)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        out.push_back(w);
    }
    return out;
}

// Parses "3,7,12" into 3, 7 and 12. Any item that is not a whole number from 0 to INT_MAX gives
// nullopt, and so does a list with no items.
std::optional<std::vector<int>> nodeList(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        auto n = parseWholeInteger(item);
        if (!n || *n < 0 || *n > INT_MAX) return std::nullopt;
        out.push_back(int(*n));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// One --ops step: the trimmed text, kept for messages, and its lower-cased words. run only stores
// a step with at least one word.
struct Step {
    std::string text;
    std::vector<std::string> w;
};

// Reads the optional step-size word at index at, which must be the last word. Nothing there means
// Normal, and x10, x0.1 or x1 picks a size. Any other word, or a further word after it, sets why
// and gives nullopt.
std::optional<StepSize> stepSuffix(const std::vector<std::string>& w, std::size_t at, std::string& why) {
    if (w.size() <= at) return StepSize::Normal;
    if (w.size() == at + 1) {
        if (w[at] == "x10") return StepSize::Times10;
        if (w[at] == "x0.1") return StepSize::Tenth;
        if (w[at] == "x1") return StepSize::Normal;
    }
    why = "'" + w[0] + "' takes x10, x0.1 or nothing after it";
    return std::nullopt;
}

// The arrow buttons by their captions; the two "+" buttons are "+^" and "+v".
struct ArrowStep {
    TexMapArrow arrow;
    bool big;
};
// Matches a word exactly against the captions; the doubled captions and the + captions give the
// big step.
std::optional<ArrowStep> arrowWord(const std::string& w) {
    const std::pair<const char*, ArrowStep> steps[] = {
        {"<", {TexMapArrow::Left, false}}, {">", {TexMapArrow::Right, false}},
        {"^", {TexMapArrow::Up, false}},   {"v", {TexMapArrow::Down, false}},
        {"<<", {TexMapArrow::Left, true}}, {">>", {TexMapArrow::Right, true}},
        {"+^", {TexMapArrow::Up, true}},   {"+v", {TexMapArrow::Down, true}}};
    for (const auto& [caption, step] : steps)
        if (w == caption) return step;
    return std::nullopt;
}

// Checks a step's form before anything runs.
bool wellFormed(const Step& s, std::string& why) {
    // w[0] exists because run skips blank steps. texture, angle and join are validated here so
    // that run can read their argument without further checks.
    const auto& w = s.w;
    const std::string& op = w[0];
    auto one = [&](bool number) {
        // angle and join need exactly one further word that parses as a decimal, such as "angle
        // 12.5".
        if (w.size() == 2 && (!number || parseWholeDecimal(w[1]))) return true;
        why = "'" + op + "' takes one number";
        return false;
    };
    if (op == "texture") {
        auto n = w.size() == 2 ? parseWholeInteger(w[1]) : std::nullopt;
        if (n && *n >= 0 && *n <= INT_MAX) return true;
        why = "'texture' takes a texture position";
        return false;
    }
    if (op == "angle" || op == "join") return one(true);
    if (projectionFromWord(op) || op == "horizontal" || op == "vertical" || op == "apply") {
        if (w.size() == 1) return true;
        why = "'" + op + "' takes no argument";
        return false;
    }
    if (op == "cw" || op == "ccw" || op == "inc" || op == "dec") return stepSuffix(w, 1, why).has_value();
    if (arrowWord(op)) {
        if (w.size() == 1) return true;
        why = "'" + op + "' takes no argument";
        return false;
    }
    why = "unknown step '" + s.text + "'";
    return false;
}

std::string trimmed(const std::string& s) {
    // Strips spaces and tabs from both ends: "  cw x10 " gives "cw x10", and an all-blank string
    // gives an empty one.
    const std::size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Prints the working set as one JSON object or as text lines. Each polygon's coordinates are the
// slice of s.coords that starts at p.offset and runs for p.count entries, printed after lines[k].
void printSet(const TextureMapping& t, bool json, int64_t joined, bool changed) {
    const TexMapWorkingSet& s = t.set();
    const std::vector<std::string> lines = t.nodeLines();
    if (json) {
        std::printf("{\"position\": %d, \"texture\": %d, \"joined\": %lld, \"changed\": %s, \"polygons\": [",
                    s.position, t.textureNumber(), (long long)joined, changed ? "true" : "false");
        for (std::size_t k = 0; k < s.polygons.size(); ++k) {
            const TexMapPolygon& p = s.polygons[k];
            // A comma goes before every polygon but the first, which keeps the array valid JSON;
            // the line text is escaped.
            std::printf("%s\n  {\"node\": %d, \"side\": \"%s\", \"line\": \"%s\", \"uv\": [", k ? "," : "",
                        p.node, p.sideB ? "B" : "A", jsonEscape(lines[k]).c_str());
            for (int i = 0; i < p.count; ++i) {
                const TexCoord& c = s.coords[std::size_t(p.offset + i)];
                std::printf("%s[%.6f, %.6f]", i ? ", " : "", double(c.u), double(c.v));
            }
            std::printf("]}");
        }
        std::printf("]}\n");
        return;
    }
    std::printf("texture position %d (texture %d): %d polygon(s)\n", s.position, t.textureNumber(),
                int(s.polygons.size()));
    for (std::size_t k = 0; k < s.polygons.size(); ++k) {
        const TexMapPolygon& p = s.polygons[k];
        std::printf("%s:", lines[k].c_str());
        for (int i = 0; i < p.count; ++i) {
            const TexCoord& c = s.coords[std::size_t(p.offset + i)];
            std::printf(" (%.6f, %.6f)", double(c.u), double(c.v));
        }
        std::printf("\n");
    }
}

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("texmap");
    // --nodes and --ops are checked before the model is opened, so a bad step costs no loading.
    if (!args.has("--nodes")) return usageError(self, "--nodes names the nodes to map");
    if (!args.has("--ops")) return usageError(self, "--ops names the steps");
    auto nodes = nodeList(args.options.at("--nodes"));
    if (!nodes) return usageError(self, "--nodes takes a comma list of node numbers");
    std::vector<Step> steps;
    std::stringstream in(args.options.at("--ops"));
    // Steps are split on ';', trimmed, and blank ones are skipped: "front; ; cw x10" gives two
    // steps.
    for (std::string part; std::getline(in, part, ';');) {
        part = trimmed(part);
        if (part.empty()) continue;
        steps.push_back({part, words(part)});
        std::string why;
        if (!wellFormed(steps.back(), why)) return usageError(self, why);
    }
    ModelSource src;
    if (int code = openModelSource(args, self, ui, src); code != kExitOk) return code;
    const std::string out = args.has("--out") ? args.options.at("--out") : std::string();
    // The output path is checked before any mapping, so a refusal leaves nothing changed.
    if (!out.empty() && !outputAllowed(src, out, ui)) return kExitFailed;
    LodModel& model = *src.model;
    // Node numbers were only checked for sign so far; the upper bound needs the loaded model.
    for (int n : *nodes)
        if (n >= model.nodeCount()) {
            ui.message("Node " + std::to_string(n) + " is not in the LOD (" +
                           std::to_string(model.nodeCount()) + " nodes).",
                       "Error", Icon::Error);
            return kExitFailed;
        }

    MemorySettingsStore store;
    Workspace fileOnly(store);
    // A folder source lends its workspace as the object database; a lone LOD file gets an empty
    // workspace on in-memory settings.
    ObjectDatabase& db = src.db ? static_cast<ObjectDatabase&>(*src.db->ws) : fileOnly;
    TexMapRunSettings run;
    std::vector<int> selection = *nodes;
    // The selection callback returns the current node list each time it is asked.
    TextureMapping t(TexMapContext{model, db, ui, run, 2, [&] { return selection; }});
    t.open(selection);
    if (t.set().polygons.empty()) return kExitFailed; // said so
    int64_t joined = 0;
    for (const Step& s : steps) {
        const auto& w = s.w;
        const std::string& op = w[0];
        std::string why;
        if (op == "texture") {
            // wellFormed already accepted w[1] as a whole number in range, so the optional holds a
            // value.
            const int position = int(*parseWholeInteger(w[1]));
            if (!t.chooseTexture(position)) {
                ui.message("Texture position " + w[1] + " holds no texture of the directory.", "Error",
                           Icon::Error);
                return kExitFailed;
            }
        } else if (auto p = projectionFromWord(op)) {
            t.project(*p);
        } else if (op == "angle") {
            t.setAngleText(w[1]);
        } else if (op == "join") {
            t.setToleranceText(w[1]);
            if (t.join() == JoinOutcome::Joined) {
                // joined sums the counts of every successful join and is reported in the output.
                joined += t.lastJoined();
                // The dialog closes after a join; the steps after it work on the set opened again.
                t.open(selection);
            }
        } else if (op == "apply") {
            t.apply();
        } else if (op == "horizontal" || op == "vertical") {
            t.mirror(op == "horizontal");
        } else if (op == "cw" || op == "ccw" || op == "inc" || op == "dec") {
            // The size applies to this one rotate or inc/dec and is then set back to Normal, so it
            // does not carry into later steps.
            t.options().step = *stepSuffix(w, 1, why);
            if (op == "cw" || op == "ccw")
                t.rotate(op == "cw");
            else
                t.incDec(op == "inc");
            t.options().step = StepSize::Normal;
        } else if (auto a = arrowWord(op)) {
            t.arrow(a->arrow, a->big);
        }
    }
    // model.changed is reported as it stands; the file is written only when --out is given.
    printSet(t, args.has("--json"), joined, model.changed);
    if (out.empty()) return exitCode(true, ui);
    if (!writeModel(model, out, ui)) return kExitFailed;
    if (!args.has("--json")) std::printf("written to %s\n", out.c_str());
    return exitCode(true, ui);
}

Register
    reg({"texmap",
         "<dir> <lod> | <file.lod> --nodes N,N,... --ops \"<step>; ...\" [--out F] [--json]",
         "run the texture mapping controls on the nodes' textured polygons (steps: texture N, front, left, "
         "top, bottom, back, right, angle A, cw|ccw|inc|dec [x10|x0.1], < > ^ v << >> +^ +v, "
         "horizontal, vertical, join T, apply); print the coordinates, write F",
         {"--nodes", "--ops", "--out", "--colors", "--max-nodes"},
         {"--json"},
         run});

} // namespace
} // namespace ns::cli
