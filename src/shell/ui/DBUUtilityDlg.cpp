/*
 * A Qt dialog for the database utility's three range checks: Bubble and Deagg distances by class
 * or by file type, and LOD distances by file type. The constructor builds line edits keyed in
 * fields_ by group and field name, with one combo box and one Check button per group, then fills
 * the edits from ws_.dbuRanges. Each Check reads and tests its group's fields, stores the accepted
 * ranges back in ws_.dbuRanges, and runs the clamp routine for the chosen class or file type, or
 * for every one when the "!All" entry is chosen. A rejected field stops the check before anything
 * is stored.
 */
#include "shell/ui/DBUUtilityDlg.h"

#include "database/ClassCodeNames.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"
#include "session/Workspace.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ns {

namespace {

// Labels of the seven damage slots, used both as visible labels and in field keys. The LOD loops
// index it up to kClassParentSlots, so that constant must not exceed seven.
const char* const kSlotNames[] = {"Normal",         "Repaired",        "Damaged",       "Destroyed",
                                  "Left Destroyed", "Right Destroyed", "Both Destroyed"};

QString floatText(float v) {
    // Whole numbers right-aligned in ten characters: 1500.4 shows as "      1500". number() trims
    // the padding before parsing.
    return QString::fromStdString(formatText("%10.0f", double(v)));
}

} // namespace

DBUUtilityDlg::DBUUtilityDlg(Workspace& ws, Ui& ui, QWidget* parent) : QDialog(parent), ws_(ws), ui_(ui) {
    setObjectName("DBUUtilityDlg");
    setWindowTitle("Data Base Utility");
    // Creates a line edit in the grid and records it under its key, such as "By Class/Bubble Min".
    // The other methods reach the edits only through these keys.
    auto edit = [this](QGridLayout* grid, const QString& key, int row, int column) {
        auto* e = new QLineEdit(this);
        e->setMaximumWidth(100);
        grid->addWidget(e, row, column);
        fields_[key] = e;
    };
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    for (const char* group : {"By Class", "By File Type"}) {
        auto* box = new QGroupBox(group, this);
        auto* grid = new QGridLayout(box);
        auto* combo = new QComboBox(box);
        QStringList items;
        if (QString(group) == "By Class") {
            // The leading "!" sorts the all entry before every name, and the check methods
            // recognise it by that prefix.
            items << "!All Classes";
            for (int c = 0; c < kClassCodeNames; ++c)
                items << QString::fromStdString(classCodeName(c));
        } else {
            items << "!All File Types";
            for (int t = 0; t < 6; ++t)
                items << QString::fromStdString(fileTypeName(t));
        }
        // After sorting, index 0 is the all entry, which setCurrentIndex selects.
        items.sort();
        combo->addItems(items);
        combo->setCurrentIndex(0);
        choices_[group] = combo;
        grid->addWidget(combo, 0, 0, 1, 3);
        grid->addWidget(new QLabel("Min", box), 1, 1);
        grid->addWidget(new QLabel("Max", box), 1, 2);
        grid->addWidget(new QLabel("Bubble Dist (ft)", box), 2, 0);
        edit(grid, QString(group) + "/Bubble Min", 2, 1);
        edit(grid, QString(group) + "/Bubble Max", 2, 2);
        grid->addWidget(new QLabel("Deagg Dist (mi)", box), 3, 0);
        edit(grid, QString(group) + "/Deagg Min", 3, 1);
        edit(grid, QString(group) + "/Deagg Max", 3, 2);
        auto* check = new QPushButton("Check", box);
        checks_[group] = check;
        grid->addWidget(check, 4, 2);
        top->addWidget(box);
    }
    auto* lodBox = new QGroupBox("LOD Distance", this);
    auto* lg = new QGridLayout(lodBox);
    auto* lodCombo = new QComboBox(lodBox);
    QStringList types = {"!All File Types"};
    for (int t = 0; t < 6; ++t)
        types << QString::fromStdString(fileTypeName(t));
    types.sort();
    lodCombo->addItems(types);
    choices_["LOD Distance"] = lodCombo;
    lg->addWidget(lodCombo, 0, 0, 1, 3);
    lg->addWidget(new QLabel("Parent Max LOD Distance", lodBox), 1, 0, 1, 2);
    // One row per damage slot from row 2, so with seven slots the LOD1 rows at 9..11 follow
    // directly.
    for (int s = 0; s < kClassParentSlots; ++s) {
        lg->addWidget(new QLabel(kSlotNames[s], lodBox), 2 + s, 0);
        edit(lg, QString("LOD Distance/") + kSlotNames[s], 2 + s, 1);
    }
    lg->addWidget(new QLabel("LOD1", lodBox), 9, 0);
    lg->addWidget(new QLabel("Minimum", lodBox), 10, 0);
    edit(lg, "LOD Distance/LOD1 Min", 10, 1);
    lg->addWidget(new QLabel("Maximum", lodBox), 11, 0);
    edit(lg, "LOD Distance/LOD1 Max", 11, 1);
    auto* lodCheck = new QPushButton("Check", lodBox);
    checks_["LOD Distance"] = lodCheck;
    lg->addWidget(lodCheck, 12, 1);
    top->addWidget(lodBox);
    layout->addLayout(top);
    auto* exit = new QPushButton("Exit", this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    layout->addLayout(bottom);
    // Exit only accepts. Ranges are stored when Check accepts them, so leaving the dialog undoes
    // nothing.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(checks_["By Class"], &QPushButton::clicked, this, &DBUUtilityDlg::checkByClass);
    connect(checks_["By File Type"], &QPushButton::clicked, this, &DBUUtilityDlg::checkByFileType);
    connect(lodCheck, &QPushButton::clicked, this, &DBUUtilityDlg::checkLodDistances);
    // Runs last, because showRanges indexes fields_ with operator[], and a key not yet created
    // would yield a null pointer.
    showRanges();
}

// Returns null for an unknown key instead of inserting one as operator[] would.
QLineEdit* DBUUtilityDlg::field(const QString& key) const {
    auto it = fields_.find(key);
    return it == fields_.end() ? nullptr : it->second;
}

QComboBox* DBUUtilityDlg::choice(const QString& group) const {
    auto it = choices_.find(group);
    return it == choices_.end() ? nullptr : it->second;
}

QPushButton* DBUUtilityDlg::check(const QString& group) const {
    auto it = checks_.find(group);
    return it == checks_.end() ? nullptr : it->second;
}

void DBUUtilityDlg::showRanges() {
    const DbuRanges& r = ws_.dbuRanges;
    // Bubble values are shown through floatText, Deagg values as plain integers.
    for (auto [group, bubble, deagg] : {std::tuple{"By Class", r.classBubble, r.classDeagg},
                                        std::tuple{"By File Type", r.typeBubble, r.typeDeagg}}) {
        fields_[QString(group) + "/Bubble Min"]->setText(floatText(bubble.min));
        fields_[QString(group) + "/Bubble Max"]->setText(floatText(bubble.max));
        fields_[QString(group) + "/Deagg Min"]->setText(QString::number(deagg.min));
        fields_[QString(group) + "/Deagg Max"]->setText(QString::number(deagg.max));
    }
    for (int s = 0; s < kClassParentSlots; ++s)
        fields_[QString("LOD Distance/") + kSlotNames[s]]->setText(floatText(r.slotMax[std::size_t(s)]));
    fields_["LOD Distance/LOD1 Min"]->setText(floatText(r.lod1.min));
    fields_["LOD Distance/LOD1 Max"]->setText(floatText(r.lod1.max));
}

namespace {

// A typed field: refused by name when it is not a number.
std::optional<double> number(QLineEdit* e, const QString& name, Ui& ui) {
    auto v = parseWholeDecimal(e->text().trimmed().toStdString());
    if (!v)
        ui.message("\"" + name.toStdString() + "\" must be a number.", "Data Base Utility", Icon::Warning);
    return v;
}

} // namespace

// Reads the four fields in order and stops at the first bad one, so at most one warning shows.
// bubble and deagg are assigned only after bubbleDeaggRangeProblem accepts the pair.
bool DBUUtilityDlg::readBubbleDeagg(const QString& group, DistanceRange& bubble, DeaggRange& deagg) {
    auto bMin = number(fields_[group + "/Bubble Min"], "Bubble Dist (ft) Min", ui_);
    if (!bMin) return false;
    auto bMax = number(fields_[group + "/Bubble Max"], "Bubble Dist (ft) Max", ui_);
    if (!bMax) return false;
    auto dMin = number(fields_[group + "/Deagg Min"], "Deagg Dist (mi) Min", ui_);
    if (!dMin) return false;
    auto dMax = number(fields_[group + "/Deagg Max"], "Deagg Dist (mi) Max", ui_);
    if (!dMax) return false;
    DistanceRange b{float(*bMin), float(*bMax)};
    // Clamping to ±1e9 keeps the conversion to int in range; 5000000000000 becomes 1000000000.
    DeaggRange d{int(std::clamp(*dMin, -1e9, 1e9)), int(std::clamp(*dMax, -1e9, 1e9))};
    if (auto problem = bubbleDeaggRangeProblem(b, d)) {
        ui_.message(problem->text, problem->title, Icon::Error);
        return false;
    }
    bubble = b;
    deagg = d;
    return true;
}

void DBUUtilityDlg::checkByClass() {
    DbuRanges& r = ws_.dbuRanges;
    // Accepted ranges go straight into ws_.dbuRanges, so they stay for the run even if a clamp
    // later stops.
    if (!readBubbleDeagg("By Class", r.classBubble, r.classDeagg)) return;
    const QString chosen = choices_["By Class"]->currentText();
    DbuCounters counters;
    // For all classes, the flag passed is true for every class but the last, and a false result
    // from clampBubbleDeagg ends the loop.
    if (chosen.startsWith("!")) {
        for (int c = 0; c < kClassCodeNames; ++c)
            if (!clampBubbleDeagg(ws_.classes, ws_.settings, r, c, -1, c < kClassCodeNames - 1, counters,
                                  ui_))
                break;
        return;
    }
    // A single class is found by comparing names, and every code whose name matches is checked.
    for (int c = 0; c < kClassCodeNames; ++c)
        if (QString::fromStdString(classCodeName(c)) == chosen)
            clampBubbleDeagg(ws_.classes, ws_.settings, r, c, -1, false, counters, ui_);
}

void DBUUtilityDlg::checkByFileType() {
    DbuRanges& r = ws_.dbuRanges;
    if (!readBubbleDeagg("By File Type", r.typeBubble, r.typeDeagg)) return;
    const QString chosen = choices_["By File Type"]->currentText();
    DbuCounters counters;
    // With the all entry, every file type 0..5 runs and the flag is true for 0..4. Otherwise, only
    // the type whose name matches runs.
    for (int t = 0; t < 6; ++t) {
        const bool all = chosen.startsWith("!");
        if (!all && QString::fromStdString(fileTypeName(t)) != chosen) continue;
        if (!clampBubbleDeagg(ws_.classes, ws_.settings, r, -1, t, all && t < 5, counters, ui_)) break;
    }
}

void DBUUtilityDlg::checkLodDistances() {
    DbuRanges& r = ws_.dbuRanges;
    // The slot values are collected locally, so ws_.dbuRanges changes only once every field parses
    // and lodRangeProblem accepts them.
    std::array<float, kClassParentSlots> slotMax{};
    for (int s = 0; s < kClassParentSlots; ++s) {
        auto v = number(fields_[QString("LOD Distance/") + kSlotNames[s]], kSlotNames[s], ui_);
        if (!v) return;
        slotMax[std::size_t(s)] = float(*v);
    }
    auto lo = number(fields_["LOD Distance/LOD1 Min"], "LOD1 Minimum", ui_);
    if (!lo) return;
    auto hi = number(fields_["LOD Distance/LOD1 Max"], "LOD1 Maximum", ui_);
    if (!hi) return;
    DistanceRange lod1{float(*lo), float(*hi)};
    if (auto problem = lodRangeProblem(slotMax, lod1)) {
        ui_.message(problem->text, problem->title, Icon::Error);
        return;
    }
    r.slotMax = slotMax;
    r.lod1 = lod1;
    const QString chosen = choices_["LOD Distance"]->currentText();
    DbuCounters counters;
    for (int t = 0; t < 6; ++t) {
        const bool all = chosen.startsWith("!");
        if (!all && QString::fromStdString(fileTypeName(t)) != chosen) continue;
        // Unlike the Bubble and Deagg checks, which take the settings, this clamp takes ws_.hdr
        // along with the class table.
        if (!clampLodDistances(ws_.classes, ws_.hdr, r, -1, t, all && t < 5, counters, ui_)) break;
    }
}

} // namespace ns
