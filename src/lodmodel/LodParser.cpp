#include "lodmodel/LodParser.h"

#include "lodmodel/LodWalk.h"
#include "lodmodel/NodeReader.h"
#include "lodmodel/TreeRegen.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cstdio>

namespace ns {

namespace {

constexpr const char* kLodError = "LOD Error";
// Tables of one image may add up to this many times its size (nodes may share table bytes).
constexpr std::size_t kTableBudgetFactor = 8;

// The bytes of the node area taken by node records read so far, one bit each, to refuse links into a
// node already read.
class Claims {
  public:
    explicit Claims(std::size_t areaSize) : bits_((areaSize + 63) / 64, 0), size_(int64_t(areaSize)) {}
    bool overlaps(int64_t start, int64_t end) const {
        bool any = false;
        forWords(start, end,
                 [&](std::size_t word, uint64_t mask) { any = any || (bits_[word] & mask) != 0; });
        return any;
    }
    void add(int64_t start, int64_t end) {
        forWords(start, end, [&](std::size_t word, uint64_t mask) { bits_[word] |= mask; });
    }

  private:
    // fn(word index, mask) for every word that [start, end) touches inside the area.
    template <class Fn> void forWords(int64_t start, int64_t end, Fn&& fn) const {
        start = std::max<int64_t>(start, 0);
        end = std::min(end, size_); // nothing is claimed outside the area
        while (start < end) {
            const int64_t word = start >> 6, bit = start & 63;
            const int64_t n = std::min<int64_t>(64 - bit, end - start);
            const uint64_t mask = (n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1)) << bit;
            fn(std::size_t(word), mask);
            start += n;
        }
    }

    std::vector<uint64_t> bits_;
    int64_t size_;
};

// A node still to be read: its offset and the link that leads to it (node index and which link).
struct PendingNode {
    int32_t offset = 0;
    int from = -1;
    LinkRole role = LinkRole::Sibling;
    int state = 0;
    TreeContext ctx; // owners by index: the walk reads nodes in reading order
};

// The link field of n that the role names.
int& linkField(NodeRecord& n, LinkRole role, int state) {
    switch (role) {
    case LinkRole::Sibling:
        return n.chPtr;
    case LinkRole::Child:
        return n.nxPtr;
    case LinkRole::Front:
        return n.frontPtr;
    case LinkRole::Back:
        return n.backPtr;
    case LinkRole::State:
        break;
    }
    return n.states[std::size_t(state)];
}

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

    Claims claims(size - areaStart);
    // Every node takes at least 8 bytes of the node area, which bounds what a hostile count can reserve.
    const std::size_t expected = std::min<std::size_t>(std::size_t(count), (size - areaStart) / 8 + 1);
    out.nodes.reserve(expected);
    // Links become node indices as the walk goes: a followed link always leads to a node read for it
    // alone (a second way into a node is refused above), so the node read from a pending entry is the
    // one its link names. Every other link means nothing in memory.
    ReadingOrderWalk<PendingNode> walk(PendingNode{});
    bool tagWarned = false;
    PendingNode pending;
    while (walk.next(pending)) {
        const int32_t offset = pending.offset;
        if (claims.overlaps(offset, offset + 8)) {
            ui.message("A node link points back into a node already read.", kLodError, Icon::Error);
            return false;
        }
        if (out.nodeCount() >= count) {
            ui.message("The LOD holds more nodes than its node count says.", kLodError, Icon::Error);
            return false;
        }
        // Read in its place at the end of the list: a node record is large, and moving it in costs more
        // than reading it. A failed read drops the whole model.
        int index = out.nodeCount();
        NodeRecord& node = out.nodes.emplace_back();
        area.seek(std::size_t(offset));
        if (!readIntoNewNode(area, options, ui, node)) return false;
        int64_t end = offset + nodeHeadLength(node.kind());
        if (claims.overlaps(offset, end)) {
            ui.message("A node link points back into a node already read.", kLodError, Icon::Error);
            return false;
        }
        claims.add(offset, end);
        node.offset = offset;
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
        // Owners, labels and switch state counts as the tree regeneration sets them; nodes are read in
        // reading order, so the numbers are final.
        placeNode(out, node, index, pending.ctx);
        const TreeContext child = pending.ctx.enclosedBy(node, index);
        walk.follow(node, [&](int link, LinkRole role, int state, PendingNode& next) {
            next = {link, index, role, state, role == LinkRole::Sibling ? pending.ctx : child};
            if (role == LinkRole::State) next.ctx.state = state;
            return followed(link);
        });
        translateLinks(node, [](int) { return -1; });
        if (pending.from >= 0)
            linkField(out.nodes[std::size_t(pending.from)], pending.role, pending.state) = index;
    }

    if (out.nodeCount() < count) {
        ui.message("The LOD holds fewer nodes than its node count says.", kLodError, Icon::Error);
        return false;
    }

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
