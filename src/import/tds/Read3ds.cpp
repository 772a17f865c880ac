/*
 * Parses 3DS bytes into a Scene3ds in a single flat walk after fixed header checks. Each chunk is
 * either entered, with the walk stepping past its 6-byte header (and a name or count) so its
 * children come next, or is read and skipped whole by its length. State carried between chunks
 * ties them together: the current object and material, the object's mesh matrix, the colour slot
 * named by the last ambient, diffuse or specular chunk, and the first object's translation. Any
 * failure clears the scene and returns -1 after its message.
 */
#include "import/tds/Read3ds.h"

#include "import/BoundedBytes.h"
#include <cstring>

namespace ns {

namespace {

// Nine matrix entries, then three of translation: the layout convert3dsVertex reads.
constexpr std::array<float, 12> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

enum class Slot { None, Ambient, Diffuse, Specular };

} // namespace

// Each output row takes the file's y through the first entry of its triple, x through the second
// and minus z through the third, then adds m9..m11. Example with the identity: (1, 2, 3) becomes
// (2, 1, -3).
Vec3 convert3dsVertex(const std::array<float, 12>& m, float x, float y, float z) {
    Vec3 v;
    v.x = m[1] * x + m[0] * y - m[2] * z + m[9];
    v.y = m[4] * x + m[3] * y - m[5] * z + m[10];
    v.z = m[7] * x + m[6] * y - m[8] * z + m[11];
    return v;
}

int Read3ds(const std::vector<uint8_t>& bytes, Scene3ds& scene, Ui& ui) {
    scene = {};
    const uint64_t size = bytes.size();
    Bounded file(bytes, size);
    auto fail = [&](const char* text) {
        ui.message(text, k3dsTitle, Icon::Error);
        scene = {};
        return -1;
    };
    // The main chunk's length must equal the byte count; a 10-byte version chunk must hold 3; the
    // 3DEditor chunk sits at 16.
    if (file.u16(0) != 0x4D4D) return fail("The Main Chunk was not found.");
    if (file.u32(2) != size) return fail("The file size does not match the Main Chunk value.");
    if (file.u16(6) != 0x0002 || file.u32(8) != 10) return fail("The Version Chunk was not found.");
    if (file.u32(12) != 3) return fail("This model was created with a different version of 3DS.");
    if (file.u16(16) != 0x3D3D) return fail("The 3DEditor Chunk was not found.");

    std::array<float, 12> matrix = kIdentity;
    std::array<float, 3> firstTranslation{};
    Slot pending = Slot::None;
    // Both pointers stay valid because each vector only grows in the case that re-takes its
    // pointer at once (0x4000, 0xAFFF).
    Object3ds* object = nullptr;
    Material3ds* material = nullptr;

    // 16 plus the 3DEditor chunk's 6-byte header: the walk starts inside it.
    uint64_t pos = 22;
    while (pos < size) {
        uint16_t id = file.u16(pos);
        uint32_t length = file.u32(pos + 2);
        // A length below the header's own never moves on: the walk ends there.
        if (length < 6) break;
        const uint64_t data = pos + 6;
        Bounded chunk(bytes, pos + length);
        uint64_t advance = length;
        switch (id) {
        case 0x4000: {
            uint64_t nameLength = 0;
            chunk.name(data, nameLength);
            scene.objects.emplace_back();
            object = &scene.objects.back();
            matrix = kIdentity;
            // Entered: the walk steps past the header, the name and one more byte, onto the
            // object's sub-chunks.
            advance = 6 + nameLength + 1;
            break;
        }
        case 0x4100:
            advance = 6;
            break;
        case 0x4110: {
            if (!object) break;
            uint16_t count = chunk.u16(data);
            // Vertices go through the matrix current when the list is read; a 0x4160 later in the
            // same object changes no vertex already stored.
            object->vertices.resize(count);
            for (uint64_t i = 0; i < count; ++i) {
                uint64_t at = data + 2 + 12 * i;
                object->vertices[i] =
                    convert3dsVertex(matrix, chunk.f32(at), chunk.f32(at + 4), chunk.f32(at + 8));
            }
            break;
        }
        case 0x4140: {
            if (!object) break;
            uint16_t count = chunk.u16(data);
            object->mapping.resize(count);
            for (uint64_t i = 0; i < count; ++i) {
                uint64_t at = data + 2 + 8 * i;
                // v is stored flipped; any object's map sets hasMapping for the whole scene.
                object->mapping[i] = {chunk.f32(at), 1.0f - chunk.f32(at + 4)};
            }
            scene.hasMapping = true;
            break;
        }
        case 0x4160: {
            if (!object) break;
            for (int i = 0; i < 12; ++i)
                matrix[std::size_t(i)] = chunk.f32(data + 4 * uint64_t(i));
            // The first object's translation is remembered and added to every later object's.
            // Example: first (10, 0, 0) and later (2, 3, 0) give (12, 3, 0).
            if (object == &scene.objects.front()) {
                firstTranslation = {matrix[9], matrix[10], matrix[11]};
            } else {
                for (int i = 0; i < 3; ++i)
                    matrix[std::size_t(9 + i)] += firstTranslation[std::size_t(i)];
            }
            break;
        }
        case 0x4120: {
            uint16_t count = chunk.u16(data);
            // 6 header + 2 count + 8 per face, so the walk lands on the list's sub-chunks such as
            // 0x4130. The advance is set before the object check, so a list with no object is
            // still entered.
            advance = 8 + 8 * uint64_t(count);
            if (!object) break;
            object->faces.resize(count);
            for (uint64_t i = 0; i < count; ++i) {
                uint64_t at = data + 2 + 8 * i;
                object->faces[i] = {chunk.u16(at), chunk.u16(at + 2), chunk.u16(at + 4), chunk.u16(at + 6),
                                    -1};
            }
            break;
        }
        case 0x4130: {
            uint64_t nameLength = 0;
            std::string name = chunk.name(data, nameLength);
            int found = -1;
            for (std::size_t i = 0; i < scene.materials.size() && found < 0; ++i)
                if (sameText(scene.materials[i].name, name)) found = int(i);
            // An unknown material name fails the whole read; face numbers past the object's face
            // count are passed over.
            if (found < 0) return fail("Unable to match Material Reference.");
            uint64_t at = data + nameLength + 1;
            uint16_t count = chunk.u16(at);
            for (uint64_t i = 0; i < count && object; ++i) {
                uint16_t face = chunk.u16(at + 2 + 2 * i);
                if (face < object->faces.size()) object->faces[face].material = found;
            }
            break;
        }
        case 0xAFFF:
            scene.materials.emplace_back();
            material = &scene.materials.back();
            advance = 6;
            break;
        case 0xA000: {
            uint64_t nameLength = 0;
            std::string name = chunk.name(data, nameLength);
            if (material) material->name = name;
            advance = nameLength + 1 + 6;
            break;
        }
        case 0xA010:
        case 0xA020:
        case 0xA030:
            // The slot chunk is entered, and the next colour chunk inside it takes the slot.
            pending = id == 0xA010 ? Slot::Ambient : id == 0xA020 ? Slot::Diffuse : Slot::Specular;
            advance = 6;
            break;
        case 0x0010:
        case 0x0013:
        case 0x0011:
        case 0x0012: {
            std::array<float, 3> colour{};
            bool floats = id == 0x0010 || id == 0x0013;
            for (int i = 0; i < 3; ++i)
                colour[std::size_t(i)] = floats ? chunk.f32(data + 4 * uint64_t(i))
                                                : float(double(chunk.u8(data + uint64_t(i))) * 0.003921569);
            if (material) {
                // A colour with no slot pending goes to specular, and the slot is cleared after
                // every colour.
                Slot slot = pending == Slot::None ? Slot::Specular : pending;
                (slot == Slot::Ambient   ? material->ambient
                 : slot == Slot::Diffuse ? material->diffuse
                                         : material->specular) = colour;
            }
            pending = Slot::None;
            advance = floats ? 18 : 9;
            break;
        }
        case 0xA200:
            // 1 only marks the material as mapped; numberTextures3ds writes the real number.
            if (material) material->textureNumber = 1;
            advance = 6;
            break;
        case 0xA300: {
            uint64_t nameLength = 0;
            std::string name = chunk.name(data, nameLength);
            if (material) material->mapName = name;
            break;
        }
        default:
            break;
        }
        pos += advance;
    }
    if (scene.objects.empty()) return fail("No Objects were found.");
    return 1;
}

} // namespace ns
