#pragma once
// The main window's menus as data: captions (with & mnemonics), command numbers, the group each item
// belongs to and whether its work exists in this build. The widgets build their menus from this.
#include <string>
#include <vector>

namespace ns {

enum class MenuGroup { None, ModelFile, Editing, WriteParent };

struct MenuItem {
    int id = 0;
    std::string caption;
    MenuGroup group = MenuGroup::None;
    bool greyAtStart = false; // as the menu resource starts
    bool checkable = false;
    bool needsHeader = true; // refused while the editor runs without an object header
    bool available = true;   // false: the command's work is not part of this build, always grey
    std::string submenu;     // non-empty: the item sits in a submenu of that caption
    bool separatorBefore = false;
};

struct MenuPopup {
    std::string caption;
    std::vector<MenuItem> items;
    // A popup with exactly one item and no caption of its own is a command on the menu bar.
    bool isCommand() const { return items.size() == 1 && caption.empty(); }
};

// `NodesmithMenu`, or `Dev_NodesmithMenu` (the same plus "Dev Utilities") in developer mode.
std::vector<MenuPopup> menuBar(bool developerMenu);

// The item of a command number in the developer menu (the larger one); nullptr when none.
const MenuItem* findMenuItem(int id);

// Whether a command (menu or internal) does its work in this build; the others are greyed.
bool commandBuilt(int id);

// The ids of a group's items, in menu order.
std::vector<int> groupItems(MenuGroup group);

// The caption without its & mnemonic markers ("E&xit NS" -> "Exit NS").
std::string plainCaption(const std::string& caption);

} // namespace ns
