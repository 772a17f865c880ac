/*
 * Supplies the viewer tests with hand-built LOD byte images, a renderer that records calls instead
 * of drawing, a temporary KoreaObj database, a shell launch of the built viewer and PNG helpers.
 * RawImage gathers words in an area that sits behind a node count and tag list; the word helpers
 * and addPolygon return area offsets that callers patch in later. RecordingRenderer keeps a call
 * list and a RenderStacks, and each RecordingObject it creates writes back into it, so a primitive
 * records the stacks as they stand when it is drawn. ViewerDb is filled through addLod and
 * setTexture and must be written before runViewer starts the viewer on its folder. Without
 * NODESMITH_VISTRA_PATH, runViewer returns a default result and the picture helpers fail.
 */
#include "ViewerFixtures.h"

#include "database/TextureCodec.h"
#include "lodmodel/LodBuilder.h"
#include "platform/FileSystem.h"
#include "shell/ViewerLaunch.h"
#include "support/LodFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>

#ifdef NODESMITH_VISTRA_PATH
#include <FreeImage.h>
#endif

namespace ns::test {

// Each word goes in as four bytes, lowest first, so 258 becomes 2, 1, 0, 0. The return value is
// the area offset of the first word, not an offset into the finished image.
int32_t RawImage::add(std::initializer_list<int32_t> words) {
    auto offset = int32_t(area.size());
    for (int32_t w : words)
        for (int k = 0; k < 4; ++k)
            area.push_back(uint8_t(uint32_t(w) >> (8 * k)));
    return offset;
}

int32_t RawImage::addFloats(std::initializer_list<float> values) {
    auto offset = int32_t(area.size());
    for (float v : values) {
        int32_t bits;
        // memcpy copies the float's bit pattern, so the reader gets the exact IEEE value rather
        // than a converted integer.
        std::memcpy(&bits, &v, 4);
        add({bits});
    }
    return offset;
}

// Overwrites a word that was already added, using the same byte order. area.at throws
// std::out_of_range if the offset lies past the written area.
void RawImage::patch(int32_t offset, int32_t value) {
    for (int k = 0; k < 4; ++k)
        area.at(std::size_t(offset) + std::size_t(k)) = uint8_t(uint32_t(value) >> (8 * k));
}

// The image is the node count (the tag count unless overridden, which lets a test make the two
// disagree), then one word per tag, then the area unchanged.
std::vector<uint8_t> RawImage::bytes(std::optional<int32_t> nodeCount) const {
    Words w;
    w.i(nodeCount ? *nodeCount : int32_t(tags.size()));
    for (int32_t t : tags)
        w.i(t);
    w.bytes.insert(w.bytes.end(), area.begin(), area.end());
    return w.bytes;
}

std::vector<int32_t> rootWords(int32_t child, int32_t vectors, int32_t vectorCount, int32_t normals,
                               int32_t normalCount, int32_t textures, int32_t textureCount) {
    // Twelve words. The eleventh-table test patches byte offsets 8, 12, 32, 36 and 40, which are
    // vectors, vectorCount, child, textures and textureCount here.
    return {int32_t(Vft::Root), -1,    vectors,  vectorCount,  0, -1, normals,
            normalCount,        child, textures, textureCount, -1};
}

std::vector<int32_t> ptWords(int32_t next, int32_t primitive, uint32_t vft) {
    return {int32_t(vft), next, primitive};
}

int32_t addWords(RawImage& image, const std::vector<int32_t>& words) {
    auto offset = int32_t(image.area.size());
    for (int32_t w : words)
        image.add({w});
    return offset;
}

// The record is 2, the vertex count, a table-offset word, four plane floats and the colour. The
// vertex indices follow, and their offset is patched into the third word, 8 bytes in.
int32_t addPolygon(RawImage& image, int32_t color, std::vector<int32_t> vertices,
                   std::array<float, 4> plane) {
    auto n = int32_t(vertices.size());
    int32_t at = image.add({2, n, 0});
    image.addFloats({plane[0], plane[1], plane[2], plane[3]});
    image.add({color});
    int32_t table = addWords(image, vertices);
    image.patch(at + 8, table);
    return at;
}

int32_t addVectors(RawImage& image, const std::vector<std::array<float, 3>>& vectors) {
    auto offset = int32_t(image.area.size());
    for (const auto& v : vectors)
        image.addFloats({v[0], v[1], v[2]});
    return offset;
}

namespace {
// Holds a reference to the renderer that made it, so it must not outlive that renderer. Each draw
// records the colour, the current model-view and the texture number resolved through the table on
// top of the stacks at that moment.
class RecordingObject : public viewer::DrawObject {
  public:
    explicit RecordingObject(RecordingRenderer& r) : r_(r) {}
    void draw(viewer::Renderer&, const viewer::PrimitiveData& prim,
              const viewer::ViewerNode*) const override {
        r_.calls.push_back("prim " + std::to_string(prim.color));
        r_.primitiveMatrices.push_back(r_.stacks.modelView());
        r_.primitiveTextures.push_back(r_.stacks.textureNumber(prim.texture));
    }

  private:
    RecordingRenderer& r_;
};
} // namespace

std::unique_ptr<viewer::DrawObject> RecordingRenderer::createDrawObject(const viewer::PrimitiveData&) {
    ++drawObjects;
    return std::make_unique<RecordingObject>(*this);
}

// Only records the number; nothing is loaded.
void RecordingRenderer::loadTexture(int32_t number) {
    calls.push_back("load " + std::to_string(number));
}

// Mirrors the push into the stacks, so primitives drawn afterwards record the nested transform.
void RecordingRenderer::pushTransform(const viewer::Transform12& t) {
    stacks.pushTransform(t);
    calls.push_back("push");
}

void RecordingRenderer::popTransform() {
    stacks.popTransform();
    calls.push_back("pop");
}

// The refusal is decided by RenderStacks. An accepted push records the table size, as in "textures
// 1".
bool RecordingRenderer::pushTextureTable(const std::vector<int32_t>& table) {
    bool ok = stacks.pushTextureTable(table);
    calls.push_back(ok ? "textures " + std::to_string(table.size()) : "refused");
    return ok;
}

// Records "untextures" even when the stacks had no table to pop.
void RecordingRenderer::popTextureTable() {
    stacks.popTextureTable();
    calls.push_back("untextures");
}

// Keeps the calls that start with the prefix, so "prim" matches every primitive call and "push"
// matches only pushes.
std::vector<std::string> RecordingRenderer::only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

LodModel squareModel(int32_t color, int32_t pType, std::array<float, 4> plane) {
    // Four corners in the plane x = 0 spanning -1 to 1 in y and z, with one normal along +x. UVs
    // are added only for layouts marked as textured.
    LodModel m = newLodModel({{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}}, {{1, 0, 0}});
    Primitive p = makePrimitive(pType, {0, 1, 2, 3}, color);
    p.plane = plane;
    if (primLayout(pType).textured) p.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, p));
    finishModel(m);
    return m;
}

std::array<uint8_t, 3> paletteColor(int i) {
    // For example, i = 30 gives (30, 225, 60), and i = 200 gives (200, 55, 144) because 400 & 0xff
    // is 144.
    return {uint8_t(i), uint8_t(255 - i), uint8_t((2 * i) & 0xff)};
}

ViewerDb::ViewerDb() : objects(dir.path() / "objects") {
    std::filesystem::create_directories(objects);
    // The colour table is kTableColors scaled to 0 to 1 with alpha 1. Palette 1 gets paletteColor
    // for all 256 entries with the fourth channel at 255, and paletteCount 2 makes index 1 valid.
    hdr.colorCount = hdr.colorCount2 = uint32_t(kTableColors.size());
    for (std::size_t i = 0; i < kTableColors.size(); ++i)
        hdr.colors[i] = {kTableColors[i][0] / 255.0f, kTableColors[i][1] / 255.0f,
                         kTableColors[i][2] / 255.0f, 1.0f};
    hdr.paletteCount = 2;
    for (int i = 0; i < 256; ++i) {
        auto c = paletteColor(i);
        hdr.palettes[1].red[std::size_t(i)] = c[0];
        hdr.palettes[1].green[std::size_t(i)] = c[1];
        hdr.palettes[1].blue[std::size_t(i)] = c[2];
        hdr.palettes[1].fourth[std::size_t(i)] = 255;
    }
    hdr.textureCount = 1;
    hdr.maxNodes = 5000;
    hdr.parentCount = 1;
}

// Appends the image to the LOD file and records its offset and size. An empty image gives a
// zero-size entry at the current end, and the return value is the new LOD's index.
int ViewerDb::addLod(const std::vector<uint8_t>& image) {
    int n = int(hdr.lodCount++);
    hdr.lods[std::size_t(n)] = LodRecord{0, 0, 0, uint32_t(lodFile.size()), uint32_t(image.size())};
    lodFile.insert(lodFile.end(), image.begin(), image.end());
    return n;
}

void ViewerDb::setTexture(int n, int side, const std::vector<uint8_t>& indices, int palette) {
    // The packed bytes go at the end of the texture file. textureCount grows to n + 1 when needed,
    // so setting texture 4 makes the count at least 5.
    std::vector<uint8_t> packed = packTexture(indices);
    TextureEntry& e = hdr.textures[std::size_t(n)];
    e = TextureEntry{};
    e.fileOffset = uint32_t(texFile.size());
    e.compressedSize = uint32_t(packed.size());
    e.sideLength = uint32_t(side);
    e.paletteIndex = uint32_t(palette);
    texFile.insert(texFile.end(), packed.begin(), packed.end());
    hdr.textureCount = std::max(hdr.textureCount, uint32_t(n + 1));
}

void ViewerDb::write() const {
    // Works on a copy, so raising lodCount does not change the fixture. A failed header write
    // fails the test and returns early, before the LOD and texture files are written.
    HdrFile copy = hdr;
    if (copy.lodCount == 0) copy.lodCount = 1; // a header without LODs is refused
    ASSERT_TRUE(copy.writeFile(objects / "KoreaObj.hdr"));
    writeBytes(objects / "KoreaObj.lod", lodFile);
    writeBytes(objects / "KoreaObj.tex", texFile);
}

#ifdef NODESMITH_VISTRA_PATH
namespace {
// Wraps a string in single quotes for the shell, turning each embedded quote into '\'', so it's
// becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
} // namespace
#endif

bool viewerBuilt() {
#ifdef NODESMITH_VISTRA_PATH
    return true;
#else
    return false;
#endif
}

// Builds a shell command that changes to the working folder, optionally runs under xvfb-run, then
// passes the program, the options, the launcher's arguments and the trailing arguments. Output and
// errors go to temporary files and input comes from /dev/null.
ViewerRun runViewer(const std::string& model, const std::filesystem::path& workingFolder,
                    const std::vector<std::string>& options, const std::vector<std::string>& after,
                    bool withDisplay) {
    ViewerRun run;
#ifdef NODESMITH_VISTRA_PATH
    // The same request the editor's launcher makes.
    ProcessRequest request = viewerProcess(NODESMITH_VISTRA_PATH, model, workingFolder.string());
    TempDir capture;
    std::string cmd = "cd " + quote(request.workingFolder) + " && ";
    // Under the leak checker: Mesa's window-system driver keeps the window's buffers to the end and is
    // unloaded before the check, so its leaks cannot be suppressed by name; the renderer's own memory is
    // checked by the off-screen runs.
    if (withDisplay) cmd += "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" xvfb-run -a ";
    cmd += quote(request.program);
    for (const auto& o : options)
        cmd += " " + quote(o);
    for (const auto& a : request.arguments)
        cmd += " " + quote(a);
    for (const auto& a : after)
        cmd += " " + quote(a);
    cmd +=
        " >" + quote((capture / "out").string()) + " 2>" + quote((capture / "err").string()) + " </dev/null";
    // std::system blocks until the shell exits, so both capture files are complete when they are
    // read.
    int status = std::system(cmd.c_str());
    auto slurp = [](const std::filesystem::path& p) {
        auto b = readBytes(p);
        return std::string(b.begin(), b.end());
    };
    run.out = slurp(capture / "out");
    run.err = slurp(capture / "err");
    // A run that did not exit normally, such as one killed by a signal, reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
    (void)model, (void)workingFolder, (void)options, (void)after, (void)withDisplay;
#endif
    return run;
}

std::array<int, 3> Picture::at(int x, int y) const {
    // Pixels are stored row by row from the top, three bytes each; rgb.at throws if x or y lies
    // outside the picture.
    std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    return {rgb.at(i), rgb.at(i + 1), rgb.at(i + 2)};
}

std::optional<Picture> readPicture(const std::filesystem::path& png) {
#ifdef NODESMITH_VISTRA_PATH
    // The file type is read from the file's contents, so an unreadable or non-image file gives
    // nullopt.
    FREE_IMAGE_FORMAT f = FreeImage_GetFileType(png.string().c_str(), 0);
    if (f == FIF_UNKNOWN) return std::nullopt;
    FIBITMAP* b = FreeImage_Load(f, png.string().c_str(), 0);
    if (!b) return std::nullopt;
    Picture p;
    p.width = int(FreeImage_GetWidth(b));
    p.height = int(FreeImage_GetHeight(b));
    // Only 24-bit standard bitmaps are accepted. Anything else marks the test failed, copies no
    // pixels and returns nullopt after the bitmap is freed.
    bool rgb24 = FreeImage_GetBPP(b) == 24 && FreeImage_GetImageType(b) == FIT_BITMAP;
    EXPECT_TRUE(rgb24) << "the snapshot is not 8-bit RGB";
    for (int y = 0; y < p.height && rgb24; ++y) {
        // FreeImage keeps scan lines bottom-up, so line height - 1 - y is row y counted from the
        // top.
        const BYTE* line = FreeImage_GetScanLine(b, p.height - 1 - y);
        for (int x = 0; x < p.width; ++x, line += 3) {
            p.rgb.push_back(line[FI_RGBA_RED]);
            p.rgb.push_back(line[FI_RGBA_GREEN]);
            p.rgb.push_back(line[FI_RGBA_BLUE]);
        }
    }
    FreeImage_Unload(b);
    if (!rgb24) return std::nullopt;
    return p;
#else
    (void)png;
    return std::nullopt;
#endif
}

bool writePicture(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgb,
                  bool wide) {
#ifdef NODESMITH_VISTRA_PATH
    FIBITMAP* b =
        wide ? FreeImage_AllocateT(FIT_RGB16, width, height) : FreeImage_Allocate(width, height, 24);
    for (int y = 0; y < height && wide; ++y) {
        auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(b, height - 1 - y));
        for (int x = 0; x < width; ++x) {
            const uint8_t* in = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
            // Multiplying by 257 spreads 8 bits over 16, so 255 becomes 65535 and 0 stays 0.
            line[x] = FIRGB16{WORD(in[0] * 257), WORD(in[1] * 257), WORD(in[2] * 257)};
        }
    }
    for (int y = 0; y < height && !wide; ++y) {
        BYTE* line = FreeImage_GetScanLine(b, height - 1 - y);
        for (int x = 0; x < width; ++x, line += 3) {
            const uint8_t* in = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
            line[FI_RGBA_RED] = in[0];
            line[FI_RGBA_GREEN] = in[1];
            line[FI_RGBA_BLUE] = in[2];
        }
    }
    // The format comes from the file name's extension.
    FREE_IMAGE_FORMAT f = FreeImage_GetFIFFromFilename(file.string().c_str());
    bool ok = FreeImage_Save(f, b, file.string().c_str(), 0);
    FreeImage_Unload(b);
    return ok;
#else
    (void)file, (void)width, (void)height, (void)rgb, (void)wide;
    return false;
#endif
}

std::array<int, 2> pixelOf(float y, float z, float distance) {
    // Worked example: tan(30°) is about 0.5774, so at distance 2 the factor f is 240 / 0.5774 / 2,
    // about 207.8. The point y = 1, z = 0 then lands at floor(320 - 207.8) = 112 and row 240, and
    // y = z = 0 lands at (320, 240).
    double f = 240.0 / std::tan(30.0 * 3.14159265358979 / 180.0) / distance;
    return {int(std::floor(320 - y * f)), int(std::floor(240 + z * f))};
}

} // namespace ns::test
