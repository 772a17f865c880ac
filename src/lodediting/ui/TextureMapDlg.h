#pragma once
// "Texture Mapping": the texture with the chosen polygons' outlines over it and the controls that move,
// scale, rotate, mirror, skew, project and join their (u, v). Its rules live in TextureMapping; the
// large layout (`R1024TexMapDlg`) has the same controls with a larger picture and "Show All" for "All".
#include "lodediting/TextureMapping.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <functional>
#include <map>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ns {

// The picture control: paints the drawing pass and turns a Ctrl + left drag into an area search.
class TexMapArea : public QWidget {
    Q_OBJECT
  public:
    TexMapArea(TextureMapping& mapping, int side, QWidget* parent = nullptr);
    QImage render();
    void refresh();

  Q_SIGNALS:
    void searched(const std::vector<int>& hits);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    TextureMapping& mapping_;
    int side_;
    QImage image_;
    bool dirty_ = true;
    bool painting_ = false;
    bool dragging_ = false;
    QPoint press_, drag_;
};

class TextureMapDlg : public QDialog {
    Q_OBJECT
  public:
    TextureMapDlg(TexMapContext context, const std::vector<int>& selection, bool large,
                  QWidget* parent = nullptr);

    TextureMapping& mapping() { return mapping_; }
    bool large() const { return large_; }
    // A control by its standard caption ("All", "Hide Texture", "<<", "Join Verts", ...); the two "+"
    // buttons are "+^" and "+v".
    QAbstractButton* button(const QString& caption) const;
    QListWidget* textureList() const { return textures_; }
    QListWidget* nodeList() const { return nodes_; }
    QLineEdit* angleBox() const { return angle_; }
    QLineEdit* toleranceBox() const { return tolerance_; }
    QLabel* nodesCount() const { return count_; }
    TexMapArea* area() const { return area_; }
    // True when "Apply", "Accept" or a join changed the LOD.
    bool lodChanged() const { return lodChanged_; }

    // The area search's hits go to the editing window's "Area Search" list.
    void setAreaSearchHandler(std::function<void(const std::vector<int>&)> handler) {
        onHits_ = std::move(handler);
    }
    // "Edit Verts": the node texture dialog edits the pairs of the current polygon for a texture number;
    // true when it was accepted. Without one the button stays disabled.
    using VertexEditor = std::function<bool(QWidget*, std::vector<TexCoord>&, int textureNumber)>;
    void setVertexEditor(VertexEditor editor);

  private:
    QPushButton* addButton(const QString& caption, const QString& standard = {});
    QCheckBox* addCheck(const QString& caption, const QString& standard = {});
    void fillNodes();
    void redraw();
    void readBoxes();
    void join();

    TextureMapping mapping_;
    bool large_;
    std::map<QString, QAbstractButton*> buttons_;
    QListWidget *textures_ = nullptr, *nodes_ = nullptr;
    QLineEdit *angle_ = nullptr, *tolerance_ = nullptr;
    QLabel* count_ = nullptr;
    TexMapArea* area_ = nullptr;
    std::function<void(const std::vector<int>&)> onHits_;
    VertexEditor vertexEditor_;
    bool lodChanged_ = false;
};

} // namespace ns
