/*
 * Steps shared by the 3DS and P3D importers: the node limit and its refusal message, the nearest
 * header colour, and the finishing sequence for built nodes. finishImportedModel generates the
 * node pointers and saves the image. It then computes the normals, copies each polygon's plane
 * normal into the normal table of the Root or SubTree node above it, and saves the image again.
 */
#include "import/ImportCommon.h"

#include "lodmodel/LodWriter.h"
#include "lodmodel/Normals.h"
#include <algorithm>

#include <cmath>

namespace ns {

int maxImportNodes() {
    // One less than the writer's layout stack limit.
    return kLayoutStackLimit - 1;
}

std::string nodeRangeMessage(int n) {
    return "Total number of nodes is out of range (" + std::to_string(n) + " > " +
           std::to_string(maxImportNodes()) + ").";
}

// The distance is the sum of the three absolute component differences. Starting at 3.0 keeps a
// colour only when it is strictly closer than that, and a tie keeps the earlier index.
int NearestColor(const HdrFile& hdr, float red, float green, float blue) {
    int best = -1;
    double bestDistance = 3.0;
    std::size_t count = std::min<std::size_t>(hdr.colorCount, hdr.colors.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ColorEntry& c = hdr.colors[i];
        // Only colours whose alpha is within 0.001 of 1 are candidates.
        if (!(std::fabs(double(c.alpha) - 1.0) < 0.001)) continue;
        double d = std::fabs(double(red) - double(c.red)) + std::fabs(double(green) - double(c.green)) +
                   std::fabs(double(blue) - double(c.blue));
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

namespace {

// Walks the nodes in order: a Root or SubTree node makes its normal table current (none when
// empty), and each PT, CP or LP node after it writes its plane's normal into that table. Folded
// types 3, 7 and 11 write the single entry named by normal, while 5, 9 and 13 write every entry in
// normals; numbers outside the table are ignored.
void copyPlaneNormals(LodModel& model) {
    NormalTable* table = nullptr;
    for (NodeRecord& node : model.nodes) {
        NodeKind kind = node.kind();
        if (kind == NodeKind::Root || kind == NodeKind::SubTree) {
            table = node.normals.empty() ? nullptr : &node.normals;
            continue;
        }
        if (!table || (kind != NodeKind::PT && kind != NodeKind::CP && kind != NodeKind::LP)) continue;
        const Primitive& p = node.prim;
        Vec3 n{p.plane[0], p.plane[1], p.plane[2]};
        auto put = [&](int32_t number) {
            if (number >= 0 && std::size_t(number) < table->size()) (*table)[std::size_t(number)] = n;
        };
        int32_t t = foldedType(p.pType);
        if (t == 3 || t == 7 || t == 11) {
            put(p.normal);
        } else if (t == 5 || t == 9 || t == 13) {
            for (int32_t number : p.normals)
                put(number);
        }
    }
}

} // namespace

bool finishImportedModel(LodModel& model, Ui& ui, const std::string& title, std::vector<uint8_t>& image) {
    if (!generatePointers(model, ui)) {
        ui.message("There was an error generating node pointers.", title, Icon::Error);
        return false;
    }
    // image is cleared before each save, so on success it holds only the second, final image.
    image.clear();
    if (!saveImage(model, ui, image)) {
        ui.message("There was an error saving the file.", title, Icon::Error);
        return false;
    }
    calculateModelNormals(model);
    copyPlaneNormals(model);
    // The image again, now with the planes and normals.
    image.clear();
    if (!saveImage(model, ui, image)) {
        ui.message("There was an error saving the file.", title, Icon::Error);
        return false;
    }
    return true;
}

} // namespace ns
