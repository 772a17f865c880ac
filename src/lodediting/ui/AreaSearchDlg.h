#pragma once
// "Area Search": the nodes an area search found, by their item texts.
#include <QDialog>

#include <vector>

class QListWidget;

namespace ns {

struct LodModel;

class AreaSearchDlg : public QDialog {
    Q_OBJECT
  public:
    AreaSearchDlg(const LodModel& model, const std::vector<int>& hits, QWidget* parent = nullptr);
    QListWidget* list() const { return list_; }
    const std::vector<int>& hits() const { return hits_; }

  Q_SIGNALS:
    void nodeChosen(int node);
    void nodeOpened(int node);

  private:
    std::vector<int> hits_;
    QListWidget* list_ = nullptr;
};

} // namespace ns
