#pragma once
// Fixtures of the viewer tests: LOD images laid out word by word, a renderer that records what it is
// asked to do, small object databases, and running the built viewer.
#include "database/HdrFile.h"
#include "lodmodel/LodModel.h"
#include "support/TempDir.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerNodes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace ns::test {

// A LOD image laid out by hand: the tag table and the node area, nodes appended at known offsets.
struct RawImage {
    std::vector<int32_t> tags;
    std::vector<uint8_t> area;
    // Appends the words; returns their node-area offset.
    int32_t add(std::initializer_list<int32_t> words);
    int32_t addFloats(std::initializer_list<float> values);
    void patch(int32_t offset, int32_t value);
    // The image with its node count (the number of tags unless given).
    std::vector<uint8_t> bytes(std::optional<int32_t> nodeCount = {}) const;
};

// Node records as words (links and table offsets are node-area offsets; -1 none).
std::vector<int32_t> rootWords(int32_t child, int32_t vectors = 999999, int32_t vectorCount = 0,
                               int32_t normals = 999999, int32_t normalCount = 0, int32_t textures = 999999,
                               int32_t textureCount = 0);
std::vector<int32_t> ptWords(int32_t next, int32_t primitive, uint32_t vft = 0x4650d8);
int32_t addWords(RawImage& image, const std::vector<int32_t>& words);
// A primitive record of type 2 (one colour, a plane) with its vertex table behind it.
int32_t addPolygon(RawImage& image, int32_t color, std::vector<int32_t> vertices,
                   std::array<float, 4> plane = {1, 0, 0, 0});
// A vector table; returns its offset.
int32_t addVectors(RawImage& image, const std::vector<std::array<float, 3>>& vectors);

// A renderer that records its calls as text: "push", "pop", "textures N", "refused", "marker",
// "prim C" (C the primitive's colour index), "load N". Facing uses its stacks from `base`.
class RecordingRenderer : public viewer::Renderer {
  public:
    explicit RecordingRenderer(const viewer::Mat4& base = {}) { stacks.reset(base); }
    std::vector<std::string> calls;
    int drawObjects = 0;
    viewer::RenderStacks stacks;
    // The model-view matrix in force at each primitive drawn, and the global texture its index names.
    std::vector<viewer::Mat4> primitiveMatrices;
    std::vector<std::optional<int32_t>> primitiveTextures;

    std::unique_ptr<viewer::DrawObject> createDrawObject(const viewer::PrimitiveData&) override;
    void loadTexture(int32_t number) override;
    void pushTransform(const viewer::Transform12& t) override;
    void popTransform() override;
    bool pushTextureTable(const std::vector<int32_t>& table) override;
    void popTextureTable() override;
    double facing(const viewer::Plane& plane) override { return stacks.facing(plane); }
    void drawSplitPlane(const viewer::Plane&) override { calls.push_back("marker"); }
    // The calls of one kind only, e.g. the "prim" ones.
    std::vector<std::string> only(const std::string& prefix) const;
};

// The square (0, +-1, +-1), facing +x, as a Root with one PT of the type over its four corners.
LodModel squareModel(int32_t color, int32_t pType = 2, std::array<float, 4> plane = {1, 0, 0, 0});

// Exact colours of the fixture header's colour table (bytes, so that pixels can equal them).
constexpr std::array<std::array<uint8_t, 3>, 8> kTableColors = {{{51, 102, 153},
                                                                 {200, 40, 40},
                                                                 {40, 200, 40},
                                                                 {40, 40, 200},
                                                                 {250, 250, 20},
                                                                 {20, 240, 240},
                                                                 {120, 0, 180},
                                                                 {255, 128, 0}}};

// A small database: a header with the colour table above, palettes 0 and 1 (palette 1 maps index i to
// (i, 255 - i, 2i), alpha 255), a texture directory, a LOD directory and one parent.
struct ViewerDb {
    ViewerDb();
    TempDir dir;
    std::filesystem::path objects;
    HdrFile hdr;
    std::vector<uint8_t> lodFile, texFile;

    int addLod(const std::vector<uint8_t>& image);
    // Packs S x S colour indices as texture number n (the directory grows to hold it).
    void setTexture(int n, int side, const std::vector<uint8_t>& indices, int palette = 1);
    void write() const;
};

// The colour that palette 1 of ViewerDb gives index i.
std::array<uint8_t, 3> paletteColor(int i);

// The result of running the viewer.
struct ViewerRun {
    int exitCode = -1;
    std::string out, err;
};
// Runs the built viewer as the editor starts it (program, model argument, objects folder as working
// folder), with extra options in front of the model and, under xvfb-run, with a display.
ViewerRun runViewer(const std::string& model, const std::filesystem::path& workingFolder,
                    const std::vector<std::string>& options = {}, const std::vector<std::string>& after = {},
                    bool withDisplay = false);
bool viewerBuilt();

// A PNG read back, top row first, RGB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<int, 3> at(int x, int y) const;
};
std::optional<Picture> readPicture(const std::filesystem::path& png);
// Writes a picture file (FreeImage format by extension: .bmp, .png), rows top row first; with wide set,
// 16 bits per channel (each byte b stored as b * 257).
bool writePicture(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgb,
                  bool wide = false);

// Pixel of the model point (0, y, z) in a 640 x 480 frame with the start view and camera distance d.
std::array<int, 2> pixelOf(float y, float z, float distance = 2);

} // namespace ns::test
