// The block file reader over hostile bytes. What it reads must write back to bytes that read the same,
// and is then pasted into a small model: a refused paste leaves the model as it was, an accepted one
// must lay out, write and parse back to the same bytes.
#include "lodmodel/BlockFile.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/TreeEdit.h"
#include "platform/SilentUi.h"

#include <cstdlib>

namespace {

ns::LodModel smallModel() {
    ns::LodModel model = ns::newLodModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 0, -1}});
    ns::addChild(model, 0, ns::makePrimitiveNode(ns::NodeKind::PT, ns::makePrimitive(1, {0, 1, 2})));
    ns::addChild(model, 0, ns::makeSlot(2, {1, 2, 3}));
    ns::finishModel(model);
    return model;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ns::SilentUi ui;
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<ns::NodeRecord> nodes;
    if (!ns::parseBlock(bytes, 300, ui, nodes)) return 0;
    const std::vector<uint8_t> written = ns::blockBytes(nodes);
    std::vector<ns::NodeRecord> again;
    if (!ns::parseBlock(written, 300, ui, again) || ns::blockBytes(again) != written) std::abort();

    for (int target : {0, 1}) {
        ns::LodModel model = smallModel();
        std::vector<uint8_t> before;
        if (!ns::saveImage(model, ui, before)) std::abort();
        ns::NodeClipboard clipboard;
        clipboard.nodes = nodes;
        ns::WorkingCopy wc;
        ns::TreeSelection sel;
        bool combine = target == 0;
        ns::TreeEdit e{model, clipboard, wc, sel, combine, ui, nullptr};
        const auto leading = target == 0 ? ns::LeadingContainer::Remove : ns::LeadingContainer::Ask;
        std::vector<uint8_t> after;
        if (ns::pasteBlock(e, target, leading) != ns::kEditDone) {
            if (!ns::saveImage(model, ui, after) || after != before) std::abort();
            continue;
        }
        if (!ns::saveImage(model, ui, after)) continue; // a tree too deep to lay out is refused there
        ns::LodModel parsed;
        ns::ParseLimits limits{20000, 300};
        std::vector<uint8_t> second;
        if (!ns::parseLodImage(after, limits, ui, parsed) || parsed.nodeCount() != model.nodeCount() ||
            !ns::saveImage(parsed, ui, second) || second != after)
            std::abort();
    }
    return 0;
}
