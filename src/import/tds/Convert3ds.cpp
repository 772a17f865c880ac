/*
 * Turns a read 3DS scene into a LodModel once the user has chosen conversion options. nodeCount3ds
 * sizes the model. The size is checked before the options are asked for and again after building.
 * numberTextures3ds gives mapped materials their final texture numbers, which the Root lists and
 * textured faces use. Each object with faces becomes a container node followed at once by one CP
 * node per face, so node indices run in file order; the caller's model is replaced only when
 * finishImportedModel succeeds.
 */
#include "import/tds/Convert3ds.h"

#include "lodmodel/LodBuilder.h"

#include <cctype>

namespace ns {

namespace {

// Case-insensitive equality, byte by byte, through tolower on unsigned char so high bytes never
// reach it as negative values; strings of different length are never equal.
bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// Example: objects with 4, 0 and 2 faces give 5 + 0 + 3 = 8 nodes; an object without faces gets no
// container either.
int64_t nodeCount3ds(const Scene3ds& scene) {
    int64_t n = 0;
    for (const Object3ds& o : scene.objects)
        if (!o.faces.empty()) n += int64_t(o.faces.size()) + 1;
    return n;
}

std::vector<std::string> numberTextures3ds(Scene3ds& scene) {
    std::vector<std::string> lines;
    if (!scene.hasMapping) return lines;
    int next = 0;
    for (std::size_t i = 0; i < scene.materials.size(); ++i) {
        Material3ds& m = scene.materials[i];
        if (m.textureNumber < 0) continue;
        // Only materials the reader marked as mapped take part. This loop finds the first material
        // up to i with the same map name in any letter case. If that is i itself, a new number and
        // dialog line are made; otherwise i copies that earlier material's number. Example: mapped
        // "wood.bmp", "stone.bmp", "WOOD.BMP" become 0, 1, 0 with lines "0 - wood.bmp" and "1 -
        // stone.bmp".
        for (std::size_t j = 0; j <= i; ++j) {
            if (!sameText(scene.materials[j].mapName, m.mapName)) continue;
            if (j == i) {
                m.textureNumber = next++;
                lines.push_back(std::to_string(m.textureNumber) + " - " + m.mapName);
            } else {
                m.textureNumber = scene.materials[j].textureNumber;
            }
            break;
        }
    }
    return lines;
}

int Convert3ds(Scene3ds& scene, const HdrFile& hdr, ConversionOptionsSource& source, Ui& ui, LodModel& model,
               std::vector<uint8_t>& image) {
    const int64_t n = nodeCount3ds(scene);
    // A scene whose objects all lack faces gives n = 0 and ends here with 0, before any options
    // dialog.
    if (n < 1 || n > maxImportNodes()) {
        ui.message(nodeRangeMessage(int(n)), k3dsTitle, Icon::Error);
        return 0;
    }
    ConversionSummary summary;
    summary.objects = int(scene.objects.size());
    summary.materials = int(scene.materials.size());
    summary.nodes = int(n);
    summary.textureLines = numberTextures3ds(scene);
    summary.textures = int(summary.textureLines.size());
    std::optional<ConversionOptions> chosen = source.choose(summary);
    if (!chosen) return -1;
    const ConversionOptions opt = *chosen;

    LodModel built;
    built.nodes.reserve(std::size_t(n));
    bool first = true;
    for (const Object3ds& object : scene.objects) {
        if (object.faces.empty()) continue;
        NodeRecord container = makeNode(first ? NodeKind::Root : NodeKind::SubTree);
        int index = built.nodeCount();
        container.chPtr = -1;
        container.nxPtr = index + 1;
        container.vectors = object.vertices;
        // Mode 1 keeps one zeroed normal per face and mode 3 one per vertex; the faces below index
        // these tables by face number and by corner vertex.
        if (opt.colorMode == 1) container.normals.assign(object.faces.size(), Vec3{});
        if (opt.colorMode == 3) container.normals.assign(object.vertices.size(), Vec3{});
        if (first) {
            for (int t = 0; scene.hasMapping && t < summary.textures; ++t)
                container.textures.push_back(t);
            container.script = -1;
        }
        first = false;
        built.nodes.push_back(std::move(container));
        for (std::size_t f = 0; f < object.faces.size(); ++f) {
            const Face3ds& face = object.faces[f];
            const Material3ds* material =
                face.material >= 0 ? &scene.materials[std::size_t(face.material)] : nullptr;
            bool textured = scene.hasMapping && material && material->textureNumber >= 0;
            // Primitive type is 2 plain or 6 textured, plus the colour mode 0..3. Clip's 4 only
            // lands on textured types, since plain ones stop at 5, and Transparent's 12 is added
            // to every type. Example: textured, mode 3, Clip and Transparent give 6 + 3 + 4 + 12 =
            // 25.
            int32_t pType = (textured ? 6 : 2) + opt.colorMode;
            if (pType >= 6) pType += opt.clipAdd;
            pType += opt.transparentAdd;
            int color = 0;
            // With no mapping anywhere in the scene, every face keeps colour 0; a negative
            // NearestColor result also becomes 0.
            if (scene.hasMapping && material) {
                color = NearestColor(hdr, material->diffuse[0], material->diffuse[1], material->diffuse[2]);
                if (color < 0) color = 0;
            }
            std::vector<int32_t> corners{face.a, face.b, face.c};
            Primitive p = makePrimitive(pType, corners, color);
            std::fill(p.colors.begin(), p.colors.end(), color);
            if (opt.colorMode == 1) p.normal = int32_t(f);
            if (opt.colorMode == 3)
                for (std::size_t k = 0; k < p.normals.size() && k < 3; ++k)
                    p.normals[k] = corners[k];
            if (textured) {
                p.texture = material->textureNumber;
                for (std::size_t k = 0; k < p.uvs.size() && k < 3; ++k) {
                    std::size_t v = std::size_t(corners[k]);
                    p.uvs[k] = v < object.mapping.size() ? object.mapping[v] : TexCoord{};
                }
            }
            NodeRecord node = makePrimitiveNode(NodeKind::CP, std::move(p));
            int self = built.nodeCount();
            // Each face links to the next index in the whole array, so the last face of one object
            // leads to the next object's container; only node n - 1 ends with -1.
            node.chPtr = self + 1 < n ? self + 1 : -1;
            built.nodes.push_back(std::move(node));
        }
    }
    if (built.nodeCount() != n) {
        ui.message("The Node count is incorrect.", k3dsTitle, Icon::Error);
        return 0;
    }
    finishModel(built);
    if (!finishImportedModel(built, ui, k3dsTitle, image)) return 0;
    model = std::move(built);
    return 1;
}

} // namespace ns
