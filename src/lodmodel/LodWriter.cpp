/*
 * Turns a LodModel into LOD image bytes in two passes. generatePointers fills every node's
 * nodeLength and dataLength, then walks the tree from the Root to give each record and each table
 * block a byte offset in the node area, then derives the offsets inside each record from those.
 * writeImage depends on those transient fields, so generatePointers has to run again after any
 * edit. writeImage writes the node count, then the tag table, then the placed blocks in offset
 * order. On the way it turns index links into the record offset of the linked node and checks each
 * block's byte count against its computed length. saveImage runs both passes, and writeImageFile
 * writes an already laid-out model to disk.
 */
#include "lodmodel/LodWriter.h"

#include "lodmodel/LodWalk.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace ns {

namespace {

constexpr const char* kLodError = "LOD Error";
constexpr const char* kPointersError = "Generate Pointers Error";
constexpr const char* kTooLarge = "The model is too large to be written as a LOD image.";

// Fills the lengths node by node and stops at the first failure, so nodes before it keep their new
// lengths. Each length must stay within INT32_MAX / 2 so that it fits the int32 fields and a
// placed position plus one length stays within int32 in layout.
bool computeLengths(LodModel& model, Ui& ui) {
    for (NodeRecord& n : model.nodes) {
        NodeKind kind = n.kind();
        int64_t length = nodeLength(n);
        const char* error = nullptr;
        // Only the first matching check sets the message. For an LP, the message names the first
        // primitive when its own record length is already negative, and the second primitive
        // otherwise.
        if (kind == NodeKind::Invalid)
            error = "Unknown Node type reached.";
        else if (kind == NodeKind::PT && length < 0)
            error = "An error occurred reading a PT Primitive.";
        else if (kind == NodeKind::CP && length < 0)
            error = "An error occurred reading a CP Primitive.";
        else if (kind == NodeKind::LP && length < 0)
            error = primitiveRecordLength(n.prim.pType, n.prim.nVert) < 0
                        ? "An error occurred reading the first LP Primitive."
                        : "An error occurred reading the second LP Primitive.";
        int64_t data = dataLength(n);
        // The size check runs only when no earlier error was found, so the kind-specific message
        // wins.
        if (!error && (length > INT32_MAX / 2 || data > INT32_MAX / 2)) error = kTooLarge;
        if (error) {
            ui.message(error, kLodError, Icon::Error);
            ui.message("There was an error determining node lengths.", "Node Error", Icon::Error);
            return false;
        }
        n.nodeLength = int32_t(length);
        n.dataLength = int32_t(data);
    }
    return true;
}

// True when the node has any table to place. Special nodes carry only vectors, and only the Root
// carries texture numbers, matching what writeNodeTables writes. A table owner without tables gets
// kNoTableOffset in layout.
bool hasTables(const NodeRecord& n) {
    return !n.vectors.empty() || (n.kind() != NodeKind::Special && !n.normals.empty()) ||
           (n.kind() == NodeKind::Root && !n.textures.empty());
}

// A node the walk did not reach would still be counted in the image's node count and tag table, so the
// image would not load again.
bool placedAll(const LodModel& model, Ui& ui) {
    // Reports only the first unplaced index, one still at the -1 that layout set, and checks no
    // further.
    for (int i = 0; i < model.nodeCount(); ++i) {
        if (model.nodes[i].offset >= 0) continue;
        ui.message(formatText("Node %d is not reached from the Root; it cannot be laid out.", i),
                   kPointersError, Icon::Error);
        return false;
    }
    return true;
}

struct NextChild {
    // Counts every child slot in reading order, empty (-1) slots included, so it can serve as a
    // resume position.
    int index = -1; // among the node's children in reading order
    int link = -1;
    LinkRole role = LinkRole::Child;
};

// The first child, at position from or later, that is a link.
NextChild nextChild(const LodModel& model, const NodeRecord& n, int from) {
    NextChild found;
    int index = 0;
    // The position advances for every non-sibling slot, empty or not: a Split's front is 0 and its
    // back 1, and a Switch's state k is k. Only the first slot that qualifies is kept.
    forEachLink(n, [&](int link, LinkRole role, int) {
        if (role == LinkRole::Sibling) return;
        if (found.link < 0 && index >= from && isLink(model, link)) found = {index, link, role};
        ++index;
    });
    return found;
}

// Assigns node-area offsets by a depth-first walk from node 0 with an explicit stack of (node,
// state) pairs. State 0 is a fresh entry, state 1 a return after the sibling chain, and state 2 +
// k means the record is placed and children from position k on remain. For A → sibling B → sibling
// C, C is placed first, then its sub-tree, then B, then A. Each record is followed by its
// children's sub-trees and then, for a table owner, its tables.
bool layout(LodModel& model, Ui& ui) {
    const int count = model.nodeCount();
    for (NodeRecord& n : model.nodes) {
        // Resetting to -1 lets placedAll and writeImage tell unplaced nodes from placed ones.
        n.offset = -1;
        n.dataOffset = kNoTableOffset;
    }
    if (count == 0) return true;
    if (isLink(model, model.nodes[0].chPtr)) {
        ui.message("The Root node has a sibling link; it cannot be laid out.", kPointersError, Icon::Error);
        return false;
    }
    std::vector<bool> entered(count, false);
    std::vector<std::pair<int, int>> stack;
    int64_t pos = 0;
    int cur = 0, state = 0;
    auto tooLarge = [&] {
        ui.message(kTooLarge, kPointersError, Icon::Error);
        return false;
    };
    for (;;) {
        // The current node counts as 1, so at most kLayoutStackLimit - 2 entries can be pending. A
        // long sibling chain takes one entry per sibling.
        if (1 + int(stack.size()) >= kLayoutStackLimit) {
            ui.message("Maximum stack counter exceeded..", kPointersError, Icon::Error);
            return false;
        }
        NodeRecord& n = model.nodes[cur];
        NodeKind kind = n.kind();
        if (state == 0) {
            // A second way into a node would place it twice, or never end on a cycle.
            if (entered[cur]) {
                ui.message(formatText("Node %d is linked from more than one place.", cur), kPointersError,
                           Icon::Error);
                return false;
            }
            entered[cur] = true;
        }
        // The node waits in state 1 while its sibling is entered. It is placed only after the
        // whole chain behind it, with their sub-trees, has been laid out.
        if (state == 0 && isLink(model, n.chPtr)) {
            stack.push_back({cur, 1});
            cur = n.chPtr;
            continue;
        }
        if (state == 0 || state == 1) {
            n.offset = int32_t(pos);
            pos += n.nodeLength;
            // Keeps every offset within int32 range for the int32_t offset fields.
            if (pos > INT32_MAX / 2) return tooLarge();
            // Only a warning: writeImage writes the tag derived from the kind anyway.
            if (tagOfKind(kind) != n.tag) {
                // The message names the node by its index.
                ui.message(formatText("%d does not equal %d for Node %d", tagOfKind(kind), n.tag, cur),
                           "Node Tag Error", Icon::Warning);
            }
            state = 2;
        }
        // The next child that is a link, from the one the state names (state 2: the first).
        int next = -1, nextState = 0;
        bool pop = false;
        // After child k was entered, (cur, 3 + k) was pushed, so the resumed search starts at k +
        // 1. A Split with no front finds its back at position 1 in the first search.
        const NextChild child = nextChild(model, n, state - 2);
        if (child.link >= 0) {
            // A Split's back node takes the split's place: nothing is left to come back to.
            if (child.role != LinkRole::Back) stack.push_back({cur, 2 + child.index + 1});
            next = child.link;
        } else if (isTableOwner(kind)) {
            // Tables follow the node's whole sub-tree. pos still advances by dataLength when the
            // node has no tables.
            n.dataOffset = hasTables(n) ? int32_t(pos) : kNoTableOffset;
            pos += n.dataLength;
            if (pos > INT32_MAX / 2) return tooLarge();
            if (cur == 0) return placedAll(model, ui); // the Root's tables end the image
            pop = true;
        } else {
            pop = true;
        }
        if (pop) {
            // An empty stack means the walk has returned to where it began.
            if (stack.empty()) return placedAll(model, ui);
            std::tie(cur, state) = stack.back();
            stack.pop_back();
        } else {
            cur = next;
            state = nextState;
        }
    }
}

// Places the per-vertex tables behind the fixed part, in the order writePrimitive writes them:
// colours, normals, uvs, then vertices. Absent tables keep offset 0. For example, with fixed
// length F, 3 vertices, per-vertex colours and a texture: colorOffset is start+F, uvOffset is
// start+F+12, and vertexOffset is start+F+36.
void placePrimitiveTables(Primitive& p, int32_t start) {
    PrimLayout l = primLayout(p.pType);
    int32_t at = start + int32_t(primitiveFixedLength(l));
    p.colorOffset = p.normalOffset = p.uvOffset = 0;
    if (l.color == PerVertex::Each) {
        p.colorOffset = at;
        at += 4 * p.nVert;
    }
    if (l.normal == PerVertex::Each) {
        p.normalOffset = at;
        at += 4 * p.nVert;
    }
    if (l.textured) {
        p.uvOffset = at;
        at += 8 * p.nVert;
    }
    p.vertexOffset = at;
}

// Needs the offsets from layout. Table offsets follow writeNodeTables at 12 bytes per vector or
// normal. For example, dataOffset 400 with 5 vectors and 2 normals gives normalOffset 460 and
// textureOffset 484.
void internalPointers(LodModel& model) {
    for (NodeRecord& n : model.nodes) {
        if (n.offset < 0) continue;
        // What follows a node's fixed head lies right behind it.
        const int32_t behindHead = n.offset + int32_t(nodeHeadLength(n.kind()));
        switch (n.kind()) {
        case NodeKind::SubTree:
        case NodeKind::Root:
        case NodeKind::DOF:
            n.vectorOffset = n.dataOffset;
            n.normalOffset = n.dataOffset + 12 * int32_t(n.vectors.size());
            n.textureOffset = n.normalOffset + 12 * int32_t(n.normals.size());
            break;
        case NodeKind::Special:
            n.vectorOffset = n.dataOffset;
            break;
        case NodeKind::Switch:
            n.stateTableOffset = behindHead;
            break;
        case NodeKind::LitString:
            n.stringOffset = behindHead;
            n.litVertexOffset = behindHead + 16; // behind the string header
            break;
        case NodeKind::PT:
        case NodeKind::CP:
            n.primOffset = behindHead;
            placePrimitiveTables(n.prim, n.primOffset);
            break;
        case NodeKind::LP:
            n.primOffset = behindHead;
            placePrimitiveTables(n.prim, n.primOffset);
            // Side B's record starts right after the first record's full length, since
            // writeNodeRecord writes the two back to back.
            n.sideBOffset = n.primOffset + int32_t(primitiveRecordLength(n.prim.pType, n.prim.nVert));
            placePrimitiveTables(n.sideB, n.sideBOffset);
            break;
        default:
            break;
        }
    }
}

void vec(ByteWriter& out, const Vec3& v) {
    out.f32(v.x);
    out.f32(v.y);
    out.f32(v.z);
}

// Exactly count entries, so a table shorter than its count cannot shift the bytes behind it.
template <class T, class Fn> void entries(const std::vector<T>& table, int64_t count, Fn fn) {
    for (int64_t i = 0; i < count; ++i)
        fn(i < int64_t(table.size()) ? table[std::size_t(i)] : T{});
}

// The field order and table order must agree with placePrimitiveTables and the lengths computed
// for the node; writeImage catches a mismatch by comparing bytes written with nodeLength.
void writePrimitive(ByteWriter& out, const Primitive& p) {
    PrimLayout l = primLayout(p.pType);
    out.i32(p.pType);
    out.i32(p.nVert);
    out.i32(p.vertexOffset);
    if (l.plane)
        for (float f : p.plane)
            out.f32(f);
    out.i32(l.color == PerVertex::Each ? p.colorOffset : p.color);
    // A type without normals writes no normal field at all, unlike colour, which is always
    // written.
    if (l.normal != PerVertex::None) out.i32(l.normal == PerVertex::Each ? p.normalOffset : p.normal);
    if (l.textured) {
        out.i32(p.texture);
        out.i32(p.uvOffset);
    }
    auto i32 = [&](int32_t v) { out.i32(v); };
    if (l.color == PerVertex::Each) entries(p.colors, p.nVert, i32);
    if (l.normal == PerVertex::Each) entries(p.normals, p.nVert, i32);
    if (l.textured)
        entries(p.uvs, p.nVert, [&](const TexCoord& t) {
            out.f32(t.u);
            out.f32(t.v);
        });
    // The vertex table is always present, with nVert entries.
    entries(p.vertices, p.nVert, i32);
}

} // namespace

// Every record begins with vft and the sibling link; a kind with no case below writes only those
// two words. Counts are taken from the table sizes, so they agree with the stored lengths only if
// nothing was edited since generatePointers.
void writeNodeRecord(ByteWriter& out, const NodeRecord& n, const LinkValue& link) {
    NodeKind kind = n.kind();
    out.u32(n.vft);
    out.i32(link(n.chPtr));
    switch (kind) {
    case NodeKind::SubTree:
    case NodeKind::Root:
    case NodeKind::DOF:
        out.i32(n.vectorOffset);
        out.i32(int32_t(n.vectors.size()));
        out.i32(n.wordA);
        out.i32(n.wordB);
        out.i32(n.normalOffset);
        out.i32(int32_t(n.normals.size()));
        out.i32(link(n.nxPtr));
        if (kind == NodeKind::Root) {
            out.i32(n.textureOffset);
            out.i32(int32_t(n.textures.size()));
            out.i32(n.script);
        } else if (kind == NodeKind::DOF) {
            out.i32(n.dofNumber);
            vec(out, n.axisI);
            vec(out, n.axisJ);
            vec(out, n.axisK);
            vec(out, n.translation);
        }
        break;
    case NodeKind::Slot:
        vec(out, n.axisI);
        vec(out, n.axisJ);
        vec(out, n.axisK);
        vec(out, n.location);
        out.i32(n.slotNumber);
        break;
    case NodeKind::Switch:
        out.i32(n.switchNumber);
        out.i32(int32_t(n.states.size()));
        out.i32(n.stateTableOffset);
        // The state links follow inline after the head fields.
        for (int s : n.states)
            out.i32(link(s));
        break;
    case NodeKind::Split:
        for (float f : n.plane)
            out.f32(f);
        out.i32(link(n.frontPtr));
        out.i32(link(n.backPtr));
        break;
    case NodeKind::Special:
        out.i32(n.vectorOffset);
        out.i32(int32_t(n.vectors.size()));
        out.i32(n.specialType);
        out.i32(link(n.nxPtr));
        break;
    case NodeKind::LitString:
        out.i32(n.stringOffset);
        vec(out, n.litNormal);
        out.f32(n.scale);
        out.i32(n.frontColor);
        out.i32(n.backColor);
        out.i32(n.stringType);
        out.i32(int32_t(n.litVertices.size()));
        out.i32(n.litVertexOffset);
        out.i32(n.wordC);
        for (int32_t v : n.litVertices)
            out.i32(v);
        break;
    case NodeKind::PT:
    case NodeKind::CP:
        out.i32(n.primOffset);
        writePrimitive(out, n.prim);
        break;
    case NodeKind::LP:
        out.i32(n.primOffset);
        out.i32(n.sideBOffset);
        writePrimitive(out, n.prim);
        writePrimitive(out, n.sideB);
        break;
    default:
        break;
    }
}

// Same order as the offsets internalPointers derives: vectors, then normals, then textures.
void writeNodeTables(ByteWriter& out, const NodeRecord& n) {
    NodeKind kind = n.kind();
    if (!isTableOwner(kind)) return;
    for (const Vec3& v : n.vectors)
        vec(out, v);
    if (kind == NodeKind::Special) return;
    for (const Vec3& v : n.normals)
        vec(out, v);
    if (kind == NodeKind::Root)
        for (int32_t t : n.textures)
            out.i32(t);
}

// Lengths must come first because layout sums them. internalPointers needs the offsets that layout
// fills in.
bool generatePointers(LodModel& model, Ui& ui) {
    if (!computeLengths(model, ui) || !layout(model, ui)) return false;
    internalPointers(model);
    return true;
}

bool writeImage(const LodModel& model, Ui& ui, std::vector<uint8_t>& bytes) {
    ByteWriter out;
    // Sized once: the counts, the tag table and every block the layout placed.
    std::size_t total = 4 * (std::size_t(model.nodeCount()) + 1);
    for (const NodeRecord& n : model.nodes)
        if (n.offset >= 0)
            total += std::size_t(std::max(n.nodeLength, 0)) + std::size_t(std::max(n.dataLength, 0));
    // Written over zeros, the writer's fastest path; cut to what was written at the end.
    out.buffer().resize(std::min<std::size_t>(total, INT32_MAX)); // an image is never larger; see layout()
    out.u32(uint32_t(model.nodeCount()));
    for (int i = 0; i < model.nodeCount(); ++i) {
        const NodeRecord& n = model.nodes[i];
        // An Invalid node keeps its held tag. Out-of-range tags only warn and are still written.
        int32_t tag = n.kind() == NodeKind::Invalid ? n.tag : tagOfKind(n.kind());
        if (tag < 1 || tag > 11) {
            ui.message(formatText("Node %d: bad Tag number %d", i, tag), "LOD Tag Error", Icon::Warning);
        }
        out.i32(tag);
    }

    // Blocks in ascending offset order: a node record or a node's tables.
    struct Block {
        int64_t offset;
        int node;
        bool tables;
    };
    std::vector<Block> blocks;
    for (int i = 0; i < model.nodeCount(); ++i) {
        const NodeRecord& n = model.nodes[i];
        if (n.offset >= 0) blocks.push_back({n.offset, i, false});
        if (isTableOwner(n.kind()) && n.offset >= 0 && n.dataOffset != kNoTableOffset && n.dataLength > 0)
            blocks.push_back({n.dataOffset, i, true});
    }
    // Sorting by offset gives back the order layout placed the blocks in.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.offset < b.offset; });

    // A link becomes its target's record offset, which is -1 for a non-link or an unplaced node.
    LinkValue link = [&](int index) { return isLink(model, index) ? model.nodes[index].offset : -1; };
    // Offsets count from the start of the node area, after the count and tag table. With 3 nodes
    // the area starts at byte 16.
    const std::size_t areaStart = out.pos();
    int64_t pos = 0;
    for (const Block& b : blocks) {
        if (b.offset != pos) break; // nothing lies here: the image ends
        const NodeRecord& n = model.nodes[b.node];
        if (n.kind() == NodeKind::Invalid) {
            ui.message("Invalid node type reached.", kLodError, Icon::Error);
            return false;
        }
        if (b.tables) {
            writeNodeTables(out, n);
            pos += n.dataLength;
        } else {
            writeNodeRecord(out, n, link);
            pos += n.nodeLength;
        }
        if (int64_t(out.pos() - areaStart) != pos) {
            // Lengths out of date with the record (generatePointers was not run after an edit).
            ui.message("Error creating internal pointers.", kLodError, Icon::Error);
            return false;
        }
    }
    const std::size_t written = out.pos();
    bytes = out.take();
    // Drops the unused part of the pre-sized buffer.
    bytes.resize(written);
    return true;
}

bool writeImageFile(const LodModel& model, Ui& ui, const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    if (!writeImage(model, ui, bytes)) return false;
    if (!writeFileAtomic(path, bytes)) {
        ui.message("The file " + path.string() + " could not be written.", kLodError, Icon::Error);
        return false;
    }
    return true;
}

// Writes only when generatePointers succeeded; a failed layout leaves out untouched.
bool saveImage(LodModel& model, Ui& ui, std::vector<uint8_t>& out) {
    return generatePointers(model, ui) && writeImage(model, ui, out);
}

} // namespace ns
