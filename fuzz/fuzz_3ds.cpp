// The 3DS reader over hostile bytes; whatever reads and converts must give an image that parses back
// to the same nodes.
#include "import/tds/Convert3ds.h"
#include "lodmodel/LodParser.h"
#include "platform/SilentUi.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto hdr = [] {
        auto h = std::make_unique<ns::HdrFile>();
        h->colorCount = 2;
        h->colors[0] = {0, 0, 0, 1};
        h->colors[1] = {1, 1, 1, 1};
        return h;
    }();
    ns::SilentUi ui;
    ns::Scene3ds scene;
    if (ns::Read3ds(std::vector<uint8_t>(data, data + size), scene, ui) != 1) return 0;
    // Vertex-colour shading with clip and transparency touches every table a face can have.
    ns::FixedOptions options({3, 4, 12});
    ns::LodModel model;
    std::vector<uint8_t> image;
    if (ns::Convert3ds(scene, *hdr, options, ui, model, image) != 1) return 0;
    ns::LodModel again;
    ns::ParseLimits limits{10000, 300};
    if (!ns::parseLodImage(image, limits, ui, again) || again.nodeCount() != model.nodeCount()) std::abort();
    return 0;
}
