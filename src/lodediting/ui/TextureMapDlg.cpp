/*
 * Shows a texture mapping in a square picture and lets the user change it with buttons, check
 * boxes and two text boxes; every operation is carried out by the TextureMapping held in mapping_.
 * TexMapArea draws that mapping into a cached image, which is rebuilt only after refresh() marks
 * it dirty. A Ctrl+left drag there outlines a rectangle and emits the polygons it hits. The dialog
 * files every control in buttons_ under a standard name. Each push-button handler copies the boxes
 * into the mapping's options with readBoxes(), runs one mapping call, then redraws. Apply, Accept
 * and a join that joins something set lodChanged_.
 */
#include "lodediting/ui/TextureMapDlg.h"

#include "drawing/image/ImageCanvas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ns {

namespace {
// Passed as the background to every draw of the mapping.
constexpr Rgb kAreaBackground{192, 192, 192};
} // namespace

// ---- The picture control ----

TexMapArea::TexMapArea(TextureMapping& mapping, int side, QWidget* parent)
    : QWidget(parent), mapping_(mapping), side_(side) {
    setObjectName("textureArea");
    // The size is fixed because render() draws a side_ by side_ image, and mouse points go to
    // areaSearch together with side_; a resized widget would no longer match either.
    setFixedSize(side, side);
    // paintEvent covers the whole widget with the image, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Builds the image again from the mapping and returns it; while a build is under way, a nested
// call returns the image as it stands.
QImage TexMapArea::render() {
    if (!painting_) {
        // A redraw already running is not started again.
        painting_ = true;
        image_ = QImage(side_, side_, QImage::Format_RGB32);
        ImageCanvas canvas(image_);
        mapping_.draw(canvas, side_, kAreaBackground);
        // dirty_ is cleared only after the canvas is finished, so the image counts as current only
        // once it is complete.
        canvas.finish();
        dirty_ = false;
        painting_ = false;
    }
    return image_;
}

// Marking the image dirty and asking for a paint lets several refreshes before one paint cost a
// single render.
void TexMapArea::refresh() {
    dirty_ = true;
    update();
}

void TexMapArea::paintEvent(QPaintEvent*) {
    // A null image covers the first paint, before any refresh.
    if (dirty_ || image_.isNull()) render();
    QPainter p(this);
    p.drawImage(0, 0, image_);
    if (dragging_) {
        // XOR inverts the pixels under the outline; since the image is drawn afresh on each paint,
        // outlines from earlier mouse moves do not build up.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        // normalized() keeps the rectangle valid when the drag goes up or to the left of the
        // press.
        p.drawRect(QRect(press_, drag_).normalized());
    }
}

void TexMapArea::mousePressEvent(QMouseEvent* e) {
    // Only Ctrl+left starts a search drag; any other press is ignored.
    if (e->button() != Qt::LeftButton || !(e->modifiers() & Qt::ControlModifier)) return;
    dragging_ = true;
    // Both corners start at the press point, so the first outline is empty.
    press_ = drag_ = e->position().toPoint();
    update();
}

void TexMapArea::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_) return;
    drag_ = e->position().toPoint();
    update();
}

void TexMapArea::mouseReleaseEvent(QMouseEvent* e) {
    // Releasing another button leaves the drag running.
    if (!dragging_ || e->button() != Qt::LeftButton) return;
    dragging_ = false;
    drag_ = e->position().toPoint();
    update();
    std::vector<int> hits = mapping_.areaSearch({press_.x(), press_.y()}, {drag_.x(), drag_.y()}, side_);
    // An empty result is not emitted, so listeners never receive an empty list.
    if (!hits.empty()) Q_EMIT searched(hits);
}

// ---- The dialog ----

TextureMapDlg::TextureMapDlg(TexMapContext context, const std::vector<int>& selection, bool large,
                             QWidget* parent)
    : QDialog(parent), mapping_(std::move(context)), large_(large) {
    // The object name tells the two layouts apart.
    setObjectName(large ? "R1024TexMapDlg" : "TextureMapDlg");
    setWindowTitle("Texture Mapping");
    auto* top = new QHBoxLayout(this);
    // The picture side is 768 in the large layout and 512 in the small one.
    area_ = new TexMapArea(mapping_, large ? 768 : 512, this);
    top->addWidget(area_, 0, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    top->addLayout(side);

    auto* lists = new QGridLayout;
    side->addLayout(lists);
    lists->addWidget(new QLabel("Select Texture", this), 0, 0);
    lists->addWidget(new QLabel("Select Node", this), 0, 1);
    textures_ = new QListWidget(this);
    textures_->setObjectName("selectTexture");
    nodes_ = new QListWidget(this);
    nodes_->setObjectName("selectNode");
    textures_->setMaximumHeight(large ? 160 : 120);
    nodes_->setMaximumHeight(large ? 160 : 120);
    lists->addWidget(textures_, 1, 0);
    lists->addWidget(nodes_, 1, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel("Nodes", this));
    count_ = new QLabel(this);
    count_->setObjectName("nodesCount");
    countRow->addWidget(count_);
    countRow->addWidget(addButton("Edit Verts"));
    lists->addLayout(countRow, 2, 1);
    auto* showRow = new QHBoxLayout;
    showRow->addWidget(addButton("Hide Texture"));
    // The caption differs between layouts, but the standard name "All" is the same, so readBoxes
    // and the toggle connections find it in both.
    showRow->addWidget(addCheck(large ? "Show All" : "All", "All"));
    lists->addLayout(showRow, 2, 0);

    // Moves, resize and skew.
    auto* move = new QGroupBox("Move", this);
    auto* mg = new QGridLayout(move);
    // Both buttons read "+"; their standard names "+^" and "+v" keep them apart in buttons_ and in
    // the arrows table.
    mg->addWidget(addButton("+", "+^"), 0, 2);
    mg->addWidget(addButton("^"), 1, 2);
    mg->addWidget(addButton("<<"), 2, 0);
    mg->addWidget(addButton("<"), 2, 1);
    mg->addWidget(addButton(">"), 2, 3);
    mg->addWidget(addButton(">>"), 2, 4);
    mg->addWidget(addButton("v"), 3, 2);
    mg->addWidget(addButton("+", "+v"), 4, 2);
    mg->addWidget(addCheck("Slow"), 0, 0);
    mg->addWidget(addCheck("Resize"), 0, 4);
    side->addWidget(move);
    auto* skew = new QGroupBox("Skew", this);
    auto* sg = new QHBoxLayout(skew);
    for (const char* c : {"On", "Top/Left", "Bottom/Right", "unSkew"})
        sg->addWidget(addCheck(c));
    side->addWidget(skew);

    // Size, rotation, mirror.
    auto* tools = new QGridLayout;
    side->addLayout(tools);
    auto* size = new QGroupBox("Size", this);
    auto* zg = new QHBoxLayout(size);
    zg->addWidget(addButton("Inc."));
    zg->addWidget(addButton("Dec."));
    tools->addWidget(size, 0, 0);
    auto* rotate = new QGroupBox("Rotate", this);
    auto* rg = new QHBoxLayout(rotate);
    rg->addWidget(addButton("cw"));
    rg->addWidget(addButton("ccw"));
    tools->addWidget(rotate, 0, 1);
    auto* factor = new QHBoxLayout;
    factor->addWidget(addCheck("x10"));
    factor->addWidget(addCheck("x0.1"));
    tools->addLayout(factor, 1, 0);
    auto* mirror = new QGroupBox("Mirror", this);
    auto* mrg = new QHBoxLayout(mirror);
    mrg->addWidget(addButton("Horizontal"));
    mrg->addWidget(addButton("Vertical"));
    tools->addWidget(mirror, 1, 1);

    // Projections and join.
    auto* map = new QGroupBox("Map Texture Verts", this);
    auto* pg = new QGridLayout(map);
    const char* dirs[] = {"Front", "Left", "Top", "Bottom", "Back", "Right"};
    for (int k = 0; k < 6; ++k)
        pg->addWidget(addButton(dirs[k]), k / 3, k % 3);
    pg->addWidget(new QLabel("Normal", this), 2, 0);
    angle_ = new QLineEdit(this);
    angle_->setObjectName("angle");
    pg->addWidget(angle_, 2, 1);
    side->addWidget(map);
    auto* joinRow = new QHBoxLayout;
    joinRow->addWidget(addButton("Join Verts"));
    joinRow->addWidget(new QLabel("Within +/-", this));
    tolerance_ = new QLineEdit(this);
    tolerance_->setObjectName("tolerance");
    joinRow->addWidget(tolerance_);
    side->addLayout(joinRow);

    auto* end = new QHBoxLayout;
    for (const char* c : {"Export Map...", "Apply", "Accept", "Cancel"})
        end->addWidget(addButton(c));
    side->addLayout(end);
    side->addStretch();

    // "x10" and "x0.1" exclude each other; both may be off.
    auto* xf = static_cast<QCheckBox*>(buttons_["x10"]);
    auto* xt = static_cast<QCheckBox*>(buttons_["x0.1"]);
    // Unchecking one box leaves the other as it is. The toggled(false) caused by setChecked(false)
    // is ignored by the other handler, so the two never loop.
    connect(xf, &QCheckBox::toggled, this, [xt](bool on) {
        if (on) xt->setChecked(false);
    });
    connect(xt, &QCheckBox::toggled, this, [xf](bool on) {
        if (on) xf->setChecked(false);
    });

    // Opening.
    mapping_.open(selection);
    for (const std::string& line : mapping_.textureLines())
        textures_->addItem(QString::fromStdString(line));
    // A position outside the list, such as -1, leaves no texture row selected.
    if (mapping_.set().position >= 0 && mapping_.set().position < textures_->count())
        textures_->setCurrentRow(mapping_.set().position);
    fillNodes();
    angle_->setText(QString::fromStdString(mapping_.angleText()));
    tolerance_->setText(QString::fromStdString(mapping_.toleranceText()));
    buttons_["Edit Verts"]->setEnabled(false);

    connect(textures_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A cleared list (-1) or the row already in force does nothing. When chooseTexture
        // refuses, the list snaps back to the mapping's position, and that nested signal stops at
        // this same test.
        if (row < 0 || row == mapping_.set().position) return;
        if (mapping_.chooseTexture(row))
            fillNodes();
        else if (mapping_.set().position >= 0)
            textures_->setCurrentRow(mapping_.set().position);
        redraw();
    });
    connect(nodes_, &QListWidget::currentRowChanged, this, [this](int row) {
        mapping_.choosePolygon(row);
        redraw();
    });
    // Wraps a button so that the option boxes and text boxes are in force before the operation,
    // and the picture is redrawn after it.
    auto on = [this](const QString& caption, std::function<void()> fn) {
        connect(static_cast<QPushButton*>(buttons_.at(caption)), &QPushButton::clicked, this, [this, fn] {
            readBoxes();
            fn();
            redraw();
        });
    };
    const std::pair<const char*, std::pair<TexMapArrow, bool>> arrows[] = {
        {"<", {TexMapArrow::Left, false}}, {">", {TexMapArrow::Right, false}},
        {"^", {TexMapArrow::Up, false}},   {"v", {TexMapArrow::Down, false}},
        {"<<", {TexMapArrow::Left, true}}, {">>", {TexMapArrow::Right, true}},
        {"+^", {TexMapArrow::Up, true}},   {"+v", {TexMapArrow::Down, true}}};
    for (const auto& [caption, a] : arrows) {
        // Before C++20 a lambda cannot capture a structured binding, so the pair is copied into a
        // plain variable first.
        const auto arrow = a;
        on(caption, [this, arrow] { mapping_.arrow(arrow.first, arrow.second); });
    }
    on("Inc.", [this] { mapping_.incDec(true); });
    on("Dec.", [this] { mapping_.incDec(false); });
    on("cw", [this] { mapping_.rotate(true); });
    on("ccw", [this] { mapping_.rotate(false); });
    on("Horizontal", [this] { mapping_.mirror(true); });
    on("Vertical", [this] { mapping_.mirror(false); });
    const Projection projections[] = {Projection::Front,  Projection::Left, Projection::Top,
                                      Projection::Bottom, Projection::Back, Projection::Right};
    for (Projection p : projections)
        on(projectionCaption(p), [this, p] { mapping_.project(p); });
    on("Hide Texture", [this] {
        TexMapOptions& o = mapping_.options();
        o.hideTexture = !o.hideTexture;
        // Only the caption changes; the standard name stays "Hide Texture", so this lookup keeps
        // working after the relabel.
        buttons_["Hide Texture"]->setText(o.hideTexture ? "Show Texture" : "Hide Texture");
    });
    on("Export Map...", [this] { mapping_.exportMap(); });
    on("Apply", [this] {
        mapping_.apply();
        lodChanged_ = true;
        // The node list is filled again after applying, so it shows the mapping's set as it now
        // stands.
        fillNodes();
    });
    // Accept is not wrapped by the helper above: it closes the dialog with 1, so there is nothing
    // left to redraw.
    connect(static_cast<QPushButton*>(buttons_["Accept"]), &QPushButton::clicked, this, [this] {
        readBoxes();
        mapping_.accept();
        lodChanged_ = true;
        done(1);
    });
    // Cancel reads no boxes; lodChanged_ keeps whatever an earlier Apply or join set.
    connect(static_cast<QPushButton*>(buttons_["Cancel"]), &QPushButton::clicked, this, [this] { done(0); });
    connect(static_cast<QPushButton*>(buttons_["Join Verts"]), &QPushButton::clicked, this,
            [this] { join(); });
    connect(static_cast<QPushButton*>(buttons_["Edit Verts"]), &QPushButton::clicked, this, [this] {
        if (!vertexEditor_) return;
        std::vector<TexCoord> pairs = mapping_.currentSlice();
        if (pairs.empty()) return;
        // The editor works on a copy of the current slice, which goes back into the mapping only
        // when the editor returns true.
        if (vertexEditor_(this, pairs, mapping_.textureNumber())) mapping_.setCurrentSlice(pairs);
        redraw();
    });
    for (const char* c : {"All", "Slow", "Resize", "On", "Top/Left", "Bottom/Right", "unSkew", "x10", "x0.1"})
        connect(static_cast<QCheckBox*>(buttons_[c]), &QCheckBox::toggled, this, [this] {
            readBoxes();
            redraw();
        });
    connect(area_, &TexMapArea::searched, this, [this](const std::vector<int>& hits) {
        if (onHits_) onHits_(hits);
    });
    // The first drawing is put off 200 ms after construction.
    QTimer::singleShot(200, this, [this] { redraw(); });
}

QPushButton* TextureMapDlg::addButton(const QString& caption, const QString& standard) {
    auto* b = new QPushButton(caption, this);
    const QString name = standard.isEmpty() ? caption : standard;
    b->setObjectName(name);
    // With autoDefault off, pressing Enter in a text box does not click a focused button.
    b->setAutoDefault(false);
    buttons_[name] = b;
    return b;
}

QCheckBox* TextureMapDlg::addCheck(const QString& caption, const QString& standard) {
    auto* b = new QCheckBox(caption, this);
    const QString name = standard.isEmpty() ? caption : standard;
    b->setObjectName(name);
    buttons_[name] = b;
    return b;
}

QAbstractButton* TextureMapDlg::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    // Returns null for an unknown caption and never adds an entry.
    return it == buttons_.end() ? nullptr : it->second;
}

void TextureMapDlg::setVertexEditor(VertexEditor editor) {
    vertexEditor_ = std::move(editor);
    // The button is enabled only when there is an editor and the set holds polygons; fillNodes
    // checks the same thing after each refill.
    buttons_["Edit Verts"]->setEnabled(bool(vertexEditor_) && !mapping_.set().polygons.empty());
}

void TextureMapDlg::fillNodes() {
    // Blocking signals keeps clear() and setCurrentRow from reaching choosePolygon while the list
    // is rebuilt.
    const QSignalBlocker block(nodes_);
    nodes_->clear();
    for (const std::string& line : mapping_.nodeLines())
        nodes_->addItem(QString::fromStdString(line));
    // A current index of -1 leaves no node row selected.
    if (mapping_.set().current >= 0) nodes_->setCurrentRow(mapping_.set().current);
    count_->setText(QString::number(mapping_.set().polygons.size()));
    buttons_["Edit Verts"]->setEnabled(bool(vertexEditor_) && !mapping_.set().polygons.empty());
}

void TextureMapDlg::readBoxes() {
    TexMapOptions& o = mapping_.options();
    auto checked = [this](const char* c) { return buttons_[c]->isChecked(); };
    o.all = checked("All");
    o.slow = checked("Slow");
    o.resize = checked("Resize");
    o.skew = checked("On");
    o.topLeft = checked("Top/Left");
    o.bottomRight = checked("Bottom/Right");
    o.unSkew = checked("unSkew");
    // If both boxes were checked, "x10" would take precedence, but the toggle handlers keep them
    // apart.
    o.step = checked("x10") ? StepSize::Times10 : checked("x0.1") ? StepSize::Tenth : StepSize::Normal;
    // A box that does not hold a number shows the value in force again.
    if (!mapping_.setAngleText(angle_->text().toStdString()))
        angle_->setText(QString::fromStdString(mapping_.angleText()));
    if (!mapping_.setToleranceText(tolerance_->text().toStdString()))
        tolerance_->setText(QString::fromStdString(mapping_.toleranceText()));
}

void TextureMapDlg::join() {
    readBoxes();
    switch (mapping_.join()) {
    case JoinOutcome::NotRun:
        break;
    case JoinOutcome::Clamped:
        // After clamping, the dialog stays open and the box shows the clamped tolerance.
        tolerance_->setText("0.5");
        break;
    case JoinOutcome::Joined:
        // Joining sets lodChanged_ only when at least one vertex was joined and never clears it.
        // The dialog then closes with 0, as Cancel does.
        lodChanged_ = mapping_.lastJoined() > 0 || lodChanged_;
        done(0);
        break;
    }
}

void TextureMapDlg::redraw() {
    // The picture is rebuilt at the next paint, not here.
    area_->refresh();
}

} // namespace ns
