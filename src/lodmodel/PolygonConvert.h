#pragma once
// Turning a polygon into one of another type (Change Polygon Type, and the batch changes, which apply
// their replacements on the way), the polygon type made of its properties, and the change of a
// polygon node between PT, LP and CP.
#include "lodmodel/LodModel.h"

#include <optional>
#include <utility>
#include <vector>

namespace ns {

// Pairs of (old vector number, new vector number) that the batch changes can apply in one go.
using RenumberList = std::vector<std::pair<int32_t, int32_t>>;
constexpr std::size_t kRenumberListCapacity = 100;
// "Process List" needs at least two pairs.
inline bool processListAllowed(const RenumberList& list) {
    return list.size() >= 2;
}

// The batch's replacements as the conversion applies them; the defaults change nothing.
struct ConversionChanges {
    bool reverse = false;
    bool texture = false; // textureFrom (-1 any) becomes textureTo
    int32_t textureFrom = -1, textureTo = -1;
    bool color = false; // colorFrom (-1 any) becomes colorTo
    int32_t colorFrom = -1, colorTo = -1;
    bool vertex = false; // vertexFrom becomes vertexTo, or with list each pair's old number its new one
    int32_t vertexFrom = -1, vertexTo = -1;
    const RenumberList* list = nullptr;
    int32_t vectorCount = 0; // vertex replacements must name a vector below this
    // First entry of the shader normals made for this polygon alone, -1 when none were made.
    int32_t firstNewNormal = -1;
};

// A new polygon of newType with the old one's vertex count, plane, colours, normals, texture and
// vertices carried over by type, and the changes applied. False (out untouched) for an invalid type.
bool convertPolygon(const Primitive& old, int32_t newType, const ConversionChanges& changes, Primitive& out);

// "Change Polygon Type" on one side: the conversion with no changes. False for an invalid type.
bool changePolygonType(Primitive& side, int32_t newType);

// PT, LP or CP: to LP side B becomes a copy of side A; from LP side B is dropped. Anything else is
// left alone (false).
bool changePolygonKind(NodeRecord& node, NodeKind kind);

// The properties of "Change Polygon Type".
enum class Shading { None, Single, Vertices };
struct PolyTypeButtons {
    bool point = false;
    bool line = false;
    bool colorVertices = false; // colour "Vertices", else "Single"
    Shading shading = Shading::None;
    bool texture = false;
    bool clip = false;
    bool transparent = false;
    bool operator==(const PolyTypeButtons&) const = default;
};
// The buttons that show a type.
PolyTypeButtons polyTypeButtons(int32_t pType);
// The type the buttons make; nothing for a combination that makes none ("Error").
std::optional<int32_t> composePolyType(const PolyTypeButtons& buttons);

} // namespace ns
