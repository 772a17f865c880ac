// The LOD image parser over hostile bytes; whatever parses must lay out, write and parse back to the
// same bytes. The same bytes also go through the node reader in block mode.
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/NodeReader.h"

#include <cstdlib>

namespace {

class SilentUi : public ns::Ui {
  public:
    void message(const std::string&, const std::string&, ns::Icon) override {}
    ns::Answer ask(const std::string&, const std::string&, ns::Icon, ns::Buttons) override {
        return ns::Answer::No;
    }
    ns::FileChoice chooseFile(const ns::FileRequest&) override { return {}; }
    int getNumber(const ns::NumberRequest&) override { return ns::kNumberCancelled; }
    int getLodNumber(int, int) override { return ns::kLodNumberCancelled; }
    std::unique_ptr<ns::Progress> progress(int) override { return nullptr; }
    void beep(ns::Beep) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilentUi ui;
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
