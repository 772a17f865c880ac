#pragma once
// The install-mode parent view: prepares a parent record, its LOD files and its class for an installation
// package, over ParentInstallView.
#include "shell/ParentViews.h"

#include <QWidget>

#include <map>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace ns {

class ShellHost;

class ParentInstallDlg : public QWidget {
    Q_OBJECT
  public:
    ParentInstallDlg(ShellHost& host, QWidget* parent = nullptr);
    // Re-runs the opening: "New Parent Record" on parent 0, then the fields.
    void refresh();

    QLineEdit* field(const QString& caption) const;
    QLineEdit* lodEdit(int row) const { return lod_[std::size_t(row)]; }
    QLineEdit* fileEdit(int row) const { return file_[std::size_t(row)]; }
    QLineEdit* distanceEdit(int row) const { return distance_[std::size_t(row)]; }
    QPushButton* openButton(int row) const { return open_[std::size_t(row)]; }
    QPushButton* button(const QString& caption) const;
    ParentInstallView& view() { return view_; }
    InstallFieldInput input() const;

  private:
    ParentInstallView::Current current();
    void show(const InstallViewTexts& t);
    QPushButton* addButton(const QString& caption, QWidget* parent);

    ShellHost& host_;
    ParentInstallView view_;
    std::map<QString, QLineEdit*> fields_;
    std::map<QString, QPushButton*> buttons_;
    std::array<QLineEdit*, kMaxLodRefs> lod_{}, file_{}, distance_{};
    std::array<QPushButton*, kMaxLodRefs> open_{};
    QTreeWidget* dynamics_ = nullptr;
    QTreeWidget* slots_ = nullptr;
};

} // namespace ns
