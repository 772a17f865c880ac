#include "lodmodel/LodParser.h"

#include "lodmodel/LodWalk.h"
#include "lodmodel/NodeReader.h"
#include "lodmodel/TreeRegen.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <cstdio>
#include <map>
#include <unordered_map>

namespace ns {

namespace {

constexpr const char* kLodError = "LOD Error";
// Tables of one image may add up to this many times its size (nodes may share table bytes).
constexpr std::size_t kTableBudgetFactor = 8;

// Node records read so far, by start offset, to refuse links into a node already read.
class Claims {
  public:
    bool overlaps(int64_t start, int64_t end) const {
        auto next = claims_.lower_bound(start);
        if (next != claims_.end() && next->first < end) return true;
        if (next != claims_.begin() && std::prev(next)->second > start) return true;
        return false;
    }
    void add(int64_t start, int64_t end) { claims_[start] = end; }

  private:
    std::map<int64_t, int64_t> claims_;
};

bool followed(int32_t link) {
    return link > 0 && link < kLinkLimit;
}

bool parse(const uint8_t* data, std::size_t size, const ParseLimits& limits, Ui& ui, LodModel& out) {
    ByteReader head(data, size);
    int64_t count = head.u32();
    if (head.isShort() || count < 1 || count > limits.maxNodes) {
        ui.message(formatText("The node count %d of this LOD is outside 1 to %d.",
                              int(std::min<int64_t>(count, INT32_MAX)), limits.maxNodes),
                   kLodError, Icon::Error);
        return false;
    }
    if (4 * (count + 1) > int64_t(size)) {
        ui.message(kMsgDataPastEnd, kLodError, Icon::Error);
        return false;
    }
    std::vector<int32_t> tags(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        tags[i] = head.i32();
        if (tags[i] < 1 || tags[i] > 11)
            ui.message(formatText("Node %d: bad Tag number %d", int(i), tags[i]), "LOD Tag Error",
                       Icon::Warning);
    }

    const std::size_t areaStart = std::size_t(4 * (count + 1));
    ByteReader area(data + areaStart, size - areaStart);
    ReadBudget budget{kTableBudgetFactor * size};
    NodeReadOptions options;
    options.mode = ReadMode::Parse;
    options.colorCount = limits.colorCount;
    options.budget = &budget;

    Claims claims;
    std::unordered_map<int32_t, int> indexOf;
    ReadingOrderWalk<int32_t> walk(0);
    bool tagWarned = false;
    int32_t offset = 0;
    while (walk.next(offset)) {
        if (claims.overlaps(offset, offset + 8)) {
            ui.message("A node link points back into a node already read.", kLodError, Icon::Error);
            return false;
        }
        if (out.nodeCount() >= count) {
            ui.message("The LOD holds more nodes than its node count says.", kLodError, Icon::Error);
            return false;
        }
        NodeRecord node;
        area.seek(std::size_t(offset));
        if (!readNode(area, options, ui, node)) return false;
        int64_t end = offset + nodeHeadLength(node.kind());
        if (claims.overlaps(offset, end)) {
            ui.message("A node link points back into a node already read.", kLodError, Icon::Error);
            return false;
        }
        claims.add(offset, end);
        node.offset = offset;
        int index = out.nodeCount();
        if (index == 0 && node.kind() == NodeKind::SubTree) {
            // A SubTree at the top is taken as the Root, and saved as one.
            node.vft = Vft::Root;
            node.textures.clear();
            node.script = -1;
        }
        node.tag = tagOfKind(node.kind());
        node.nodeLength = int32_t(nodeLength(node));
        node.dataLength = int32_t(dataLength(node));
        if (node.tag != tags[index] && !tagWarned) {
            tagWarned = true;
            ui.message("A Node Tag was found to be out of position.\n  You should attempt to re-save this "
                       "model to fix the problem.",
                       "Warning", Icon::Warning);
        }
        indexOf[offset] = index;

        walk.follow(node, [](int link, LinkRole, int, int32_t& pending) {
            pending = link;
            return followed(link);
        });
        out.nodes.push_back(std::move(node));
    }

    if (out.nodeCount() < count) {
        ui.message("The LOD holds fewer nodes than its node count says.", kLodError, Icon::Error);
        return false;
    }

    for (NodeRecord& n : out.nodes) {
        translateLinks(n, [&](int link) {
            auto it = followed(link) ? indexOf.find(link) : indexOf.end();
            return it == indexOf.end() ? -1 : it->second;
        });
        // Links a kind does not have mean nothing in memory.
        NodeKind k = n.kind();
        if (!isTableOwner(k)) n.nxPtr = -1;
        if (k != NodeKind::Split) n.frontPtr = n.backPtr = -1;
    }
    // The nodes are already in reading order; this fills labels, owners and switch state counts.
    regenerateTree(out);
    out.viewExtent = computeViewExtent(out);
    return true;
}

} // namespace

bool parseLodImage(const uint8_t* data, std::size_t size, const ParseLimits& limits, Ui& ui, LodModel& out) {
    releaseModel(out);
    if (!parse(data, size, limits, ui, out)) {
        releaseModel(out);
        return false;
    }
    return true;
}

bool parseLodImage(const std::vector<uint8_t>& image, const ParseLimits& limits, Ui& ui, LodModel& out) {
    return parseLodImage(image.data(), image.size(), limits, ui, out);
}

bool parseLodFile(const std::filesystem::path& path, const ParseLimits& limits, Ui& ui, LodModel& out) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) {
        releaseModel(out);
        return false;
    }
    return parseLodImage(bytes, limits, ui, out);
}

} // namespace ns
