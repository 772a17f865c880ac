#pragma once
// The node property dialogs and the editors they open: thin widgets over the core's dialog steps
// (lodediting/NodeDialogs.h, TableEditors.h, DofEditor.h, TextureVertexEdit.h). Controls are named by
// their captions; every rule and message lives in the core.
#include "lodediting/DofEditor.h"
#include "lodediting/NodeDialogs.h"
#include "lodediting/TableEditors.h"
#include "lodediting/TextureVertexEdit.h"
#include "lodmodel/TreeEdit.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <map>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QCheckBox;

namespace ns {

// What the dialogs need of the editor window.
struct NodeDialogHost {
    NodeDialogHost(LodModel& m, WorkingCopy& w, NodeDialogMemory& mem, HdrFile& h, LodNumbering& n,
                   RenumberList& r, Ui& u, ObjectDatabase* d = nullptr)
        : model(m), wc(w), memory(mem), hdr(h), numbering(n), renumberList(r), ui(u), db(d) {}
    LodModel& model;
    WorkingCopy& wc;
    NodeDialogMemory& memory;
    HdrFile& hdr;
    LodNumbering& numbering;
    RenumberList& renumberList;
    Ui& ui;
    ObjectDatabase* db = nullptr; // the texture store, when there is one
    // Nested modal dialogs run through this (tests answer them).
    std::function<int(QDialog&)> exec;
    // A "+" button: adds nodes or pastes the block at the link; 10 when the tree changed.
    std::function<int(NodeLink)> plus;
    // The editor window's rotation read-outs.
    std::function<Vec3()> rotation;
    std::function<void(Vec3)> setRotation;
    // "DOF Edit": opens the modeless DOF editor on the node.
    std::function<void(int dof)> editDof;
    // The model changed under the window (redraw).
    std::function<void()> redraw;
};

// A field's text as the dialogs show it.
QString floatText(float v);  // "%10.6f"
QString offsetText(float v); // "%5.2f"

class NodePropertyDlg : public QDialog {
    Q_OBJECT
  public:
    NodePropertyDlg(NodeDialogHost& host, QWidget* parent = nullptr);
    QLineEdit* field(const QString& caption) const;
    QPushButton* button(const QString& caption) const;
    QListWidget* list() const { return list_; }
    QTableWidget* vertexTable() const { return table_; }
    QComboBox* typeList() const { return types_; }
    QComboBox* scriptList() const { return scripts_; }
    PolygonDialog* polygon() const { return poly_.get(); }
    // "Accept" and "Cancel" (a data dialog accepted in between makes Cancel report 10).
    void accept() override;
    void reject() override;
    // Refreshes every control from the working copy.
    void refresh();

  private:
    QLineEdit* addField(QWidget* box, const QString& caption, const QString& text);
    QPushButton* addButton(QWidget* box, const QString& caption, std::function<void()> run);
    void plusButton(QWidget* box, const QString& caption, NodeLink link);
    void buildPolygon(QWidget* box);
    void readFields();
    void openVectors();
    void openNormals(bool polygonMode);
    int selectedRow() const;
    void runData(QDialog& dlg);

    NodeDialogHost& host_;
    std::map<QString, QLineEdit*> fields_;
    std::map<QString, QPushButton*> buttons_;
    QListWidget* list_ = nullptr;
    QTableWidget* table_ = nullptr;
    QComboBox* types_ = nullptr;
    QComboBox* scripts_ = nullptr;
    QComboBox* textures_ = nullptr;
    QLabel* sideLabel_ = nullptr;
    std::unique_ptr<PolygonDialog> poly_;
    bool tablesWritten_ = false;
};

// "LOD Vector Data".
class LODVectorDataDlg : public QDialog {
    Q_OBJECT
  public:
    LODVectorDataDlg(NodeDialogHost& host, QWidget* parent = nullptr);
    VectorTableDialog& core() { return core_; }
    QTableWidget* table() const { return table_; }
    QLineEdit* field(const QString& name) const { return fields_.at(name); }
    QPushButton* button(const QString& caption) const;
    void accept() override;
    void reject() override;
    void refresh();

  private:
    void readFields();
    void showFactors();
    NodeDialogHost& host_;
    Vec3 readouts_;
    VectorTableDialog core_;
    QTableWidget* table_ = nullptr;
    QLabel* count_ = nullptr;
    std::map<QString, QLineEdit*> fields_;
    std::map<QString, QCheckBox*> checks_;
};

// "LODNormalDataDlg": a node's normal table, or the shader normals of one polygon.
class LODNormalDataDlg : public QDialog {
    Q_OBJECT
  public:
    LODNormalDataDlg(NodeDialogHost& host, bool polygonMode, bool sideB, QWidget* parent = nullptr);
    NormalTableDialog& core() { return core_; }
    QTableWidget* table() const { return table_; }
    void accept() override;
    void reject() override;
    void refresh();

  private:
    NodeDialogHost& host_;
    NormalTableDialog core_;
    QTableWidget* table_ = nullptr;
};

// "Node Vector Edit".
class NodeVectorEditDlg : public QDialog {
    Q_OBJECT
  public:
    NodeVectorEditDlg(NodeDialogHost& host, bool sideB, QWidget* parent = nullptr);
    VertexVectorDialog& core() { return core_; }
    QTableWidget* table() const { return table_; }
    void accept() override;
    void reject() override;
    void refresh();

  private:
    NodeDialogHost& host_;
    VertexVectorDialog core_;
    QTableWidget* table_ = nullptr;
    QLineEdit *x_ = nullptr, *y_ = nullptr, *z_ = nullptr;
};

// "LODEditDlg": one vector or normal ("Vector Edit", "Normal Edit", ...).
class LODEditDlg : public QDialog {
    Q_OBJECT
  public:
    LODEditDlg(const QString& caption, int number, Vec3 value, QWidget* parent = nullptr);
    Vec3 value() const;

  private:
    QLineEdit *x_, *y_, *z_;
};

// "LOD Texture Data".
class LODTextureDlg : public QDialog {
    Q_OBJECT
  public:
    LODTextureDlg(NodeDialogHost& host, QWidget* parent = nullptr);
    TextureListDialog& core() { return core_; }
    QListWidget* list() const { return list_; }
    void accept() override;
    void refresh();

  private:
    NodeDialogHost& host_;
    TextureListDialog core_;
    QListWidget* list_ = nullptr;
    QLabel* count_ = nullptr;
    QLineEdit *add_ = nullptr, *change_ = nullptr, *palette_ = nullptr;
};

// "Texture Vertex Edit": one vertex of a polygon.
class NodeEditDlg : public QDialog {
    Q_OBJECT
  public:
    NodeEditDlg(NodeDialogHost& host, Primitive& prim, int vertex, QWidget* parent = nullptr);
    void accept() override;

  private:
    NodeDialogHost& host_;
    Primitive& prim_;
    int vertex_;
    int color_;
    std::map<QString, QLineEdit*> fields_;
};

// "Node Texture Vertex Edit": the polygon's texture coordinates over its texture.
class NodeTextureEditDlg : public QDialog {
    Q_OBJECT
  public:
    // Without a polygon (prim null) it shows the texture's picture only.
    NodeTextureEditDlg(NodeDialogHost& host, Primitive* prim, int globalTexture, QWidget* parent = nullptr);
    TextureVertexEditor& core() { return core_; }
    QImage picture() const;
    void accept() override;
    void refresh();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    NodeDialogHost& host_;
    Primitive* prim_;
    TextureVertexEditor core_;
    QImage texture_;
    QLabel* canvas_ = nullptr;
    QSpinBox* vertex_ = nullptr;
    QLabel *vx_ = nullptr, *vy_ = nullptr, *cx_ = nullptr, *cy_ = nullptr;
};

// "Split Plane Contol".
class SplitPlaneDlg : public QDialog {
    Q_OBJECT
  public:
    SplitPlaneDlg(std::array<float, 4>& plane, QWidget* parent = nullptr);
    SplitPlaneEditor& core() { return core_; }
    void accept() override;

  private:
    void show();
    void read();
    SplitPlaneEditor core_;
    std::map<QString, QLineEdit*> fields_;
};

// "DOF Matrix Edit" (modeless).
class DOFEditDlg : public QDialog {
    Q_OBJECT
  public:
    DOFEditDlg(NodeDialogHost& host, int dof, bool newDofMode, QWidget* parent = nullptr);
    DofEditor& core() { return core_; }
    bool opened() const { return opened_; }
    QLineEdit* field(const QString& name) const { return fields_.at(name); }
    QPushButton* button(const QString& caption) const;
    // An area search's hit: the pivot pick.
    bool pivotPicked(int vector);
    void refresh();

  Q_SIGNALS:
    void dofModeWanted();
    void changed();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void read();
    NodeDialogHost& host_;
    DofEditor core_;
    bool opened_ = false;
    std::map<QString, QLineEdit*> fields_;
    QCheckBox* apply_ = nullptr;
    QDialog* help_ = nullptr;
};

// "Move Model".
class MoveModelDlg : public QDialog {
    Q_OBJECT
  public:
    MoveModelDlg(LodModel& model, Vec3 preset, QWidget* parent = nullptr);
    QLineEdit* field(const QString& name) const { return fields_.at(name); }

  private:
    LodModel& model_;
    std::map<QString, QLineEdit*> fields_;
};

} // namespace ns
