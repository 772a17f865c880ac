#pragma once
// The parent view ("LOD Parent Data"): one parent record's fields, LOD rows and position lists over the
// rules of shell/ParentViews.
#include "shell/ParentViews.h"

#include <QWidget>

#include <map>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace ns {

class ShellHost;

class ParentDlg : public QWidget {
    Q_OBJECT
  public:
    ParentDlg(ShellHost& host, QWidget* parent = nullptr);
    // Shows the current parent as it is in the header.
    void refresh();

    // A field by its caption ("Radius", "X Maximum", "nLOD", ...), a LOD row's edits, a button by caption.
    QLineEdit* field(const QString& caption) const;
    QLineEdit* lodEdit(int row) const { return lod_[std::size_t(row)]; }
    QLineEdit* distanceEdit(int row) const { return distance_[std::size_t(row)]; }
    QPushButton* openButton(int row) const { return open_[std::size_t(row)]; }
    QPushButton* button(const QString& caption) const;
    QTreeWidget* dynamicList() const { return dynamics_; }
    QTreeWidget* slotList() const { return slots_; }
    // The fields as typed.
    ParentFieldInput input() const;

  private:
    QLineEdit* addField(QGridLayout* grid, const QString& caption, int row, int column,
                        bool readOnly = false);
    QPushButton* addButton(const QString& caption);
    void editPosition(bool dynamic, int index);

    ShellHost& host_;
    std::map<QString, QLineEdit*> fields_;
    std::map<QString, QPushButton*> buttons_;
    std::array<QLineEdit*, kMaxLodRefs> lod_{}, distance_{};
    std::array<QPushButton*, kMaxLodRefs> open_{};
    QTreeWidget* dynamics_ = nullptr;
    QTreeWidget* slots_ = nullptr;
};

// A position list with the columns "#", "X", "Y", "Z".
QTreeWidget* positionList(QWidget* parent);
void fillPositionList(QTreeWidget* list, const std::vector<PositionRow>& rows);

} // namespace ns
