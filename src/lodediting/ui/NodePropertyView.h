#pragma once
// A read-only view of one node's fields, opened from the tree until the node dialogs exist.
#include "lodmodel/LodModel.h"

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;

namespace ns {

// The lines the view shows for a node: kind, links, numbers and table sizes.
std::vector<std::string> nodeProperties(const LodModel& model, int node);

class NodePropertyView : public QDialog {
    Q_OBJECT
  public:
    NodePropertyView(const LodModel& model, int node, QWidget* parent = nullptr);
    QPlainTextEdit* text() const { return text_; }

  private:
    QPlainTextEdit* text_ = nullptr;
};

} // namespace ns
