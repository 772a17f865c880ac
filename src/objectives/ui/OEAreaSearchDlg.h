#pragma once
// The objective editor's "Area Search" list (template AreaSearchDlg): the features and points an area
// search found. Selecting a line selects the item; a double click also opens its dialog.
#include "objectives/AreaSearch.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace ns {

class OEAreaSearchDlg : public QDialog {
    Q_OBJECT
  public:
    OEAreaSearchDlg(const ObjectiveState& state, const std::vector<AreaHit>& hits, QWidget* parent = nullptr);
    QListWidget* list() const { return list_; }
    const std::vector<AreaHit>& hits() const { return hits_; }

  Q_SIGNALS:
    void hitChosen(const ns::AreaHit& hit);
    void hitOpened(const ns::AreaHit& hit);

  private:
    std::vector<AreaHit> hits_;
    QListWidget* list_ = nullptr;
};

} // namespace ns
