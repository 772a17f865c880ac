#pragma once
// Models of the formats the assimp library reads (glTF, OBJ, FBX, COLLADA, ...) turned into the 3DS
// reader's objects, so that the 3DS conversion, its options and its limits make the LOD.
//
// Axes and units: these formats are y-up, right-handed, in metres, the model's front along +z and its
// right side along -x. The LOD has x forward, y right, z down, in feet. A point (x, y, z) becomes
// (z, -x, -y) x 3.280839895: a rotation, so handedness and winding are kept.
#include "import/p3d/ReadP3d.h"
#include "import/tds/Read3ds.h"

#include <string>
#include <vector>

struct aiScene;

namespace ns {

constexpr const char* kModelImportTitle = "Model Import Error";

// A point of the y-up metre axes in LOD feet and axes, and the reverse.
Vec3 lodFromModelAxes(float x, float y, float z);
std::array<float, 3> modelAxesFromLod(const Vec3& v);

// Extensions (lower case, no dot) the library reads besides "3ds" and "p3d", which have readers of their
// own.
bool isOtherModelExtension(const std::string& extension);
// "*.gltf *.glb *.obj ..." for the file dialog.
std::string otherModelPatterns();

// The scene's meshes, each placed by its node transforms, as objects of triangles (polygons fanned,
// points and lines left out, only the vertices the faces use). Materials keep their diffuse colour,
// opacity and the file name of their diffuse map. False with the reason in problem (the node count
// refusal included) when the scene cannot be converted.
bool sceneFromAssimp(const aiScene& scene, Scene3ds& out, std::string& problem);

// Reads the file with the library and converts it; false after showing the message.
bool readOtherModel(const std::string& path, Scene3ds& scene, Ui& ui);

} // namespace ns
