/*
 * Builds the main window's menu bar as data: popups of MenuItems, each made by item() and adjusted
 * by small wrappers that set one flag and return the copy. buildMenu is the only source; menuBar
 * returns it with or without the developer popup. findMenuItem and groupItems search the developer
 * build, so every command is found whatever the setting. findMenuItem builds the bar once into a
 * static vector, so the pointers it returns stay valid for the program run.
 */
#include "shell/MenuTable.h"

#include "shell/Commands.h"

#include <algorithm>

namespace ns {

namespace {

using G = MenuGroup;

// Commands whose work is not part of this build yet; they stay grey.
bool awaitsItsPart(int id) {
    // The commands listed here become unavailable through item().
    static const int ids[] = {
        cmd::InstallModel,
        cmd::ScriptTypes,
    };
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// greyAtStart and available are set independently: greyAtStart comes from the item's group
// (ModelFile, Editing or WriteParent), and available from the awaiting list.
MenuItem item(int id, const char* caption, G group = G::None) {
    MenuItem m;
    m.id = id;
    m.caption = caption;
    m.group = group;
    m.greyAtStart = group == G::ModelFile || group == G::Editing || group == G::WriteParent;
    m.available = !awaitsItsPart(id);
    return m;
}

// The wrappers take and return the item by value so they nest, as in
// separated(noHeader(item(...))).
MenuItem noHeader(MenuItem m) {
    m.needsHeader = false;
    return m;
}

// Every checkable item also drops the header requirement.
MenuItem checkable(MenuItem m) {
    m.checkable = true;
    return noHeader(m);
}

// Items given the same submenu text, such as the two palette exports, share that caption.
MenuItem in(const char* submenu, MenuItem m) {
    m.submenu = submenu;
    return m;
}

MenuItem separated(MenuItem m) {
    m.separatorBefore = true;
    return m;
}

// Forces an item grey and unavailable whatever the awaiting list says.
MenuItem alwaysGrey(MenuItem m) {
    m.greyAtStart = true;
    m.available = false;
    return m;
}

// Popup and item order here is the order shown. When present, the developer popup sits between
// Utilities and OE Utilities.
std::vector<MenuPopup> buildMenu(bool developer) {
    std::vector<MenuPopup> bar;
    bar.push_back(
        {"&File",
         {item(cmd::NewModel, "&New Model"), item(cmd::SelectModel, "&Select Model..."),
          item(cmd::OpenModelFile, "&Open Model File..."),
          separated(item(cmd::SaveModel, "Sa&ve Model...", G::ModelFile)),
          item(cmd::SaveModelAs, "Save Model &As...", G::ModelFile),
          item(cmd::UpdateTempLod, "&Update Temp.lod file", G::ModelFile),
          separated(item(cmd::Import3ds, "Import 3DS Model...")), item(cmd::ImportP3d, "Import P3D Model..."),
          item(cmd::ImportOtherModel, "Import Model (Other Formats)..."),
          item(cmd::ExportModel, "Export Model..."),
          separated(noHeader(item(cmd::OpenObjectHeader, "Open Object &Header..."))),
          separated(noHeader(item(cmd::Exit, "E&xit NS")))}});
    bar.push_back(
        {"&Edit",
         {item(cmd::CutNode, "&Cut Node", G::Editing), item(cmd::CopyNode, "C&opy Node", G::Editing),
          item(cmd::PasteNode, "&Paste Node", G::Editing), item(cmd::DeleteNode, "&Delete Node", G::Editing),
          item(cmd::ReplaceNode, "&Replace Node", G::Editing),
          separated(item(cmd::BreakBranch, "Break Branch", G::Editing))}});
    bar.push_back(
        {"&Action",
         {item(cmd::CalculateNormals, "&Calculate Model Normals...", G::ModelFile),
          separated(item(cmd::ReplaceModel, "&Replace Model...", G::ModelFile)),
          item(cmd::AppendModel, "&Append Model..."),
          item(cmd::DeleteAppendedModel, "&Delete Appended Model...", G::ModelFile),
          item(cmd::SetMaxNodes, "Set HDR Max Nodes..."),
          item(cmd::VerifyModel, "&Verify Model...", G::ModelFile),
          separated(item(cmd::AppendParent, "Append Parent Record")),
          item(cmd::DeleteAppendedParent, "Delete Appended Parent Record"),
          item(cmd::WriteF4pParent, "&Write F4P Format Parent Record...", G::WriteParent),
          separated(item(cmd::AppendTexture, "Append /Replace &Texture....")),
          item(cmd::DeleteTexture, "De&lete Texture..."), item(cmd::ExportTexture, "Export Texture..."),
          separated(item(cmd::AddPalette, "Add/Replace Palette...")),
          item(cmd::DeletePalette, "Delete Palette..."),
          in("Output &Palettes...", item(cmd::PaletteExportPsp, "Paint Shop Pro", G::Editing)),
          in("Output &Palettes...", item(cmd::PaletteExportPhotoShop, "Photo Shop")),
          separated(item(cmd::ExportSlots, "&Export Slots...", G::Editing)),
          item(cmd::ImportSlots, "&Import Slots...", G::Editing),
          item(cmd::OutputNodeTree, "&Output Node Tree", G::Editing)}});
    bar.push_back(
        {"&Utilities",
         {item(cmd::CheckLodFile, "Chec&k KoreaObj.lod"), item(cmd::CompactLodFile, "Compact KoreaObj.lod"),
          separated(item(cmd::CheckTexFile, "Check K&oreaObj.tex")),
          item(cmd::CompactTexFile, "&Compact KoreaObj.tex"),
          separated(item(cmd::CheckPalettes, "Check for Unused Palettes")),
          item(cmd::CompactPalettes, "Compact Palettes"),
          separated(item(cmd::BadTextures, "Bad Te&xtures Check")),
          item(cmd::UnusedTextures, "Find &Unused Textures"),
          item(cmd::FindLodsUsingTexture, "&Find LOD(s) Using a Texture..."),
          item(cmd::FindCtsUsingLod, "F&ind CT(s) Using a LOD..."),
          item(cmd::FindCtsUsingParent, "Fi&nd CT(s) Using a Parent..."),
          separated(item(cmd::ShowLastIndices, "Show Last Indices...")),
          item(cmd::SetupWizard, "Model/Texture &Setup..."),
          separated(item(cmd::ViewerByLod, "Model Viewer - By LOD#")),
          item(cmd::ViewerByFile, "Model Viewer - By File")}});
    if (developer)
        bar.push_back({"Dev Utilities",
                       {item(cmd::DatabaseUtilities, "Database Utilities"),
                        separated(alwaysGrey(item(cmd::InstallModel, "Install Model..."))),
                        item(cmd::InstallAllModels, "Install All Models..."),
                        item(cmd::InstallAllTextures, "Install All Textures..."),
                        separated(item(cmd::ReloadHeader, "Relaod KO.hdr")),
                        separated(item(cmd::CheckNoParent, "Check for No Parent/LOD1")),
                        item(cmd::PrintNoParentCheck, "Print  CT Parent/LOD1 Check "),
                        item(cmd::TrimNctr, "Remove Spaces from NTCR")}});
    bar.push_back(
        {"&OE Utilities",
         {item(cmd::ExportObjective, "Export Objective..."), item(cmd::LoadObjective, "Load Objective..."),
          item(cmd::ReplaceObjective, "Replace Objective"),
          item(cmd::RotateObjective, "Rotate Objective...")}});
    // The popup with an empty caption holds only Find Node, which is in the Editing group and so
    // starts grey.
    bar.push_back({"", {item(cmd::FindNode, "&Find Node...", G::Editing)}});
    bar.push_back({"&Preferences",
                   {checkable(item(cmd::HiResDisplay, "1024x768+ Display")),
                    noHeader(item(cmd::MinSearchArea, "Minimum Search Area...")),
                    checkable(item(cmd::UseTreeFiles, "Use Falcon4tree files (OE)"))}});
    bar.push_back({"&Help",
                   {noHeader(item(cmd::DofSwitchTypes, "&DOF and Switch Types...")),
                    noHeader(item(cmd::ScriptTypes, "&Animation Script Types...")),
                    separated(noHeader(item(cmd::ViewerCommands, "Model Viewer Commands"))),
                    separated(noHeader(item(cmd::About, "About Nodesmith")))}});
    return bar;
}

} // namespace

std::vector<MenuPopup> menuBar(bool developerMenu) {
    return buildMenu(developerMenu);
}

// Returns the first item with this id, or nullptr when no popup holds it.
const MenuItem* findMenuItem(int id) {
    static const std::vector<MenuPopup> all = buildMenu(true);
    for (const MenuPopup& popup : all)
        for (const MenuItem& m : popup.items)
            if (m.id == id) return &m;
    return nullptr;
}

// A command with no menu item counts as built, so internal commands are never held back; only
// listed items can be unavailable.
bool commandBuilt(int id) {
    const MenuItem* m = findMenuItem(id);
    return m == nullptr || m->available;
}

// Ids come back in menu order. Each call rebuilds the bar with the developer popup, so a group's
// ids do not depend on the developer setting.
std::vector<int> groupItems(MenuGroup group) {
    std::vector<int> ids;
    for (const MenuPopup& popup : buildMenu(true))
        for (const MenuItem& m : popup.items)
            if (m.group == group) ids.push_back(m.id);
    return ids;
}

// Removes accelerator markers: a single & is dropped and && becomes one &. For example "Sa&ve
// Model..." gives "Save Model..." and "A&&B" gives "A&B"; a trailing lone & is dropped too.
std::string plainCaption(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // ++i consumes the second & so the loop does not read it again as a marker.
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

} // namespace ns
