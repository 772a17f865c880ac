/*
 * Imports a 3DS or P3D file as the current model. ImportModel shows the file dialog, then
 * importModelFile checks the file's size and extension and reads it whole. It runs the reader and
 * converter that the extension names, which build the LOD model and its image. Temp.lod is written
 * before the workspace document is touched, so a failure at any earlier step leaves the old model
 * in place. ImportModel then offers the save and warns when the model has more nodes than the
 * header allows.
 */
#include "import/ImportModel.h"

#include "database/LodStoreDetail.h"
#include "import/p3d/ReadP3d.h"
#include "import/tds/Convert3ds.h"
#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "session/Workspace.h"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace ns {

namespace {

// Takes at most three characters after the file name's last dot, lower-cased: "car.3DSX" gives
// "3ds", and a name with no dot gives an empty string.
std::string extensionOf(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string ext = name.substr(dot + 1, 3);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Only bad() counts as failure, since reaching the end of the file sets eof and fail.
    return !in.bad();
}

} // namespace

std::string maxNodesWarning(int nodes, uint32_t maxNodes) {
    return "The model has " + std::to_string(nodes) + " nodes, more than the header's maximum of " +
           std::to_string(maxNodes) + ".\nThe LOD will not load until \"Set HDR Max Nodes...\" raises it.";
}

bool importModelFile(Workspace& ws, Ui& ui, const std::string& path, ConversionOptionsSource& options) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // When the size cannot be read this test is skipped, and the error is reported below as a load
    // failure.
    if (!ec && size == 0) {
        ui.message("File is empty.", "File Error", Icon::Error);
        return false;
    }
    std::string ext = extensionOf(path);
    if (ext != "3ds" && ext != "p3d") {
        ui.message("NS does not support importing this model format.", "Open error", Icon::Error);
        return false;
    }
    std::vector<uint8_t> bytes;
    if (ec || !readWhole(path, bytes)) {
        ui.message("There was an error loading the 3DS file.", "LOD error", Icon::Error);
        return false;
    }
    // The size may have been readable yet the read gave no bytes; this repeats the empty check.
    if (bytes.empty()) {
        ui.message("File is empty.", "File Error", Icon::Error);
        return false;
    }
    LodModel built;
    std::vector<uint8_t> image;
    int result = 0;
    if (ext == "3ds") {
        Scene3ds scene;
        // A reader returns 1 on success and 0 for a failure that gets the general message below.
        // Any other value has already shown its own message.
        result = Read3ds(bytes, scene, ui);
        if (result == 1) {
            int converted = Convert3ds(scene, ws.hdr, options, ui, built, image);
            if (converted == 0) {
                ui.message("There was a problem generating the Model file.", k3dsTitle, Icon::Error);
                return false;
            }
            // A negative result has already shown its message or was an Abort from the options
            // source.
            if (converted < 0) return false;
        }
    } else {
        SceneP3d scene;
        result = ReadP3d(bytes, scene, ui);
        // ConvertP3d shows its own messages, so a failure returns here without another.
        if (result == 1 && !ConvertP3d(scene, ws.hdr, ui, built, image)) return false;
    }
    if (result == 0) ui.message("There was an error loading the 3DS file.", "LOD error", Icon::Error);
    if (result != 1) return false;
    // Temp.lod first: when it cannot be written nothing has changed yet.
    if (!writeWorkingFile(ws.settings, ui, image)) return false;
    // The new model replaces the old one with no source except the image size, and the current
    // parent and parent class are cleared.
    built.changed = true;
    built.viewExtent = computeViewExtent(built);
    ws.doc.model = std::move(built);
    ws.doc.source = LodSource{};
    ws.doc.source.lodSize = static_cast<uint32_t>(image.size());
    ws.doc.currentParent = -1;
    ws.doc.parentClass.clear();
    return true;
}

bool ImportModel(Workspace& ws, Ui& ui, ImportKind kind, ConversionOptionsSource& options) {
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.mustExist = true;
    if (kind == ImportKind::Tds) {
        request.title = "Import 3DS Model File";
        request.filters = {{"3DS File", "*.3ds"}, {"P3D File", "*.p3d"}};
        request.presetName = "*.3DS";
    } else {
        request.title = "Import P3D Model File";
        request.filters = {{"P3D File", "*.p3d"}, {"3DS File", "*.3ds"}};
        request.presetName = "*.P3D";
    }
    FileChoice choice = chooseFileReporting(ui, ws.store, "Imports", request, ws.settings.startFolder);
    if (!choice.ok) return false;
    if (!importModelFile(ws, ui, choice.path(), options)) return false;
    // The import counts as done whether or not the save succeeds; the node warning is shown only
    // after a save.
    bool saved = saveModelAs(ws, ui, true);
    if (saved && uint32_t(ws.doc.model.nodeCount()) > ws.hdr.maxNodes)
        ui.message(maxNodesWarning(ws.doc.model.nodeCount(), ws.hdr.maxNodes), "Import", Icon::Warning);
    return true;
}

} // namespace ns
