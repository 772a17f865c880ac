#pragma once
// "Data Base Utility": the range fields and "Check" buttons over clampBubbleDeagg and clampLodDistances.
#include "database/DatabaseUtilities.h"

#include <QDialog>

#include <map>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ns {

struct Workspace;

class DBUUtilityDlg : public QDialog {
    Q_OBJECT
  public:
    DBUUtilityDlg(Workspace& ws, Ui& ui, QWidget* parent = nullptr);
    // A field by its group and caption ("By Class/Bubble Min", "LOD Distance/Normal", "LOD Distance/LOD1
    // Min").
    QLineEdit* field(const QString& key) const;
    QComboBox* choice(const QString& group) const;
    QPushButton* check(const QString& group) const;

    void checkByClass();
    void checkByFileType();
    void checkLodDistances();

  private:
    bool readBubbleDeagg(const QString& group, DistanceRange& bubble, DeaggRange& deagg);
    void showRanges();

    Workspace& ws_;
    Ui& ui_;
    std::map<QString, QLineEdit*> fields_;
    std::map<QString, QComboBox*> choices_;
    std::map<QString, QPushButton*> checks_;
};

} // namespace ns
