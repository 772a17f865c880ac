#pragma once
// "Texture Set Viewer": the thumbnails of one model's textures set by set, the selected texture's number,
// size and palette, the large picture (`TexPictureDlg`) and replace and export. Its rules live in
// TextureViewer. The entry points open it for a parent's LOD1 or for the loaded model.
#include "lodediting/TextureViewer.h"
#include "session/Workspace.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ns {

// The bare large picture: the texture stretched over the whole window; a left click closes it.
class TexPictureDlg : public QWidget {
    Q_OBJECT
  public:
    TexPictureDlg(const Picture& picture, QWidget* parent = nullptr);
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QImage image_;
};

class TextureViewerDlg;

// The thumbnail grid inside its frame.
class TexViewerGrid : public QWidget {
    Q_OBJECT
  public:
    TexViewerGrid(TextureViewer& viewer, TextureViewerDlg& dlg, QWidget* parent);
    QImage render();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    TextureViewer& viewer_;
    TextureViewerDlg& dlg_;
};

class TextureViewerDlg : public QDialog {
    Q_OBJECT
  public:
    TextureViewerDlg(ObjectDatabase& db, Ui& ui, TextureViewerSource source, QWidget* parent = nullptr);
    ~TextureViewerDlg() override;

    TextureViewer& viewer() { return viewer_; }
    QLabel* label(const QString& caption) const;
    QLineEdit* setsBox() const { return sets_; }
    QPushButton* button(const QString& caption) const;
    TexViewerGrid* grid() const { return grid_; }
    TexPictureDlg* largePicture() const { return large_; }

    // Reads "Sets", shows the labels and draws (every step that ends in drawing).
    void redraw();
    // Mouse releases in the grid (frame coordinates).
    void leftRelease(Point p);
    void rightRelease();

  private:
    QPushButton* addButton(const QString& caption);
    void showLabels();

    TextureViewer viewer_;
    std::map<QString, QLabel*> labels_;
    std::map<QString, QPushButton*> buttons_;
    QLineEdit* sets_ = nullptr;
    TexViewerGrid* grid_ = nullptr;
    QPointer<TexPictureDlg> large_;
};

using DialogRunner = std::function<int(QDialog&)>;

// The browser's "View LOD Tex", the parent view's "View Textures" and the objective editor: parent p's
// LOD1 under the given name. False when nothing was shown (parent 0, no LOD1, or no textures).
bool openTextureViewerForParent(QWidget* owner, ObjectDatabase& db, Ui& ui, long long parent,
                                const std::string& name, const DialogRunner& run = {});
// The Root dialog's "View Texures" and the editing window: the loaded model's Root list with 1 set.
bool openTextureViewerForModel(QWidget* owner, Workspace& ws, Ui& ui, const DialogRunner& run = {});

} // namespace ns
