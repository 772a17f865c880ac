/*
 * Gives each main-window command a fixed number shared by the menu table, command registrations
 * and tests. Every number below is distinct, which matters because CommandTable::add replaces an
 * earlier entry for the same number and findMenuItem returns the first item with it. The numbers
 * follow no menu order and fall into several unrelated ranges. The names are the contract and the
 * values must stay stable.
 */
#pragma once
// Command numbers of the main window. Menus, views and tests all send commands by these numbers.
namespace ns {

// The views the main window can host; the numbers double as GoToDialogBox results.
enum ViewId : int {
    // ViewNone, 0, stands for no hosted view; the other view numbers are not command numbers.
    ViewNone = 0,
    ViewLodData = 15,
    ViewLodEdit = 16,
    ViewParentSelection = 21,
    ViewParentData = 22,
    ViewObjectiveEditor = 26,
};

namespace cmd {
// Internal commands (not in the menus).
constexpr int ReloadHeader = 10210;
constexpr int OpenLodEditor = 10211;
constexpr int SwitchViews = 10212;
constexpr int OpenParentView = 10227;
// GoTo pairs with the ViewId values, which double as the results of the go-to dialog.
constexpr int GoTo = 10228;
constexpr int ShowLodData = 10229;
constexpr int LocateHeader = 10233;
constexpr int SaveHeader = 10234;
// ModelFileGroup, EditingGroup and EditingGroupToo are group commands, so their run receives
// CommandTable's param as the flag.
constexpr int ModelFileGroup = 10238;
constexpr int EditingGroup = 10239;
constexpr int EditingGroupToo = 10264;
constexpr int OpenObjectiveEditor = 10263;
constexpr int SaveObjectiveExport = 10267;

// File
constexpr int NewModel = 10231;
constexpr int SelectModel = 10208;
constexpr int OpenModelFile = 10207;
constexpr int SaveModel = 10206;
constexpr int SaveModelAs = 10232;
constexpr int UpdateTempLod = 10235;
constexpr int Import3ds = 10241;
constexpr int ImportP3d = 10242;
constexpr int Exit = 10202;
// Runs the start-up header dialog again; not in the original menus.
constexpr int OpenObjectHeader = 10280;

// Edit
constexpr int CutNode = 18028;
// Cut, Paste and Copy are not numbered in menu order (18028, 18029, 18030 map to Cut, Paste,
// Copy); keep each name tied to its own value.
constexpr int CopyNode = 18030;
constexpr int PasteNode = 18029;
// DeleteNode sits in a range of its own, apart from the other Edit commands.
constexpr int DeleteNode = 15082;
constexpr int ReplaceNode = 18031;
constexpr int BreakBranch = 18042;

// Action
constexpr int CalculateNormals = 10214;
constexpr int ReplaceModel = 10237;
constexpr int AppendModel = 10215;
constexpr int DeleteAppendedModel = 10216;
constexpr int SetMaxNodes = 10253;
constexpr int VerifyModel = 10240;
constexpr int AppendParent = 10254;
constexpr int DeleteAppendedParent = 10255;
constexpr int WriteF4pParent = 10230;
constexpr int AppendTexture = 10243;
constexpr int DeleteTexture = 10244;
constexpr int ExportTexture = 10256;
constexpr int AddPalette = 10258;
constexpr int DeletePalette = 10259;
constexpr int PaletteExportPsp = 10213;
constexpr int PaletteExportPhotoShop = 10245;
constexpr int ExportSlots = 10246;
constexpr int ImportSlots = 10247;
constexpr int OutputNodeTree = 10236;

// Utilities
constexpr int CheckLodFile = 10252;
constexpr int CompactLodFile = 10249;
constexpr int CheckTexFile = 10251;
constexpr int CompactTexFile = 10248;
constexpr int CheckPalettes = 10276;
constexpr int CompactPalettes = 10277;
constexpr int BadTextures = 19029;
constexpr int UnusedTextures = 19030;
constexpr int FindLodsUsingTexture = 19037;
constexpr int FindCtsUsingLod = 19014;
constexpr int FindCtsUsingParent = 17002;
constexpr int ShowLastIndices = 10260;
constexpr int SetupWizard = 10250;
constexpr int ViewerByLod = 10261;
constexpr int ViewerByFile = 18064;

// Dev Utilities
constexpr int DatabaseUtilities = 10269;
// The menu shows InstallModel permanently grey and unavailable.
constexpr int InstallModel = 10270;
constexpr int InstallAllModels = 10271;
constexpr int InstallAllTextures = 10272;
constexpr int CheckNoParent = 10273;
constexpr int PrintNoParentCheck = 10274;
constexpr int TrimNctr = 10275;

// OE Utilities, Find Node, Preferences, Help
constexpr int ExportObjective = 10266;
constexpr int LoadObjective = 10268;
constexpr int ReplaceObjective = 28046;
constexpr int RotateObjective = 28019;
constexpr int FindNode = 10226;
// HiResDisplay and UseTreeFiles are the two checkable preference items.
constexpr int HiResDisplay = 18032;
constexpr int MinSearchArea = 10257;
constexpr int UseTreeFiles = 10265;
constexpr int DofSwitchTypes = 10205;
// ScriptTypes has a Help menu item that is marked unavailable.
constexpr int ScriptTypes = 10203;
constexpr int ViewerCommands = 10262;
constexpr int About = 10204;
} // namespace cmd

} // namespace ns
