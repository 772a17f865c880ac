#pragma once
// The objective editor window: the drawing area, the three lists, the view and display buttons, the
// list buttons and the read-outs. Its rules live in ObjectiveView; this shows them and forwards the
// controls. Two templates: OEEditDlg and the larger R1024OEEditDlg with longer captions, more groups
// and the feature location read-outs.
#include "database/ObjectDatabase.h"
#include "objectives/ObjectiveView.h"
#include "objectives/ui/ObjectiveEditHost.h"

#include <QWidget>

#include <map>

class QAbstractButton;
class QLabel;
class QListWidget;
class QTimer;

namespace ns {

class ObjectiveDrawingArea;

// The large template's caption of a control named by its standard caption.
QString objectiveCaption(const QString& standard, bool large);

class OEEditDlg : public QWidget {
    Q_OBJECT
  public:
    OEEditDlg(ObjectDatabase& db, ObjectiveState& objective, ObjectiveLists& lists,
              ObjectiveEditMemory& memory, ObjectiveEditHost& host, Ui& ui, bool large,
              QWidget* parent = nullptr);
    ~OEEditDlg() override;

    // A new view: the display switches start over, the features' list is active, "Top", the tiles
    // emptied; then as refresh().
    void open();
    // Fills the three lists, sets the title and redraws, keeping the window state.
    void refresh();

    ObjectiveView& view() { return view_; }
    bool large() const { return large_; }
    // A control by its standard caption ("Refresh", "Save", "Move ^", ...; the display switches by
    // "Fill", "PHD", "Feature", "Tiles", "Isolate", "Label", "PD Labels"; the vertex tools by
    // "vertex <caption>").
    QAbstractButton* button(const QString& name) const;
    // " X", "Y", "Z", "L", "SOI", "CB", and in the large template "Loc X", "Loc Y", "Heading".
    QLabel* readout(const QString& name) const;
    QListWidget* list(ObjectiveLists::List which) const;
    ObjectiveDrawingArea* drawingArea() const { return area_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAbstractButton* addButton(const QString& name, const QString& caption = {});
    QWidget* buildLists();
    void connectControls();
    void fillLists();
    void showReadouts();
    void showCaptions();
    void redraw();
    void afterListChange();
    void listOp(ObjectiveView::ListOp op);
    void add();
    void save();
    void areaSearchFinished();
    void repeatTick();

    ObjectDatabase& db_;
    ObjectiveState& s_;
    ObjectiveEditHost& host_;
    Ui& ui_;
    bool large_;
    ObjectiveView view_;
    ObjectiveDrawingArea* area_ = nullptr;
    std::map<QString, QAbstractButton*> buttons_;
    std::map<QString, QLabel*> readouts_;
    QListWidget* features_ = nullptr;
    QListWidget* headers_ = nullptr;
    QListWidget* points_ = nullptr;
    QTimer* repeatTimer_ = nullptr;
    bool filling_ = false;
};

// The large template.
class R1024OEEditDlg : public OEEditDlg {
    Q_OBJECT
  public:
    R1024OEEditDlg(ObjectDatabase& db, ObjectiveState& objective, ObjectiveLists& lists,
                   ObjectiveEditMemory& memory, ObjectiveEditHost& host, Ui& ui, QWidget* parent = nullptr)
        : OEEditDlg(db, objective, lists, memory, host, ui, true, parent) {}
};

} // namespace ns
