/*
 * Builds the non-modal palette of switch and DOF check buttons, plus a row for the animation, and
 * keeps them in step with the LodEditor. A button click, an "All" press or an Animate toggle first
 * changes state in the editor. sync then reads that state back into the buttons, and redraw is
 * emitted so the owner repaints. The editor's state is the source of truth and the buttons only
 * mirror it. The timer runs only while Animate is checked; each timeout calls tick, which redraws
 * only when animateTick reports a change.
 */
#include "lodediting/ui/DOFnSwitchesDlg.h"

#include "lodediting/NodeDialogs.h"
#include "lodediting/ui/NodeDialogsUi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace ns {

DOFnSwitchesDlg::DOFnSwitchesDlg(LodEditor& editor, Ui& ui, QWidget* parent)
    : QDialog(parent), editor_(editor), ui_(ui) {
    setObjectName("DOFnSwitchesDlg");
    setWindowTitle("DOFs & Switches");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    // Builds one group box holding count check buttons, ten to a grid row: button n goes to row n
    // / 10, column n % 10, so switch 23 sits at row 2, column 3. The "All" button takes the row
    // after the last one used, spanning three columns: (30 + 9) / 10 = row 3 for the switches and
    // (46 + 9) / 10 = row 5 for the DOFs.
    auto group = [&](const char* title, int count, std::vector<QCheckBox*>& into, QPushButton*& all,
                     bool isDof) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        grid->setSpacing(2);
        for (int n = 0; n < count; ++n) {
            auto* b = new QCheckBox(QString::number(n), box);
            into.push_back(b);
            grid->addWidget(b, n / 10, n % 10);
            // n and isDof are captured by value, so each button keeps its own number after the
            // loop ends.
            connect(b, &QCheckBox::clicked, this, [this, n, isDof](bool on) {
                // While animating a button chooses the DOF or switch under test and stays on.
                if (editor_.animation().on) {
                    if (isDof)
                        editor_.chooseTestDof(n);
                    else
                        editor_.chooseTestSwitch(n);
                } else if (isDof) {
                    editor_.setDofVisible(n, on);
                } else {
                    editor_.setSwitchVisible(n, on);
                }
                // The buttons are set again from the editor rather than trusted as clicked,
                // because the editor's options decide what is checked; during animation that
                // includes the test number.
                sync();
                Q_EMIT redraw();
            });
        }
        all = new QPushButton("All Off", box);
        grid->addWidget(all, (count + 9) / 10, 0, 1, 3);
        connect(all, &QPushButton::clicked, this, [this, all, isDof] {
            // The caption says which way the press goes. The button starts as "All Off", so the
            // first press hides all of them and the caption flips to "All On"; presses then
            // alternate.
            const bool on = all->text() == "All On";
            if (isDof)
                editor_.setAllDofs(on);
            else
                editor_.setAllSwitches(on);
            all->setText(on ? "All Off" : "All On");
            sync();
            Q_EMIT redraw();
        });
        layout->addWidget(box);
    };
    // The switches are built first, so their group sits above the DOFs in the layout.
    group("Switches", kSwitchButtons, switches_, allSwitches_, false);
    group("DOFs", kDofButtons, dofs_, allDofs_, true);

    auto* row = new QHBoxLayout;
    animate_ = new QCheckBox("Animate", this);
    max_ = new QLineEdit("30.0", this);
    min_ = new QLineEdit("-30.0", this);
    reference_ = new QPushButton("DOF && Switches", this);
    row->addWidget(animate_);
    row->addWidget(new QLabel("Max", this));
    row->addWidget(max_);
    row->addWidget(new QLabel("Min", this));
    row->addWidget(min_);
    row->addWidget(reference_);
    layout->addLayout(row);

    timer_ = new QTimer(this);
    timer_->setInterval(kAnimateMs);
    connect(timer_, &QTimer::timeout, this, &DOFnSwitchesDlg::tick);
    connect(animate_, &QCheckBox::toggled, this, [this](bool on) {
        // The edits' raw text is handed over as strings and the editor does its own parsing; the
        // lines below then show the values it settled on.
        editor_.setAnimate(on, max_->text().toStdString(), min_->text().toStdString());
        if (on) {
            // The values in use, as read (or the defaults that replaced them).
            max_->setText(QString::asprintf("%4.1f", double(editor_.animation().maxDegrees)));
            min_->setText(QString::asprintf("%4.1f", double(editor_.animation().minDegrees)));
            timer_->start();
        } else {
            timer_->stop();
        }
        sync();
        Q_EMIT redraw();
    });
    connect(reference_, &QPushButton::clicked, this, [this] {
        // The reference text is rebuilt from the model on every press, so it reflects the current
        // LOD. The exec hook, when set, runs the dialog in place of a modal exec.
        DOFnSwitchesRefDlg d(QString::fromStdString(dofSwitchReference(editor_.model())), this);
        exec ? exec(d) : d.exec();
    });
    // This first sync sets each button's enabled and checked state before the dialog is ever
    // shown.
    sync();
}

void DOFnSwitchesDlg::tick() {
    // The step may change nothing; repainting happens only when the editor says the picture moved.
    if (editor_.animateTick()) Q_EMIT redraw();
}

void DOFnSwitchesDlg::sync() {
    const DrawOptions& o = editor_.options();
    for (int n = 0; n < kSwitchButtons; ++n) {
        // The blocker lives for one loop pass, so only this button's signals are held while its
        // state is written.
        QSignalBlocker block(switches_[std::size_t(n)]);
        const bool present = editor_.switchPresent(n);
        switches_[std::size_t(n)]->setEnabled(present);
        // An absent number's button is disabled and unchecked whatever the options hold. A present
        // one is checked when it is marked visible or is the switch under test.
        switches_[std::size_t(n)]->setChecked(present &&
                                              (o.switchVisible[std::size_t(n)] || o.testSwitch == n));
    }
    for (int n = 0; n < kDofButtons; ++n) {
        QSignalBlocker block(dofs_[std::size_t(n)]);
        const bool present = editor_.dofPresent(n);
        // The same rule applies to the DOF buttons, with dofVisible and testDof in place of the
        // switch fields.
        dofs_[std::size_t(n)]->setEnabled(present);
        dofs_[std::size_t(n)]->setChecked(present && (o.dofVisible[std::size_t(n)] || o.testDof == n));
    }
}

} // namespace ns
