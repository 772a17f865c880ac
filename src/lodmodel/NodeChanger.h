#pragma once
// The batch node changes: polygon types, node kinds, textures, colours and vertex numbers of the
// selected polygon nodes, their vertex order, and shader normals of their own.
#include "lodmodel/LodModel.h"
#include "lodmodel/PolygonConvert.h"
#include "platform/Ui.h"

#include <vector>

namespace ns {

enum class NodeFilter { PT, LP, CP, Any };

// The dialog's settings; the defaults are those it opens with.
struct BatchSettings {
    NodeFilter filter = NodeFilter::Any;
    bool changeKind = false;
    NodeKind kindTo = NodeKind::PT;
    bool reverse = false;
    bool uniqueNormals = false;
    int32_t textureFrom = -1, textureTo = -1;
    int32_t colorFrom = -1, colorTo = -1;
    int32_t typeFrom = -1, typeTo = -1;
    int32_t vertexFrom = -1, vertexTo = -1;
    bool useList = false;
};

// Which changes the settings switch on (invalid "to" values switch theirs off).
struct ActiveChanges {
    bool type = false;
    bool keepOwnType = false; // type "from" and "to" both -1: each polygon is rebuilt as its own type
    bool texture = false;
    bool color = false;
    bool vertex = false;
    bool useList = false;
};
ActiveChanges activeChanges(const BatchSettings& s, int textureCount, int colorCount,
                            const RenumberList& list);

struct BatchResult {
    int changedNodes = 0; // nodes whose side A was rebuilt
    bool kindChanged = false;
};
// Applies the settings to the polygon nodes of the selection (in its order), then removes unused
// normals (unique normals) and recomputes the planes (reverse). Silent; sets changed.
BatchResult applyBatchChanges(LodModel& model, const std::vector<int>& selection, const BatchSettings& s,
                              int colorCount, const RenumberList& list);
// The same with its result box ("Batch Node Changes Completed").
BatchResult batchNodeChange(LodModel& model, const std::vector<int>& selection, const BatchSettings& s,
                            int colorCount, const RenumberList& list, Ui& ui);

} // namespace ns
