/*
 * Edits two header colour numbers, each with a swatch and a picker, then applies
 * changeColorCommand to the selected nodes or to all of them. from_ and to_ refer to the caller's
 * ints: they are read for the starting text and written back only after a successful change. Each
 * swatch repaints through paint on every text change. pick seeds PickHeaderColor with the current
 * colour and writes the choice back.
 */
#include "lodediting/ui/ChangeColorDlg.h"

#include "database/PickHeaderColor.h"
#include "lodmodel/ColorChange.h"
#include "platform/NumberText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ns {

namespace {

// Accepts whole numbers in 32-bit range, negatives included. Anything else is nullopt, which apply
// refuses with a warning beep.
std::optional<int> colorNumber(const QLineEdit* edit) {
    auto v = parseWholeInteger(edit->text().toStdString());
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return int(*v);
}

} // namespace

ChangeColorDlg::ChangeColorDlg(LodModel& model, const HdrFile& hdr, std::vector<int> selection, int& from,
                               int& to, Ui& ui, QWidget* parent)
    : QDialog(parent), model_(model), hdr_(hdr), selection_(std::move(selection)), from_(from), to_(to),
      ui_(ui) {
    setObjectName("ChangeColorDlg");
    setWindowTitle("Change Color");

    selectedNodes_ = new QRadioButton("Selected Nodes", this);
    allNodes_ = new QRadioButton("All Nodes", this);
    // With no selection only "All Nodes" can be used.
    if (selection_.empty()) {
        selectedNodes_->setEnabled(false);
        allNodes_->setChecked(true);
    } else {
        selectedNodes_->setChecked(true);
    }

    auto* grid = new QGridLayout;
    // row ends with the constructor, so its inner lambdas capture the new widget pointers e and s
    // by value rather than its locals by reference.
    auto row = [&](int r, const char* caption, int value, QLineEdit*& edit, QLabel*& sample) {
        edit = new QLineEdit(QString::number(value), this);
        sample = new QLabel(this);
        sample->setFixedSize(40, 20);
        sample->setAutoFillBackground(true);
        auto* select = new QPushButton("Select Color", this);
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(sample, r, 2);
        grid->addWidget(select, r, 3);
        QLineEdit* e = edit;
        QLabel* s = sample;
        connect(select, &QPushButton::clicked, this, [this, e, s] { pick(e, s); });
        connect(edit, &QLineEdit::textChanged, this, [this, s](const QString& t) { paint(s, t); });
        // The first paint shows the swatch before any edit.
        paint(sample, edit->text());
    };
    row(0, "Change this Color", from_, fromEdit_, fromSample_);
    row(1, "To this Color", to_, toEdit_, toSample_);

    auto* change = new QPushButton("Change", this);
    auto* force = new QPushButton("Force Change", this);
    auto* cancel = new QPushButton("Cancel", this);
    connect(change, &QPushButton::clicked, this, [this] { apply(false); });
    connect(force, &QPushButton::clicked, this, [this] { apply(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* range = new QHBoxLayout;
    range->addWidget(selectedNodes_);
    range->addWidget(allNodes_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(change);
    buttons->addWidget(force);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

QPushButton* ChangeColorDlg::button(const QString& caption, int which) const {
    // Picks the which-th push button with that caption, in findChildren order, counting which
    // down.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption && which-- == 0) return b;
    return nullptr;
}

void ChangeColorDlg::paint(QLabel* sample, const QString& number) {
    auto n = parseWholeInteger(number.toStdString());
    // Text that is not a number in 0..INT32_MAX asks for colour -1.
    const ColorBytes c = headerColorBytes(hdr_, n && *n >= 0 && *n <= INT32_MAX ? int(*n) : -1);
    sample->setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(c.red).arg(c.green).arg(c.blue));
}

void ChangeColorDlg::pick(QLineEdit* edit, QLabel* sample) {
    const std::optional<int> current = colorNumber(edit);
    const ColorBytes c = headerColorBytes(hdr_, current.value_or(-1));
    const int chosen = PickHeaderColor(hdr_, c.red, c.green, c.blue, c.alpha, ui_);
    // A negative result means nothing was chosen, and the field is left as it was.
    if (chosen < 0) return;
    edit->setText(QString::number(chosen));
    paint(sample, edit->text());
}

void ChangeColorDlg::apply(bool force) {
    const std::optional<int> from = colorNumber(fromEdit_), to = colorNumber(toEdit_);
    // The colour count passed on is the smaller of the declared colorCount and the colours
    // actually held.
    const int count = int(std::min<std::size_t>(hdr_.colorCount, hdr_.colors.size()));
    if (!from || !to) {
        ui_.beep(Beep::Warning);
        return;
    }
    // A null range means all nodes.
    const std::vector<int>* range = selectedNodes_->isChecked() ? &selection_ : nullptr;
    // When the command fails the dialog stays open and the remembered numbers keep their old
    // values.
    if (!changeColorCommand(model_, range, *from, *to, force, count, ui_)) return;
    from_ = *from;
    to_ = *to;
    done(1);
}

} // namespace ns
