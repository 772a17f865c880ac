/*
 * Builds the "Batch Node Change" dialog. Its controls are found again by object name: named sets
 * each name, and edit, control and textureList look the names up with findChild, so every name set
 * here must match those that settings and the handlers ask for. settings reads the controls into a
 * BatchSettings. change applies those settings through batchNodeChange and closes with 1; join
 * runs joinVectorsAsked and closes with 0, as Cancel does. The "Select" buttons and texture lists
 * only write numbers into the edits. The model, header, renumber list and ui are held by reference
 * and must outlive the dialog.
 */
#include "lodediting/ui/NodeChangerDlg.h"

#include "database/PickHeaderColor.h"
#include "lodediting/ui/ChangePolyTypeDlg.h"
#include "lodmodel/Verify.h"
#include "platform/NumberText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>

namespace ns {

namespace {

// Returns the same pointer with its own type kept, so a widget can be created, named and added to
// a layout in one expression.
template <typename B> B* named(B* b, const QString& name) {
    b->setObjectName(name);
    return b;
}

// Node 0's textures when the model is non-empty and node 0 is the Root; otherwise a static empty
// vector, so the reference returned always stays valid.
const std::vector<int32_t>& rootTextures(const LodModel& m) {
    static const std::vector<int32_t> none;
    return !m.empty() && m.nodes[0].kind() == NodeKind::Root ? m.nodes[0].textures : none;
}

} // namespace

NodeChangerDlg::NodeChangerDlg(LodModel& model, const HdrFile& hdr, std::vector<int> selection,
                               const RenumberList& list, Ui& ui, QWidget* parent)
    : QDialog(parent), model_(model), hdr_(hdr), selection_(std::move(selection)), list_(list), ui_(ui),
      run_([](QDialog& d) { return d.exec(); }) {
    setObjectName("NodeChangerDlg");
    setWindowTitle("Batch Node Change");

    // Which nodes take part, and the kind they may become.
    auto* typeBox = new QGroupBox("Node Type", this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    filter_ = new QButtonGroup(this);
    // One table drives both the filter radios and the kind radios, so "filter/X" and "kind/X"
    // always use the same suffixes.
    const std::pair<const char*, const char*> kinds[] = {
        {"PrimT", "PrimT"}, {"LitPrim", "LitPrim"}, {"Culled", "Culled"}};
    for (auto [name, caption] : kinds)
        filter_->addButton(named(new QRadioButton(caption, this), QString("filter/") + name));
    filter_->addButton(named(new QRadioButton("Any (PT, LP, CP)", this), "filter/Any"));
    for (QAbstractButton* b : filter_->buttons())
        typeLayout->addWidget(b);
    // "Any" starts checked, so by default no node kind is filtered out.
    control("filter/Any")->setChecked(true);

    auto* kindBox = new QGroupBox(this);
    auto* kindLayout = new QVBoxLayout(kindBox);
    auto* changeType = named(new QCheckBox("Change Type To:", this), "changeType");
    kindLayout->addWidget(changeType);
    auto* kindGroup = new QButtonGroup(this);
    for (auto [name, caption] : kinds) {
        auto* b = named(new QRadioButton(caption, this), QString("kind/") + name);
        // The kind radios start disabled; changeTypeToggled enables them only while "Change Type
        // To:" is checked.
        b->setEnabled(false);
        kindGroup->addButton(b);
        kindLayout->addWidget(b);
    }
    // PrimT starts checked, so a target kind is always chosen.
    control("kind/PrimT")->setChecked(true);
    connect(changeType, &QCheckBox::toggled, this, &NodeChangerDlg::changeTypeToggled);

    auto* options = new QVBoxLayout;
    options->addWidget(named(new QCheckBox("Reverse Vertices Order", this), "reverse"));
    options->addWidget(named(new QCheckBox("Add Unique Shader Normals", this), "uniqueNormals"));

    // The from/to edits, each starting at -1.
    auto* grid = new QGridLayout;
    // Puts a caption, a "from" edit, a middle label and a "to" edit on one grid row. The pairs use
    // rows 0, 2 and 4, which leaves rows 1, 3 and 5 for the texture lists and "Select" buttons
    // placed under them.
    auto pair = [&](int row, const char* caption, const QString& from, const QString& to,
                    const char* middle) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(named(new QLineEdit("-1", this), from), row, 1);
        grid->addWidget(new QLabel(middle, this), row, 2);
        grid->addWidget(named(new QLineEdit("-1", this), to), row, 3);
    };
    pair(0, "Change Texture", "textureFrom", "textureTo", "to     (-1 = all)");
    pair(2, "Change Color", "colorFrom", "colorTo", "to     (-1 = all)");
    pair(4, "Change pType", "typeFrom", "typeTo", "to     (-1 = all)");
    // The vertex pair is laid out by hand because it has its own "From #" and "To #" labels on row
    // 7 and a note on row 8.
    grid->addWidget(new QLabel("Change Vert#", this), 6, 0);
    grid->addWidget(new QLabel("From #", this), 7, 0);
    grid->addWidget(named(new QLineEdit("-1", this), "vertexFrom"), 7, 1);
    grid->addWidget(new QLabel("To #", this), 7, 2);
    grid->addWidget(named(new QLineEdit("-1", this), "vertexTo"), 7, 3);
    grid->addWidget(new QLabel("From = To    No Change ", this), 8, 1, 1, 3);

    // The Root's table is read once to fill both lists; the selection handler reads it again when
    // a row changes.
    const std::vector<int32_t>& textures = rootTextures(model_);
    for (int column : {1, 3}) {
        const QString name = column == 1 ? "textureFrom" : "textureTo";
        auto* view = named(new QListWidget(this), name + "/list");
        view->setMaximumHeight(80);
        for (std::size_t k = 0; k < textures.size(); ++k)
            view->addItem(QString("(%1) %2").arg(k).arg(textures[k]));
        // A row change writes the row, which is the local index, into the matching edit, not the
        // global number: picking "(2) 117" sets "2". A row whose entry is negative or outside the
        // table leaves the edit unchanged.
        connect(view, &QListWidget::currentRowChanged, this, [this, name](int row) {
            const std::vector<int32_t>& t = rootTextures(model_);
            if (row >= 0 && std::size_t(row) < t.size() && t[std::size_t(row)] >= 0)
                edit(name)->setText(QString::number(row));
        });
        grid->addWidget(view, 1, column);
    }
    // The colour "Select" buttons go on row 3 under the colour edits and the type ones on row 5
    // under the type edits. For example, row 3, column 3 gives the name "colorTo" and the button
    // "colorTo/select".
    for (int row : {3, 5}) {
        for (int column : {1, 3}) {
            const QString name = QString(row == 3 ? "color" : "type") + (column == 1 ? "From" : "To");
            auto* select = named(new QPushButton("Select", this), name + "/select");
            grid->addWidget(select, row, column);
            if (row == 3)
                connect(select, &QPushButton::clicked, this, [this, name] { selectColor(name); });
            else
                connect(select, &QPushButton::clicked, this, [this, name] { selectType(name); });
        }
    }

    auto* listBox = new QVBoxLayout;
    auto* processList = named(new QCheckBox("Process List", this), "processList");
    // "Process List" can be checked only when processListAllowed accepts the list; the pairs are
    // listed whether it does or not.
    processList->setEnabled(processListAllowed(list_));
    pairs_ = new QListWidget(this);
    pairs_->setMaximumHeight(80);
    // Each pair is shown as "from to to", for example "5 to 9".
    for (const auto& [from, to] : list_)
        pairs_->addItem(QString("%1 to %2").arg(from).arg(to));
    listBox->addWidget(processList);
    listBox->addWidget(pairs_);

    auto* buttons = new QHBoxLayout;
    auto* changeButton = named(new QPushButton("Change", this), "change");
    auto* cancel = named(new QPushButton("Cancel", this), "cancel");
    auto* joinButton = named(new QPushButton("Join Close Vectors", this), "join");
    connect(changeButton, &QPushButton::clicked, this, &NodeChangerDlg::change);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(joinButton, &QPushButton::clicked, this, &NodeChangerDlg::join);
    buttons->addWidget(changeButton);
    buttons->addWidget(joinButton);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* top = new QHBoxLayout;
    top->addWidget(typeBox);
    top->addWidget(kindBox);
    top->addLayout(options);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(listBox);
    layout->addLayout(buttons);
}

QLineEdit* NodeChangerDlg::edit(const QString& name) const {
    return findChild<QLineEdit*>(name);
}

QAbstractButton* NodeChangerDlg::control(const QString& name) const {
    return findChild<QAbstractButton*>(name);
}

QListWidget* NodeChangerDlg::textureList(const QString& name) const {
    return findChild<QListWidget*>(name + "/list");
}

void NodeChangerDlg::changeTypeToggled(bool on) {
    for (const char* k : {"kind/PrimT", "kind/LitPrim", "kind/Culled"})
        control(k)->setEnabled(on);
    QAbstractButton* any = control("filter/Any");
    if (on) {
        // A group of exclusive radio buttons keeps one checked unless told otherwise.
        filter_->setExclusive(false);
        any->setChecked(false);
        filter_->setExclusive(true);
        any->setEnabled(false);
    } else {
        // Unchecking the box restores "Any" as the filter and drops any kind filter picked
        // meanwhile.
        any->setEnabled(true);
        any->setChecked(true);
    }
}

// The edits are read in the order listed. The first one that is not a whole number, or lies
// outside int32_t (for example 3000000000), stops the read: it beeps, then focuses and selects
// that edit so the user sees which one failed. Edits before it may already have been parsed, but s
// is discarded.
std::optional<BatchSettings> NodeChangerDlg::settings() {
    BatchSettings s;
    const std::pair<const char*, int32_t*> edits[] = {
        {"textureFrom", &s.textureFrom}, {"textureTo", &s.textureTo}, {"colorFrom", &s.colorFrom},
        {"colorTo", &s.colorTo},         {"typeFrom", &s.typeFrom},   {"typeTo", &s.typeTo},
        {"vertexFrom", &s.vertexFrom},   {"vertexTo", &s.vertexTo}};
    for (auto [name, target] : edits) {
        auto v = parseWholeInteger(edit(name)->text().toStdString());
        if (!v || *v < INT32_MIN || *v > INT32_MAX) {
            ui_.beep(Beep::Warning);
            edit(name)->setFocus();
            edit(name)->selectAll();
            return std::nullopt;
        }
        *target = int32_t(*v);
    }
    // The first checked filter radio wins; with none checked the result is NodeFilter::Any.
    s.filter = control("filter/PrimT")->isChecked()     ? NodeFilter::PT
               : control("filter/LitPrim")->isChecked() ? NodeFilter::LP
               : control("filter/Culled")->isChecked()  ? NodeFilter::CP
                                                        : NodeFilter::Any;
    s.changeKind = control("changeType")->isChecked();
    // kindTo is filled even when changeKind is false, so batchNodeChange must check changeKind
    // before using it.
    s.kindTo = control("kind/LitPrim")->isChecked()  ? NodeKind::LP
               : control("kind/Culled")->isChecked() ? NodeKind::CP
                                                     : NodeKind::PT;
    s.reverse = control("reverse")->isChecked();
    s.uniqueNormals = control("uniqueNormals")->isChecked();
    s.useList = control("processList")->isChecked();
    return s;
}

void NodeChangerDlg::selectColor(const QString& name) {
    auto v = parseWholeInteger(edit(name)->text().toStdString());
    // Anything that is not a whole number from 0 to INT32_MAX, including the default "-1", is
    // passed to the header lookup as -1.
    const int number = v && *v >= 0 && *v <= INT32_MAX ? int(*v) : -1;
    const ColorBytes c = headerColorBytes(hdr_, number);
    const int chosen = PickHeaderColor(hdr_, c.red, c.green, c.blue, c.alpha, ui_);
    // A negative result from the picker leaves the edit as it was.
    if (chosen >= 0) edit(name)->setText(QString::number(chosen));
}

void NodeChangerDlg::selectType(const QString& name) {
    // The type dialog always opens from type 0, not from the type in the edit.
    ChangePolyTypeDlg dialog(0, this);
    if (run_(dialog) != QDialog::Accepted) return;
    const std::optional<int32_t> type = dialog.newType();
    // A result of 0, or no type at all, is not written, so the edit keeps its value.
    if (type && *type != 0) edit(name)->setText(QString::number(*type));
}

void NodeChangerDlg::change() {
    std::optional<BatchSettings> s = settings();
    if (!s) return;
    // The smaller of the header's declared count and the colours it holds: a count of 256 with 200
    // colours held gives 200.
    const int colorCount = int(std::min<std::size_t>(hdr_.colorCount, hdr_.colors.size()));
    batchNodeChange(model_, selection_, *s, colorCount, list_, ui_);
    // The dialog closes with 1 once the settings parse, whatever batchNodeChange did with them.
    done(1);
}

void NodeChangerDlg::join() {
    // The dialog closes with 0 whatever joinVectorsAsked did, the same code that Cancel gives.
    joinVectorsAsked(model_, selection_, ui_);
    done(0);
}

} // namespace ns
