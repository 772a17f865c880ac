// Our conversion of a scene the assimp library hands over, on scenes built in memory from the input:
// any counts, indices past their arrays, NaN and infinite coordinates, meshes named twice, node trees
// of any shape. What converts must give an image that parses back to the same nodes.
#include "import/AssimpImport.h"
#include "import/tds/Convert3ds.h"
#include "lodmodel/LodParser.h"
#include "platform/SilentUi.h"

#include <assimp/material.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A cursor over the fuzz input that returns zero once the bytes run out, so any input, even an
// empty one, yields a complete scene.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t u16() { return uint16_t(u8() | u8() << 8); }
    float f32() {
        // Four input bytes are taken as a float's bit pattern, so NaN, infinities and denormals
        // all reach the converter.
        uint32_t w = uint32_t(u16()) | uint32_t(u16()) << 16;
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    // Small numbers most of the time, raw floats when the input says so.
    float coordinate() {
        uint8_t kind = u8();
        // Bytes 0 to 199 give tenths from -10.0 to 9.9 (125 gives 2.5); the other 56 values read a
        // raw float.
        return kind < 200 ? float(int(kind) - 100) / 10.0f : f32();
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

aiNode* makeNode(Input& in, unsigned meshCount, int depth) {
    auto* node = new aiNode("n");
    // Only bytes above 200 replace the transformation; otherwise the node keeps the matrix
    // aiNode's constructor sets.
    if (in.u8() > 200) {
        for (unsigned r = 0; r < 4; ++r)
            for (unsigned c = 0; c < 4; ++c)
                node->mTransformation[r][c] = in.coordinate();
    }
    node->mNumMeshes = in.u8() % 4;
    if (node->mNumMeshes) {
        node->mMeshes = new unsigned[node->mNumMeshes];
        for (unsigned i = 0; i < node->mNumMeshes; ++i)
            node->mMeshes[i] = in.u8() % (meshCount + 2); // sometimes past the list
    }
    // Depth stops at 4, which bounds the recursion and the tree at 1 + 3 + 9 + 27 + 81 = 121
    // nodes.
    unsigned children = depth < 4 ? in.u8() % 4 : 0;
    if (children) {
        node->mNumChildren = children;
        node->mChildren = new aiNode*[children];
        for (unsigned c = 0; c < children; ++c) {
            node->mChildren[c] = makeNode(in, meshCount, depth + 1);
            // Each child gets its parent pointer, as in a scene assimp builds itself.
            node->mChildren[c]->mParent = node;
        }
    }
    return node;
}

// Materials, then meshes, then the node tree are read from one cursor, so a byte's meaning depends
// on every byte before it; the aiScene destructor frees all that hangs on it.
std::unique_ptr<aiScene> makeScene(Input& in) {
    auto scene = std::make_unique<aiScene>();
    scene->mNumMaterials = in.u8() % 4;
    if (scene->mNumMaterials) {
        scene->mMaterials = new aiMaterial*[scene->mNumMaterials];
        for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
            auto* m = new aiMaterial;
            aiColor4D c(in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate());
            m->AddProperty(&c, 1, AI_MATKEY_COLOR_DIFFUSE);
            if (in.u8() & 1) {
                // In assimp, an asterisk and a number name an embedded texture, and this scene has
                // none, so the converter meets both a missing embedded texture and a file name.
                aiString map(in.u8() & 1 ? "*0" : "wall.png");
                m->AddProperty(&map, AI_MATKEY_TEXTURE_DIFFUSE(0));
            }
            scene->mMaterials[i] = m;
        }
    }
    scene->mNumMeshes = in.u8() % 5;
    if (scene->mNumMeshes) {
        scene->mMeshes = new aiMesh*[scene->mNumMeshes];
        for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
            auto* mesh = new aiMesh;
            mesh->mNumVertices = in.u8() % 64;
            // Zero vertices still give a valid zero-length array, which puts every face index past
            // the end.
            mesh->mVertices = new aiVector3D[mesh->mNumVertices];
            for (unsigned v = 0; v < mesh->mNumVertices; ++v)
                mesh->mVertices[v] = {in.coordinate(), in.coordinate(), in.coordinate()};
            if (in.u8() & 1) {
                mesh->mTextureCoords[0] = new aiVector3D[mesh->mNumVertices];
                for (unsigned v = 0; v < mesh->mNumVertices; ++v)
                    mesh->mTextureCoords[0][v] = {in.coordinate(), in.coordinate(), 0};
            }
            mesh->mNumFaces = in.u8() % 40;
            mesh->mFaces = new aiFace[mesh->mNumFaces];
            for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
                aiFace& face = mesh->mFaces[f];
                // Faces of 0 to 5 indices cover empty faces, points, lines and polygons beyond
                // triangles.
                face.mNumIndices = in.u8() % 6;
                face.mIndices = new unsigned[face.mNumIndices];
                for (unsigned k = 0; k < face.mNumIndices; ++k)
                    face.mIndices[k] = in.u8() % (mesh->mNumVertices + 2);
            }
            // Material indices likewise reach two past the list, and every one is out of range
            // when there are no materials.
            mesh->mMaterialIndex = in.u8() % (scene->mNumMaterials + 2);
            scene->mMeshes[i] = mesh;
        }
    }
    // A byte of 255 leaves the scene without a root node; an exhausted input reads 0 and so builds
    // one.
    if (in.u8() != 255) scene->mRootNode = makeNode(in, scene->mNumMeshes, 0);
    return scene;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and shared by every run: three colours, the third half transparent.
    static auto hdr = [] {
        auto h = std::make_unique<ns::HdrFile>();
        h->colorCount = 3;
        h->colors[0] = {0, 0, 0, 1};
        h->colors[1] = {1, 1, 1, 1};
        h->colors[2] = {1, 0, 0, 0.5f};
        return h;
    }();
    Input in(data, size);
    std::unique_ptr<aiScene> scene = makeScene(in);
    ns::Scene3ds converted;
    std::string problem;
    if (!ns::sceneFromAssimp(*scene, converted, problem)) {
        if (problem.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    ns::SilentUi ui;
    // Shading options come from the input length: size 15 gives {3, 4, 12} and size 7 gives {3, 0,
    // 0}.
    ns::FixedOptions options({int(size % 4), size % 3 ? 0 : 4, size % 5 ? 0 : 12});
    ns::LodModel model;
    std::vector<uint8_t> image;
    if (ns::Convert3ds(converted, *hdr, options, ui, model, image, ns::kModelImportTitle) != 1) return 0;
    ns::LodModel again;
    ns::ParseLimits limits{10000, 300};
    if (!ns::parseLodImage(image, limits, ui, again) || again.nodeCount() != model.nodeCount()) std::abort();
    // Non-finite input coordinates may be accepted, but none may survive into the converted
    // model's vectors.
    for (const ns::NodeRecord& node : model.nodes)
        for (const ns::Vec3& v : node.vectors)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) std::abort();
    return 0;
}
