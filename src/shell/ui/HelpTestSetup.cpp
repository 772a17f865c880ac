/*
 * Lays out the modeless "Model Database Setup" wizard: five numbered steps, each an instruction
 * above a button and a status label, plus Close. Each step button calls one SetupWizard member
 * with the host's workspace and ui. It then copies the wizard's parent into the host's browser
 * state when there is one, and calls update(). update() takes the enabled state of three buttons
 * and every status text from the wizard, so the wizard holds the step state and the dialog mirrors
 * it. Buttons and labels are kept by caption.
 */
#include "shell/ui/HelpTestSetup.h"

#include "session/Workspace.h"
#include "shell/ui/ShellHost.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace ns {

HelpTestSetup::HelpTestSetup(ShellHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName("HelpTestSetup");
    setWindowTitle("Model Database Setup");
    setModal(false);
    auto* grid = new QGridLayout(this);
    struct Step {
        const char* instruction;
        const char* caption;
    };
    const Step steps[] = {
        {"1. Append a new parent record, or select one to change.", "Append/Select a Parent..."},
        {"2. Append the most detailed LOD from a file, or select one; it is loaded.",
         "Append/Select LOD1..."},
        {"3. Append or select each lower-detail LOD with its switch distance.",
         "Append/Select LoRez LOD(s)..."},
        {"4. Take the radius, hit box and slots from the loaded LOD1 and save.", "Update Parent Record..."},
        {"5. Add or replace the textures the models use.", "Add/Replace Texture(s)..."},
    };
    int row = 0;
    for (const Step& s : steps) {
        // The instruction spans three columns of this row. Its button and status sit in columns 1
        // and 2 of the row below, so step 3 uses rows 4 and 5.
        grid->addWidget(new QLabel(s.instruction, this), row, 0, 1, 3);
        auto* b = new QPushButton(s.caption, this);
        buttons_[s.caption] = b;
        auto* label = new QLabel(this);
        label->setMinimumWidth(90);
        shown_[s.caption] = label;
        grid->addWidget(b, row + 1, 1);
        grid->addWidget(label, row + 1, 2);
        row += 2;
    }
    auto* close = new QPushButton("Close", this);
    buttons_["Close"] = close;
    // Close goes in the row after the last step (row 10), under the status column.
    grid->addWidget(close, row, 2);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // run turns a SetupWizard member pointer into a click handler. The member's bool result is
    // ignored and the display is refreshed either way.
    auto run = [this](bool (SetupWizard::*step)(Workspace&, Ui&)) {
        return [this, step] {
            (wizard_.*step)(host_.workspace(), host_.ui());
            // Only a non-negative parent is copied, so a wizard without a parent leaves the
            // browser's choice unchanged.
            if (wizard_.parent() >= 0) host_.state().browserParent = wizard_.parent();
            update();
        };
    };
    connect(buttons_["Append/Select a Parent..."], &QPushButton::clicked, this,
            run(&SetupWizard::selectParent));
    connect(buttons_["Append/Select LOD1..."], &QPushButton::clicked, this, run(&SetupWizard::selectLod1));
    connect(buttons_["Append/Select LoRez LOD(s)..."], &QPushButton::clicked, this,
            run(&SetupWizard::addLoRez));
    connect(buttons_["Update Parent Record..."], &QPushButton::clicked, this,
            run(&SetupWizard::updateParent));
    connect(buttons_["Add/Replace Texture(s)..."], &QPushButton::clicked, this,
            run(&SetupWizard::addTextures));
    // Called once here so the starting enabled states and texts come from the new wizard.
    update();
}

QPushButton* HelpTestSetup::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

QLabel* HelpTestSetup::shown(const QString& caption) const {
    auto it = shown_.find(caption);
    return it == shown_.end() ? nullptr : it->second;
}

void HelpTestSetup::update() {
    // Only the LOD1, LoRez and Update buttons follow wizard state; the parent, textures and Close
    // buttons stay enabled.
    buttons_["Append/Select LOD1..."]->setEnabled(wizard_.lod1Enabled());
    buttons_["Append/Select LoRez LOD(s)..."]->setEnabled(wizard_.loRezEnabled());
    buttons_["Update Parent Record..."]->setEnabled(wizard_.updateEnabled());
    shown_["Append/Select a Parent..."]->setText(QString::fromStdString(wizard_.parentText));
    shown_["Append/Select LOD1..."]->setText(QString::fromStdString(wizard_.lod1Text));
    shown_["Append/Select LoRez LOD(s)..."]->setText(QString::fromStdString(wizard_.loRezText));
    shown_["Update Parent Record..."]->setText(QString::fromStdString(wizard_.updateText));
    shown_["Add/Replace Texture(s)..."]->setText(QString::fromStdString(wizard_.texturesText));
}

} // namespace ns
