/*
 * A read-only LOD data panel. It has a LOD group of ten fields and a Database group of four,
 * beside a two-column grid of seven buttons. Fields and buttons are stored by label or caption.
 * refresh() takes all fourteen texts from lodDataTexts in one pass and writes them under the same
 * labels, so each label must match exactly in both places. Buttons with a command id forward it to
 * the host. Select LOD is handled here and loads the chosen LOD through the host.
 */
#include "shell/ui/LodDataDialog.h"

#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/LodDataFields.h"
#include "shell/MenuTable.h"
#include "shell/ui/ReadOnlyField.h"
#include "shell/ui/ShellHost.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ns {

LodDataDialog::LodDataDialog(ShellHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("LODDataDialog");
    auto* lodBox = new QGroupBox("LOD", this);
    auto* lodForm = new QFormLayout(lodBox);
    for (const char* label : {"LOD #:", "Parent:", "Name:", "DOFs:", "Switches:", "LOD Offset:", "LOD Size:",
                              "Textures:", "Vectors:", "Normals:"})
        addField(lodForm, label);
    auto* lastBox = new QGroupBox("Database", this);
    auto* lastForm = new QFormLayout(lastBox);
    for (const char* label : {"Last LOD #:", "Last Parent #:", "Last CT #:", "Last Texture #:"})
        addField(lastForm, label);

    auto* buttons = new QGridLayout;
    struct Entry {
        const char* caption;
        int commandId; // 0: handled here
    };
    const Entry entries[] = {{"Open LOD File...", cmd::OpenModelFile},
                             {"Select LOD...", 0},
                             {"Add New LOD...", cmd::NewModel},
                             {"Save LOD As...", cmd::SaveModelAs},
                             {"Edit LOD...", cmd::OpenLodEditor},
                             {"GoTo...", cmd::GoTo},
                             {"Exit  NS", cmd::Exit}};
    int i = 0;
    for (const Entry& e : entries) {
        QPushButton* b = addButton(e.caption);
        if (e.commandId != 0) {
            // A button whose command was not built is disabled but still placed and connected.
            b->setEnabled(commandBuilt(e.commandId));
            int id = e.commandId;
            connect(b, &QPushButton::clicked, this, [this, id] { host_.command(id); });
        }
        // Two buttons per row: indices 0 and 1 fill row 0, and the seventh (Exit) sits alone in
        // row 3, column 0.
        buttons->addWidget(b, i / 2, i % 2);
        ++i;
    }
    // Select LOD has id 0, so it got no host connection above and is wired here to the local
    // handler.
    connect(buttons_["Select LOD..."], &QPushButton::clicked, this, &LodDataDialog::onSelectLod);

    auto* right = new QVBoxLayout;
    right->addWidget(lastBox);
    right->addLayout(buttons);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lodBox);
    layout->addLayout(right);
}

QLineEdit* LodDataDialog::addField(QFormLayout* form, const QString& label) {
    auto* e = new QLineEdit(this);
    makeReadOnlyField(e);
    e->setMinimumWidth(150);
    form->addRow(label, e);
    // Labels are the map keys, so each label must be unique across both groups.
    fields_[label] = e;
    return e;
}

QPushButton* LodDataDialog::addButton(const QString& caption) {
    auto* b = new QPushButton(caption, this);
    buttons_[caption] = b;
    return b;
}

QLineEdit* LodDataDialog::field(const QString& label) const {
    auto it = fields_.find(label);
    // An unknown label returns null instead of adding an entry.
    return it == fields_.end() ? nullptr : it->second;
}

QPushButton* LodDataDialog::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

void LodDataDialog::refresh() {
    LodDataTexts t = lodDataTexts(host_.workspace());
    const std::pair<const char*, const std::string*> values[] = {
        {"LOD #:", &t.lodNumber},    {"Parent:", &t.parent},
        {"Name:", &t.name},          {"DOFs:", &t.dofs},
        {"Switches:", &t.switches},  {"LOD Offset:", &t.lodOffset},
        {"LOD Size:", &t.lodSize},   {"Textures:", &t.textures},
        {"Vectors:", &t.vectors},    {"Normals:", &t.normals},
        {"Last LOD #:", &t.lastLod}, {"Last Parent #:", &t.lastParent},
        {"Last CT #:", &t.lastCt},   {"Last Texture #:", &t.lastTexture}};
    // operator[] would insert a null entry for a label the constructor did not create, so every
    // label listed here must also be built there.
    for (auto [label, text] : values)
        fields_[label]->setText(QString::fromStdString(*text));
}

void LodDataDialog::onSelectLod() {
    int n = askLodNumber(host_.workspace(), host_.ui());
    // A negative result means no LOD was chosen, and nothing is loaded.
    if (n >= 0) host_.loadLod(n);
}

} // namespace ns
