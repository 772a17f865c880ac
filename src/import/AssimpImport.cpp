/*
 * Turns a scene read by the assimp library into the 3DS reader's Scene3ds, so that the 3DS
 * conversion builds the LOD from it. readOtherModel has the library read, triangulate, join
 * identical vertices and validate the file, then passes the scene to sceneFromAssimp.
 * sceneFromAssimp first lists every placed mesh through collectInstances and refuses the model if
 * its node count exceeds maxImportNodes. It then converts the materials with materialOf and turns
 * each placed mesh into one object with renumbered vertices in LOD feet and axes.
 * isOtherModelExtension and otherModelPatterns ask the library which extensions it reads, leaving
 * out 3ds and p3d.
 */
#include "import/AssimpImport.h"

#include "import/ImportCommon.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <unordered_map>

namespace ns {

namespace {

// Node trees deeper than this are refused rather than walked (a scene built in memory may be anything).
constexpr int kMaxNodeDepth = 256;

// One placement of a mesh: the mesh, owned by the scene, and the product of every node transform
// from the root down to the node that names it. A mesh named by two nodes gives two instances.
struct Instance {
    const aiMesh* mesh;
    aiMatrix4x4 transform;
};

std::string meshText(unsigned m) {
    return "mesh " + std::to_string(m);
}

// Every (mesh, transform) the node tree places, in depth-first order; false with the reason.
bool collectInstances(const aiScene& scene, std::vector<Instance>& out, std::string& problem) {
    // A node still to be walked, with its parent's global transform and its distance from the
    // root.
    struct Visit {
        const aiNode* node;
        aiMatrix4x4 parent;
        int depth;
    };
    // The walk starts at the root, with the default-constructed (identity) matrix as its parent
    // transform.
    std::vector<Visit> stack{{scene.mRootNode, aiMatrix4x4(), 0}};
    // A node reached a second time is refused, whether it is reached through a loop or through two
    // parents.
    std::set<const aiNode*> seen;
    while (!stack.empty()) {
        Visit v = stack.back();
        stack.pop_back();
        if (!v.node) continue;
        // The depth test lets through up to kMaxNodeDepth levels below the root; a node at depth
        // 257 fails.
        if (v.depth > kMaxNodeDepth || !seen.insert(v.node).second) {
            problem = "The model's node tree is too deep or loops.";
            return false;
        }
        // The parent's transform is on the left, so a vertex is moved by the innermost node first
        // and by the root last.
        aiMatrix4x4 global = v.parent * v.node->mTransformation;
        for (unsigned i = 0; i < v.node->mNumMeshes; ++i) {
            // With no index array, the scene's own mesh count is used as the index, so the bounds
            // test below refuses the node.
            unsigned m = v.node->mMeshes ? v.node->mMeshes[i] : scene.mNumMeshes;
            if (m >= scene.mNumMeshes || !scene.mMeshes || !scene.mMeshes[m]) {
                problem = "A node of the model names a mesh that does not exist.";
                return false;
            }
            out.push_back({scene.mMeshes[m], global});
        }
        // Children are pushed last-first, so the first child is popped first and the order stays
        // depth-first in each node's own child order.
        if (v.node->mChildren)
            for (unsigned c = v.node->mNumChildren; c-- > 0;)
                stack.push_back({v.node->mChildren[c], global, v.depth + 1});
    }
    return true;
}

// Triangles of a face: a polygon is fanned from its first corner; points and lines have none.
unsigned trianglesOf(const aiFace& face) {
    // A quad with 4 indices gives 2 triangles; a line (2 indices) or a point gives 0.
    return face.mNumIndices >= 3 && face.mIndices ? face.mNumIndices - 2 : 0;
}

// Keeps what follows the last forward or back slash: "tex/wood.png" gives "wood.png". A path
// ending in a slash gives an empty string.
std::string fileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the material's name, diffuse colour, opacity and first diffuse map through the library's
// keys; a key that is absent keeps the value already set.
Material3ds materialOf(const aiScene& scene, const aiMaterial& m) {
    Material3ds out;
    aiString name;
    if (m.Get(AI_MATKEY_NAME, name) == AI_SUCCESS) out.name = name.C_Str();
    aiColor4D colour(0.6f, 0.6f, 0.6f, 1.0f);
    // The base colour key is asked only when the diffuse colour key fails.
    if (m.Get(AI_MATKEY_COLOR_DIFFUSE, colour) != AI_SUCCESS) m.Get(AI_MATKEY_BASE_COLOR, colour);
    out.diffuse = {colour.r, colour.g, colour.b};
    float opacity = 1.0f;
    if (m.Get(AI_MATKEY_OPACITY, opacity) != AI_SUCCESS) opacity = 1.0f;
    // A fully invisible material is a writer's mix-up of opacity and transparency (COLLADA files often
    // say "transparency 0" for opaque ones): only values strictly between 0 and 1 count.
    auto usable = [](float v) { return v > 0.0f && v <= 1.0f ? v : 1.0f; };
    // Each value outside (0, 1] counts as 1, and the lower of opacity and colour alpha wins:
    // opacity 0 with alpha 0.5 gives min(1, 0.5) = 0.5.
    out.opacity = std::min(usable(opacity), usable(colour.a));
    aiString map;
    if (m.GetTexture(aiTextureType_DIFFUSE, 0, &map) == AI_SUCCESS ||
        m.GetTexture(aiTextureType_BASE_COLOR, 0, &map) == AI_SUCCESS) {
        std::string mapName = map.C_Str();
        // An embedded texture is named "*n"; its own file name, when it has one, says more.
        if (mapName.size() > 1 && mapName[0] == '*') {
            char* end = nullptr;
            // The digits after '*' must fill the rest of the name and index an embedded texture
            // that has a file name: "*2" with three textures takes texture 2's name, while "*2x"
            // is kept as it stands.
            unsigned long n = std::strtoul(mapName.c_str() + 1, &end, 10);
            if (end && *end == 0 && n < scene.mNumTextures && scene.mTextures && scene.mTextures[n] &&
                scene.mTextures[n]->mFilename.length > 0)
                mapName = scene.mTextures[n]->mFilename.C_Str();
        }
        out.mapName = fileNameOf(mapName);
        // A name ending in a slash has no file name, so the whole text is kept.
        if (out.mapName.empty()) out.mapName = mapName;
        out.textureNumber = 1;
    }
    return out;
}

} // namespace

// The model point (1, 0, 0) metres becomes (0, -3.280839895, 0) feet.
Vec3 lodFromModelAxes(float x, float y, float z) {
    return {z * kFeetPerMetre, -x * kFeetPerMetre, -y * kFeetPerMetre};
}

// Undoes lodFromModelAxes: (0, -3.280839895, 0) feet gives back (1, 0, 0) metres.
std::array<float, 3> modelAxesFromLod(const Vec3& v) {
    return {-v.y / kFeetPerMetre, -v.z / kFeetPerMetre, v.x / kFeetPerMetre};
}

// 3ds and p3d are answered false before the library is asked. The importer is static, so it is
// built on the first call and reused.
bool isOtherModelExtension(const std::string& extension) {
    if (extension.empty() || extension == "3ds" || extension == "p3d") return false;
    static const Assimp::Importer importer;
    return importer.IsExtensionSupported("." + extension);
}

// Splits the library's semicolon-separated list and joins the kept patterns with spaces; the loop
// runs one step past the last semicolon so the final pattern is kept, and an empty piece is
// dropped.
std::string otherModelPatterns() {
    Assimp::Importer importer;
    std::string list; // "*.3ds;*.obj;..."
    importer.GetExtensionList(list);
    std::string out;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string pattern = list.substr(start, end - start);
        if (!pattern.empty() && pattern != "*.3ds" && pattern != "*.p3d")
            out += (out.empty() ? "" : " ") + pattern;
        start = end + 1;
    }
    return out;
}

bool sceneFromAssimp(const aiScene& scene, Scene3ds& out, std::string& problem) {
    // The result is reset first, so nothing from an earlier scene is left in it.
    out = {};
    out.materialColours = true;
    std::vector<Instance> instances;
    if (!scene.mRootNode) {
        problem = "The model holds no polygons.";
        return false;
    }
    if (!collectInstances(scene, instances, problem)) return false;

    // The node count first: a model too large for a LOD is refused before anything is built.
    int64_t nodes = 0;
    for (const Instance& in : instances) {
        int64_t triangles = 0;
        for (unsigned f = 0; f < in.mesh->mNumFaces && in.mesh->mFaces; ++f)
            triangles += trianglesOf(in.mesh->mFaces[f]);
        if (triangles > 0) nodes += triangles + 1;
        if (nodes > maxImportNodes()) break;
    }
    if (nodes == 0) {
        problem = "The model holds no polygons.";
        return false;
    }
    // The first count stopped early, so the full count is taken again only for the message,
    // clamped to the int range.
    if (nodes > maxImportNodes()) {
        // The exact count, as the 3DS refusal shows it.
        nodes = 0;
        for (const Instance& in : instances) {
            int64_t triangles = 0;
            for (unsigned f = 0; f < in.mesh->mNumFaces && in.mesh->mFaces; ++f)
                triangles += trianglesOf(in.mesh->mFaces[f]);
            if (triangles > 0) nodes += triangles + 1;
        }
        problem = nodeRangeMessage(int(std::min<int64_t>(nodes, INT32_MAX)));
        return false;
    }

    // Materials stay in the scene's order so a mesh's material index picks its entry directly; a
    // null slot gets a default material.
    for (unsigned i = 0; i < scene.mNumMaterials && scene.mMaterials; ++i)
        out.materials.push_back(scene.mMaterials[i] ? materialOf(scene, *scene.mMaterials[i])
                                                    : Material3ds{});

    for (std::size_t k = 0; k < instances.size(); ++k) {
        const aiMesh& mesh = *instances[k].mesh;
        const aiMatrix4x4& t = instances[k].transform;
        // A transform with a negative determinant mirrors the mesh and reverses its triangles'
        // winding; swapping the second and third corners below restores it.
        const bool mirrored = t.Determinant() < 0;
        // The mesh's index in the scene, used only in the messages.
        const unsigned meshNumber =
            unsigned(std::find(scene.mMeshes, scene.mMeshes + scene.mNumMeshes, &mesh) - scene.mMeshes);
        Object3ds object;
        // Only the vertices the faces use are copied, each once per instance, in the order faces
        // first reach them.
        std::unordered_map<unsigned, uint16_t> used; // the mesh's vertex number -> the object's
        const bool uvs = mesh.mTextureCoords[0] != nullptr;
        // A material index with no entry gives -1.
        const int material = mesh.mMaterialIndex < out.materials.size() ? int(mesh.mMaterialIndex) : -1;
        // On a vertex's first use it is transformed, moved into LOD axes, checked for finite
        // coordinates and appended with its texture coordinate; later uses return the number it
        // was given then.
        auto vertex = [&](unsigned v, uint16_t& number) {
            if (v >= mesh.mNumVertices || !mesh.mVertices) {
                problem = "A face of " + meshText(meshNumber) + " names vertex " + std::to_string(v) +
                          ", but the mesh has " + std::to_string(mesh.mNumVertices) + ".";
                return false;
            }
            auto [at, added] = used.try_emplace(v, uint16_t(object.vertices.size()));
            if (added) {
                aiVector3D p = t * mesh.mVertices[v];
                Vec3 lod = lodFromModelAxes(p.x, p.y, p.z);
                if (!std::isfinite(lod.x) || !std::isfinite(lod.y) || !std::isfinite(lod.z)) {
                    problem = "Vertex " + std::to_string(v) + " of " + meshText(meshNumber) +
                              " has a position that is not a finite number of feet.";
                    return false;
                }
                object.vertices.push_back(lod);
                TexCoord uv;
                if (uvs) {
                    const aiVector3D& c = mesh.mTextureCoords[0][v];
                    // The library's v runs the other way: v = 0.25 becomes 0.75. A non-finite
                    // coordinate becomes the default TexCoord.
                    uv = {c.x, 1.0f - c.y};
                    if (!std::isfinite(uv.u) || !std::isfinite(uv.v)) uv = {};
                }
                // A mapping entry is pushed even without UVs so mapping stays index-aligned with
                // vertices; it is cleared below when the mesh has none.
                object.mapping.push_back(uv);
            }
            number = at->second;
            return true;
        };
        for (unsigned f = 0; f < mesh.mNumFaces && mesh.mFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            // Each polygon is fanned from corner 0: a quad gives (0, 1, 2) and (0, 2, 3). Faces
            // with fewer than three indices give nothing.
            for (unsigned c = 1; c + 1 < face.mNumIndices && face.mIndices; ++c) {
                Face3ds tri;
                if (!vertex(face.mIndices[0], tri.a) || !vertex(face.mIndices[c], tri.b) ||
                    !vertex(face.mIndices[c + 1], tri.c))
                    return false;
                if (mirrored) std::swap(tri.b, tri.c);
                tri.material = material;
                object.faces.push_back(tri);
            }
        }
        // An instance whose faces are only points or lines adds no object.
        if (object.faces.empty()) continue;
        // hasMapping becomes true as soon as any object has texture coordinates.
        if (uvs)
            out.hasMapping = true;
        else
            object.mapping.clear();
        out.objects.push_back(std::move(object));
    }
    return true;
}

bool readOtherModel(const std::string& path, Scene3ds& scene, Ui& ui) {
    // The importer owns the scene it returns and frees it when it goes out of scope, so the scene
    // is converted before the function returns.
    Assimp::Importer importer;
    // Triangles are what the conversion makes; identical vertices shared keep the vector tables small.
    const aiScene* read = importer.ReadFile(path, aiProcess_JoinIdenticalVertices | aiProcess_Triangulate |
                                                      aiProcess_ValidateDataStructure);
    if (!read) {
        std::string why = importer.GetErrorString();
        ui.message("The model file could not be read" + (why.empty() ? std::string(".") : ":\n" + why),
                   kModelImportTitle, Icon::Error);
        return false;
    }
    std::string problem;
    if (!sceneFromAssimp(*read, scene, problem)) {
        ui.message(problem, kModelImportTitle, Icon::Error);
        // sceneFromAssimp may have added objects before failing, so the scene is cleared again.
        scene = {};
        return false;
    }
    return true;
}

} // namespace ns
