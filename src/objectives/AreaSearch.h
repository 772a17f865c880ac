#pragma once
// The objective editor's area search: the features (by their position) and points whose screen position
// lies inside the dragged rectangle, at most ten, and the lines of the "Area Search" list.
#include "session/ObjectiveState.h"

#include <functional>
#include <string>
#include <vector>

namespace ns {

constexpr std::size_t kAreaSearchLimit = 10;

// A feature (header and point -1), or a point of a header.
struct AreaHit {
    int feature = -1;
    int header = -1, point = -1;
    bool isFeature() const { return feature >= 0; }
    bool operator==(const AreaHit&) const = default;
};

// What the picture shows, and whether the screen position of model point (X, Y) lies inside the rectangle.
struct AreaSearchQuery {
    bool featuresShown = true, headersShown = true;
    bool isolate = false;
    int selectedFeature = -1, selectedHeader = -1;
    std::function<bool(float x, float y)> inside;
};

// Features first, in list order (those drawn: on, and only the selected one while isolating), then the
// points of the drawn headers (list type 1..17 with points); at most kAreaSearchLimit.
std::vector<AreaHit> areaSearch(const ObjectiveState& state, const AreaSearchQuery& query);

// "%d) %s" (feature number, name) or "%d-%d) %s" (header, point, point type name).
std::string areaHitLine(const ObjectiveState& state, const AreaHit& hit);

} // namespace ns
