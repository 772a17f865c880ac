/*
 * Collects the features and header points whose model position the query's inside test accepts,
 * and turns one hit into its list line. Features are scanned before headers, and the limit is
 * checked in every loop condition, so features that fill the list leave no room for points.
 */
#include "objectives/AreaSearch.h"

#include "objectives/ObjectiveRecords.h"
#include "platform/TextFormat.h"

namespace ns {

std::vector<AreaHit> areaSearch(const ObjectiveState& state, const AreaSearchQuery& q) {
    std::vector<AreaHit> hits;
    // Without an inside test nothing can be tested; returning early avoids calling an empty
    // std::function, which would throw.
    if (!q.inside) return hits;
    // For example, twelve matching features give the first ten of them and no points at all.
    auto full = [&] { return hits.size() >= kAreaSearchLimit; };
    if (q.featuresShown)
        for (int k = 0; k < int(state.features.size()) && !full(); ++k) {
            const FeatureEntry& f = state.features[std::size_t(k)];
            if (!f.on || (q.isolate && k != q.selectedFeature)) continue;
            if (q.inside(f.fed.x, f.fed.y)) hits.push_back({k, -1, -1});
        }
    if (q.headersShown)
        for (int h = 0; h < int(state.headers.size()) && !full(); ++h) {
            const PointHeader& header = state.headers[std::size_t(h)];
            // Only list types 1 to 17 are drawn, so headers of other types are skipped even when
            // their points fall inside.
            if (header.phd.listType < 1 || header.phd.listType > 17) continue;
            if (q.isolate && h != q.selectedHeader) continue;
            for (int p = 0; p < int(header.points.size()) && !full(); ++p) {
                const PdRecord& pt = header.points[std::size_t(p)];
                if (q.inside(pt.x, pt.y)) hits.push_back({-1, h, p});
            }
        }
    return hits;
}

std::string areaHitLine(const ObjectiveState& state, const AreaHit& hit) {
    if (hit.isFeature()) {
        // A feature number past the list gives an empty line instead of reading out of range.
        if (std::size_t(hit.feature) >= state.features.size()) return {};
        return formatText("%d) %s", hit.feature, state.features[std::size_t(hit.feature)].name().c_str());
    }
    if (hit.header < 0 || std::size_t(hit.header) >= state.headers.size()) return {};
    const PointHeader& h = state.headers[std::size_t(hit.header)];
    if (hit.point < 0 || std::size_t(hit.point) >= h.points.size()) return {};
    return formatText("%d-%d) %s", hit.header, hit.point,
                      pointTypeName(h.points[std::size_t(hit.point)].type & 0xFF).c_str());
}

} // namespace ns
