#include "shell/LodDataFields.h"

#include "shell/Workspace.h"

namespace ns {

namespace {
std::string number(long long v) {
    return std::to_string(v);
}
} // namespace

LodDataTexts lodDataTexts(const Workspace& ws) {
    const LodModel& m = ws.model;
    const HdrFile& hdr = ws.hdr;
    LodDataTexts t;
    bool fromDirectory = m.currentLod >= 0 && static_cast<uint32_t>(m.currentLod) < hdr.lodCount &&
                         static_cast<std::size_t>(m.currentLod) < hdr.lods.size();
    if (fromDirectory && m.currentParent >= 0) {
        t.lodNumber = number(m.currentLod);
        t.parent = number(m.currentParent);
        t.name = ws.lodStore.parentClass;
        t.lodOffset = number(hdr.lods[static_cast<std::size_t>(m.currentLod)].fileOffset);
    } else {
        t.lodNumber = t.parent = t.name = t.lodOffset = "n/a";
    }
    t.dofs = number(ws.lodStore.numbering.dofCount);
    t.switches = number(ws.lodStore.numbering.switchCount);
    t.lodSize = number(m.lodSize);
    if (!m.empty()) {
        const NodeRecord& root = m.nodes.front();
        t.textures = number(static_cast<long long>(root.textures.size()));
        t.vectors = number(static_cast<long long>(root.vectors.size()));
        t.normals = number(static_cast<long long>(root.normals.size()));
    } else {
        t.textures = t.vectors = t.normals = "0";
    }
    t.lastLod = number(static_cast<long long>(hdr.lodCount) - 1);
    t.lastParent = number(static_cast<long long>(hdr.parentCount) - 1);
    t.lastCt = number(static_cast<long long>(ws.classes.count()) - 1);
    t.lastTexture = number(static_cast<long long>(hdr.textureCount) - 1);
    return t;
}

int askLodNumber(const Workspace& ws, Ui& ui) {
    int current = ws.model.currentLod >= 0 ? ws.model.currentLod : 0;
    return ui.getLodNumber(current, static_cast<int>(ws.hdr.lodCount));
}

} // namespace ns
