/*
 * Turns a LodModel into an aiScene and hands it to the assimp exporter, whose writes are caught in
 * memory, so the caller holds every output byte before the disk is touched. buildExportFiles picks
 * the format from the extension. SceneBuilder then walks the node tree from the Root node, groups
 * polygons per node and MaterialKey into triangle meshes, and decodes each texture to PNG the
 * first time it is used. MemoryFiles captures whatever Export writes. exportModel writes each
 * captured file atomically and removes the ones it newly created if a later write fails;
 * exportModelCommand adds the file dialog and a summary message.
 */
#include "import/AssimpExport.h"

#include "database/TextureStore.h"
#include "import/AssimpImport.h"
#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "session/Workspace.h"

#include <assimp/Exporter.hpp>
#include <assimp/GltfMaterial.h>
#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/material.h>
#include <assimp/metadata.h>
#include <assimp/scene.h>
#include <zlib.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace ns {

namespace {

// ---- PNG ----

void put32be(std::vector<uint8_t>& b, uint32_t v) {
    // Appends v most significant byte first, the order PNG uses for lengths, sizes and CRCs:
    // 0x01020304 gives 01 02 03 04.
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(v >> s));
}

// A PNG chunk: the length of the data alone, the 4-byte type, the data, then a CRC-32 over type
// and data.
void pngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32be(png, uint32_t(data.size()));
    // start marks the type, so the CRC leaves out the length field.
    std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32be(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// ---- Output captured in memory: nothing reaches the disk until the whole export succeeded ----

class MemoryStream : public Assimp::IOStream {
  public:
    // Writes into a vector owned by MemoryFiles at a cursor that Seek may move; Read returns 0
    // items.
    explicit MemoryStream(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    size_t Read(void*, size_t, size_t) override { return 0; }
    size_t Write(const void* buffer, size_t size, size_t count) override {
        const auto* p = static_cast<const uint8_t*>(buffer);
        std::size_t n = size * count;
        // After a seek back, bytes are overwritten in place, and the vector grows only when a
        // write passes its end: 8 bytes written at position 4 of a 6-byte vector resize it to 12.
        if (pos_ + n > bytes_.size()) bytes_.resize(pos_ + n);
        std::memcpy(bytes_.data() + pos_, p, n);
        pos_ += n;
        // Returning count tells the caller that every item was written.
        return count;
    }
    aiReturn Seek(size_t offset, aiOrigin origin) override {
        // aiOrigin_END counts from the current size of the vector.
        std::size_t base = origin == aiOrigin_SET ? 0 : origin == aiOrigin_CUR ? pos_ : bytes_.size();
        pos_ = base + offset;
        return aiReturn_SUCCESS;
    }
    size_t Tell() const override { return pos_; }
    size_t FileSize() const override { return bytes_.size(); }
    void Flush() override {}

  private:
    std::vector<uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

// The exporter's files kept in memory, keyed by the name it opens them under.
class MemoryFiles : public Assimp::IOSystem {
  public:
    std::map<std::string, std::vector<uint8_t>> files;
    bool Exists(const char* file) const override { return files.count(file) > 0; }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* file, const char* mode) override {
        // Only opening for writing or appending succeeds; any other mode gives nullptr.
        if (!mode || (std::strchr(mode, 'w') == nullptr && std::strchr(mode, 'a') == nullptr)) return nullptr;
        // The map entry stays in place while the stream lives, because std::map keeps its
        // references valid on later inserts; opening the same name again empties it.
        std::vector<uint8_t>& bytes = files[file];
        bytes.clear();
        return new MemoryStream(bytes);
    }
    // Deletes the stream that Open allocated.
    void Close(Assimp::IOStream* stream) override { delete stream; }
};

// ---- The scene ----

std::string lowerExtension(const std::filesystem::path& p) {
    // Lowercases ASCII letters, so FILE.GLB matches ".glb".
    std::string e = p.extension().string();
    for (char& c : e)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

aiVector3D modelPoint(const Vec3& v) {
    auto a = modelAxesFromLod(v);
    return {a[0], a[1], a[2]};
}

// A LOD direction in the model axes (no scale).
aiVector3D modelDirection(const Vec3& v) {
    // Model x is -LOD y, model y is -LOD z and model z is LOD x: (1, 2, 3) becomes (-2, -3, 1).
    return {-v.y, -v.z, v.x};
}

// A LOD transform (rows i, j, k; translation t, in feet) as the model axes' node matrix.
aiMatrix4x4 modelMatrix(const Vec3& i, const Vec3& j, const Vec3& k, const Vec3& t) {
    // Q maps LOD axes to model axes: model = Q lod. Rotation Q R Q^T; translation Q t / ft.
    const float r[3][3] = {{i.x, i.y, i.z}, {j.x, j.y, j.z}, {k.x, k.y, k.z}};
    // q is the Q above, with the same rows as modelDirection.
    const float q[3][3] = {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}};
    float qr[3][3] = {}, out[3][3] = {};
    // qr = Q R.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 3; ++c)
                qr[a][b] += q[a][c] * r[c][b];
    // out = (Q R) Q^T, since q[b][c] is element (c, b) of Q^T.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 3; ++c)
                out[a][b] += qr[a][c] * q[b][c];
    // The translation goes through modelPoint, so it gets the same conversion as the vertex
    // positions.
    aiVector3D mt = modelPoint(t);
    // aiMatrix4x4 takes its arguments row by row, so the translation ends up in the last column.
    return aiMatrix4x4(out[0][0], out[0][1], out[0][2], mt.x, out[1][0], out[1][1], out[1][2], mt.y,
                       out[2][0], out[2][1], out[2][2], mt.z, 0, 0, 0, 1);
}

// Polygon types 14 to 25 inclusive count as transparent and give their material alpha.
bool transparentType(int32_t pType) {
    return pType >= 14 && pType <= 25;
}

// One material per distinct colour index, global texture and alpha flag; the defaulted <=> gives
// the ordering that std::map needs.
struct MaterialKey {
    int color;
    int texture; // global number, -1 none
    bool alpha;
    auto operator<=>(const MaterialKey&) const = default;
};

// Arrays with one entry per corner (positions, normals and uvs grow together), plus triangle
// indices into them.
struct MeshBuild {
    std::vector<aiVector3D> positions, normals, uvs;
    std::vector<unsigned> indices;
};

// Owns the meshes, materials and embedded textures it allocates until build hands them to the
// scene; the destructor frees whatever was not handed over, as after an early return.
class SceneBuilder {
  public:
    SceneBuilder(const LodModel& m, const HdrFile& hdr, const TextureSource& textures, bool embed,
                 const std::filesystem::path& out)
        : m_(m), hdr_(hdr), textures_(textures), embed_(embed), out_(out) {}

    std::unique_ptr<aiScene> build(std::string& problem, ExportFiles& result) {
        auto scene = std::make_unique<aiScene>();
        // Node 0 must be a Root node, because the walk starts there.
        if (m_.empty() || m_.nodes[0].kind() != NodeKind::Root) {
            problem = "The model has no Root node to export.";
            return nullptr;
        }
        aiNode* root = newNode(nameOf(0));
        // seen_ lets each node index be visited once, so a node reached twice is exported only
        // where it was met first.
        seen_.insert(0);
        children(m_.nodes[0].nxPtr, root, 0);
        scene->mRootNode = root;
        // Checked after the walk, because faces_ counts the triangles that addPolygon added.
        if (faces_ == 0) {
            problem = "The model has no polygons to export.";
            return nullptr;
        }
        scene->mNumMeshes = unsigned(meshes_.size());
        scene->mMeshes = new aiMesh*[meshes_.size()];
        std::copy(meshes_.begin(), meshes_.end(), scene->mMeshes);
        // Clearing the builder's lists passes ownership to the scene, so the destructor does not
        // free these objects a second time.
        meshes_.clear();
        scene->mNumMaterials = unsigned(materials_.size());
        scene->mMaterials = new aiMaterial*[materials_.size()];
        std::copy(materials_.begin(), materials_.end(), scene->mMaterials);
        materials_.clear();
        // mTextures stays empty unless GLB embedding produced textures.
        if (!embedded_.empty()) {
            scene->mNumTextures = unsigned(embedded_.size());
            scene->mTextures = new aiTexture*[embedded_.size()];
            std::copy(embedded_.begin(), embedded_.end(), scene->mTextures);
            embedded_.clear();
        }
        result.meshes = int(scene->mNumMeshes);
        result.faces = faces_;
        // Counts each texture that decoded, whether it was embedded or written beside the model.
        result.textures = int(texturePaths_.size());
        // The PNG files beside the model come first; buildExportFiles appends the exporter's own
        // files after them.
        result.files.insert(result.files.end(), pngFiles_.begin(), pngFiles_.end());
        return scene;
    }

    ~SceneBuilder() {
        for (aiMesh* mesh : meshes_)
            delete mesh;
        for (aiMaterial* mat : materials_)
            delete mat;
        for (aiTexture* t : embedded_)
            delete t;
    }

  private:
    const LodModel& m_;
    const HdrFile& hdr_;
    const TextureSource& textures_;
    bool embed_;
    std::filesystem::path out_;
    std::set<int> seen_;
    std::vector<aiMesh*> meshes_;
    std::vector<aiMaterial*> materials_;
    std::map<MaterialKey, unsigned> materialIndex_;
    std::vector<aiTexture*> embedded_;
    std::map<int, std::string> texturePaths_; // global texture -> material path ("" when not decodable)
    std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>> pngFiles_;
    int faces_ = 0;

    std::string nameOf(int i) const {
        const std::string& label = m_.nodes[std::size_t(i)].label;
        // An unlabelled node is named by its index and kind name: node 7 becomes "7." followed by
        // its kind's name.
        return label.empty() ? std::to_string(i) + "." + kindName(m_.nodes[std::size_t(i)].kind()) : label;
    }

    static aiNode* newNode(const std::string& name) {
        aiNode* n = new aiNode(name);
        return n;
    }

    static void adopt(aiNode* parent, std::vector<aiNode*>& kids) {
        // An empty list leaves the node's children as they are.
        if (kids.empty()) return;
        parent->mNumChildren = unsigned(kids.size());
        parent->mChildren = new aiNode*[kids.size()];
        for (std::size_t k = 0; k < kids.size(); ++k) {
            kids[k]->mParent = parent;
            parent->mChildren[k] = kids[k];
        }
    }

    // The sibling chain from `first`: its nodes become children of parent, its polygons parent's meshes.
    void children(int first, aiNode* parent, int depth) {
        std::vector<aiNode*> kids;
        std::map<MaterialKey, MeshBuild> polygons;
        // Follows chPtr links while isLink holds; seen_.insert returns false at a node already
        // visited, which ends the chain and also stops a chain that loops.
        for (int i = first; isLink(m_, i) && seen_.insert(i).second; i = m_.nodes[std::size_t(i)].chPtr) {
            const NodeRecord& n = m_.nodes[std::size_t(i)];
            switch (n.kind()) {
            case NodeKind::SubTree:
            case NodeKind::Root:
            case NodeKind::Special: {
                aiNode* node = newNode(nameOf(i));
                kids.push_back(node);
                children(n.nxPtr, node, depth + 1);
                break;
            }
            case NodeKind::DOF: {
                aiNode* node = newNode(nameOf(i));
                // The DOF's axes and translation become the node's local matrix, and its subtree
                // hangs below that node.
                node->mTransformation = modelMatrix(n.axisI, n.axisJ, n.axisK, n.translation);
                kids.push_back(node);
                children(n.nxPtr, node, depth + 1);
                break;
            }
            case NodeKind::Slot: {
                // A Slot only marks a place; no chain below it is walked.
                aiNode* node = newNode("Slot " + std::to_string(n.slotNumber));
                node->mTransformation = modelMatrix(n.axisI, n.axisJ, n.axisK, n.location);
                kids.push_back(node);
                break;
            }
            case NodeKind::Switch: {
                aiNode* node = newNode(nameOf(i));
                std::vector<aiNode*> branches;
                // Each state entry starts the chain of one branch; the metadata holds one entry,
                // true for branch 0 only.
                for (std::size_t b = 0; b < n.states.size(); ++b) {
                    // Formats without node visibility still tell the shown branch by its name.
                    aiNode* branch =
                        newNode(nameOf(i) + " branch " + std::to_string(b) + (b == 0 ? "" : " (hidden)"));
                    branch->mMetaData = aiMetadata::Alloc(1);
                    branch->mMetaData->Set(0, "visible", b == 0);
                    branches.push_back(branch);
                    children(n.states[b], branch, depth + 1);
                }
                adopt(node, branches);
                kids.push_back(node);
                break;
            }
            case NodeKind::Split: {
                aiNode* node = newNode(nameOf(i));
                std::vector<aiNode*> sides{newNode(nameOf(i) + " front"), newNode(nameOf(i) + " back")};
                // The front and back chains are walked into their own child nodes.
                children(n.frontPtr, sides[0], depth + 1);
                children(n.backPtr, sides[1], depth + 1);
                adopt(node, sides);
                kids.push_back(node);
                break;
            }
            case NodeKind::PT:
            case NodeKind::CP:
                addPolygon(n, n.prim, polygons);
                break;
            case NodeKind::LP:
                // An LP adds both its prim and its sideB polygon.
                addPolygon(n, n.prim, polygons);
                addPolygon(n, n.sideB, polygons);
                break;
            default: // light strings and unknown kinds have no surface
                break;
            }
        }
        // Polygons from the whole chain collect in one map, so the parent gets one mesh per
        // distinct MaterialKey, in the map's key order.
        adopt(parent, kids);
        if (polygons.empty()) return;
        parent->mNumMeshes = unsigned(polygons.size());
        parent->mMeshes = new unsigned[polygons.size()];
        unsigned k = 0;
        for (auto& [key, build] : polygons)
            parent->mMeshes[k++] = addMesh(parent->mName.C_Str(), key, build);
    }

    void addPolygon(const NodeRecord& node, const Primitive& p, std::map<MaterialKey, MeshBuild>& polygons) {
        // Fewer than three corners make no triangle.
        if (p.vertices.size() < 3) return;
        // Positions and normals come from the tables of the nodes that tableOwner and normalOwner
        // name; an owner out of range means there is no table.
        const VectorTable* vectors = node.tableOwner >= 0 && node.tableOwner < m_.nodeCount()
                                         ? &m_.nodes[std::size_t(node.tableOwner)].vectors
                                         : nullptr;
        const NormalTable* normals = node.normalOwner >= 0 && node.normalOwner < m_.nodeCount()
                                         ? &m_.nodes[std::size_t(node.normalOwner)].normals
                                         : nullptr;
        // Without positions the polygon is dropped; without normals the plane normal is used.
        if (!vectors) return;
        for (int32_t v : p.vertices)
            if (v < 0 || std::size_t(v) >= vectors->size())
                return; // a polygon with a corner outside its table
        const PrimLayout layout = primLayout(p.pType);
        if (!layout.valid) return;
        // When colours are per vertex, the first corner's colour picks the material of the whole
        // polygon.
        MaterialKey key{layout.color == PerVertex::Each && !p.colors.empty() ? p.colors[0] : p.color, -1,
                        transparentType(p.pType)};
        const std::vector<int32_t>& rootTextures = m_.nodes[0].textures;
        // p.texture indexes the Root node's texture list, which gives the global texture number.
        if (layout.textured && p.texture >= 0 && std::size_t(p.texture) < rootTextures.size())
            key.texture = rootTextures[std::size_t(p.texture)];
        // A texture that cannot be decoded leaves the polygon with its colour-only material.
        if (key.texture >= 0 && textureOf(key.texture).empty()) key.texture = -1;

        Vec3 plane{p.plane[0], p.plane[1], p.plane[2]};
        // A stored plane normal of zero length is replaced by one computed from the corners.
        if (std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z) < 1e-6f)
            plane = newellNormal(p, *vectors);
        // A table normal is used only when its number is in range and its length is not zero;
        // otherwise the fallback is used.
        auto normalAt = [&](int32_t number, Vec3 fallback) {
            if (normals && number >= 0 && std::size_t(number) < normals->size()) {
                Vec3 n = (*normals)[std::size_t(number)];
                if (std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) > 1e-6f) return n;
            }
            return fallback;
        };
        MeshBuild& b = polygons[key];
        // base puts the new corners after those already in this mesh build.
        unsigned base = unsigned(b.positions.size());
        for (std::size_t k = 0; k < p.vertices.size(); ++k) {
            b.positions.push_back(modelPoint((*vectors)[std::size_t(p.vertices[k])]));
            Vec3 n = plane;
            if (layout.normal == PerVertex::Each && k < p.normals.size()) n = normalAt(p.normals[k], plane);
            if (layout.normal == PerVertex::One) n = normalAt(p.normal, plane);
            aiVector3D mn = modelDirection(n);
            mn.Normalize();
            b.normals.push_back(mn);
            TexCoord uv = layout.textured && k < p.uvs.size() ? p.uvs[k] : TexCoord{};
            // v is turned into 1 - v, so a corner with v 0.25 gets 0.75.
            b.uvs.push_back({uv.u, 1.0f - uv.v, 0});
        }
        // A fan from corner 0: a pentagon gives (0,1,2), (0,2,3) and (0,3,4), three triangles,
        // each counted in faces_.
        for (std::size_t k = 1; k + 1 < p.vertices.size(); ++k) {
            b.indices.insert(b.indices.end(), {base, base + unsigned(k), base + unsigned(k) + 1});
            ++faces_;
        }
    }

    // Sums over each edge to the next corner in double, the last corner wrapping to the first.
    static Vec3 newellNormal(const Primitive& p, const VectorTable& v) {
        double n[3] = {0, 0, 0};
        for (std::size_t k = 0; k < p.vertices.size(); ++k) {
            const Vec3& a = v[std::size_t(p.vertices[k])];
            const Vec3& b = v[std::size_t(p.vertices[(k + 1) % p.vertices.size()])];
            n[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
            n[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
            n[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
        }
        // A zero length comes from collinear or repeated corners; such a polygon gets (0, 0, -1).
        double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Newell's sum runs the other way round from the plane's cross product.
        if (len < 1e-12) return {0, 0, -1};
        return {float(-n[0] / len), float(-n[1] / len), float(-n[2] / len)};
    }

    // The material path of a global texture, decoded and encoded once; "" when it cannot be decoded.
    const std::string& textureOf(int number) {
        // A texture that decoded is cached with its path; a failure is erased again, so the next
        // call asks the source once more.
        auto found = texturePaths_.find(number);
        if (found != texturePaths_.end()) return found->second;
        // The entry is made before decoding, and path is filled in at the end.
        std::string& path = texturePaths_[number];
        std::vector<uint8_t> rgba;
        int side = 0;
        if (!textures_ || !textures_(number, rgba, side) || side <= 0 ||
            rgba.size() != std::size_t(side) * std::size_t(side) * 4) {
            texturePaths_.erase(number);
            static const std::string none;
            // A static empty string, because the result is returned by reference.
            return none;
        }
        std::vector<uint8_t> png = encodePng(side, side, rgba);
        std::string name = "texture" + std::to_string(number) + ".png";
        if (embed_) {
            auto* t = new aiTexture;
            t->mWidth = unsigned(png.size());
            // mHeight 0 marks compressed data of mWidth bytes, with its format named in
            // achFormatHint.
            t->mHeight = 0;
            std::strcpy(t->achFormatHint, "png");
            // The size rounds up to whole aiTexel units: 10 PNG bytes in 4-byte texels take 3
            // texels.
            t->pcData = new aiTexel[(png.size() + sizeof(aiTexel) - 1) / sizeof(aiTexel)];
            std::memcpy(t->pcData, png.data(), png.size());
            t->mFilename = aiString(name);
            // "*n" refers to the n-th embedded texture, n being its index before the push.
            path = "*" + std::to_string(embedded_.size());
            embedded_.push_back(t);
        } else {
            // Files beside the model take the model's stem as a prefix: ship.gltf with texture 12
            // gives ship_texture12.png in the same folder.
            name = out_.stem().string() + "_" + name;
            path = name;
            pngFiles_.emplace_back(out_.parent_path() / name, std::move(png));
        }
        return path;
    }

    unsigned materialFor(const MaterialKey& key) {
        auto found = materialIndex_.find(key);
        if (found != materialIndex_.end()) return found->second;
        auto* mat = new aiMaterial;
        std::string name = "colour " + std::to_string(key.color);
        // Grey when the colour index lies outside both the header's colour count and the colours
        // loaded.
        aiColor4D c(0.6f, 0.6f, 0.6f, 1.0f);
        if (key.color >= 0 &&
            std::size_t(key.color) < std::min<std::size_t>(hdr_.colorCount, hdr_.colors.size())) {
            const ColorEntry& e = hdr_.colors[std::size_t(key.color)];
            // The palette alpha applies only to keys with alpha; all other keys are fully opaque.
            c = aiColor4D(e.red, e.green, e.blue, key.alpha ? e.alpha : 1.0f);
        }
        if (key.texture >= 0) name += " texture " + std::to_string(key.texture);
        if (key.alpha) name += " alpha";
        aiString aname(name);
        mat->AddProperty(&aname, AI_MATKEY_NAME);
        mat->AddProperty(&c, 1, AI_MATKEY_COLOR_DIFFUSE);
        // The same colour is set as both diffuse and base colour, so formats that read either key
        // get it.
        mat->AddProperty(&c, 1, AI_MATKEY_BASE_COLOR);
        float opacity = c.a;
        mat->AddProperty(&opacity, 1, AI_MATKEY_OPACITY);
        if (key.texture >= 0) {
            aiString path(textureOf(key.texture));
            mat->AddProperty(&path, AI_MATKEY_TEXTURE_DIFFUSE(0));
        }
        // Palette index 0 is cut out; transparent colours blend.
        aiString mode(key.alpha ? "BLEND" : key.texture >= 0 ? "MASK" : "OPAQUE");
        mat->AddProperty(&mode, AI_MATKEY_GLTF_ALPHAMODE);
        // The new material's index is its position in materials_, which build copies into the
        // scene in the same order.
        unsigned index = unsigned(materials_.size());
        materials_.push_back(mat);
        materialIndex_[key] = index;
        return index;
    }

    unsigned addMesh(const std::string& owner, const MaterialKey& key, MeshBuild& b) {
        auto* mesh = new aiMesh;
        // A mesh is named by its owning node plus its global mesh number.
        mesh->mName = aiString(owner + " " + std::to_string(meshes_.size()));
        mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        mesh->mMaterialIndex = materialFor(key);
        const std::size_t n = b.positions.size();
        mesh->mNumVertices = unsigned(n);
        mesh->mVertices = new aiVector3D[n];
        mesh->mNormals = new aiVector3D[n];
        std::copy(b.positions.begin(), b.positions.end(), mesh->mVertices);
        std::copy(b.normals.begin(), b.normals.end(), mesh->mNormals);
        // Texture coordinates are written only for textured materials, with two components each.
        if (key.texture >= 0) {
            mesh->mTextureCoords[0] = new aiVector3D[n];
            mesh->mNumUVComponents[0] = 2;
            std::copy(b.uvs.begin(), b.uvs.end(), mesh->mTextureCoords[0]);
        }
        // Each three indices form one face, so the index count is always a multiple of 3.
        mesh->mNumFaces = unsigned(b.indices.size() / 3);
        mesh->mFaces = new aiFace[mesh->mNumFaces];
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            aiFace& face = mesh->mFaces[f];
            face.mNumIndices = 3;
            face.mIndices = new unsigned[3]{b.indices[3 * f], b.indices[3 * f + 1], b.indices[3 * f + 2]};
        }
        meshes_.push_back(mesh);
        return unsigned(meshes_.size() - 1);
    }
};

} // namespace

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> raw;
    raw.reserve(std::size_t(height) * (std::size_t(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        // Each row begins with filter byte 0 ahead of its width*4 RGBA bytes, so a 2x2 image gives
        // 2*(1+8) = 18 raw bytes.
        raw.push_back(0); // no filter
        const uint8_t* row = rgba.data() + std::size_t(y) * std::size_t(width) * 4;
        raw.insert(raw.end(), row, row + std::size_t(width) * 4);
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    // Deflate at level 6; a failure gives an empty vector.
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) return {};
    packed.resize(packedSize);
    // The fixed 8-byte PNG signature.
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32be(header, uint32_t(width));
    put32be(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    pngChunk(png, "IHDR", header);
    pngChunk(png, "IDAT", packed);
    pngChunk(png, "IEND", {});
    return png;
}

std::string exportFormatOf(const std::filesystem::path& out) {
    // Case is ignored; an unknown extension gives "", which buildExportFiles rejects.
    const std::string e = lowerExtension(out);
    if (e == ".glb") return "glb2";
    if (e == ".gltf") return "gltf2";
    if (e == ".obj") return "obj";
    if (e == ".dae") return "collada";
    return {};
}

bool buildExportFiles(const LodModel& model, const HdrFile& hdr, const TextureSource& textures,
                      const std::filesystem::path& out, ExportFiles& result, std::string& problem) {
    // result is reset, so a failure never leaves output from an earlier call.
    result = {};
    const std::string format = exportFormatOf(out);
    if (format.empty()) {
        problem = "A model is exported as a .glb, .gltf, .obj or .dae file; " + out.filename().string() +
                  " is none of these.";
        return false;
    }
    // Textures are embedded only in GLB; the other formats get PNG files beside the model.
    SceneBuilder builder(model, hdr, textures, format == "glb2", out);
    std::unique_ptr<aiScene> scene = builder.build(problem, result);
    if (!scene) return false;
    Assimp::Exporter exporter;
    // The exporter deletes its IO handler, so files is read only while exporter is still alive.
    auto* files = new MemoryFiles; // owned by the exporter
    exporter.SetIOHandler(files);
    // The output path is the name the exporter opens, so the main file's bytes are stored under
    // out.
    if (exporter.Export(scene.get(), format, out.string()) != aiReturn_SUCCESS) {
        problem = std::string("The model could not be exported: ") + exporter.GetErrorString();
        result = {};
        return false;
    }
    // Moves out the bytes of every file the exporter opened for writing, each under the name it
    // used.
    for (auto& [name, bytes] : files->files)
        result.files.emplace_back(name, std::move(bytes));
    return true;
}

bool exportModel(const LodModel& model, const HdrFile& hdr, const TextureSource& textures,
                 const std::filesystem::path& out, Ui& ui, ExportFiles* written) {
    ExportFiles result;
    std::string problem;
    if (!buildExportFiles(model, hdr, textures, out, result, problem)) {
        ui.message(problem, kModelExportTitle, Icon::Error);
        return false;
    }
    std::vector<std::filesystem::path> done;
    for (const auto& [path, bytes] : result.files) {
        std::error_code ec;
        // existed is recorded before writing, so a failure removes only the files this export
        // created and leaves overwritten ones in place.
        const bool existed = std::filesystem::exists(path, ec);
        if (!writeFileAtomic(path, bytes)) {
            ui.message("Could not write " + path.string() + ".", kModelExportTitle, Icon::Error);
            // Files that did not exist before are taken away again; the export is all or nothing.
            for (const auto& p : done) {
                std::error_code ec;
                std::filesystem::remove(p, ec);
            }
            return false;
        }
        if (!existed) done.push_back(path);
    }
    // written receives the files and counts only after every write succeeded.
    if (written) *written = std::move(result);
    return true;
}

TextureSource databaseTextures(const ObjectDatabase& db) {
    // The lambda keeps a reference to db, so the database must outlive the returned source.
    return [&db](int32_t number, std::vector<uint8_t>& rgba, int& side) {
        DecodedTexture decoded;
        decodeTextureNumber(db, number, decoded, nullptr);
        side = decoded.side;
        // Decoded pixels are palette indices, one byte per texel, and there must be side*side of
        // them.
        if (side <= 0 || decoded.pixels.size() != std::size_t(side) * std::size_t(side)) return false;
        // The palette index must lie within both the loaded palettes and the header's palette
        // count.
        const uint32_t p = db.hdr.textures[std::size_t(number)].paletteIndex;
        if (p >= db.hdr.palettes.size() || p >= db.hdr.paletteCount) return false;
        const PaletteEntry& palette = db.hdr.palettes[p];
        rgba.resize(decoded.pixels.size() * 4);
        for (std::size_t k = 0; k < decoded.pixels.size(); ++k) {
            uint8_t i = decoded.pixels[k];
            rgba[4 * k] = palette.red[i];
            rgba[4 * k + 1] = palette.green[i];
            rgba[4 * k + 2] = palette.blue[i];
            // Index 0 is fully transparent and every other index opaque.
            rgba[4 * k + 3] = i == 0 ? 0 : 255;
        }
        return true;
    };
}

bool exportModelCommand(Workspace& ws, Ui& ui) {
    // An empty model is refused before any dialog is shown.
    if (ws.doc.model.empty()) {
        ui.message("There is no model to export.", kModelExportTitle, Icon::Error);
        return false;
    }
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.mustExist = false;
    request.title = "Export Model";
    request.filters = {
        {"glTF Binary", "*.glb"}, {"glTF", "*.gltf"}, {"Wavefront OBJ", "*.obj"}, {"COLLADA", "*.dae"}};
    // The dialog suggests GLB, the format that embeds its textures.
    request.presetName = "*.glb";
    FileChoice choice = chooseFileReporting(ui, ws.store, "Exports", request, ws.settings.startFolder);
    if (!choice.ok) return false;
    ExportFiles files;
    // files receives the counts used in the summary message.
    if (!exportModel(ws.doc.model, ws.hdr, databaseTextures(ws), choice.path(), ui, &files)) return false;
    ui.message(std::to_string(files.faces) + " triangles in " + std::to_string(files.meshes) +
                   " meshes and " + std::to_string(files.textures) + " textures were exported to " +
                   choice.path() + ".",
               kModelExportTitle, Icon::Information);
    return true;
}

} // namespace ns
