/*
 * Builds the options dialog from a ConversionSummary and turns its controls back into
 * ConversionOptions. DialogOptionsSource runs it through the runner it was given and hands
 * Convert3ds either the options or nothing for a cancel.
 */
#include "import/ui/Convert3DSOptionsDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ns {

Convert3DSOptionsDlg::Convert3DSOptionsDlg(const ConversionSummary& summary, QWidget* parent)
    : QDialog(parent) {
    setObjectName("Convert3DSOptionsDlg");
    setWindowTitle("3DS Conversion Options");
    auto* layout = new QVBoxLayout(this);

    auto* counts = new QFormLayout;
    const std::pair<const char*, int> rows[] = {{"Objects", summary.objects},
                                                {"Materials", summary.materials},
                                                {"Nodes", summary.nodes},
                                                {"Textures", summary.textures}};
    // Read-outs in the order Objects, Materials, Nodes, Textures; readOut takes the same index.
    for (std::size_t i = 0; i < 4; ++i) {
        readOuts_[i] = new QLabel(QString::number(rows[i].second), this);
        counts->addRow(rows[i].first, readOuts_[i]);
    }
    layout->addLayout(counts);

    textures_ = new QListWidget(this);
    for (const std::string& line : summary.textureLines)
        textures_->addItem(QString::fromStdString(line));
    // The first texture line starts selected when there is any.
    if (textures_->count() > 0) textures_->setCurrentRow(0);
    layout->addWidget(textures_);

    auto* colors = new QGroupBox(this);
    auto* colorLayout = new QVBoxLayout(colors);
    const char* captions[] = {"Single Color", "Vertice Color", "Single Color/Shade", "Vertice Color/Shade"};
    for (std::size_t i = 0; i < 4; ++i) {
        // The buttons exclude each other because they share the group box as parent; button i
        // stands for colour mode i, and mode 3 starts checked.
        modes_[i] = new QRadioButton(captions[i], colors);
        colorLayout->addWidget(modes_[i]);
    }
    modes_[3]->setChecked(true);
    layout->addWidget(colors);

    transparent_ = new QCheckBox("Transparent", this);
    clip_ = new QCheckBox("Clip", this);
    layout->addWidget(transparent_);
    layout->addWidget(clip_);

    auto* buttons = new QHBoxLayout;
    auto* accept = new QPushButton("Accept", this);
    auto* abort = new QPushButton("Abort", this);
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(accept);
    buttons->addWidget(abort);
    layout->addLayout(buttons);
}

ConversionOptions Convert3DSOptionsDlg::options() const {
    ConversionOptions o;
    for (std::size_t i = 0; i < 4; ++i)
        if (modes_[i]->isChecked()) o.colorMode = static_cast<int>(i);
    // 12 and 4 are what Convert3ds adds to a primitive type; Clip's 4 only reaches textured types.
    o.transparentAdd = transparent_->isChecked() ? 12 : 0;
    o.clipAdd = clip_->isChecked() ? 4 : 0;
    return o;
}

std::optional<ConversionOptions> DialogOptionsSource::choose(const ConversionSummary& summary) {
    Convert3DSOptionsDlg dialog(summary, parent_);
    // Anything but Accepted, Abort included, gives no options, which Convert3ds returns as -1.
    if (run_(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.options();
}

} // namespace ns
