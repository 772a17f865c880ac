/*
 * Turns the argument list into ViewerOptions. Arguments starting with "--" are handled in order
 * until a bare "--", and everything else is kept as positional. Positionals are assigned and the
 * --size text is parsed only after the loop, because both depend on the final mode. Each check
 * writes o.error, and later checks run only while it is still empty, so the first refusal found is
 * the one reported. The helpers further down read the model argument either as a .lod path or as a
 * LOD number.
 */
#include "viewer/ViewerArgs.h"

#include "platform/FileSystem.h"

#include <cctype>
#include <charconv>

namespace ns::viewer {

namespace {

// The whole text must be the number. from_chars stops at the first character it cannot use, so the
// end-pointer test refuses input like "12px". It also takes no leading space or '+'. On failure
// out is left unchanged.
bool parseInt(const std::string& text, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
}

// With --thumbnails, a text without 'x' is one side N for a square; in every mode a text with 'x'
// is split at the first 'x' into W and H. For example, "800x600" gives 800 by 600, while "8x6x2"
// fails because "6x2" is not a whole number.
bool parseSize(const std::string& text, ViewerOptions& o) {
    auto x = text.find('x');
    if (o.mode == ViewerMode::Thumbnails && x == std::string::npos) {
        int n = 0;
        if (!parseInt(text, n) || n < 1 || n > kMaxImageSide) return false;
        o.width = o.height = n;
        return true;
    }
    int w = 0, h = 0;
    if (x == std::string::npos || !parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h))
        return false;
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) return false;
    o.width = w;
    o.height = h;
    return true;
}

} // namespace

std::string viewerUsage() {
    return "Usage: vistra [--settings FILE] model [objects-folder]\n"
           "       vistra --snapshot out.png [--size WxH] [--keys KEYS] [--window] [--settings FILE] model "
           "[objects-folder]\n"
           "       vistra --thumbnails out-folder [--size N] [--settings FILE] [objects-folder]\n"
           "model is a LOD number of KoreaObj.lod or a LOD file ending in .lod.\n";
}

ViewerOptions parseViewerArgs(const std::vector<std::string>& args) {
    ViewerOptions o;
    std::vector<std::string> positional;
    std::optional<std::string> size;
    bool optionsEnd = false;
    // Text shorter than two characters or not starting with "--" is positional, so "-" and
    // single-dash words count as arguments.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnd || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnd = true;
            continue;
        }
        // Takes the next argument as the option's value and moves i past it. At the end of the
        // list it sets the error, and the caller returns at once.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--snapshot") {
            if (!value(o.outputPath)) return o;
            if (o.mode == ViewerMode::Thumbnails) o.error = "--snapshot and --thumbnails exclude each other";
            o.mode = ViewerMode::Snapshot;
        } else if (a == "--thumbnails") {
            if (!value(o.outputPath)) return o;
            if (o.mode == ViewerMode::Snapshot) o.error = "--snapshot and --thumbnails exclude each other";
            o.mode = ViewerMode::Thumbnails;
        } else if (a == "--size") {
            if (!value(v)) return o;
            size = v;
        } else if (a == "--keys") {
            if (!value(o.keys)) return o;
        } else if (a == "--settings") {
            if (!value(v)) return o;
            o.settingsFile = v;
        } else if (a == "--window") {
            o.window = true;
        } else {
            o.error = "unknown option " + a;
        }
        if (!o.error.empty()) return o;
    }
    // The default side is set before --size is parsed below, so an explicit --size still overrides
    // it.
    if (o.mode == ViewerMode::Thumbnails) {
        o.width = o.height = kDefaultThumbnailSize;
        if (positional.size() > 1) o.error = "--thumbnails takes at most the objects folder";
        if (!positional.empty()) o.objectsFolder = positional[0];
    } else {
        if (positional.size() > 2) o.error = "too many arguments";
        if (!positional.empty()) o.model = positional[0];
        if (positional.size() > 1) o.objectsFolder = positional[1];
        // This is reported only when nothing earlier was refused, so a "too many arguments" error
        // is not replaced.
        if (!o.model && o.error.empty()) o.error = "no model given";
    }
    // Parsed only now, because the accepted form depends on the mode. For example, "--size 256
    // --thumbnails out" is read as N even though --size comes first.
    if (o.error.empty() && size && !parseSize(*size, o))
        o.error = "--size needs " + std::string(o.mode == ViewerMode::Thumbnails ? "N" : "WxH") +
                  " with sides from 1 to " + std::to_string(kMaxImageSide);
    if (o.error.empty() && (!o.keys.empty() || size) && o.mode == ViewerMode::View)
        o.error = "--size and --keys go with --snapshot";
    if (o.error.empty() && o.window && o.mode != ViewerMode::Snapshot)
        o.error = "--window goes with --snapshot";
    if (o.error.empty() && !o.keys.empty() && o.mode == ViewerMode::Thumbnails)
        o.error = "--keys goes with --snapshot";
    return o;
}

// The match is case-sensitive, so "a.LOD" is read as a LOD number instead.
bool isLodFilePath(const std::string& model) {
    return model.size() >= 4 && model.compare(model.size() - 4, 4, ".lod") == 0;
}

// Reads the number like atol. For example, "  42abc" gives 42, "abc" gives 0 and "-7" gives -7.
long long lodNumberOf(const std::string& model) {
    std::size_t i = 0;
    while (i < model.size() && std::isspace(static_cast<unsigned char>(model[i])))
        ++i;
    bool negative = false;
    if (i < model.size() && (model[i] == '+' || model[i] == '-')) negative = model[i++] == '-';
    long long v = 0;
    for (; i < model.size() && std::isdigit(static_cast<unsigned char>(model[i])); ++i) {
        v = v * 10 + (model[i] - '0');
        // The check runs on the magnitude, before the sign is applied and before another multiply
        // could overflow. So "-2147483648" also gives -1, because 2147483648 exceeds the limit.
        if (v > 2147483647LL) return -1;
    }
    return negative ? -v : v;
}

std::string windowTitle(const std::string& modelArgument) {
    return "Vistra : OpenGL LOD Viewer v7 - " + modelArgument;
}

std::string modelFolderOf(const std::string& model) {
    return folderPart(model);
}

} // namespace ns::viewer
