/*
 * Builds a read-only text description of one LOD node and shows it in a dialog. nodeProperties
 * looks up the node record in the model and writes its label, kind and link lines. A switch on the
 * node kind then adds lines for that kind, using primitiveLines and join to format polygon data
 * and integer lists. The NodePropertyView constructor puts those lines into a read-only plain text
 * edit with a Close button. A node number outside the model gives no lines, so the dialog then
 * opens empty.
 */
#include "lodediting/ui/NodePropertyView.h"

#include "lodediting/LodEditor.h"
#include "platform/TextFormat.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ns {

namespace {

// Writes at most limit values, separated by single spaces, and adds " ..." when any were cut off.
// For example, 30 values with the default limit of 24 give the first 24 values followed by " ...".
// An empty vector gives an empty string.
std::string join(const std::vector<int32_t>& v, std::size_t limit = 24) {
    std::string s;
    for (std::size_t i = 0; i < v.size() && i < limit; ++i)
        s += (i ? " " : "") + std::to_string(v[i]);
    if (v.size() > limit) s += " ...";
    return s;
}

// Appends four lines for one polygon side: a header with the type and vertex count, the plane, the
// colour, normal and texture numbers, and the vertex list. The vertex list goes through join's
// default limit of 24.
void primitiveLines(const char* side, const Primitive& p, std::vector<std::string>& out) {
    out.push_back(formatText("%s: pType %d, nVert %d", side, p.pType, p.nVert));
    // Each plane component is cast to double to match the %g conversions in the format.
    out.push_back(formatText("  plane %g %g %g %g", double(p.plane[0]), double(p.plane[1]),
                             double(p.plane[2]), double(p.plane[3])));
    out.push_back(formatText("  colour %d, normal %d, texture %d", p.color, p.normal, p.texture));
    out.push_back("  vertices " + join(p.vertices));
}

} // namespace

// Returns an empty vector for a node below 0 or at or past nodeCount, before the node vector is
// indexed.
std::vector<std::string> nodeProperties(const LodModel& model, int node) {
    std::vector<std::string> out;
    if (node < 0 || node >= model.nodeCount()) return out;
    const NodeRecord& n = model.nodes[std::size_t(node)];
    const NodeKind k = n.kind();
    out.push_back(n.label);
    out.push_back(formatText("Type %s (%s), table owner %d", kindName(k), nodeDialogName(k), n.tableOwner));
    out.push_back(formatText("chPtr %d, nxPtr %d", n.chPtr, n.nxPtr));
    // Kinds not named in the switch get only the label, type and link lines written above.
    switch (k) {
    case NodeKind::Root:
    case NodeKind::SubTree:
    case NodeKind::DOF:
    case NodeKind::Special:
        out.push_back(formatText("Vectors %d, normals %d", int(n.vectors.size()), int(n.normals.size())));
        // Among the container kinds only Root lists textures; DOF and Special each add their own
        // line instead.
        if (k == NodeKind::Root) out.push_back("Textures " + join(n.textures));
        if (k == NodeKind::DOF)
            out.push_back(formatText("DOF #%d, translation %g %g %g", n.dofNumber, double(n.translation.x),
                                     double(n.translation.y), double(n.translation.z)));
        if (k == NodeKind::Special) out.push_back(formatText("Special type %d", n.specialType));
        break;
    case NodeKind::Slot:
        out.push_back(formatText("Slot #%d at %g %g %g", n.slotNumber, double(n.location.x),
                                 double(n.location.y), double(n.location.z)));
        break;
    case NodeKind::Switch:
        out.push_back(formatText("Switch #%d, states ", n.switchNumber) + join(n.states));
        break;
    case NodeKind::Split:
        out.push_back(formatText("front %d, back %d, plane %g %g %g %g", n.frontPtr, n.backPtr,
                                 double(n.plane[0]), double(n.plane[1]), double(n.plane[2]),
                                 double(n.plane[3])));
        break;
    // PT and CP nodes print a single side from prim. LP nodes print prim as side A and sideB as
    // side B.
    case NodeKind::PT:
    case NodeKind::CP:
        primitiveLines("Polygon", n.prim, out);
        break;
    case NodeKind::LP:
        primitiveLines("Side A", n.prim, out);
        primitiveLines("Side B", n.sideB, out);
        break;
    case NodeKind::LitString:
        out.push_back(formatText("String type %d, colours %d / %d, scale %g", n.stringType, n.frontColor,
                                 n.backColor, double(n.scale)));
        out.push_back("Vertices " + join(n.litVertices));
        break;
    default:
        break;
    }
    return out;
}

// The title shows the requested node number even when it is out of range and the text is empty.
NodePropertyView::NodePropertyView(const LodModel& model, int node, QWidget* parent) : QDialog(parent) {
    setObjectName("NodePropertyView");
    setWindowTitle(QString::asprintf("Node %d - read only", node));
    auto* layout = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    QStringList lines;
    for (const std::string& l : nodeProperties(model, node))
        lines << QString::fromStdString(l);
    // The lines are joined with newlines into one plain-text block, with no trailing newline.
    text_->setPlainText(lines.join('\n'));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    // The Close button emits rejected, so the dialog closes through reject and an exec call on it
    // returns the rejected code.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(360, 260);
}

} // namespace ns
