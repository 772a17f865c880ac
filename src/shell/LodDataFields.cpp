/*
 * Builds the LOD data view's texts from the workspace. They come from the document's current LOD
 * and parent, the numbering counts, the root node's list sizes and the header's counts.
 */
#include "shell/LodDataFields.h"

#include "session/Workspace.h"

namespace ns {

namespace {
std::string number(long long v) {
    return std::to_string(v);
}
} // namespace

LodDataTexts lodDataTexts(const Workspace& ws) {
    const LodModel& m = ws.doc.model;
    const int lod = ws.doc.source.currentLod;
    const HdrFile& hdr = ws.hdr;
    LodDataTexts t;
    bool fromDirectory = hdr.holdsLod(lod);
    // Both conditions must hold for the directory fields: the header must hold the LOD, and
    // currentParent must not be negative.
    if (fromDirectory && ws.doc.currentParent >= 0) {
        t.lodNumber = number(lod);
        t.parent = number(ws.doc.currentParent);
        t.name = ws.doc.parentClass;
        t.lodOffset = number(hdr.lods[static_cast<std::size_t>(lod)].fileOffset);
    } else {
        t.lodNumber = t.parent = t.name = t.lodOffset = "n/a";
    }
    t.dofs = number(ws.numbering.dofCount);
    t.switches = number(ws.numbering.switchCount);
    t.lodSize = number(ws.doc.source.lodSize);
    // The counts come from the first node only; an empty model shows 0 for all three.
    if (!m.empty()) {
        const NodeRecord& root = m.nodes.front();
        t.textures = number(static_cast<long long>(root.textures.size()));
        t.vectors = number(static_cast<long long>(root.vectors.size()));
        t.normals = number(static_cast<long long>(root.normals.size()));
    } else {
        t.textures = t.vectors = t.normals = "0";
    }
    // Each last index is a count minus one, so an empty header or class table shows -1.
    t.lastLod = number(static_cast<long long>(hdr.lodCount) - 1);
    t.lastParent = number(static_cast<long long>(hdr.parentCount) - 1);
    t.lastCt = number(static_cast<long long>(ws.classes.count()) - 1);
    t.lastTexture = number(static_cast<long long>(hdr.textureCount) - 1);
    return t;
}

int askLodNumber(const Workspace& ws, Ui& ui) {
    // A negative currentLod starts the question at 0, and the header's LOD count is passed along
    // with it.
    int current = ws.doc.source.currentLod >= 0 ? ws.doc.source.currentLod : 0;
    return ui.getLodNumber(current, static_cast<int>(ws.hdr.lodCount));
}

} // namespace ns
