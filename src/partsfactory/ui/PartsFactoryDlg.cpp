/*
 * Builds the "Parts Factory" dialog as a thin shell over the parts factory state. Each button
 * handler copies the line edits and the end-plate list into state_.fields, calls the matching core
 * operation, and then lets showState rewrite every widget from the state. The preview widget
 * shares the same state by reference and repaints by drawing the core's picture into an image. A
 * held mouse press repeats the core's press step every 10 ms. partsFactoryCommand runs the dialog
 * modally and puts the editor window's spin angles back afterwards.
 */
#include "partsfactory/ui/PartsFactoryDlg.h"

#include "drawing/image/ImageCanvas.h"

#include <QCheckBox>
#include <QComboBox>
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

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// These captions follow the order of texts() and fields_, so index i names the same field in all
// three. The last "Y" and "Z" are the bend angles, headed by the labels the constructor inserts
// before indexes 9 and 10.
const char* const kFieldCaptions[11] = {"Sides (<= 24)",
                                        "Radius 1 (ft,)",
                                        "Radius 2 (ft,)",
                                        "Width (ft,)",
                                        "Length (ft,)",
                                        "Height (ft,)",
                                        "X",
                                        "Y",
                                        "Z",
                                        "Y",
                                        "Z"};

} // namespace

// ---- Preview ----

PartsPreview::PartsPreview(PartsFactoryState& state, const NodeClipboard& clipboard, Rgb background,
                           QWidget* parent)
    : QWidget(parent), state_(state), clipboard_(clipboard), background_(background) {
    // The widget is fixed at kPreviewSize square, the same size openPartsFactory is given. The
    // image that picture() builds from state_.areaWidth and areaHeight therefore covers the widget
    // exactly.
    setFixedSize(sizeHint());
    timer_ = new QTimer(this);
    // The timer starts only after mousePressEvent has run one step itself, so a click acts at once
    // and a held button repeats every 10 ms.
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, &PartsPreview::repeat);
}

QSize PartsPreview::sizeHint() const {
    return {PartsFactoryDlg::kPreviewSize, PartsFactoryDlg::kPreviewSize};
}

QImage PartsPreview::picture() const {
    // Each paint builds a fresh image and nothing is cached, so any state change shows on the next
    // update().
    QImage image(state_.areaWidth, state_.areaHeight, QImage::Format_RGB32);
    ImageCanvas canvas(image);
    drawPartsPreview(state_, clipboard_, canvas, background_);
    canvas.finish();
    return image;
}

void PartsPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture());
}

void PartsPreview::mousePressEvent(QMouseEvent* event) {
    // Only the press position is kept, and no move handler exists, so every repeat acts at the
    // point where the button first went down.
    pressAt_ = event->position().toPoint();
    right_ = event->button() == Qt::RightButton;
    // The right button is passed to previewPress and is also held in state_.panMode until release.
    state_.panMode = right_;
    repeat();
    timer_->start();
}

void PartsPreview::mouseReleaseEvent(QMouseEvent*) {
    timer_->stop();
    state_.panMode = false;
}

void PartsPreview::repeat() {
    // previewPress returns false outside the zones, which stops the timer, so a press there does
    // nothing after its first step.
    if (previewPress(state_, pressAt_.x(), pressAt_.y(), right_))
        update();
    else
        timer_->stop();
}

// ---- Dialog ----

PartsFactoryDlg::PartsFactoryDlg(PartsFactoryContext& cx, Rgb background, QWidget* parent)
    : QDialog(parent), cx_(cx) {
    setObjectName("PartsFactoryDlg");
    setWindowTitle("Parts Factory");
    // This runs before any widget exists: it empties the clipboard and sizes the preview area, and
    // the final showState then fills the edits with the start values.
    openPartsFactory(state_, cx_, kPreviewSize, kPreviewSize);

    auto* fieldsBox = new QGroupBox(this);
    auto* grid = new QGridLayout(fieldsBox);
    int row = 0;
    grid->addWidget(new QLabel("Select Part"), row, 0);
    kind_ = new QComboBox;
    for (PartKind k : kPartKinds)
        kind_->addItem(partKindName(k));
    grid->addWidget(kind_, row++, 1);
    grid->addWidget(new QLabel("End Plates"), row, 0);
    plates_ = new QComboBox;
    for (const char* name : kEndPlateNames)
        plates_->addItem(name);
    grid->addWidget(plates_, row++, 1);
    // Each field gets its own row, with extra label rows before index 6 (offset heading), 9 (bend
    // heading and left/right sign) and 10 (up/down sign). row therefore counts grid rows, not
    // field indexes.
    for (int i = 0; i < 11; ++i) {
        if (i == 6) grid->addWidget(new QLabel("Offsets from 0,0,0"), row++, 0, 1, 2);
        if (i == 9) {
            grid->addWidget(new QLabel("Bend (deg)"), row, 0);
            grid->addWidget(new QLabel("Left = -a  Right = +a"), row++, 1);
        }
        if (i == 10) grid->addWidget(new QLabel("Up = -a  Down = +a"), row++, 1);
        grid->addWidget(new QLabel(kFieldCaptions[i]), row, 0);
        fields_[std::size_t(i)] = new QLineEdit;
        // The names field0 to field10 follow the index, so a field can be found by name.
        fields_[std::size_t(i)]->setObjectName(QString("field%1").arg(i));
        grid->addWidget(fields_[std::size_t(i)], row++, 1);
    }

    make_ = new QPushButton("Make Part");
    append_ = new QPushButton("Append Part");
    undo_ = new QPushButton("Undo");
    save_ = new QPushButton("Save to");
    auto* exit = new QPushButton("Exit");
    auto* cancel = new QPushButton("Cancel");
    auto* buttons = new QGridLayout;
    buttons->addWidget(make_, 0, 0);
    buttons->addWidget(append_, 0, 1);
    buttons->addWidget(undo_, 1, 0);
    buttons->addWidget(save_, 1, 1);
    buttons->addWidget(exit, 2, 0);
    buttons->addWidget(cancel, 2, 1);

    assembly_ = new QListWidget;
    assembly_->setMinimumWidth(300);
    total_ = new QLabel("0");
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel("Total Nodes"));
    totalRow->addWidget(total_, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(fieldsBox);
    left->addLayout(buttons);
    left->addWidget(new QLabel("Assembly"));
    left->addWidget(assembly_);
    left->addLayout(totalRow);

    preview_ = new PartsPreview(state_, cx_.clipboard, background, this);
    auto* views = new QGridLayout;
    const std::pair<const char*, PresetView> presets[] = {
        {"Front", PresetView::Front}, {"Top", PresetView::Top},       {"Back", PresetView::Back},
        {"Left", PresetView::Left},   {"Bottom", PresetView::Bottom}, {"Right", PresetView::Right}};
    int k = 0;
    for (const auto& [caption, preset] : presets) {
        auto* b = new QPushButton(caption);
        // The six presets fill rows 0 and 1, three across, and row 2 is left for Center, Reset and
        // Fill.
        views->addWidget(b, k / 3, k % 3);
        ++k;
        connect(b, &QPushButton::clicked, this, [this, preset = preset] {
            previewPreset(state_, preset);
            preview_->update();
        });
    }
    auto* center = new QPushButton("Center");
    auto* reset = new QPushButton("Reset");
    fill_ = new QCheckBox("Fill");
    views->addWidget(center, 2, 0);
    views->addWidget(reset, 2, 1);
    views->addWidget(fill_, 2, 2);
    auto* right = new QVBoxLayout;
    right->addWidget(preview_);
    right->addLayout(views);
    right->addStretch(1);

    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right);

    // activated fires only on a user's choice, not on the setCurrentIndex in showState, so
    // showState cannot trigger this again. readFields comes first so that typed values survive the
    // full rewrite that showState does afterwards.
    connect(kind_, &QComboBox::activated, this, [this](int index) {
        readFields();
        choosePartKind(state_, kPartKinds[index]);
        showState();
    });
    connect(make_, &QPushButton::clicked, this, &PartsFactoryDlg::makePart);
    connect(append_, &QPushButton::clicked, this, &PartsFactoryDlg::appendPart);
    connect(undo_, &QPushButton::clicked, this, &PartsFactoryDlg::undoPart);
    connect(save_, &QPushButton::clicked, this, &PartsFactoryDlg::saveTo);
    connect(exit, &QPushButton::clicked, this, &PartsFactoryDlg::exitDialog);
    // The dialog closes with 0 and nothing is undone, so the clipboard keeps the parts already
    // made.
    connect(cancel, &QPushButton::clicked, this, [this] { done(kPartsFactoryCancelled); });
    connect(center, &QPushButton::clicked, this, [this] {
        previewCenter(state_);
        preview_->update();
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        previewReset(state_);
        preview_->update();
    });
    connect(fill_, &QCheckBox::toggled, this, [this](bool on) {
        state_.fill = on;
        preview_->update();
    });
    showState();
}

// Returns the first descendant button whose caption matches, including the preview's view buttons;
// nullptr when none matches.
QPushButton* PartsFactoryDlg::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// Pointers into state_.fields in the same order as fields_ and kFieldCaptions, so readFields and
// showState can copy through one loop in either direction.
std::array<std::string*, 11> PartsFactoryDlg::texts() {
    PartFields& f = state_.fields;
    return {&f.sides, &f.radius1, &f.radius2, &f.width, &f.length, &f.height,
            &f.x,     &f.y,       &f.z,       &f.bendY, &f.bendZ};
}

void PartsFactoryDlg::readFields() {
    auto t = texts();
    for (std::size_t i = 0; i < t.size(); ++i)
        *t[i] = fields_[i]->text().toStdString();
    // With no selection this is -1, which goes into the state unchanged.
    state_.fields.endPlates = plates_->currentIndex();
}

void PartsFactoryDlg::showState() {
    auto t = texts();
    for (std::size_t i = 0; i < t.size(); ++i)
        fields_[i]->setText(q(*t[i]));
    const FieldEnabling& e = state_.enabled;
    plates_->setEnabled(e.endPlates);
    // Only indexes 1 to 5 follow the kind; sides, offsets and bends stay enabled.
    fields_[1]->setEnabled(e.radius1);
    fields_[2]->setEnabled(e.radius2);
    fields_[3]->setEnabled(e.width);
    fields_[4]->setEnabled(e.length);
    fields_[5]->setEnabled(e.height);
    kind_->setCurrentIndex(int(state_.kind));
    plates_->setCurrentIndex(state_.fields.endPlates);
    append_->setEnabled(state_.appendEnabled);
    undo_->setEnabled(state_.undoEnabled);
    save_->setEnabled(state_.saveEnabled);
    // The list is rebuilt from the state each time rather than updated item by item.
    assembly_->clear();
    for (const std::string& line : state_.assembly)
        assembly_->addItem(q(line));
    total_->setText(QString::number(state_.nodeCount));
    preview_->update();
}

void PartsFactoryDlg::makePart() {
    readFields();
    MakePart(state_, cx_);
    showState();
}

void PartsFactoryDlg::appendPart() {
    readFields();
    AppendPart(state_, cx_);
    showState();
}

void PartsFactoryDlg::undoPart() {
    readFields();
    UndoPart(state_, cx_);
    showState();
}

// Unlike the other buttons, the fields are not read here, so showState then puts the state's field
// texts back into the edits.
void PartsFactoryDlg::saveTo() {
    savePartsTo(state_, cx_);
    showState();
}

void PartsFactoryDlg::exitDialog() {
    // The dialog closes with whatever exitPartsFactory returns.
    done(exitPartsFactory(state_, cx_));
}

int partsFactoryCommand(PartsFactoryContext& cx, ViewState& windowView, Rgb background, QWidget* parent,
                        const std::function<int(QDialog&)>& run) {
    // Only the three spin angles are saved, so the editor window's view comes back with the angles
    // it had before the dialog ran.
    const float Xs = windowView.Xs, Ys = windowView.Ys, Zs = windowView.Zs;
    PartsFactoryDlg dialog(cx, background, parent);
    // When a run function is supplied it replaces exec, and its return value becomes the command's
    // result.
    const int result = run ? run(dialog) : dialog.exec();
    windowView.Xs = Xs;
    windowView.Ys = Ys;
    windowView.Zs = Zs;
    return result;
}

} // namespace ns
