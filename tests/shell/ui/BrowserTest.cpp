/*
 * Tests the class browser of a MainWindow built by EditorFixture. Filter buttons and column sorts
 * decide which class rows are listed, and selecting a class fills its fields from the class table.
 * The Data and Parent Update buttons write only their own bytes of Falcon4.ct; they refuse bad
 * input and show the values in memory again when the write fails. The Viewer and ViewLodTex
 * buttons follow the selected class's first parent to a LOD and beep for parent 0, and the Viewer
 * tooltip shows that LOD's thumbnail when one exists.
 */
#include "EditorFixture.h"
#include "lodediting/ui/TextureViewerDlg.h"

#include <QLabel>

#include "session/Workspace.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace ns;
using namespace ns::test;

namespace {

// Class numbers of the listed rows, in list order.
std::vector<int> cts(const std::vector<BrowserRow>& rows) {
    std::vector<int> out;
    for (const auto& r : rows)
        out.push_back(r.ct);
    return out;
}

// Names of the listed rows, in list order.
std::vector<std::string> names(const std::vector<BrowserRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.name);
    return out;
}

// Starts the main window on the fixture's header, so the browser is open and filled before each
// test body runs.
struct OpenBrowser : EditorFixture {
    OpenBrowser() { window->start(header()); }
    QString text(int id) { return browser().edit(id)->text(); }
};

} // namespace

TEST(Browser, FilterButtonsListTheirClasses) {
    OpenBrowser f;
    struct Case {
        int button;
        std::vector<int> cts;
    };
    // The fixture gives classes 0 to 7 the file types 5, 6, 3, 1, 4, 5, 0, 3, so each filter lists
    // the classes of one type. Class 6, of type 0, appears only under View All.
    const Case cases[] = {{fe::Vehicles, {0, 5}},   {fe::Weapons, {1}},
                          {fe::Objectives, {2, 7}}, {fe::Features, {3}},
                          {fe::Units, {4}},         {fe::ViewAll, {0, 1, 2, 3, 4, 5, 6, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        f.browser().filterButton(c.button)->click();
        EXPECT_TRUE(f.browser().filterButton(c.button)->isChecked());
        EXPECT_EQ(cts(f.browser().rows()), c.cts);
    }
}

TEST(Browser, NameHeaderSortsAscendingThenDescending) {
    OpenBrowser f;
    QHeaderView* header = f.browser().list()->header();
    // Column 1 holds the names, which here show a per-type prefix and the record index k % 4.
    // Class 6 has an empty name and sorts first; a second click reverses the order, and column 0
    // restores class order.
    Q_EMIT header->sectionClicked(1);
    auto up = names(f.browser().rows());
    EXPECT_EQ(up,
              (std::vector<std::string>{"", "fcd 3", "ocd 2", "ocd 3", "ucd 0", "vcd 0", "vcd 1", "wcd 1"}));
    Q_EMIT header->sectionClicked(1);
    auto down = names(f.browser().rows());
    EXPECT_EQ(down, std::vector<std::string>(up.rbegin(), up.rend()));
    Q_EMIT header->sectionClicked(0);
    EXPECT_EQ(cts(f.browser().rows()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(Browser, SelectingAClassShowsItsCodeNames) {
    OpenBrowser f;
    // The current class starts at 1.
    EXPECT_EQ(f.window->state().currentCt, 1);
    EXPECT_EQ(f.text(fe::Name), "wcd 1");
    // Class 2 has codes {2, 7, 2, 1, 0, 3}, file type 3, record 2 and first parent 2. Coded fields
    // show the value with its label, such as "2) Air", and plain fields show the bare number.
    ASSERT_TRUE(f.browser().selectCt(2));
    EXPECT_EQ(f.window->state().currentCt, 2);
    EXPECT_EQ(f.text(fe::Name), "ocd 2");
    EXPECT_EQ(f.text(fe::Domain), "2) Air");
    EXPECT_EQ(f.text(fe::Class), "7) Vehicle");
    EXPECT_EQ(f.text(fe::Type), "2");
    EXPECT_EQ(f.text(fe::Subtype), "1");
    EXPECT_EQ(f.text(fe::Specific), "0");
    EXPECT_EQ(f.text(fe::Mode), "3) Viper");
    EXPECT_EQ(f.text(fe::FileType), "3) Objective");
    EXPECT_EQ(f.text(fe::AltIndex), "9");
    EXPECT_EQ(f.text(fe::Record), "2");
    EXPECT_EQ(f.browser().edit(fe::FirstSlotEdit)->text(), "2");
    EXPECT_EQ(f.browser().edit(fe::FirstSlotEdit + 6)->text(), "0");
    EXPECT_TRUE(f.browser().edit(fe::Name)->isReadOnly());
    // "Edit" opens the objective editor on an objective class.
    EXPECT_TRUE(f.browser().button(fe::Edit)->isEnabled());
}

TEST(Browser, DataUpdateChangesOnlyWhatWasTyped) {
    OpenBrowser f;
    ASSERT_TRUE(f.browser().selectCt(5));
    auto before = readBytes(f.db.objects / "Falcon4.ct");
    f.browser().edit(fe::Mode)->setText("1");
    f.browser().button(fe::DataUpdate)->click();
    auto after = readBytes(f.db.objects / "Falcon4.ct");
    ASSERT_EQ(after.size(), before.size());
    // Records of 81 bytes follow 2 leading bytes and Mode is byte 13 of a record, so class 5's
    // Mode sits at 2 + 405 + 13 = 420; every other byte must stay unchanged.
    std::size_t mode = 2 + 81 * 5 + 13;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i != mode) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(after[mode], 1);
    EXPECT_EQ(f.text(fe::Mode), "1) Crimson");
    EXPECT_TRUE(f.ui.messages().empty());
}

TEST(Browser, DataUpdateRefusesAFieldThatIsNotANumber) {
    OpenBrowser f;
    auto before = readBytes(f.db.objects / "Falcon4.ct");
    f.browser().edit(fe::Type)->setText("tank");
    // Type must be a number from 0 to 255 before anything is written, so the file stays byte for
    // byte the same.
    f.browser().button(fe::DataUpdate)->click();
    EXPECT_EQ(f.ui.lastMessage().text, "Type must be a number from 0 to 255.");
    EXPECT_EQ(f.ui.lastMessage().icon, Icon::Warning);
    EXPECT_EQ(readBytes(f.db.objects / "Falcon4.ct"), before);
}

TEST(Browser, ParentUpdateWritesTheFourteenParentBytes) {
    OpenBrowser f;
    ASSERT_TRUE(f.browser().selectCt(3));
    auto before = readBytes(f.db.objects / "Falcon4.ct");
    for (int s = 0; s < 7; ++s)
        f.browser().edit(fe::FirstSlotEdit + s)->setText(QString::number(100 + s));
    f.browser().edit(fe::AltIndex)->setText("77"); // not the parents' business
    f.browser().button(fe::ParentUpdate)->click();
    auto after = readBytes(f.db.objects / "Falcon4.ct");
    // Parents start at byte 60 of the record, so class 3's first slot is at 2 + 243 + 60 = 305 and
    // the seven 2-byte slots end before 319.
    std::size_t first = 2 + 81 * 3 + 60;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < first || i >= first + 14) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    for (int s = 0; s < 7; ++s)
        EXPECT_EQ(after[first + 2 * std::size_t(s)], 100 + s);
    // Parent Update stores only the slots, so the typed 77 never reaches altIndex, which keeps its
    // fixture value 9.
    EXPECT_EQ(f.db.ws.classes.entries[3].altIndex, 9);
}

TEST(Browser, ViewerButtonStartsTheNormalParentsFirstLod) {
    OpenBrowser f;
    std::string viewer = (f.db.root / "vistra").string();
    writeBytes(viewer, {0});
    f.db.store.write("Paths", "ModelViewer", viewer);
    // Class 3's first parent is 3 % 4 = 3, and the fixture maps parent 3 to LOD 4, so "4" is the
    // viewer's only argument.
    ASSERT_TRUE(f.browser().selectCt(3)); // Normal parent 3, whose LOD1 is LOD 4
    f.browser().button(fe::Viewer)->click();
    ASSERT_EQ(f.started.size(), 1u);
    EXPECT_EQ(f.started[0].program, viewer);
    EXPECT_EQ(f.started[0].arguments, std::vector<std::string>{"4"});
    EXPECT_EQ(f.started[0].workingFolder, f.db.ws.settings.objectsFolder);

    // Parent 0 means no model: a beep and nothing started.
    ASSERT_TRUE(f.browser().selectCt(4));
    // Class 4's first parent is 4 % 4 = 0.
    f.browser().button(fe::Viewer)->click();
    EXPECT_EQ(f.started.size(), 1u);
    EXPECT_EQ(f.ui.ofKind(UiCall::Kind::Beep).size(), 1u);
}

TEST(Browser, ViewLodTexOpensTheTextureViewerOrBeeps) {
    OpenBrowser f;
    std::vector<std::string> seen;
    // Reads the labels of any texture viewer the window runs and closes it with 0; other dialogs
    // are closed without being read.
    f.answerDialog = [&](QDialog& d) {
        auto* viewer = qobject_cast<TextureViewerDlg*>(&d);
        if (viewer) {
            seen.push_back(d.windowTitle().toStdString());
            seen.push_back(viewer->label("LOD #")->text().toStdString());
            seen.push_back(viewer->label("Textures")->text().toStdString());
            seen.push_back(viewer->label("Model")->text().toStdString());
        }
        return 0;
    };
    ASSERT_TRUE(f.browser().selectCt(3)); // Normal parent 3, whose LOD1 is LOD 4 with 2 textures
    f.browser().button(fe::ViewLodTex)->click();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "Texture Set Viewer");
    EXPECT_EQ(seen[1], "4");
    EXPECT_EQ(seen[2], "2");
    EXPECT_EQ(seen[3], f.browser().edit(fe::Name)->text().toStdString());
    EXPECT_TRUE(f.ui.ofKind(UiCall::Kind::Beep).empty());

    // Parent 0: a beep and no viewer.
    ASSERT_TRUE(f.browser().selectCt(4));
    f.browser().button(fe::ViewLodTex)->click();
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(f.ui.ofKind(UiCall::Kind::Beep).size(), 1u);
    // A LOD1 without textures: the viewer closes at once, without a beep.
    ASSERT_TRUE(f.browser().selectCt(2)); // parent 2: LOD 2 lists none
    // Parent 2 leads to LOD 2, which lists no textures, so no new labels are recorded and the beep
    // count stays at one.
    f.browser().button(fe::ViewLodTex)->click();
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(f.ui.ofKind(UiCall::Kind::Beep).size(), 1u);
}

TEST(Browser, ViewerButtonTooltipShowsTheParentsThumbnail) {
    OpenBrowser f;
    auto folder = thumbnailFolder(f.db.ws.settings.objectsFolder);
    std::filesystem::create_directories(folder);
    // Only the picture named after LOD 4 is written, so only a class leading to that LOD gets an
    // image tooltip.
    writeBytes(folder / "4.png", {0});
    ASSERT_TRUE(f.browser().selectCt(3)); // Normal parent 3, whose LOD1 is LOD 4
    QString tip = f.browser().button(fe::Viewer)->toolTip();
    EXPECT_TRUE(tip.startsWith("<img src=")) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QString::fromStdString((folder / "4.png").string()))) << tip.toStdString();
    ASSERT_TRUE(f.browser().selectCt(4)); // parent 0: no model, no picture
    EXPECT_TRUE(f.browser().button(fe::Viewer)->toolTip().isEmpty());
    // Typing 3 in the first slot, without pressing Update, sets the tooltip from the typed parent.
    f.browser().edit(fe::FirstSlotEdit)->setText("3"); // typed by hand
    EXPECT_FALSE(f.browser().button(fe::Viewer)->toolTip().isEmpty());
    std::filesystem::remove(folder / "4.png");
    // With the picture removed and the slot holding "3 " with a trailing space, the tooltip is
    // empty again.
    f.browser().edit(fe::FirstSlotEdit)->setText("3 ");
    EXPECT_TRUE(f.browser().button(fe::Viewer)->toolTip().isEmpty());
}

TEST(Browser, ButtonsOfViewsNotBuiltAreGrey) {
    OpenBrowser f;
    // The slot buttons open the parent view and the wizard is built.
    for (int s = 0; s < 7; ++s)
        EXPECT_TRUE(f.browser().button(fe::FirstSlotButton + s)->isEnabled());
    EXPECT_TRUE(f.browser().button(fe::SetupWizard)->isEnabled());
    // Loading an exported objective is built; the objective editor window is not.
    EXPECT_FALSE(f.browser().button(fe::Edit)->isEnabled());
    // Each of these buttons must be enabled right after the browser starts on the header.
    for (int id : {fe::OpenLod, fe::SelectLod, fe::GoTo, fe::AppendTex, fe::Viewer, fe::ViewLodTex,
                   fe::ExitNs, fe::LoadExport})
        EXPECT_TRUE(f.browser().button(id)->isEnabled()) << id;
    // The sixth slot's caption is compared exactly as the dialog spells it.
    EXPECT_EQ(f.browser().button(fe::FirstSlotButton + 5)->text(), "Right Destoyed");
}

TEST(Browser, DeveloperSetupWizardTogglesInstallMode) {
    EditorFixture f(true);
    f.window->start(f.header());
    QPushButton* wizard = f.browser().button(fe::SetupWizard);
    ASSERT_TRUE(wizard->isEnabled());
    // With developerMenu set, each click flips the button caption and installMode together.
    wizard->click();
    EXPECT_EQ(wizard->text(), "Install Mode");
    EXPECT_TRUE(f.window->state().installMode);
    wizard->click();
    EXPECT_EQ(wizard->text(), "Setup Wizard");
    EXPECT_FALSE(f.window->state().installMode);
}

TEST(Browser, UpdatesNeedTheClassToBeListedAndSelected) {
    OpenBrowser f;
    ASSERT_TRUE(f.browser().selectCt(1));
    EXPECT_TRUE(f.browser().button(fe::DataUpdate)->isEnabled());
    EXPECT_TRUE(f.browser().button(fe::ParentUpdate)->isEnabled());
    auto before = readBytes(f.db.objects / "Falcon4.ct");

    // "Units" hides class 1 (a weapon): no row is selected and the fields are empty.
    f.browser().filterButton(fe::Units)->click();
    // Hiding the current class leaves currentCt at 1 but clears the selection, the fields and both
    // Update buttons.
    EXPECT_EQ(f.window->state().currentCt, 1);
    EXPECT_TRUE(f.browser().list()->selectedItems().isEmpty());
    EXPECT_TRUE(f.text(fe::Name).isEmpty());
    EXPECT_FALSE(f.browser().button(fe::DataUpdate)->isEnabled());
    EXPECT_FALSE(f.browser().button(fe::ParentUpdate)->isEnabled());
    for (int s = 0; s < 7; ++s)
        f.browser().edit(fe::FirstSlotEdit + s)->setText(QString::number(200 + s));
    // Even pressed (a click on a grey button does nothing; the slot is called directly too).
    f.browser().button(fe::ParentUpdate)->click();
    // invokeMethod emits clicked even on a disabled button, so the update slots themselves must
    // refuse, writing no bytes and showing no message.
    QMetaObject::invokeMethod(f.browser().button(fe::ParentUpdate), "clicked", Q_ARG(bool, false));
    QMetaObject::invokeMethod(f.browser().button(fe::DataUpdate), "clicked", Q_ARG(bool, false));
    EXPECT_EQ(readBytes(f.db.objects / "Falcon4.ct"), before);
    EXPECT_EQ(f.db.ws.classes.entries[1].parents[0], 1);
    EXPECT_TRUE(f.ui.messages().empty());

    // Choosing the Units class lets its fields be stored again.
    ASSERT_TRUE(f.browser().selectCt(4));
    // Selecting class 4, which the Units filter lists, enables both updates.
    EXPECT_TRUE(f.browser().button(fe::ParentUpdate)->isEnabled());
    EXPECT_TRUE(f.browser().button(fe::DataUpdate)->isEnabled());
    // Under "View All" the current class is listed and selected again.
    f.browser().filterButton(fe::ViewAll)->click();
    // Switching to View All keeps class 4 current and selects its row again, refilling its fields.
    EXPECT_EQ(f.window->state().currentCt, 4);
    EXPECT_EQ(f.text(fe::Name), "ucd 0");
    EXPECT_TRUE(f.browser().button(fe::ParentUpdate)->isEnabled());
}

TEST(Browser, AFailedWriteShowsTheValuesInMemoryAgain) {
    OpenBrowser f;
    ASSERT_TRUE(f.browser().selectCt(3));
    // A class table cut short cannot take the record.
    auto path = f.db.objects / "Falcon4.ct";
    auto bytes = readBytes(path);
    // The table is cut to 2 + 243 + 10 = 255 bytes, ending 10 bytes into class 3's record, so
    // neither update for it can be written.
    bytes.resize(2 + 81 * 3 + 10);
    writeBytes(path, bytes);
    for (int s = 0; s < 7; ++s)
        f.browser().edit(fe::FirstSlotEdit + s)->setText("123");
    f.browser().button(fe::ParentUpdate)->click();
    EXPECT_EQ(f.ui.lastMessage().title, "Error");
    // After the failed write the slots show class 3's stored parents, 3 and 0, not the typed 123.
    EXPECT_EQ(f.browser().edit(fe::FirstSlotEdit)->text(), "3");
    EXPECT_EQ(f.browser().edit(fe::FirstSlotEdit + 1)->text(), "0");

    f.browser().edit(fe::Type)->setText("77");
    // The data update fails the same way: a second message appears, Type returns to class 3's
    // stored 3, and the file is unchanged.
    f.browser().button(fe::DataUpdate)->click();
    EXPECT_EQ(f.ui.messages().size(), 2u);
    EXPECT_EQ(f.text(fe::Type), "3");
    EXPECT_EQ(readBytes(path), bytes);

    // A refused field keeps what was typed, to be corrected.
    f.browser().edit(fe::Type)->setText("300");
    // A value out of range is refused before any write, so the field keeps 300 instead of being
    // reset.
    f.browser().button(fe::DataUpdate)->click();
    EXPECT_EQ(f.ui.lastMessage().text, "Type must be a number from 0 to 255.");
    EXPECT_EQ(f.text(fe::Type), "300");
}

TEST(Browser, RefillingClearsTheSortArrow) {
    OpenBrowser f;
    QHeaderView* header = f.browser().list()->header();
    struct Case {
        const char* what;
        std::function<void()> refill;
    };
    // Each case refills the list after a name sort; the data update case refills after storing
    // class 5.
    const Case cases[] = {
        {"filter", [&] { f.browser().filterButton(fe::Vehicles)->click(); }},
        {"View All", [&] { f.browser().filterButton(fe::ViewAll)->click(); }},
        {"data Update",
         [&] {
             ASSERT_TRUE(f.browser().selectCt(5));
             f.browser().button(fe::DataUpdate)->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Q_EMIT header->sectionClicked(1);
        ASSERT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), 1);
        c.refill();
        auto listed = cts(f.browser().rows());
        EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
        // A refill lists the classes in ascending order again and hides the sort arrow.
        EXPECT_FALSE(header->isSortIndicatorShown());
    }
    EXPECT_TRUE(f.ui.messages().empty()) << f.ui.lastMessage().text;
}

TEST(Browser, TheNameFieldLooksReadOnly) {
    OpenBrowser f;
    QLineEdit* name = f.browser().edit(fe::Name);
    QLineEdit* domain = f.browser().edit(fe::Domain);
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_FALSE(domain->isReadOnly());
    // Drawn on the window's colour, unlike the fields that take typing.
    EXPECT_EQ(name->palette().color(QPalette::Base), f.browser().palette().color(QPalette::Window));
    // The Name field's base colour is the dialog's window colour, which differs from the base of a
    // field that takes typing.
    EXPECT_NE(name->palette().color(QPalette::Base), domain->palette().color(QPalette::Base));
}
