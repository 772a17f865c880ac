#pragma once
// The node tree of the LOD editing window: filled by tree regeneration, nested as the tree is, with a
// picture per item kind. The selection it shows is the editor's (highlighted), the current node bold;
// clicks go to the editor's selection rules.
#include "lodmodel/TreeRegen.h"

#include <QTreeWidget>

#include <vector>

namespace ns {

// The tree pictures: containers (Root, SubTree, DOF), Switch and Split, polygon nodes, other leaves.
enum class TreePicture { Container, Branching, Polygon, Leaf };
TreePicture pictureOf(NodeKind kind);

class NodeTreeView : public QTreeWidget, public TreeObserver {
    Q_OBJECT
  public:
    NodeTreeView(const LodModel& model, QWidget* parent = nullptr);

    void treeCleared() override;
    void nodeAdded(int index, int treeParent, const std::string& label) override;
    void treeFilled(int nodeCount) override;
    void selectionShown(const std::vector<int>& nodes) override;

    // Shows the selection highlighted and the current node bold (and scrolled to).
    void showState(const std::vector<int>& selection, int current);
    QTreeWidgetItem* itemOf(int node) const;
    int nodeOf(const QTreeWidgetItem* item) const;
    bool pictures() const { return !icons_.isEmpty(); }
    // What a click on the item of node n does (tests call these as the mouse would).
    void clickNode(int n) { Q_EMIT nodeClicked(n); }
    void activateNode(int n) { Q_EMIT nodeActivated(n); }

  Q_SIGNALS:
    void nodeClicked(int node);
    void nodeActivated(int node); // double or right click

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    const LodModel& model_;
    std::vector<QTreeWidgetItem*> items_;
    QList<QIcon> icons_;
};

} // namespace ns
