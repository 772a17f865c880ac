#pragma once
// The P3D reader and converter: a flat stream of typed chunks holding objects of mesh parts, each
// part a Root or SubTree of its own in the LOD, every triangle a per-vertex shaded CP node.
#include "database/HdrFile.h"
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ns {

struct PartP3d {
    std::string textureName; // up to 199 characters
    bool textured = false;
    std::array<float, 3> colour{};
    std::vector<Vec3> positions; // LOD feet and axes
    std::vector<Vec3> normals;   // as stored
    std::vector<TexCoord> uv;    // as stored
    std::vector<uint16_t> indices;
    uint16_t vertexCount = 0, indexCount = 0;
};

struct ObjectP3d {
    uint32_t partCount = 0; // limits the part headers taken
    std::array<float, 9> matrix{};
    std::array<float, 3> translation{}; // feet
    std::vector<PartP3d> parts;
};

struct SceneP3d {
    std::vector<ObjectP3d> objects;
};

constexpr const char* kP3dTitle = "P3D Error";
constexpr float kFeetPerMetre = 3.280839895f;

// 1 read, 0 failed without a message of its own, -1 failed with its message shown.
int ReadP3d(const std::vector<uint8_t>& bytes, SceneP3d& scene, Ui& ui);
// Node count: indices / 3 + 1 over every part.
int64_t nodeCountP3d(const SceneP3d& scene);
// True when model and image hold the finished LOD; false after its message. model is only written on
// success.
bool ConvertP3d(const SceneP3d& scene, const HdrFile& hdr, Ui& ui, LodModel& model,
                std::vector<uint8_t>& image);

} // namespace ns
