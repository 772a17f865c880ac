#pragma once
// The 3DS reader: the file's chunks walked one after another, without regard to nesting, into the
// materials and mesh objects the converter needs.
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ns {

struct Material3ds {
    std::string name;
    std::array<float, 3> diffuse{}, ambient{}, specular{};
    int32_t textureNumber = -1; // 1 while reading when the material has a map
    std::string mapName;
};

struct Face3ds {
    uint16_t a = 0, b = 0, c = 0, flags = 0;
    int material = -1; // none until a face-material list names the face
};

struct Object3ds {
    std::vector<Vec3> vertices; // in LOD axes
    std::vector<Face3ds> faces;
    std::vector<TexCoord> mapping; // v already 1 - v
};

struct Scene3ds {
    std::vector<Material3ds> materials;
    std::vector<Object3ds> objects;
    bool hasMapping = false;
};

constexpr const char* k3dsTitle = "3DS Error";

// 1 read, 0 failed without a message of its own, -1 failed with its message shown.
int Read3ds(const std::vector<uint8_t>& bytes, Scene3ds& scene, Ui& ui);

// A file vertex in LOD axes under the mesh matrix m0..m11 (single precision, left to right).
Vec3 convert3dsVertex(const std::array<float, 12>& m, float x, float y, float z);

} // namespace ns
