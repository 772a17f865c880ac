#include "database/LodStore.h"

#include "database/LodStoreDetail.h"
#include "lodmodel/LodParser.h"
#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "shell/Workspace.h"

#include <algorithm>

namespace ns {

namespace {

constexpr float kDefaultExtent = 20.0f;

// The parent whose LOD references name n, in index order; -1 when none does.
int parentUsingLod(const HdrFile& hdr, int n) {
    uint32_t count = std::min(hdr.parentCount, kMaxParents);
    for (uint32_t p = 0; p < count; ++p) {
        uint32_t refs = std::min<uint32_t>(hdr.parents[p].nLOD, kMaxLodRefs);
        for (uint32_t i = 0; i < refs; ++i)
            if (hdr.parentData[p].lods[i].lodNumber() == n) return static_cast<int>(p);
    }
    return -1;
}

void setUpNumbering(Workspace& ws, int parent) {
    LodNumbering numbering;
    int highestDof = -1, highestSwitch = -1;
    for (const NodeRecord& node : ws.model.nodes) {
        if (node.kind() == NodeKind::DOF) {
            int d = node.dofNumber;
            if (d <= 30) highestDof = std::max(highestDof, d);
            if (d >= 0 && d < kMarkedDofNumbers)
                numbering.dofMarks[std::size_t(d)] = numbering.dofVisible[std::size_t(d)] = true;
        } else if (node.kind() == NodeKind::Switch) {
            int s = node.switchNumber;
            if (s <= 30) highestSwitch = std::max(highestSwitch, s);
            if (s >= 0 && s < kMarkedSwitchNumbers)
                numbering.switchMarks[std::size_t(s)] = numbering.switchVisible[std::size_t(s)] = true;
        }
    }
    if (parent >= 0) {
        numbering.dofCount = ws.hdr.parents[std::size_t(parent)].nDOF;
        numbering.switchCount = ws.hdr.parents[std::size_t(parent)].nSwitch;
    } else {
        numbering.dofCount = highestDof + 1;
        numbering.switchCount = highestSwitch + 1;
    }
    ws.lodStore.numbering = numbering;
}

} // namespace

namespace lodstore {

LoadRollback::LoadRollback(Workspace& ws) : ws_(ws), model_(ws.model), store_(ws.lodStore) {
    const std::string& temp = ws.settings.tempLodPath;
    hadWorkingFile_ = !temp.empty() && std::filesystem::exists(temp) && readWholeFile(temp, workingFile_);
}

LoadRollback::~LoadRollback() {
    if (kept_) return;
    ws_.model = std::move(model_);
    ws_.lodStore = std::move(store_);
    const std::string& temp = ws_.settings.tempLodPath;
    if (temp.empty()) return;
    std::vector<uint8_t> now;
    bool hasNow = std::filesystem::exists(temp) && readWholeFile(temp, now);
    if (hadWorkingFile_) {
        if (!hasNow || now != workingFile_) writeFileAtomic(temp, workingFile_);
    } else if (hasNow) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
    }
}

// Fetches the model's source into Temp.lod and parses it; the model is released first.
bool fetchAndParse(Workspace& ws, Ui& ui) {
    releaseModel(ws.model);
    if (!fetchToWorkingFile(ws, ui)) return false;
    ParseLimits limits;
    limits.maxNodes = static_cast<int>(std::min<uint32_t>(ws.hdr.maxNodes, INT32_MAX));
    limits.colorCount = static_cast<int>(std::min(ws.hdr.colorCount, kMaxColors));
    if (!parseLodFile(ws.settings.tempLodPath, limits, ui, ws.model)) {
        ui.message("Model failed to load.  Aborting.", "Model Load Error", Icon::Error);
        return false;
    }
    return true;
}

bool hasExtension(const std::string& path) {
    return std::filesystem::path(path).filename().string().find('.') != std::string::npos;
}

bool chooseLodFile(Workspace& ws, Ui& ui, std::string& path, int64_t& size) {
    FileRequest request;
    request.title = "Open LOD File";
    request.presetName = "*.lod";
    request.filters = {{"LOD File", "*.lod"}};
    request.mustExist = true;
    FileChoice choice = chooseFileReporting(ui, ws.store, "Objects", request, ws.settings.startFolder);
    if (!choice.ok) return false;
    path = choice.path();
    return lodFileSize(ui, path, size);
}

bool lodFileSize(Ui& ui, const std::string& path, int64_t& size) {
    size = fileSizeOf(path); // -1 for a missing file, which counts as empty
    if (size < 1) {
        ui.message("File is empty.", "File Error", Icon::Error);
        return false;
    }
    return true;
}

} // namespace lodstore

using lodstore::chooseLodFile;
using lodstore::fetchAndParse;
using lodstore::hasExtension;

bool loadLodByNumber(Workspace& ws, int n, int currentParent, Ui& ui) {
    LodModel& model = ws.model;
    if (n == ws.lodStore.lastLoaded && model.currentLod == n && !model.empty()) return true;
    int parent =
        currentParent >= 0 && static_cast<uint32_t>(currentParent) < ws.hdr.parentCount ? currentParent : -1;
    if (parent < 0 && n != 0) parent = parentUsingLod(ws.hdr, n);

    lodstore::LoadRollback rollback(ws);
    model.currentLod = n;
    model.externalPath.clear();
    model.currentParent = parent;
    if (!fetchAndParse(ws, ui)) return false;
    rollback.keep();
    if (parent >= 0) {
        model.viewExtent = ws.hdr.parents[std::size_t(parent)].radius;
        int k = ws.classes.firstUserOf(parent);
        ws.lodStore.parentClass = k >= 0 ? ws.classes.entries[std::size_t(k)].name : "N/A";
    } else {
        model.viewExtent = kDefaultExtent;
        ws.lodStore.parentClass.clear();
    }
    setUpNumbering(ws, parent);
    ws.lodStore.lastLoaded = n;
    return true;
}

bool loadExternalModel(Workspace& ws, Ui& ui) {
    lodstore::LoadRollback rollback(ws);
    ws.model.currentLod = -1;
    if (!fetchAndParse(ws, ui)) return false;
    rollback.keep();
    ws.lodStore.parentClass.clear();
    setUpNumbering(ws, -1);
    return true;
}

bool openModelFile(Workspace& ws, Ui& ui) {
    std::string path;
    int64_t size = 0;
    if (!chooseLodFile(ws, ui, path, size)) return false;
    lodstore::LoadRollback rollback(ws);
    ws.model.externalPath = path;
    ws.model.lodSize = static_cast<uint32_t>(std::min<int64_t>(size, UINT32_MAX));
    ws.model.currentLod = -1;
    ws.model.currentParent = -1;
    if (!loadExternalModel(ws, ui)) return false;
    rollback.keep();
    return true;
}

namespace {
// A file with one Root whose tables are all zero.
std::vector<uint8_t> newModelImage(int vectors, int normals, int textures) {
    ByteWriter w;
    w.u32(1);
    w.u32(2);
    w.u32(Vft::Root);
    w.i32(-1);
    w.u32(48);
    w.u32(static_cast<uint32_t>(vectors));
    w.u32(0);
    w.i32(-1);
    w.u32(static_cast<uint32_t>(48 + 12 * vectors));
    w.u32(static_cast<uint32_t>(normals));
    w.i32(-1);
    w.u32(static_cast<uint32_t>(48 + 12 * (vectors + normals)));
    w.u32(static_cast<uint32_t>(textures));
    w.i32(-1);
    w.buffer().resize(w.buffer().size() + 12 * std::size_t(vectors + normals) + 4 * std::size_t(textures), 0);
    return w.take();
}
} // namespace

bool newModel(Workspace& ws, Ui& ui, int vectors, int normals, int textures) {
    // A Root cannot list more textures than the header's texture directory holds.
    if (vectors < 1 || vectors > 10000 || normals < 0 || normals > 10000 || textures < 0 ||
        textures > static_cast<int>(kMaxTextures)) {
        ui.message("One or more of the parameters are out of range.", "Parameter Error", Icon::Warning);
        return false;
    }
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = "Save to New External LOD File";
    request.presetName = "*.lod";
    request.mustExist = false;
    FileChoice choice = chooseFileReporting(ui, ws.store, "Objects", request, ws.settings.startFolder, true);
    if (!choice.ok) return false;
    std::string path = choice.path();
    if (!hasExtension(path)) path += ".lod";
    std::vector<uint8_t> image = newModelImage(vectors, normals, textures);
    if (!lodstore::writeExternalLod(ws, ui, path, image)) return false;
    lodstore::LoadRollback rollback(ws);
    ws.model.externalPath = path;
    ws.model.lodSize = static_cast<uint32_t>(image.size());
    ws.model.currentParent = -1;
    if (!loadExternalModel(ws, ui)) return false;
    rollback.keep();
    ws.model.viewExtent = kDefaultExtent;
    return true;
}

} // namespace ns
