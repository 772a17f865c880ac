/*
 * Lets the user compose a polygon type from check boxes and radio groups, showing the current type
 * and the new one. Every control is found by object name through control(): check boxes by
 * caption, radios by "Group/Caption". setButtons writes a PolyTypeButtons into the controls with
 * updating_ set, so the toggled handlers ignore those changes; buttons() reads them back. changed
 * applies the exclusion rules, then recompute composes the number and enables Accept only when
 * there is one. changePolygonTypeAsked runs the dialog through a caller's runner and applies the
 * type chosen.
 */
#include "lodediting/ui/ChangePolyTypeDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ns {

namespace {

// The object name given here is what control() looks the radio up by.
QRadioButton* radio(QWidget* parent, QLayout* layout, const char* caption, const QString& name) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

// The object name is the caption, so control("Point") or control("Clip") finds it.
QCheckBox* check(QWidget* parent, QLayout* layout, const char* caption) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(caption);
    layout->addWidget(b);
    return b;
}

} // namespace

ChangePolyTypeDlg::ChangePolyTypeDlg(int32_t currentType, QWidget* parent) : QDialog(parent) {
    setObjectName("ChangePolyTypeDlg");
    setWindowTitle("Change Polygon Type");

    auto* numbers = new QFormLayout;
    current_ = new QLabel(QString::number(currentType), this);
    new_ = new QLabel(QString::number(currentType), this);
    numbers->addRow("Current", current_);
    numbers->addRow("New", new_);

    auto* shapeRow = new QHBoxLayout;
    check(this, shapeRow, "Point");
    check(this, shapeRow, "Line");
    check(this, shapeRow, "Transparent");

    // The QButtonGroup makes the radios in one box exclusive. The title prefix keeps "Single" in
    // Color apart from "Single" in Shading. inner is returned so "Clip" can go into the Texture
    // box.
    auto group = [this](const char* title, std::initializer_list<const char*> captions, QLayout*& inner) {
        auto* box = new QGroupBox(title, this);
        inner = new QVBoxLayout(box);
        auto* buttons = new QButtonGroup(box);
        for (const char* c : captions)
            buttons->addButton(radio(this, inner, c, QString(title) + "/" + c));
        return box;
    };
    QLayout *colorLayout = nullptr, *shadingLayout = nullptr, *textureLayout = nullptr;
    auto* groups = new QHBoxLayout;
    groups->addWidget(group("Color", {"Single", "Vertices"}, colorLayout));
    groups->addWidget(group("Shading", {"None", "Single", "Vertices"}, shadingLayout));
    groups->addWidget(group("Texture", {"None", "Texture"}, textureLayout));
    // Clip sits in the Texture box but outside its button group, so it toggles on its own.
    check(this, textureLayout, "Clip");

    auto* box = new QDialogButtonBox(this);
    accept_ = box->addButton("Accept", QDialogButtonBox::AcceptRole);
    accept_->setObjectName("Accept");
    box->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("Cancel");
    // Without a composed type Accept does not close, even when the button is somehow pressed.
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        if (newType_) accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numbers);
    layout->addLayout(shapeRow);
    layout->addLayout(groups);
    layout->addWidget(box);

    // The first setButtons runs before any toggled connection exists. newType_ starts as the
    // current type itself rather than a composed one.
    setButtons(polyTypeButtons(currentType));
    newType_ = currentType;
    // Takes each check box and radio; Accept is left out by pointer and Cancel by name.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b != accept_ && b->objectName() != "Cancel")
            connect(b, &QAbstractButton::toggled, this, [this, b](bool) { changed(b); });
}

QAbstractButton* ChangePolyTypeDlg::control(const QString& name) const {
    return findChild<QAbstractButton*>(name);
}

// Checking one radio of a group unchecks the others, which also emits toggled. updating_ stops
// those signals from reentering changed.
void ChangePolyTypeDlg::setButtons(const PolyTypeButtons& b) {
    updating_ = true;
    control("Point")->setChecked(b.point);
    control("Line")->setChecked(b.line);
    control("Transparent")->setChecked(b.transparent);
    control(b.colorVertices ? "Color/Vertices" : "Color/Single")->setChecked(true);
    control(b.shading == Shading::Single     ? "Shading/Single"
            : b.shading == Shading::Vertices ? "Shading/Vertices"
                                             : "Shading/None")
        ->setChecked(true);
    control(b.texture ? "Texture/Texture" : "Texture/None")->setChecked(true);
    control("Clip")->setChecked(b.clip);
    updating_ = false;
}

PolyTypeButtons ChangePolyTypeDlg::buttons() const {
    PolyTypeButtons b;
    b.point = control("Point")->isChecked();
    b.line = control("Line")->isChecked();
    b.transparent = control("Transparent")->isChecked();
    b.colorVertices = control("Color/Vertices")->isChecked();
    b.shading = control("Shading/Single")->isChecked()     ? Shading::Single
                : control("Shading/Vertices")->isChecked() ? Shading::Vertices
                                                           : Shading::None;
    b.texture = control("Texture/Texture")->isChecked();
    b.clip = control("Clip")->isChecked();
    return b;
}

void ChangePolyTypeDlg::changed(QAbstractButton* source) {
    if (updating_) return;
    PolyTypeButtons b = buttons();
    const QString name = source->objectName();
    // Rules apply only to the control just checked. For example, checking "Line" with "Point" set
    // clears Point and Transparent, and checking "Clip" under Texture/None selects
    // Texture/Texture.
    if (source->isChecked()) {
        // "Point", "Line" and "Transparent" exclude each other; "Clip" needs a texture.
        if (name == "Point") b.line = b.transparent = false;
        if (name == "Line") b.point = b.transparent = false;
        if (name == "Transparent") b.point = b.line = false;
        if (name == "Clip") b.texture = true;
        if (name == "Texture/None") b.texture = b.clip = false;
    }
    // Writing back under updating_ makes the rule's changes show without triggering further
    // changed calls.
    setButtons(b);
    recompute();
}

void ChangePolyTypeDlg::recompute() {
    newType_ = composePolyType(buttons());
    // A combination composePolyType rejects shows "Error" and disables Accept.
    new_->setText(newType_ ? QString::number(*newType_) : QString("Error"));
    accept_->setEnabled(newType_.has_value());
}

bool changePolygonTypeAsked(Primitive& side, QWidget* parent, const std::function<int(QDialog&)>& run) {
    ChangePolyTypeDlg dialog(side.pType, parent);
    // False when the runner reports anything but Accepted or no type was composed; otherwise the
    // result of changePolygonType.
    if (run(dialog) != QDialog::Accepted || !dialog.newType()) return false;
    return changePolygonType(side, *dialog.newType());
}

} // namespace ns
