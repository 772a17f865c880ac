#pragma once
// "Find Node Tree Item": finds the next node of a type, or a node by number, in the editor's model.
#include "lodediting/LodEditor.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace ns {

// The type names the finder lists, in order.
extern const char* const kFinderTypes[11];

class FindItemDlg : public QDialog {
    Q_OBJECT
  public:
    FindItemDlg(LodEditor& editor, QWidget* parent = nullptr);
    QListWidget* types() const { return types_; }
    QLineEdit* number() const { return number_; }
    QPushButton* findType() const { return findType_; }
    QPushButton* findNode() const { return findNode_; }

  Q_SIGNALS:
    // A node was found and made current.
    void found();

  private:
    LodEditor& editor_;
    QListWidget* types_ = nullptr;
    QLineEdit* number_ = nullptr;
    QPushButton *findType_ = nullptr, *findNode_ = nullptr;
};

} // namespace ns
