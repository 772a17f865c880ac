/*
 * Builds the Texture Set Viewer around TextureViewer: the header labels, the editable "Sets" box,
 * the thumbnail grid, and the paging and action buttons. Each button calls the viewer and then
 * redraw(), which reads the Sets box back into the viewer, copies the viewer's label texts into
 * labels_ and schedules a grid repaint. The grid paints by asking the viewer to draw onto an
 * ImageCanvas, and it hands its mouse releases to the dialog. A right release opens one frameless
 * TexPictureDlg at a time, tracked by a QPointer. The two free functions build a source and run
 * the dialog through the caller's runner or exec().
 */
#include "lodediting/ui/TextureViewerDlg.h"

#include "drawing/image/ImageCanvas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ns {

namespace {

// Fill colour handed to the viewer's draw for the grid's background.
constexpr Rgb kGridBackground{212, 208, 200};

// Copies the row-major pixel array one pixel at a time, using index y * width + x in size_t so the
// product cannot overflow int; for a 64-wide picture, pixel (3, 2) is element 131.
QImage imageOf(const Picture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            image.setPixel(x, y,
                           picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)]);
    return image;
}

} // namespace

// ---- The large picture ----

TexPictureDlg::TexPictureDlg(const Picture& picture, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), image_(imageOf(picture)) {
    setObjectName("TexPictureDlg");
    setToolTip("Click here to close large image window");
    // close() then deletes the window, which turns the dialog's QPointer large_ null, so the next
    // right release may open a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    // Starting size only; paintEvent stretches the texture, whatever its size, over the whole
    // window rect.
    resize(512, 512);
}

void TexPictureDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Nearest pixel: the texels stay sharp.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(rect(), image_);
}

void TexPictureDlg::mouseReleaseEvent(QMouseEvent* e) {
    // Only a left release closes the window; other buttons do nothing.
    if (e->button() == Qt::LeftButton) close();
}

// ---- The grid ----

TexViewerGrid::TexViewerGrid(TextureViewer& viewer, TextureViewerDlg& dlg, QWidget* parent)
    : QWidget(parent), viewer_(viewer), dlg_(dlg) {
    setObjectName("grid");
    // The widget is fixed to the viewer's frame, so a mouse position in the widget is already in
    // the frame coordinates that leftRelease expects.
    const IntRect f = ViewerGeometry::frame();
    setFixedSize(f.width(), f.height());
    // render() fills every pixel, so Qt may skip erasing the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Produces a full picture of the grid on every call; canvas.finish() runs before the image is
// returned.
QImage TexViewerGrid::render() {
    QImage image(width(), height(), QImage::Format_RGB32);
    ImageCanvas canvas(image);
    viewer_.draw(canvas, kGridBackground);
    canvas.finish();
    return image;
}

void TexViewerGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Every paint re-renders the whole grid rather than only the exposed region.
    p.drawImage(0, 0, render());
}

void TexViewerGrid::mouseReleaseEvent(QMouseEvent* e) {
    // The fractional mouse position is truncated to whole pixels.
    const Point p{int(e->position().x()), int(e->position().y())};
    if (e->button() == Qt::LeftButton) dlg_.leftRelease(p);
    if (e->button() == Qt::RightButton) dlg_.rightRelease();
}

// ---- The dialog ----

TextureViewerDlg::TextureViewerDlg(ObjectDatabase& db, Ui& ui, TextureViewerSource source, QWidget* parent)
    : QDialog(parent), viewer_(db, ui, std::move(source)) {
    setObjectName("TextureViewerDlg");
    setWindowTitle("Texture Set Viewer");
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    top->addLayout(head);
    // Each value label is named by its caption and stored in labels_ under the same key, which is
    // how showLabels later finds it.
    auto addLabel = [&](const QString& caption, int row, int column) {
        head->addWidget(new QLabel(caption, this), row, column);
        auto* value = new QLabel(this);
        value->setObjectName(caption);
        value->setMinimumWidth(60);
        head->addWidget(value, row, column + 1);
        labels_[caption] = value;
    };
    addLabel("Model", 0, 0);
    labels_["Model"]->setMinimumWidth(180);
    addLabel("LOD #", 0, 2);
    addLabel("Textures", 1, 0);
    // "Sets" is an editable box, not a label, so it is kept in sets_ and not in labels_.
    head->addWidget(new QLabel("Sets", this), 1, 2);
    sets_ = new QLineEdit(this);
    sets_->setObjectName("Sets");
    sets_->setMaximumWidth(60);
    head->addWidget(sets_, 1, 3);
    addLabel("Tex/Set", 1, 4);
    auto* selected = new QGroupBox("Selected Texture", this);
    auto* sg = new QHBoxLayout(selected);
    for (const char* c : {"Text ID #", "Size", "Palette #"}) {
        sg->addWidget(new QLabel(c, this));
        auto* value = new QLabel(this);
        value->setObjectName(c);
        value->setMinimumWidth(50);
        sg->addWidget(value);
        labels_[c] = value;
    }
    // The "Selected Texture" group spans both header rows at column 6.
    head->addWidget(selected, 0, 6, 2, 1);

    auto* frame = new QGroupBox(this);
    auto* fg = new QVBoxLayout(frame);
    fg->setContentsMargins(0, 0, 0, 0);
    grid_ = new TexViewerGrid(viewer_, *this, frame);
    fg->addWidget(grid_);
    top->addWidget(frame);
    // The template's "&&" is a literal ampersand on screen.
    top->addWidget(new QLabel("Select & right-click texture to view large image.", this));

    auto* row = new QHBoxLayout;
    top->addLayout(row);
    row->addWidget(new QLabel("Set #", this));
    auto* setNumber = new QLabel(this);
    setNumber->setObjectName("Set #");
    // "Set #" and "of" sit below the grid but are filled by showLabels like the header labels.
    labels_["Set #"] = setNumber;
    row->addWidget(setNumber);
    row->addWidget(new QLabel("of", this));
    auto* setOf = new QLabel(this);
    setOf->setObjectName("of");
    labels_["of"] = setOf;
    row->addWidget(setOf);
    // addButton registers each button in buttons_, which is how the connects below find them by
    // caption.
    row->addWidget(addButton("<"));
    row->addWidget(addButton(">"));
    row->addStretch();
    for (const char* c : {"Refresh", "Replace Texture", "Export Texture", "Exit"})
        row->addWidget(addButton(c));

    // Every step that changes what is shown ends in redraw(), so the labels and the grid follow
    // the viewer.
    connect(buttons_["<"], &QPushButton::clicked, this, [this] {
        viewer_.previous();
        redraw();
    });
    connect(buttons_[">"], &QPushButton::clicked, this, [this] {
        viewer_.next();
        redraw();
    });
    connect(buttons_["Refresh"], &QPushButton::clicked, this, [this] {
        // The typed Sets text goes to refresh, and redraw then reads the box again.
        viewer_.refresh(sets_->text().toStdString());
        redraw();
    });
    connect(buttons_["Replace Texture"], &QPushButton::clicked, this, [this] {
        viewer_.replaceSelected();
        redraw();
    });
    // Export is the only action with no redraw after it.
    connect(buttons_["Export Texture"], &QPushButton::clicked, this, [this] { viewer_.exportSelected(); });
    connect(buttons_["Exit"], &QPushButton::clicked, this, [this] { done(0); });

    // The box is seeded before the first redraw, because redraw feeds the box text back into the
    // viewer.
    sets_->setText(QString::number(viewer_.sets()));
    redraw();
}

TextureViewerDlg::~TextureViewerDlg() {
    // large_ is null if the picture window was already closed; otherwise closing it also deletes
    // it.
    if (large_) large_->close();
}

QPushButton* TextureViewerDlg::addButton(const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(caption);
    // With auto-default off, no button becomes the default on focus, so Enter in the Sets box does
    // not press one.
    b->setAutoDefault(false);
    buttons_[caption] = b;
    return b;
}

// Unknown captions give null instead of inserting an empty entry, as operator[] would.
QLabel* TextureViewerDlg::label(const QString& caption) const {
    auto it = labels_.find(caption);
    return it == labels_.end() ? nullptr : it->second;
}

QPushButton* TextureViewerDlg::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

// Each pair ties a labels_ key to a field of the viewer's ViewerLabels; labels_[caption] relies on
// the constructor having created all nine keys.
void TextureViewerDlg::showLabels() {
    const ViewerLabels l = viewer_.labels();
    const std::pair<const char*, const std::string*> shown[] = {
        {"Model", &l.model},      {"LOD #", &l.lod},       {"Textures", &l.textures},
        {"Tex/Set", &l.perSet},   {"Set #", &l.setNumber}, {"of", &l.setOf},
        {"Text ID #", &l.textId}, {"Size", &l.size},       {"Palette #", &l.palette}};
    for (const auto& [caption, text] : shown)
        labels_[caption]->setText(QString::fromStdString(*text));
    // The viewer's own Sets text is written back into the box.
    sets_->setText(QString::fromStdString(l.sets));
}

void TextureViewerDlg::redraw() {
    // Sets is read first so that the labels and the grid reflect the value just typed.
    viewer_.readSets(sets_->text().toStdString());
    showLabels();
    // update() only schedules a repaint; the drawing happens in the grid's paintEvent.
    grid_->update();
}

void TextureViewerDlg::leftRelease(Point p) {
    // Any left release in the grid closes an open large picture, even when the selection does not
    // change; the dialog redraws only when release() reports a change.
    if (large_) large_->close();
    if (viewer_.release(p)) redraw();
}

void TextureViewerDlg::rightRelease() {
    const Picture* picture = viewer_.picture(viewer_.selected());
    // There is no picture when the viewer returns null, and only one large window is open at a
    // time; a second right release while one is showing does nothing.
    if (!picture || large_) return;
    large_ = new TexPictureDlg(*picture, this);
    large_->show();
}

bool openTextureViewerForParent(QWidget* owner, ObjectDatabase& db, Ui& ui, long long parent,
                                const std::string& name, const DialogRunner& run) {
    std::optional<TextureViewerSource> source = viewerSourceForParent(db, parent, name, ui);
    // An unknown parent or a source without textures returns false and no dialog is built.
    if (!source || source->textures.empty()) return false;
    TextureViewerDlg dlg(db, ui, std::move(*source), owner);
    // A runner lets the caller drive the dialog in place of exec(); neither result is used.
    run ? run(dlg) : dlg.exec();
    return true;
}

bool openTextureViewerForModel(QWidget* owner, Workspace& ws, Ui& ui, const DialogRunner& run) {
    TextureViewerSource source = viewerSourceForModel(ws.doc);
    if (source.textures.empty()) return false;
    TextureViewerDlg dlg(ws, ui, std::move(source), owner);
    run ? run(dlg) : dlg.exec();
    return true;
}

} // namespace ns
