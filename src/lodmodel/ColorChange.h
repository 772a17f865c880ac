#pragma once
// "Change Color": one header colour replaced by another in the polygons and light strings of the
// selected nodes or of the whole model.
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

#include <vector>

namespace ns {

struct ColorChangeCounts {
    int colors = 0; // colour numbers that changed
    int nodes = 0;  // nodes with at least one of them
};

// In PT, LP (both sides), CP and LitString nodes (those of selection, or all when it is null), every
// colour equal to from, or with force every colour, becomes to.
ColorChangeCounts replaceColors(LodModel& model, const std::vector<int>* selection, int32_t from, int32_t to,
                                bool force);
// "Change" / "Force Change": both numbers must name header colours, else nothing happens (false). Shows
// "Colors Changed" and sets changed.
bool changeColorCommand(LodModel& model, const std::vector<int>* selection, int32_t from, int32_t to,
                        bool force, int colorCount, Ui& ui);

} // namespace ns
