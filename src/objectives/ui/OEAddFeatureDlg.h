#pragma once
// "Feature Selection": the classes of one File Type by name, the selected class's fields, and "Add" (the
// class number) or "Replace" (the class's OCD number).
#include "database/ObjectDatabase.h"
#include "platform/Ui.h"

#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace ns {

class OEAddFeatureDlg : public QDialog {
    Q_OBJECT
  public:
    // replacing: objective classes and "Replace"; else feature classes, "Add" and "3-D Viewer" (which calls
    // viewer with the LOD of the class's Normal parent, or beeps).
    OEAddFeatureDlg(const ObjectDatabase& db, bool replacing, Ui& ui, std::function<void(int lod)> viewer,
                    QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    // "Name", "Domain", "Class", "Type", "Subtype", "Specific", "Mode", "File Type", "Record".
    QLabel* field(const QString& caption) const;
    // "Add" or "Replace", "Cancel", "3-D Viewer".
    QPushButton* button(const QString& caption) const;
    const std::vector<int>& classes() const { return classes_; }
    // The value chosen by the first button; nothing after "Cancel".
    std::optional<int> chosen() const { return chosen_; }

  private:
    void showClass(int row);

    const ObjectDatabase& db_;
    bool replacing_;
    Ui& ui_;
    std::function<void(int)> viewer_;
    std::vector<int> classes_;
    QListWidget* list_ = nullptr;
    std::map<QString, QLabel*> fields_;
    std::map<QString, QPushButton*> buttons_;
    std::optional<int> chosen_;
};

} // namespace ns
