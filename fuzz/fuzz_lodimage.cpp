// The LOD image parser over hostile bytes; whatever parses must lay out, write and parse back to the
// same bytes. The same bytes also go through the node reader in block mode.
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/NodeReader.h"
#include "platform/SilentUi.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ns::SilentUi ui;
    ns::ParseLimits limits{5000, 300};
    ns::LodModel model;
    if (ns::parseLodImage(data, size, limits, ui, model)) {
        std::vector<uint8_t> first, second;
        if (ns::saveImage(model, ui, first)) {
            ns::LodModel again;
            if (!ns::parseLodImage(first, limits, ui, again) || again.nodeCount() != model.nodeCount())
                std::abort();
            if (!ns::saveImage(again, ui, second) || second != first) std::abort();
        }
    }

    ns::ByteReader in(data, size);
    ns::NodeReadOptions block;
    block.mode = ns::ReadMode::Block;
    block.colorCount = 300;
    ns::NodeRecord node;
    while (in.remaining() > 0 && ns::readNode(in, block, ui, node)) {
    }
    return 0;
}
