/*
 * Renders one node of a LOD model, either as a JSON object or as a line of text, for the dump
 * commands. nodeJson writes the fields every node has, then the fields of its kind, then with
 * tables the contents built by tablesJson. For each primitive side, colorNumbers and normalNumbers
 * use the side's pType layout to pick the per-vertex table or the single number. nodeLine prints a
 * shorter subset of the same fields in a fixed order.
 */
#include "cli/NodeDump.h"

#include "cli/Command.h"
#include "platform/TextFormat.h"

#include <cstdio>

namespace ns::cli {
namespace {

// Produces a JSON array of integers such as "[1, 2, 3]"; an empty vector gives "[]".
std::string list(const std::vector<int>& values) {
    std::string s = "[";
    for (std::size_t k = 0; k < values.size(); ++k)
        s += (k ? ", " : "") + std::to_string(values[k]);
    return s + "]";
}

std::string vectorsJson(const VectorTable& table) {
    std::string s = "[";
    char buf[96];
    // Each vector becomes an inner array, for example "[[1, 0, 0.5], [2, 3, 4]]"; %.9g keeps
    // enough digits to restore each float exactly.
    for (std::size_t k = 0; k < table.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%s[%.9g, %.9g, %.9g]", k ? ", " : "", double(table[k].x),
                      double(table[k].y), double(table[k].z));
        s += buf;
    }
    return s + "]";
}

// A side's colour and normal numbers: the per-vertex table, or the one number, or none.
std::vector<int> colorNumbers(const Primitive& p) {
    // Every layout except Each yields exactly one number, so the colour list of a side is never
    // empty.
    if (primLayout(p.pType).color == PerVertex::Each) return p.colors;
    return {p.color};
}

std::vector<int> normalNumbers(const Primitive& p) {
    switch (primLayout(p.pType).normal) {
    case PerVertex::Each:
        return p.normals;
    case PerVertex::One:
        return {p.normal};
    default:
        // Layouts with no normals give an empty list, which prints as "[]".
        return {};
    }
}

// The tables of a node: vectors and normals of an owner, vertex, colour and normal numbers per side.
std::string tablesJson(const NodeRecord& n) {
    std::string s;
    NodeKind kind = n.kind();
    if (isTableOwner(kind)) {
        s += ", \"vectorTable\": " + vectorsJson(n.vectors);
        // Special owners carry no normal table, so only the vector table is written for them.
        if (kind != NodeKind::Special) s += ", \"normalTable\": " + vectorsJson(n.normals);
    }
    if (kind == NodeKind::LitString) s += ", \"litVertices\": " + list(n.litVertices);
    if (isPrimitiveNode(kind)) {
        std::vector<const Primitive*> sides{&n.prim};
        // An LP node has a second side, so vertices, colors and normals each become arrays of two
        // lists, for example "vertices": [[0, 1, 2], [3, 4, 5]]; other primitive kinds give one
        // inner list.
        if (kind == NodeKind::LP) sides.push_back(&n.sideB);
        std::string v, c, m;
        for (std::size_t k = 0; k < sides.size(); ++k) {
            const char* sep = k ? ", " : "";
            v += sep + list(sides[k]->vertices);
            c += sep + list(colorNumbers(*sides[k]));
            m += sep + list(normalNumbers(*sides[k]));
        }
        s += ", \"vertices\": [" + v + "], \"colors\": [" + c + "], \"normals\": [" + m + "]";
    }
    return s;
}

} // namespace

std::string nodeJson(const NodeRecord& n, int index, bool tables) {
    NodeKind kind = n.kind();
    // Only the label goes through jsonEscape; the kind name and the numbers are written as they
    // are.
    std::string s = "{\"index\": " + std::to_string(index) + ", \"kind\": \"" + kindName(kind) +
                    "\", \"tag\": " + std::to_string(n.tag) + ", \"label\": \"" + jsonEscape(n.label) +
                    "\", \"tableOwner\": " + std::to_string(n.tableOwner) +
                    ", \"normalOwner\": " + std::to_string(n.normalOwner) +
                    ", \"offset\": " + std::to_string(n.offset) + ", \"chPtr\": " + std::to_string(n.chPtr);
    // Appends one numeric field; sizes are cast to long so that they match the long long
    // parameter.
    auto field = [&](const char* name, long long v) {
        s += std::string(", \"") + name + "\": " + std::to_string(v);
    };
    if (isTableOwner(kind)) {
        field("nxPtr", n.nxPtr);
        field("vectors", long(n.vectors.size()));
        if (kind != NodeKind::Special) field("normals", long(n.normals.size()));
    }
    switch (kind) {
    case NodeKind::Root:
        field("textures", long(n.textures.size()));
        field("script", n.script);
        break;
    case NodeKind::DOF:
        field("dofNumber", n.dofNumber);
        break;
    case NodeKind::Slot:
        field("slotNumber", n.slotNumber);
        break;
    case NodeKind::Switch:
        field("switchNumber", n.switchNumber);
        s += ", \"states\": " + list(n.states);
        break;
    case NodeKind::Split:
        field("frontPtr", n.frontPtr);
        field("backPtr", n.backPtr);
        break;
    case NodeKind::Special:
        field("specialType", n.specialType);
        break;
    case NodeKind::LitString:
        field("nVert", long(n.litVertices.size()));
        break;
    case NodeKind::PT:
    case NodeKind::CP:
        // pType and nVert are written as one-element arrays so that they have the same shape as
        // the two-element arrays of LP nodes.
        s += ", \"pType\": [" + std::to_string(n.prim.pType) + "], \"nVert\": [" +
             std::to_string(n.prim.nVert) + "]";
        break;
    case NodeKind::LP:
        s += ", \"pType\": [" + std::to_string(n.prim.pType) + ", " + std::to_string(n.sideB.pType) +
             "], \"nVert\": [" + std::to_string(n.prim.nVert) + ", " + std::to_string(n.sideB.nVert) + "]";
        break;
    default:
        break;
    }
    if (tables) s += tablesJson(n);
    return s + "}";
}

std::string nodeLine(const NodeRecord& n) {
    std::string s;
    // The label is left-aligned and padded to 24 characters so that the offsets of successive
    // lines line up.
    s += formatText("%-24s offset %-8d owners %d/%d  ch %d", n.label.c_str(), n.offset, n.tableOwner,
                    n.normalOwner, n.chPtr);
    if (isTableOwner(n.kind())) s += formatText("  nx %d  vectors %zu", n.nxPtr, n.vectors.size());
    if (isTableOwner(n.kind()) && n.kind() != NodeKind::Special)
        s += formatText(" normals %zu", n.normals.size());
    if (n.kind() == NodeKind::Root) s += formatText(" textures %zu", n.textures.size());
    if (n.kind() == NodeKind::Split) s += formatText("  front %d back %d", n.frontPtr, n.backPtr);
    if (n.kind() == NodeKind::Switch)
        s += formatText("  switch %d states %s", n.switchNumber, list(n.states).c_str());
    if (isPrimitiveNode(n.kind())) s += formatText("  pType %d nVert %d", n.prim.pType, n.prim.nVert);
    // The second side of an LP node is added after " / " on the same line.
    if (n.kind() == NodeKind::LP) s += formatText(" / pType %d nVert %d", n.sideB.pType, n.sideB.nVert);
    s += "\n";
    return s;
}

} // namespace ns::cli
