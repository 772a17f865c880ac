/*
 * Recolours nodes in place. replaceColors marks the nodes to visit from an optional index list. It
 * then rewrites colour numbers in LitString front and back colours and in each primitive side,
 * either per vertex or as the single colour, as the type's layout says. changeColorCommand checks
 * both numbers against the header's colour count, runs the replacement, reports the counts and
 * marks the model changed.
 */
#include "lodmodel/ColorChange.h"

#include "platform/TextFormat.h"

#include <algorithm>

namespace ns {

ColorChangeCounts replaceColors(LodModel& model, const std::vector<int>* selection, int32_t from, int32_t to,
                                bool force) {
    ColorChangeCounts counts;
    // With no selection every node starts chosen; with one, out-of-range indices are skipped and a
    // repeated index still marks its node once.
    std::vector<char> chosen(std::size_t(model.nodeCount()), selection ? 0 : 1);
    if (selection)
        for (int n : *selection)
            if (n >= 0 && n < model.nodeCount()) chosen[n] = 1;
    for (int n = 0; n < model.nodeCount(); ++n) {
        if (!chosen[n]) continue;
        NodeRecord& node = model.nodes[n];
        int changed = 0;
        auto recolor = [&](int32_t& c) {
            // A colour already equal to to is never counted. Example: colours {3, 5, 3} with from
            // 3 and to 5 give two changes and one node, while force gives the same two.
            if ((force || c == from) && c != to) {
                c = to;
                ++changed;
            }
        };
        auto side = [&](Primitive& p) {
            const PrimLayout l = primLayout(p.pType);
            // A side with an invalid pType is left untouched and adds nothing to the counts.
            if (!l.valid) return;
            if (l.color == PerVertex::Each)
                for (int32_t& c : p.colors)
                    recolor(c);
            else
                recolor(p.color);
        };
        if (node.kind() == NodeKind::LitString) {
            recolor(node.frontColor);
            recolor(node.backColor);
        } else if (isPrimitiveNode(node.kind())) {
            side(node.prim);
            if (node.kind() == NodeKind::LP) side(node.sideB);
        }
        counts.colors += changed;
        if (changed) ++counts.nodes;
    }
    return counts;
}

bool changeColorCommand(LodModel& model, const std::vector<int>* selection, int32_t from, int32_t to,
                        bool force, int colorCount, Ui& ui) {
    if (from < 0 || from >= colorCount || to < 0 || to >= colorCount) return false;
    ColorChangeCounts c = replaceColors(model, selection, from, to, force);
    ui.message(formatText("%d color(s) have been changed in %d node(s).", c.colors, c.nodes),
               "Colors Changed", Icon::Information);
    // The model is marked changed even when no colour changed.
    model.changed = true;
    return true;
}

} // namespace ns
