/*
 * Builds the object browser: a class-table list on the left, filter radio buttons and class fields
 * in the middle, and parent-slot buttons with their number fields and navigation buttons on the
 * right. Every control is stored in edits_, buttons_ or filters_ under its template identifier,
 * which is also its object name, so the edit, button and filterButton lookups reach it. open and
 * refresh load the class table, then fillList rebuilds rows_ from filter_ and reselects the shell
 * state's currentCt. Selecting a row writes currentCt and shows that class. The Update buttons act
 * only on updateClass(), and filling_ mutes selection signals while the list is rebuilt.
 */
#include "shell/ui/FrontEndDlg.h"

#include "lodediting/ui/TextureViewerDlg.h"
#include "objectives/ObjectiveData.h"
#include "platform/qt/QtText.h"
#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/MenuTable.h"
#include "shell/ObjectivePrompt.h"
#include "shell/ui/ReadOnlyField.h"
#include "shell/ui/ShellHost.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ns {

namespace {

// Slot s pairs its caption with button FirstSlotButton+s and edit FirstSlotEdit+s; for example,
// slot 2 "Damaged" gives button 16003 and edit 16023.
const char* const kSlotCaptions[kClassParentSlots] = {
    "Normal", "Repaired", "Damaged", "Destroyed", "Left Destroyed", "Right Destoyed", "Both Destroyed"};

struct FilterButton {
    int id;
    const char* caption;
    int fileType; // unused by "View All"
};
// Order sets the grid place (row i/2, column i%2): View All is at (0,0), Vehicles at (0,1),
// Weapons at (1,0). onFilter copies fileType into filter_.
const FilterButton kFilterButtons[] = {{fe::ViewAll, "View All", 0},
                                       {fe::Vehicles, "Vehicles", kFilterVehicles},
                                       {fe::Weapons, "Weapons", kFilterWeapons},
                                       {fe::Objectives, "Objectives", kFilterObjectives},
                                       {fe::Features, "Features", kFilterFeatures},
                                       {fe::Units, "Units", kFilterUnits}};

} // namespace

// buildButtons must run after buildParentGroup, since it connects edits_[fe::FirstSlotEdit]. Run
// earlier, map operator[] would hand it a null pointer instead of the Normal slot's edit.
FrontEndDlg::FrontEndDlg(ShellHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("FrontEndDlg");
    buildList();
    auto* middle = new QVBoxLayout;
    middle->addWidget(buildViewGroup());
    middle->addWidget(buildDataGroup());
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(buildParentGroup());
    right->addWidget(buildButtons());
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(middle);
    layout->addLayout(right);
}

// Column 0 shows the CT number, and the same number is kept as Qt::UserRole data for selection and
// lookup. Header clicks sort rows_ through onHeaderClicked rather than through the tree's own
// sorting.
void FrontEndDlg::buildList() {
    list_ = new QTreeWidget(this);
    list_->setObjectName(QString::number(fe::List));
    list_->setColumnCount(2);
    list_->setHeaderLabels({"CT #", "Name"});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setSectionsClickable(true);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, 60);
    list_->setColumnWidth(1, 200);
    list_->setMinimumSize(300, 460);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &FrontEndDlg::onHeaderClicked);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &FrontEndDlg::onRowSelected);
}

QWidget* FrontEndDlg::buildViewGroup() {
    auto* box = new QGroupBox("View", this);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    int i = 0;
    for (auto [id, caption, fileType] : kFilterButtons) {
        auto* b = new QRadioButton(caption, box);
        b->setObjectName(QString::number(id));
        group->addButton(b, id);
        grid->addWidget(b, i / 2, i % 2);
        filters_[id] = b;
        ++i;
    }
    // idClicked passes the id given in addButton, which is the template identifier onFilter
    // compares against.
    connect(group, &QButtonGroup::idClicked, this, &FrontEndDlg::onFilter);
    return box;
}

QWidget* FrontEndDlg::buildDataGroup() {
    auto* box = new QGroupBox("Data", this);
    auto* form = new QFormLayout(box);
    // Rows appear in this order. Name is made read-only because onDataUpdate never reads it back.
    const std::pair<int, const char*> fields[] = {{fe::Name, "Name"},           {fe::Domain, "Domain"},
                                                  {fe::Class, "Class"},         {fe::Type, "Type"},
                                                  {fe::Subtype, "Subtype"},     {fe::Specific, "Specific"},
                                                  {fe::Mode, "Mode"},           {fe::FileType, "File Type"},
                                                  {fe::AltIndex, "Alt. Index"}, {fe::Record, "Record"}};
    for (auto [id, label] : fields) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QString::number(id));
        e->setMinimumWidth(170);
        if (id == fe::Name) makeReadOnlyField(e);
        form->addRow(label, e);
        edits_[id] = e;
    }
    auto* update = new QPushButton("Update", box);
    update->setObjectName(QString::number(fe::DataUpdate));
    buttons_[fe::DataUpdate] = update;
    connect(update, &QPushButton::clicked, this, &FrontEndDlg::onDataUpdate);
    form->addRow(QString(), update);
    return box;
}

QWidget* FrontEndDlg::buildParentGroup() {
    auto* box = new QGroupBox("Parents", this);
    auto* grid = new QGridLayout(box);
    // The slot buttons send OpenParentView, so they are usable only when that command was built.
    bool parentViewBuilt = commandBuilt(cmd::OpenParentView);
    for (int s = 0; s < kClassParentSlots; ++s) {
        auto* b = new QPushButton(kSlotCaptions[s], box);
        b->setObjectName(QString::number(fe::FirstSlotButton + s));
        b->setEnabled(parentViewBuilt);
        buttons_[fe::FirstSlotButton + s] = b;
        // s is captured by value so each button reports its own slot.
        connect(b, &QPushButton::clicked, this, [this, s] { onSlot(s); });
        auto* e = new QLineEdit(box);
        e->setObjectName(QString::number(fe::FirstSlotEdit + s));
        e->setMaximumWidth(80);
        edits_[fe::FirstSlotEdit + s] = e;
        grid->addWidget(b, s, 0);
        grid->addWidget(e, s, 1);
    }
    auto* update = new QPushButton("Update", box);
    update->setObjectName(QString::number(fe::ParentUpdate));
    buttons_[fe::ParentUpdate] = update;
    connect(update, &QPushButton::clicked, this, &FrontEndDlg::onParentUpdate);
    grid->addWidget(update, kClassParentSlots, 1);
    return box;
}

// Registers the button under its identifier but does not place it; the caller adds it to a layout.
QPushButton* FrontEndDlg::addButton(int id, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::number(id));
    buttons_[id] = b;
    return b;
}

QWidget* FrontEndDlg::buildButtons() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Returns a closure per command. Entries with commandId 0 are connected to member handlers
    // after the loop.
    auto send = [this](int commandId) { return [this, commandId] { host_.command(commandId); }; };
    struct Entry {
        int id;
        const char* caption;
        int commandId; // 0: handled here
    };
    const Entry entries[] = {{fe::OpenLod, "Open LOD", cmd::OpenModelFile},
                             {fe::SelectLod, "Select LOD", cmd::SelectModel},
                             {fe::GoTo, "Go To...", cmd::GoTo},
                             {fe::AppendTex, "Append Tex", cmd::AppendTexture},
                             {fe::SetupWizard, "Setup Wizard", 0},
                             {fe::Viewer, "3-D Viewer", 0},
                             {fe::ViewLodTex, "View LOD Tex", 0}};
    // Seven entries fill rows 0 to 3, two per row, and i ends at 7. The objective box then goes to
    // row (7+1)/2 = 4 and Exit to row 5, each spanning both columns.
    int i = 0;
    for (const Entry& e : entries) {
        QPushButton* b = addButton(e.id, e.caption);
        if (e.commandId != 0) {
            b->setEnabled(commandBuilt(e.commandId));
            connect(b, &QPushButton::clicked, this, send(e.commandId));
        }
        grid->addWidget(b, i / 2, i % 2);
        ++i;
    }
    connect(buttons_[fe::Viewer], &QPushButton::clicked, this, &FrontEndDlg::onViewer);
    // The tooltip follows every change to the Normal slot's text, including those made by
    // showClass and clearFields.
    connect(edits_[fe::FirstSlotEdit], &QLineEdit::textChanged, this, &FrontEndDlg::updateViewerTip);
    connect(buttons_[fe::SetupWizard], &QPushButton::clicked, this, &FrontEndDlg::onSetupWizard);
    // In developer mode the button switches install mode, which needs no other part.
    buttons_[fe::SetupWizard]->setEnabled(host_.workspace().settings.developerMenu ||
                                          commandBuilt(cmd::SetupWizard));
    connect(buttons_[fe::ViewLodTex], &QPushButton::clicked, this, &FrontEndDlg::onViewLodTex);

    auto* objective = new QGroupBox("Objective Editor", panel);
    auto* row = new QHBoxLayout(objective);
    QPushButton* edit = addButton(fe::Edit, "Edit");
    QPushButton* loadExport = addButton(fe::LoadExport, "Load Export");
    edit->setEnabled(false);
    connect(edit, &QPushButton::clicked, this, &FrontEndDlg::onEdit);
    loadExport->setEnabled(commandBuilt(cmd::LoadObjective));
    connect(loadExport, &QPushButton::clicked, this, send(cmd::LoadObjective));
    row->addWidget(edit);
    row->addWidget(loadExport);
    grid->addWidget(objective, (i + 1) / 2, 0, 1, 2);

    QPushButton* exitButton = addButton(fe::ExitNs, "Exit NS");
    connect(exitButton, &QPushButton::clicked, this, &FrontEndDlg::onExit);
    grid->addWidget(exitButton, (i + 1) / 2 + 1, 0, 1, 2);
    return panel;
}

// A load failure is reported by loadClassTableReporting and leaves the list untouched. With no
// current class yet, CT 1 is chosen. Edit is disabled after fillList, even when showClass enabled
// it for an objective.
bool FrontEndDlg::open() {
    Workspace& ws = host_.workspace();
    if (!loadClassTableReporting(ws.classes, ws.settings, host_.ui())) return false;
    setStartFilter();
    ShellState& s = host_.state();
    if (s.currentCt < 0) s.currentCt = 1;
    fillList();
    buttons_[fe::Edit]->setEnabled(false);
    return true;
}

// The filter stays as the user set it, except in objective mode, where it returns to Features.
void FrontEndDlg::refresh() {
    Workspace& ws = host_.workspace();
    if (!loadClassTableReporting(ws.classes, ws.settings, host_.ui())) return;
    if (objectiveMode()) setStartFilter();
    fillList();
}

bool FrontEndDlg::objectiveMode() const {
    return host_.viewExists(ViewObjectiveEditor) && host_.state().previousView == ViewObjectiveEditor;
}

// setChecked emits no idClicked, so onFilter does not run. filter_ is therefore set directly to
// match the checked button.
void FrontEndDlg::setStartFilter() {
    // Opened from the objective editor, the browser lists the features it places.
    filter_ = BrowserFilter{};
    if (objectiveMode()) {
        filter_.viewAll = false;
        filter_.fileType = kFilterFeatures;
        filters_[fe::Features]->setChecked(true);
    } else {
        filters_[fe::ViewAll]->setChecked(true);
    }
}

void FrontEndDlg::clearFields() {
    for (auto& [id, e] : edits_)
        e->clear();
}

// With filling_ set, the selection changes from clear and setCurrentItem do not reach
// onRowSelected. The class is shown only when its row is listed and its CT is in range. In
// objective mode the parent edits stay empty after clearFields.
void FrontEndDlg::fillList() {
    filling_ = true;
    clearFields();
    list_->clear();
    rows_ = listedClasses(host_.workspace().classes, filter_);
    QTreeWidgetItem* current = populate();
    filling_ = false;
    // The rows are in CT order again, so no column may claim to sort them.
    list_->header()->setSortIndicatorShown(false);
    int ct = host_.state().currentCt;
    if (ct >= 0 && ct < host_.workspace().classes.count() && current) showClass(ct, !objectiveMode());
    enableUpdates();
}

// Three conditions must all agree: a selected current item, a target from updateTarget, and that
// item's CT equal to the target. For example, a selected row of CT 5 with target 7 yields nothing.
std::optional<int> FrontEndDlg::updateClass() const {
    QTreeWidgetItem* item = list_->currentItem();
    if (!item || !item->isSelected()) return std::nullopt;
    auto ct = updateTarget(rows_, host_.state().currentCt, host_.workspace().classes.count());
    if (!ct || item->data(0, Qt::UserRole).toInt() != *ct) return std::nullopt;
    return ct;
}

void FrontEndDlg::enableUpdates() {
    bool on = updateClass().has_value();
    buttons_[fe::DataUpdate]->setEnabled(on);
    buttons_[fe::ParentUpdate]->setEnabled(on);
}

// Items are added in rows_ order. When the current class is filtered out, nothing is selected and
// null is returned.
QTreeWidgetItem* FrontEndDlg::populate() {
    QTreeWidgetItem* current = nullptr;
    for (const BrowserRow& r : rows_) {
        auto* item = new QTreeWidgetItem(list_, {QString::number(r.ct), q(r.name)});
        item->setData(0, Qt::UserRole, r.ct);
        if (r.ct == host_.state().currentCt) current = item;
    }
    if (current) {
        list_->setCurrentItem(current);
        list_->scrollToItem(current);
    }
    return current;
}

// Reads the widget rather than rows_, so the result is exactly what is displayed.
std::vector<BrowserRow> FrontEndDlg::rows() const {
    std::vector<BrowserRow> out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        out.push_back({item->data(0, Qt::UserRole).toInt(), item->text(1).toStdString()});
    }
    return out;
}

// Runs with filling_ false, so setCurrentItem triggers onRowSelected as a click would.
bool FrontEndDlg::selectCt(int ct) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == ct) {
            list_->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

// find is used so an unknown identifier gives nullptr instead of inserting an entry, as operator[]
// would.
QLineEdit* FrontEndDlg::edit(int id) const {
    auto it = edits_.find(id);
    return it == edits_.end() ? nullptr : it->second;
}

QPushButton* FrontEndDlg::button(int id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

QRadioButton* FrontEndDlg::filterButton(int id) const {
    auto it = filters_.find(id);
    return it == filters_.end() ? nullptr : it->second;
}

// entries is indexed without a range check; every caller checks ct against classes.count() first.
// With withParents false, the slot edits keep their text.
void FrontEndDlg::showClass(int ct, bool withParents) {
    const ClassTableEntry& e = host_.workspace().classes.entries[static_cast<std::size_t>(ct)];
    ClassFieldTexts t = classFieldTexts(e);
    const std::pair<int, const std::string*> fields[] = {
        {fe::Name, &t.name},    {fe::Domain, &t.domain},     {fe::Class, &t.classCode},
        {fe::Type, &t.type},    {fe::Subtype, &t.subtype},   {fe::Specific, &t.specific},
        {fe::Mode, &t.mode},    {fe::FileType, &t.fileType}, {fe::AltIndex, &t.altIndex},
        {fe::Record, &t.record}};
    for (auto [id, text] : fields)
        edits_[id]->setText(q(*text));
    if (withParents)
        for (int s = 0; s < kClassParentSlots; ++s)
            edits_[fe::FirstSlotEdit + s]->setText(q(t.parents[static_cast<std::size_t>(s)]));
    // Only objectives lead to the objective editor.
    buttons_[fe::Edit]->setEnabled(e.fileType == FileTypeObjective && commandBuilt(cmd::OpenObjectiveEditor));
}

// Clicking View All takes its checked state. Any other button turns viewAll off and takes that
// button's file type from kFilterButtons.
void FrontEndDlg::onFilter(int id) {
    if (id == fe::ViewAll) {
        filter_.viewAll = filters_[fe::ViewAll]->isChecked();
    } else {
        filter_.viewAll = false;
        for (const FilterButton& b : kFilterButtons)
            if (b.id == id) filter_.fileType = b.fileType;
    }
    fillList();
}

// rows_ is reordered in place and the list rebuilt without clearFields, so the shown fields stay.
// The indicator direction is read from sort_.ascending before click() runs. fillList hides the
// indicator again.
void FrontEndDlg::onHeaderClicked(int column) {
    bool ascending = sort_.ascending;
    sort_.click(rows_, column);
    filling_ = true;
    list_->clear();
    populate();
    filling_ = false;
    enableUpdates();
    list_->header()->setSortIndicatorShown(true);
    list_->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Selections made while filling are ignored. A CT outside the table changes nothing, but the
// Update buttons are still re-evaluated.
void FrontEndDlg::onRowSelected() {
    if (filling_) return;
    QTreeWidgetItem* item = list_->currentItem();
    if (item && item->isSelected()) {
        int ct = item->data(0, Qt::UserRole).toInt();
        if (ct >= 0 && ct < host_.workspace().classes.count()) {
            host_.state().currentCt = ct;
            showClass(ct, !objectiveMode());
        }
    }
    enableUpdates();
}

// Name is not sent. Stored refills the list from the table. NotWritten puts the stored values back
// into the fields.
void FrontEndDlg::onDataUpdate() {
    auto target = updateClass();
    if (!target) return;
    int ct = *target;
    Workspace& ws = host_.workspace();
    DataFieldInput in;
    const std::pair<int, std::string*> fields[] = {
        {fe::Domain, &in.domain},     {fe::Class, &in.classCode},   {fe::Type, &in.type},
        {fe::Subtype, &in.subtype},   {fe::Specific, &in.specific}, {fe::Mode, &in.mode},
        {fe::FileType, &in.fileType}, {fe::AltIndex, &in.altIndex}, {fe::Record, &in.record}};
    for (auto [id, text] : fields)
        *text = edits_[id]->text().toStdString();
    switch (updateClassData(ws.classes, ws.settings, ct, in, host_.ui())) {
    case ClassUpdate::Stored:
        fillList();
        break;
    case ClassUpdate::NotWritten:
        showClass(ct, true);
        break;
    case ClassUpdate::Refused:
        break; // the typed text stays for correcting
    }
}

// Only NotWritten restores the fields from the table. Any other result leaves the typed numbers
// shown.
void FrontEndDlg::onParentUpdate() {
    auto target = updateClass();
    if (!target) return;
    int ct = *target;
    Workspace& ws = host_.workspace();
    std::array<std::string, kClassParentSlots> in;
    for (int s = 0; s < kClassParentSlots; ++s)
        in[static_cast<std::size_t>(s)] = edits_[fe::FirstSlotEdit + s]->text().toStdString();
    if (updateClassParents(ws.classes, ws.settings, ct, in, host_.ui()) == ClassUpdate::NotWritten)
        showClass(ct, true);
}

// A slot text that gives no parent number beeps. Otherwise the parent and slot go into the shared
// state before OpenParentView is sent.
void FrontEndDlg::onSlot(int slot) {
    auto parent = slotParentNumber(edits_[fe::FirstSlotEdit + slot]->text().toStdString());
    if (!parent) {
        host_.ui().beep(Beep::Default);
        return;
    }
    host_.state().browserParent = *parent;
    host_.state().currentSlot = slot;
    host_.command(cmd::OpenParentView);
}

// Only the Normal slot is used. A missing number or a parent with no LOD (negative index) beeps
// instead of opening the viewer.
void FrontEndDlg::onViewer() {
    auto parent = leadingNumber(edits_[fe::FirstSlotEdit]->text().toStdString());
    int lod = parent ? firstLodOfParent(host_.workspace().hdr, *parent) : -1;
    if (lod < 0) {
        host_.ui().beep(Beep::Default);
        return;
    }
    host_.viewerLauncher().showLod(lod);
}

// Same check as onViewer. The Name field's text is passed along, and dialogs run through the host.
void FrontEndDlg::onViewLodTex() {
    auto parent = leadingNumber(edits_[fe::FirstSlotEdit]->text().toStdString());
    Workspace& ws = host_.workspace();
    if (!parent || firstLodOfParent(ws.hdr, *parent) < 0) {
        host_.ui().beep(Beep::Default);
        return;
    }
    openTextureViewerForParent(this, ws, host_.ui(), *parent, edits_[fe::Name]->text().toStdString(),
                               [this](QDialog& d) { return host_.execDialog(d); });
}

// No thumbnail gives an empty tip, which clears the previous picture. The path is HTML-escaped so
// characters such as quotes or ampersands cannot break the img markup.
void FrontEndDlg::updateViewerTip() {
    const Workspace& ws = host_.workspace();
    auto picture =
        parentThumbnail(ws.hdr, ws.settings.objectsFolder, edits_[fe::FirstSlotEdit]->text().toStdString());
    QString tip;
    if (picture) tip = "<img src=\"" + QString::fromStdString(picture->string()).toHtmlEscaped() + "\">";
    buttons_[fe::Viewer]->setToolTip(tip);
}

// Outside developer mode this sends the wizard command. In developer mode it toggles install mode
// and renames the button to show the new state.
void FrontEndDlg::onSetupWizard() {
    ShellState& s = host_.state();
    if (!host_.workspace().settings.developerMenu) {
        host_.command(cmd::SetupWizard);
        return;
    }
    s.installMode = !s.installMode;
    buttons_[fe::SetupWizard]->setText(s.installMode ? "Install Mode" : "Setup Wizard");
}

// The browser becomes the previous view so that switching back from the editor can return here.
void FrontEndDlg::onExit() {
    // Opened from the objective editor, "Exit NS" goes back to it.
    if (objectiveMode()) {
        ShellState& s = host_.state();
        s.previousView = s.currentView;
        s.currentView = ViewObjectiveEditor;
        host_.command(cmd::SwitchViews);
        return;
    }
    host_.command(cmd::Exit);
}

// The current class is checked again for range and objective file type before anything changes. A
// declined save prompt stops here, leaving the loaded objective as it is.
void FrontEndDlg::onEdit() {
    Workspace& ws = host_.workspace();
    ShellState& s = host_.state();
    int ct = s.currentCt;
    if (ct < 0 || ct >= ws.classes.count()) return;
    const ClassTableEntry& e = ws.classes.entries[std::size_t(ct)];
    if (e.fileType != FileTypeObjective) return;
    // The objective being edited is asked about before another one takes its place.
    if (!objectiveSavePrompt(ws, host_.ui())) return;
    // The chosen record replaces whatever was loaded, an export file's objective included.
    ReleaseObjective(ws.objective);
    s.objectiveCt = ct;
    s.objectiveRecord = int(e.recordIndex);
    s.objectiveName = e.name;
    host_.command(cmd::OpenObjectiveEditor);
}

} // namespace ns
