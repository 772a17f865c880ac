/*
 * Decodes one node record by its kind into a NodeRecord, reading each kind's fixed fields and then
 * its tables. A Reader made for each call holds the byte source, the options and one flag. Every
 * table passes through openTable, which checks the bounds and draws on the shared budget, and any
 * failure shows one message and makes read return false. Primitive nodes go through primitive,
 * where the layout of pType decides which fields and per-vertex tables follow. In block mode
 * nothing is sought and each table is read where the previous one ended, so the order of the reads
 * matters.
 */
#include "lodmodel/NodeReader.h"

#include <bit>
#include <type_traits>

namespace ns {

const char* const kMsgUnknownNode = "Unknown Node type reached.";
const char* const kMsgDataPastEnd = "The node data is damaged: a record or table lies outside the file.";
const char* const kMsgDataRepeated =
    "The node data is damaged: its tables overlap far beyond the file's size.";

namespace {

constexpr const char* kTitle = "LOD Error";

class Reader {
  public:
    Reader(ByteReader& in, const NodeReadOptions& o, Ui& ui) : in_(in), o_(o), ui_(ui) {}

    // Returns false so that every failing branch can end with return fail(...).
    bool fail(const char* text) {
        ui_.message(text, kTitle, Icon::Error);
        return false;
    }
    bool inlineTables() const { return o_.mode == ReadMode::Block; }

    Vec3 vec() {
        Vec3 v;
        v.x = in_.f32();
        v.y = in_.f32();
        v.z = in_.f32();
        return v;
    }

    // Positions the reader at a table of count entries of size bytes (at offset, or right here in
    // block mode) after checking that the table lies within the bytes present.
    bool openTable(int64_t offset, int64_t count, int64_t size, bool here) {
        // count comes from a 32-bit field and size is a small sizeof, so the 64-bit product cannot
        // overflow. A negative count fails here without a message; the caller shows one.
        if (count < 0) return false;
        int64_t bytes = count * size;
        // here keeps the current position even in parse mode. An offset equal to the size passes
        // this check, but the remaining-bytes test below then rejects any non-empty table.
        if (!here && !inlineTables()) {
            if (offset < 0 || offset > int64_t(in_.size())) return false;
            in_.seek(std::size_t(offset));
        }
        if (in_.isShort() || bytes > int64_t(in_.remaining())) return false;
        // Tables that several nodes point at are charged each time they are read. Running out sets
        // repeated_, which switches the message to kMsgDataRepeated. Example: with 100 bytes left,
        // a table of 10 Vec3 (120 bytes) fails.
        if (o_.budget) {
            if (std::size_t(bytes) > o_.budget->remaining) {
                repeated_ = true;
                return false;
            }
            o_.budget->remaining -= std::size_t(bytes);
        }
        return true;
    }

    bool tableFail() { return fail(repeated_ ? kMsgDataRepeated : kMsgDataPastEnd); }

    // A table whose entries lie in memory as in the file (little-endian fields, no padding), read as one
    // block: the same values as entry by entry.
    template <class T>
    bool blockTable(std::vector<T>& out, int64_t offset, int64_t count, bool here = false) {
        // The raw copy below is only valid because T has the file's byte layout in native memory.
        static_assert(std::endian::native == std::endian::little && std::is_trivially_copyable_v<T>);
        out.clear();
        // An empty table is accepted without looking at its offset and without moving the reader.
        if (count == 0) return true;
        if (!openTable(offset, count, int64_t(sizeof(T)), here)) return false;
        out.resize(std::size_t(count));
        in_.bytes(out.data(), std::size_t(count) * sizeof(T));
        return true;
    }

    bool vecTable(std::vector<Vec3>& out, int64_t offset, int64_t count) {
        static_assert(sizeof(Vec3) == 12);
        return blockTable(out, offset, count);
    }
    bool intTable(std::vector<int32_t>& out, int64_t offset, int64_t count) {
        return blockTable(out, offset, count);
    }

    // Example with colorCount 2000: 1999 stays, while 2000 and -1 become 0.
    int32_t clampColor(int32_t c) const { return (c < 0 || c >= o_.colorCount) ? 0 : c; }

    // 0 ok, 1 invalid pType, 2 damaged data.
    int primitive(Primitive& p, int64_t at) {
        // Code 1 is only for a pType with no known layout. Every other failure is 2, which the
        // caller reports through tableFail.
        if (!inlineTables()) {
            if (at < 0 || at > int64_t(in_.size())) return 2;
            in_.seek(std::size_t(at));
        }
        p.pType = in_.i32();
        p.nVert = in_.i32();
        p.vertexOffset = in_.i32();
        PrimLayout l = primLayout(p.pType);
        // The short check comes before the layout test, so a truncated header reports damage even
        // when pType is also unknown.
        if (in_.isShort()) return 2;
        if (!l.valid) return 1;
        if (p.nVert < 0) return 2;
        if (l.plane)
            for (float& f : p.plane)
                f = in_.f32();
        // The colour and normal fields are read raw first, because the layout decides whether each
        // is an offset or a value.
        int32_t colorField = in_.i32();
        int32_t normalField = l.normal != PerVertex::None ? in_.i32() : 0;
        if (l.textured) {
            p.texture = in_.i32();
            p.uvOffset = in_.i32();
        }
        if (in_.isShort()) return 2;
        if (l.color == PerVertex::Each)
            p.colorOffset = colorField;
        else
            p.color = clampColor(colorField);
        if (l.normal == PerVertex::Each)
            p.normalOffset = normalField;
        else
            p.normal = normalField;
        // Tables follow in this order in block mode, and lie there in every image this program writes.
        if (l.color == PerVertex::Each) {
            if (!intTable(p.colors, p.colorOffset, p.nVert)) return 2;
            for (int32_t& c : p.colors)
                c = clampColor(c);
        }
        if (l.normal == PerVertex::Each && !intTable(p.normals, p.normalOffset, p.nVert)) return 2;
        static_assert(sizeof(TexCoord) == 8);
        if (l.textured && !blockTable(p.uvs, p.uvOffset, p.nVert)) return 2;
        // The vertex table is read last, although vertexOffset comes first in the header.
        if (!intTable(p.vertices, p.vertexOffset, p.nVert)) return 2;
        return 0;
    }

    bool primitiveNode(NodeRecord& n, const char* badA, const char* badB) {
        int r = primitive(n.prim, n.primOffset);
        // Side B is only read after side A succeeds, and from then on an invalid pType is reported
        // with the side B message.
        if (r == 0 && badB) {
            r = primitive(n.sideB, n.sideBOffset);
            badA = badB;
        }
        if (r == 1) return fail(badA);
        // A damaged table (r == 2) gives the past-end or repeated message through tableFail.
        return r == 0 || tableFail();
    }

    // n is as default-constructed.
    bool read(NodeRecord& n) {
        n.vft = in_.u32();
        n.chPtr = in_.i32();
        if (in_.isShort()) return fail(kMsgDataPastEnd);
        // kind() is only called once vft is read, and tag is derived from the kind rather than
        // read from the file.
        NodeKind kind = n.kind();
        n.tag = tagOfKind(kind);
        switch (kind) {
        case NodeKind::SubTree:
        case NodeKind::Root:
        case NodeKind::DOF:
            return container(n, kind);
        case NodeKind::Special: {
            n.vectorOffset = in_.i32();
            int32_t count = in_.i32();
            n.specialType = in_.i32();
            n.nxPtr = in_.i32();
            n.dataOffset = n.vectorOffset;
            if (in_.isShort()) return fail(kMsgDataPastEnd);
            return vecTable(n.vectors, n.vectorOffset, count) || tableFail();
        }
        case NodeKind::Slot:
            n.axisI = vec();
            n.axisJ = vec();
            n.axisK = vec();
            n.location = vec();
            n.slotNumber = in_.i32();
            return !in_.isShort() || fail(kMsgDataPastEnd);
        case NodeKind::Switch: {
            n.switchNumber = in_.i32();
            int32_t count = in_.i32();
            n.stateTableOffset = in_.i32();
            if (in_.isShort()) return fail(kMsgDataPastEnd);
            std::vector<int32_t> states;
            // The states are read into a temporary int32_t table and then assigned to n.states.
            if (!intTable(states, n.stateTableOffset, count)) return tableFail();
            n.states.assign(states.begin(), states.end());
            return true;
        }
        case NodeKind::Split:
            for (float& f : n.plane)
                f = in_.f32();
            n.frontPtr = in_.i32();
            n.backPtr = in_.i32();
            return !in_.isShort() || fail(kMsgDataPastEnd);
        case NodeKind::LitString: {
            n.stringOffset = in_.i32();
            n.litNormal = vec();
            n.scale = in_.f32();
            n.frontColor = in_.i32();
            n.backColor = in_.i32();
            if (in_.isShort()) return fail(kMsgDataPastEnd);
            // In parse mode the string header lies at stringOffset; in block mode it directly
            // follows the node's fields.
            if (!inlineTables()) {
                if (n.stringOffset < 0 || std::size_t(n.stringOffset) > in_.size())
                    return fail(kMsgDataPastEnd);
                in_.seek(std::size_t(n.stringOffset));
            }
            n.stringType = in_.i32();
            int32_t count = in_.i32();
            n.litVertexOffset = in_.i32();
            n.wordC = in_.i32();
            if (in_.isShort()) return fail(kMsgDataPastEnd);
            // The vertex numbers are read right behind the string header, whatever its offset says.
            return blockTable(n.litVertices, 0, count, true) || tableFail();
        }
        case NodeKind::PT:
        case NodeKind::CP:
            n.primOffset = in_.i32();
            if (in_.isShort()) return fail(kMsgDataPastEnd);
            return primitiveNode(n,
                                 kind == NodeKind::PT ? "An error occurred reading a PT Primitive."
                                                      : "An error occurred reading a CP Primitive.",
                                 nullptr);
        case NodeKind::LP:
            n.primOffset = in_.i32();
            n.sideBOffset = in_.i32();
            if (in_.isShort()) return fail(kMsgDataPastEnd);
            return primitiveNode(n, "An error occurred reading a first LP Primitive.",
                                 "An error occurred reading a LP Primitive.");
        default:
            return fail(kMsgUnknownNode);
        }
    }

    bool container(NodeRecord& n, NodeKind kind) {
        n.vectorOffset = in_.i32();
        int32_t nv = in_.i32();
        n.wordA = in_.i32();
        n.wordB = in_.i32();
        n.normalOffset = in_.i32();
        int32_t nn = in_.i32();
        n.nxPtr = in_.i32();
        // nt stays 0 for SubTree and DOF, which have no texture table.
        int32_t nt = 0;
        if (kind == NodeKind::Root) {
            n.textureOffset = in_.i32();
            nt = in_.i32();
            n.script = in_.i32();
        } else if (kind == NodeKind::DOF) {
            n.dofNumber = in_.i32();
            n.axisI = vec();
            n.axisJ = vec();
            n.axisK = vec();
            n.translation = vec();
        }
        if (in_.isShort()) return fail(kMsgDataPastEnd);
        n.dataOffset = n.vectorOffset;
        // The vector, normal and texture tables are read in this order, which block mode relies
        // on. The first failure skips the rest.
        if (!vecTable(n.vectors, n.vectorOffset, nv) || !vecTable(n.normals, n.normalOffset, nn) ||
            (kind == NodeKind::Root && !intTable(n.textures, n.textureOffset, nt)))
            return tableFail();
        return true;
    }

  private:
    ByteReader& in_;
    const NodeReadOptions& o_;
    Ui& ui_;
    // Set when the budget runs out and never cleared, so any later failure of this Reader also
    // uses the repeated message.
    bool repeated_ = false;
};

} // namespace

bool readNode(ByteReader& in, const NodeReadOptions& options, Ui& ui, NodeRecord& out) {
    // Resets out so that readIntoNewNode's requirement of a default-constructed record holds.
    out = NodeRecord{};
    return readIntoNewNode(in, options, ui, out);
}

bool readIntoNewNode(ByteReader& in, const NodeReadOptions& options, Ui& ui, NodeRecord& out) {
    // A new Reader for each node, so repeated_ starts false every time while the budget it points
    // at carries over.
    Reader r(in, options, ui);
    return r.read(out);
}

} // namespace ns
