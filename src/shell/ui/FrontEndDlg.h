#pragma once
// The object browser ("LOD Parent Selection"): the class table with filter and sort, the selected class's
// codes and parent numbers, and the buttons that lead on. Controls carry their template identifiers as
// object names ("16000" is the list, "17022" the data Update button ...).
#include "shell/BrowserModel.h"

#include <QWidget>

#include <array>
#include <map>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ns {

class ShellHost;

class FrontEndDlg : public QWidget {
    Q_OBJECT
  public:
    FrontEndDlg(ShellHost& host, QWidget* parent = nullptr);

    // Loads the class table and fills the list; false when the table could not be loaded (reported).
    bool open();
    // Entering the view again: reload the table and refill, keeping the current class.
    void refresh();
    // Refills the list from the class table in memory (the missing-parent check marks names there).
    void refill() { fillList(); }
    const BrowserFilter& filter() const { return filter_; }

    QTreeWidget* list() const { return list_; }
    // The rows as listed, top to bottom.
    std::vector<BrowserRow> rows() const;
    // Selects the row of a CT number, as a click would; false when it is not listed.
    bool selectCt(int ct);
    // The edit, button or option button with a template identifier.
    QLineEdit* edit(int id) const;
    QPushButton* button(int id) const;
    QRadioButton* filterButton(int id) const;

  private:
    void buildList();
    QWidget* buildViewGroup();
    QWidget* buildDataGroup();
    QWidget* buildParentGroup();
    QWidget* buildButtons();
    QPushButton* addButton(int id, const QString& caption);
    void fillList();
    // Puts rows_ into the list and selects the current class; returns its item.
    QTreeWidgetItem* populate();
    void clearFields();
    void showClass(int ct, bool withParents);
    // The class the "Update" buttons write to: the current class while its row is listed and selected.
    std::optional<int> updateClass() const;
    void enableUpdates();
    void onFilter(int id);
    void onHeaderClicked(int column);
    void onRowSelected();
    void onDataUpdate();
    void onParentUpdate();
    void onSlot(int slot);
    void onViewer();
    void onViewLodTex();
    // The "3-D Viewer" tooltip shows the Normal parent's thumbnail when there is one.
    void updateViewerTip();
    void onSetupWizard();
    void onExit();
    void onEdit();
    // Whether the browser was entered from the objective editor, which is still open.
    bool objectiveMode() const;
    void setStartFilter();

    ShellHost& host_;
    BrowserFilter filter_;
    BrowserSort sort_;
    std::vector<BrowserRow> rows_;
    bool filling_ = false;
    QTreeWidget* list_ = nullptr;
    std::map<int, QLineEdit*> edits_;
    std::map<int, QPushButton*> buttons_;
    std::map<int, QRadioButton*> filters_;
};

// Template identifiers of the browser's controls.
namespace fe {
constexpr int List = 16000;
constexpr int ViewAll = 16015, Vehicles = 16012, Weapons = 16013, Objectives = 16016, Features = 16014,
              Units = 16017;
constexpr int Name = 16031, Domain = 16032, Class = 16033, Type = 16034, Subtype = 16035, Specific = 16036,
              Mode = 16037, FileType = 16038, AltIndex = 15045, Record = 16039;
constexpr int DataUpdate = 17022, ParentUpdate = 16042;
constexpr int FirstSlotButton = 16001, FirstSlotEdit = 16021;
constexpr int OpenLod = 16040, SelectLod = 16041, GoTo = 10228, AppendTex = 10243, SetupWizard = 10250,
              Viewer = 18064, ViewLodTex = 17006, Edit = 28000, LoadExport = 10268, ExitNs = 2;
} // namespace fe

} // namespace ns
