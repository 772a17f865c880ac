/*
 * Shows the model's node hierarchy as a Qt tree and reports mouse clicks and keys as node numbers.
 * Tree regeneration fills the tree through the TreeObserver callbacks. items_ maps each node index
 * to its tree item, so a later node can nest under an earlier parent and showState can restyle
 * items by node. Each item also stores its node index under Qt::UserRole, which lets nodeOf work
 * back from an item. treeCleared drops both the items and that map before a refill. Qt's own
 * selection is switched off, and selected nodes are drawn with highlight brushes and the current
 * node in bold.
 */
#include "lodediting/ui/NodeTreeView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

// The pictures are XPM, which is C: they compile in and need no resource file.
#include "../../../resources/tree/branching.xpm"
#include "../../../resources/tree/container.xpm"
#include "../../../resources/tree/leaf.xpm"
#include "../../../resources/tree/polygon.xpm"

namespace ns {

// The TreePicture order (Container, Branching, Polygon, Leaf) matches the order the constructor
// loads the pictures, so int(picture) indexes icons_. Any kind not listed, such as Slot, Special
// or LitString, gets the Leaf picture.
TreePicture pictureOf(NodeKind kind) {
    switch (kind) {
    case NodeKind::Root:
    case NodeKind::SubTree:
    case NodeKind::DOF:
        return TreePicture::Container;
    case NodeKind::Switch:
    case NodeKind::Split:
        return TreePicture::Branching;
    case NodeKind::PT:
    case NodeKind::LP:
    case NodeKind::CP:
        return TreePicture::Polygon;
    default:
        return TreePicture::Leaf;
    }
}

NodeTreeView::NodeTreeView(const LodModel& model, QWidget* parent) : QTreeWidget(parent), model_(model) {
    setObjectName("nodeTree");
    setHeaderHidden(true);
    setColumnCount(1);
    // The editor keeps the selection; the tree only shows it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setIconSize({16, 16});
    // Created once; with fewer than four pictures the tree shows none.
    QList<QIcon> icons;
    // The loading order must match the order of the TreePicture values.
    for (const char* const* xpm : {container_xpm, branching_xpm, polygon_xpm, leaf_xpm}) {
        QPixmap p(xpm);
        // A picture that fails to load or is not exactly 16 by 16 is skipped, which leaves fewer
        // than four icons.
        if (!p.isNull() && p.width() == 16 && p.height() == 16) icons.push_back(QIcon(p));
    }
    // Either all four icons are kept or none are. This means icons_[int(picture)] in nodeAdded is
    // only ever reached with a full list.
    if (icons.size() == 4) icons_ = icons;
}

// Clears both the widget items and the index map together. clear() deletes the items, so any
// pointer left in items_ would no longer point to a valid item.
void NodeTreeView::treeCleared() {
    clear();
    items_.clear();
}

// A parent that has not been added yet, or has a negative index, makes the new item top-level. For
// example, treeParent 5 while items_ holds 3 entries gives a root item.
void NodeTreeView::nodeAdded(int index, int treeParent, const std::string& label) {
    QTreeWidgetItem* parentItem = treeParent >= 0 && std::size_t(treeParent) < items_.size()
                                      ? items_[std::size_t(treeParent)]
                                      : nullptr;
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(label));
    item->setData(0, Qt::UserRole, index);
    // An icon is set only when the pictures loaded and the index is inside the model's node range.
    if (!icons_.isEmpty() && index >= 0 && index < model_.nodeCount())
        item->setIcon(0, icons_[int(pictureOf(model_.nodes[std::size_t(index)].kind()))]);
    if (index >= 0) {
        // items_ grows with null gaps. Adding index 7 to a vector of size 3 makes it size 8, with
        // slots 3 to 6 left null until those nodes arrive.
        if (items_.size() <= std::size_t(index)) items_.resize(std::size_t(index) + 1, nullptr);
        items_[std::size_t(index)] = item;
    }
}

// The node count is not used; the whole tree is expanded once filling ends.
void NodeTreeView::treeFilled(int) {
    expandAll();
}

// Passes current as -1, so bold fonts and the current item stay as they were and only the
// highlighting changes.
void NodeTreeView::selectionShown(const std::vector<int>& nodes) {
    showState(nodes, -1);
}

QTreeWidgetItem* NodeTreeView::itemOf(int node) const {
    return node >= 0 && std::size_t(node) < items_.size() ? items_[std::size_t(node)] : nullptr;
}

int NodeTreeView::nodeOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Every item is restyled on each call, so highlighting left from an earlier selection is cleared
// with the default brush. Selection entries outside items_ are ignored.
void NodeTreeView::showState(const std::vector<int>& selection, int current) {
    const QBrush marked(palette().color(QPalette::Highlight));
    const QBrush markedText(palette().color(QPalette::HighlightedText));
    std::vector<char> selected(items_.size(), 0);
    for (int n : selection)
        if (n >= 0 && std::size_t(n) < selected.size()) selected[std::size_t(n)] = 1;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        QTreeWidgetItem* item = items_[i];
        if (!item) continue;
        item->setBackground(0, selected[i] ? marked : QBrush());
        item->setForeground(0, selected[i] ? markedText : QBrush());
        // Fonts are touched only when a current node is given. The node at index current becomes
        // bold and all others plain.
        if (current >= 0) {
            QFont f = item->font(0);
            f.setBold(int(i) == current);
            item->setFont(0, f);
        }
    }
    // itemOf gives null for -1 or an unknown node, and then nothing is scrolled.
    if (QTreeWidgetItem* c = itemOf(current)) {
        setCurrentItem(c);
        scrollToItem(c);
    }
}

void NodeTreeView::mousePressEvent(QMouseEvent* e) {
    // The base handler runs first so Qt's own press handling, such as expanding, is kept before
    // the signal goes out.
    QTreeWidget::mousePressEvent(e);
    QTreeWidgetItem* item = itemAt(e->position().toPoint());
    if (!item) return;
    // A right click activates the node and a left click selects it. Other buttons emit nothing.
    if (e->button() == Qt::RightButton)
        Q_EMIT nodeActivated(nodeOf(item));
    else if (e->button() == Qt::LeftButton)
        Q_EMIT nodeClicked(nodeOf(item));
}

// A left double click only activates the node. The base handler is skipped for it, so a double
// click does not also expand or collapse the item; other buttons go to the base handler.
void NodeTreeView::mouseDoubleClickEvent(QMouseEvent* e) {
    QTreeWidgetItem* item = itemAt(e->position().toPoint());
    if (item && e->button() == Qt::LeftButton)
        Q_EMIT nodeActivated(nodeOf(item));
    else
        QTreeWidget::mouseDoubleClickEvent(e);
}

// The item that is current before the key is handled is kept so that a move can be detected after
// the base handler runs.
void NodeTreeView::keyPressEvent(QKeyEvent* e) {
    // Moving through the tree with the keys selects, as a click would; Enter opens the node.
    QTreeWidgetItem* before = currentItem();
    // Enter and Return never reach the base handler; they activate the current item, if there is
    // one.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (before) Q_EMIT nodeActivated(nodeOf(before));
        return;
    }
    QTreeWidget::keyPressEvent(e);
    // A click is reported only when the current item actually changed. For example, pressing Down
    // on the last item emits nothing.
    if (currentItem() && currentItem() != before) Q_EMIT nodeClicked(nodeOf(currentItem()));
}

} // namespace ns
