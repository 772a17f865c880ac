#pragma once
// "Add Nodes": new nodes of one kind at the link a node dialog's "+" chose. The checks and the nodes
// built are the core's (addNodes); the dialog only reads its fields.
#include "lodmodel/TreeEdit.h"

#include <QDialog>

#include <map>
#include <string>

class QLineEdit;
class QListWidget;

namespace ns {

class AddNodeDlg : public QDialog {
    Q_OBJECT
  public:
    // The working copy of the TreeEdit is the node the "+" belongs to.
    AddNodeDlg(TreeEdit& edit, NodeLink link, QWidget* parent = nullptr);
    // The fields by their labels ("Quantity:", "pType", "nVerts", "nVects", "nNorms", "Slot #", "X",
    // "Y", "Z", "nx", "ny", "nz", "Scale").
    QLineEdit* field(const std::string& label) const { return fields_.at(label); }
    QListWidget* kindList() const { return kinds_; }
    // "Add": closes with 10 when the nodes were added; a field that is no number beeps.
    void add();

  private:
    TreeEdit& edit_;
    NodeLink link_;
    QListWidget* kinds_ = nullptr;
    std::map<std::string, QLineEdit*> fields_;
};

} // namespace ns
