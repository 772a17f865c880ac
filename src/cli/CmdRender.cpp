/*
 * Draws a LOD's wireframe view into a square PNG from the command line. readRequest turns the
 * options into a RenderRequest before any model is loaded. run then loads the LOD, either by
 * number from a folder's object database or from a single LOD file, and checks the selected node
 * against it. It starts a Qt GUI application, offscreen unless QT_QPA_PLATFORM already names a
 * platform, draws through DrawLod onto an ImageCanvas over a QImage, and writes the encoded PNG in
 * one step.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "cli/LodCliOptions.h"
#include "database/LodStore.h"
#include "drawing/DrawLod.h"
#include "drawing/image/ImageCanvas.h"
#include "platform/FileSystem.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QPalette>
#include <QtGlobal>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

namespace ns::cli {
namespace {

// Pixels per side of the square picture; --size must stay within kMinSize to kMaxSize.
constexpr int kDefaultSize = 512;
constexpr int kMinSize = 16, kMaxSize = 4096;

// Comma-separated finite numbers, exactly `count` of them.
bool parseFloats(const std::string& text, std::size_t count, std::vector<float>& out) {
    out.clear();
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (part.empty()) return false;
        char* end = nullptr;
        float v = std::strtof(part.c_str(), &end);
        // strtof must consume the whole item; NaN, infinities and magnitudes over 1e6 are refused.
        if (!end || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1.0e6f) return false;
        out.push_back(v);
    }
    // getline yields no empty item for a trailing comma, so "1,2," would read as two numbers; the
    // last-character test refuses it.
    return out.size() == count && (text.empty() || text.back() != ',');
}

// Reads RRGGBB hex with an optional leading '#', in either letter case: "#FF8000" builds 0xFF8000
// and gives red 255, green 128, blue 0.
bool parseColour(std::string text, Rgb& out) {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6) return false;
    unsigned value = 0;
    for (char ch : text) {
        int d = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        value = value * 16 + unsigned(d);
    }
    out = {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    return true;
}

// Qt's notes about its own environment (runtime folders, fonts) are not the user's business here.
void quietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg || text.startsWith(QLatin1String("QStandardPaths:"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Maps a --view word to its preset. Matching is exact, so "Top" is refused.
std::optional<PresetView> presetNamed(const std::string& name) {
    static const std::pair<const char*, PresetView> names[] = {
        {"top", PresetView::Top},   {"bottom", PresetView::Bottom}, {"front", PresetView::Front},
        {"back", PresetView::Back}, {"left", PresetView::Left},     {"right", PresetView::Right}};
    for (const auto& [n, v] : names)
        if (name == n) return v;
    return std::nullopt;
}

// Unset optionals leave the view as SetupView makes it, the background as the palette's button
// colour, and no node selected.
struct RenderRequest {
    std::string out;
    std::optional<PresetView> preset;
    std::optional<std::vector<float>> spin;
    int zoom = kNeutralZoomLevel;
    float panX = 0, panY = 0;
    int size = kDefaultSize;
    std::optional<long long> select;
    std::optional<Rgb> background;
    DrawOptions options;
};

// Reads the options; an empty result means they were fine, else the reason.
std::string readRequest(const Args& args, RenderRequest& r) {
    // Points at an option's text, or is null when the option was not given.
    auto value = [&](const char* name) -> const std::string* {
        auto it = args.options.find(name);
        return it == args.options.end() ? nullptr : &it->second;
    };
    if (const std::string* out = value("--out"); out && !out->empty())
        r.out = *out;
    else
        return "--out names the PNG file to write";
    if (const std::string* v = value("--view")) {
        r.preset = presetNamed(*v);
        if (!r.preset) return "--view takes top, bottom, front, back, left or right";
    }
    if (const std::string* v = value("--spin")) {
        // --view is read first, so this check already sees it.
        if (r.preset) return "--view and --spin exclude each other";
        std::vector<float> angles;
        if (!parseFloats(*v, 3, angles)) return "--spin takes three angles in degrees, Xs,Ys,Zs";
        r.spin = angles;
    }
    bool bad = false;
    // The body runs when the option is present, whether as a valid number or as malformed text
    // with bad set. The later calls reuse bad only after it was false, since a true one returns
    // here.
    if (auto zoom = args.integer("--zoom", bad); zoom || bad) {
        if (bad || *zoom < kMinZoomLevel || *zoom > kMaxZoomLevel) return "--zoom takes a level from 1 to 81";
        r.zoom = int(*zoom);
    }
    if (const std::string* v = value("--pan")) {
        std::vector<float> pan;
        if (!parseFloats(*v, 2, pan)) return "--pan takes two offsets in feet, x,y";
        r.panX = pan[0];
        r.panY = pan[1];
    }
    if (auto size = args.integer("--size", bad); size || bad) {
        if (bad || *size < kMinSize || *size > kMaxSize) return "--size takes 16 to 4096 pixels";
        r.size = int(*size);
    }
    if (auto select = args.integer("--select", bad); select || bad) {
        // Only the sign is checked here; the upper bound needs the model and is checked in run.
        if (bad || *select < 0) return "--select takes a node number";
        r.select = select;
    }
    if (const std::string* v = value("--background")) {
        Rgb colour;
        if (!parseColour(*v, colour)) return "--background takes a colour as RRGGBB";
        r.background = colour;
    }
    r.options.fill = args.has("--fill");
    r.options.eyeView = args.has("--eye-view");
    r.options.markers = args.has("--markers");
    return {};
}

int run(const Args& args, ConsoleUi& ui) {
    const Command& self = registry().at("render");
    // One positional for a LOD file, or two for a folder and a LOD number; which case applies is
    // settled below.
    if (args.positional.empty() || args.positional.size() > 2) return usageError(self);
    RenderRequest request;
    if (std::string why = readRequest(args, request); !why.empty()) return usageError(self, why);

    const std::string& source = args.positional[0];
    Database db;
    LodModel fileModel;
    const LodModel* model = nullptr;
    const HdrFile* hdr = nullptr;
    int parent = -1;
    std::error_code ec;
    if (std::filesystem::is_directory(source, ec)) {
        long long number = 0;
        // The number is bounded to 0..INT32_MAX so that the int cast cannot wrap.
        if (args.positional.size() != 2 || !parseInt(args.positional[1], number) || number < 0 ||
            number > INT32_MAX)
            return usageError(self, "a folder needs the number of the LOD to draw");
        if (!db.open(source, Access::Read, ui)) return kExitFailed;
        if (!loadLodByNumber(*db.ws, int(number), -1, ui)) return kExitFailed;
        model = &db.ws->doc.model;
        // Only the folder path supplies a header and a current parent. A lone file is drawn with a
        // null header and parent -1.
        hdr = &db.ws->hdr;
        parent = db.ws->doc.currentParent;
    } else {
        if (args.positional.size() != 1) return usageError(self, "a LOD file takes no LOD number");
        if (int code = loadLodArgument(args, self, ui, fileModel); code != kExitOk) return code;
        model = &fileModel;
    }
    // --select could not be checked against the node count until the model was loaded.
    if (request.select && *request.select >= model->nodeCount()) {
        ui.message("Node " + std::to_string(*request.select) + " does not exist; the model has " +
                       std::to_string(model->nodeCount()) + " nodes.",
                   "Error", Icon::Error);
        return kExitFailed;
    }

    // Text needs a GUI application; no display is needed for painting into an image.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps references to argc and argv, so they must outlive it; statics do.
    static int argc = 1;
    static char name[] = "nodesmith-cli";
    static char* argv[] = {name, nullptr};
    qInstallMessageHandler(quietQtNotes);
    std::unique_ptr<QGuiApplication> app;
    // An application that is already running is reused; one made here is destroyed when run
    // returns.
    if (!QGuiApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);

    DrawingArea area;
    if (request.background) {
        area.background = *request.background;
    } else {
        // Without --background, the backdrop is the palette's button colour, read after the
        // application exists.
        QColor button = QGuiApplication::palette().color(QPalette::Button);
        area.background = {uint8_t(button.red()), uint8_t(button.green()), uint8_t(button.blue())};
    }
    QImage image(request.size, request.size, QImage::Format_RGB32);
    DrawResult result;
    {
        ImageCanvas canvas(image);
        SetupView(area, canvas, {0, 0, request.size, request.size});
        ViewState& view = area.view;
        view.modelExtent = model->viewExtent;
        if (request.preset) applyPresetView(view, *request.preset);
        if (request.spin) {
            view.Xs = (*request.spin)[0];
            view.Ys = (*request.spin)[1];
            view.Zs = (*request.spin)[2];
        }
        setZoomLevel(view, request.zoom);
        view.panX = request.panX;
        view.panY = request.panY;
        // The selection is copied into the draw options here, after the range check against the
        // model.
        if (request.select) request.options.selectedNode = int(*request.select);
        LodScene scene = lodScene(*model, hdr, parent);
        result = DrawLod(canvas, area, scene, request.options);
    }
    if (!result.error.empty()) {
        ui.message(result.error, kInvalidNodeTitle, Icon::Error);
        return kExitFailed;
    }

    // Encoding into memory first means a failed encode writes nothing; the bytes then go to disk
    // in one writeFileAtomic call.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        ui.message("The picture could not be encoded as PNG.", "Error", Icon::Error);
        return kExitFailed;
    }
    std::vector<uint8_t> bytes(png.begin(), png.end());
    if (!writeFileAtomic(request.out, bytes)) {
        ui.message("Could not write " + request.out + ".", "Error", Icon::Error);
        return kExitFailed;
    }
    std::printf("%s: %d nodes drawn into %s (%d x %d)\n", source.c_str(), model->nodeCount(),
                request.out.c_str(), request.size, request.size);
    return kExitOk;
}

// Registers render with the options that take a value, then its flags.
Register reg({"render",
              "<dir> <lod> | <file.lod>  --out view.png [--view top|bottom|front|back|left|right] "
              "[--spin Xs,Ys,Zs] [--zoom L] [--pan x,y] [--size N] [--fill] [--eye-view] [--select N] "
              "[--markers] [--background RRGGBB] [--max-nodes N] [--colors N]",
              "draw a LOD as the editor's wireframe view into a PNG file",
              {"--out", "--view", "--spin", "--zoom", "--pan", "--size", "--select", "--background",
               "--max-nodes", "--colors"},
              {"--fill", "--eye-view", "--markers"},
              run});

} // namespace
} // namespace ns::cli
