// Every key and drag of the viewer as a change of its view state.
#include "viewer/ViewState.h"

#include <functional>
#include <gtest/gtest.h>

using namespace ns::viewer;

// These are the defaults the key and drag cases start from; rotX 180 is the base that the rotation
// keys step away from.
TEST(ViewState, StartsAsTheViewerShowsAModel) {
    ViewState s;
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(s.rotX, 180);
    EXPECT_EQ(s.rotY, 0);
    EXPECT_EQ(s.rotZ, 0);
    EXPECT_EQ(s.fieldOfView, 60);
    EXPECT_EQ(s.light, (std::array<float, 4>{10000, 0, 10000, 1}));
    EXPECT_TRUE(s.texturing);
    EXPECT_FALSE(s.depthTest || s.wireframe || s.wireframeOver || s.normals || s.splitPlanes || s.cockpit ||
                 s.databaseTexturesOnly);
}

// Each case starts from the default state with cameraDistance 30, applies one key and compares the
// whole state. A key that also touched a field its case does not name would therefore fail, and
// keys listed as None must leave everything alone.
TEST(ViewState, EveryKey) {
    struct Case {
        unsigned char key;
        KeyAction action;
        std::function<void(ViewState&)> change;
    };
    const std::vector<Case> cases = {
        {27, KeyAction::Exit, [](ViewState&) {}},
        {'Y', KeyAction::ReloadDatabase, [](ViewState&) {}},
        {'y', KeyAction::Reload, [](ViewState&) {}},
        {'S', KeyAction::Redraw, [](ViewState& s) { s.depthTest = true; }},
        {'s', KeyAction::Redraw, [](ViewState& s) { s.depthTest = true; }},
        {'1', KeyAction::Redraw, [](ViewState& s) { s.splitPlanes = true; }},
        {'T', KeyAction::Redraw, [](ViewState& s) { s.texturing = false; }},
        {'t', KeyAction::Redraw, [](ViewState& s) { s.texturing = false; }},
        {'w', KeyAction::Redraw, [](ViewState& s) { s.wireframe = true; }},
        {'W', KeyAction::Redraw, [](ViewState& s) { s.wireframeOver = true; }},
        {'=', KeyAction::Redraw, [](ViewState& s) { s.rotX = 190; }},
        {'-', KeyAction::Redraw, [](ViewState& s) { s.rotX = 170; }},
        {'_', KeyAction::Redraw, [](ViewState& s) { s.rotX = 181; }},
        {'+', KeyAction::Redraw, [](ViewState& s) { s.rotX = 179; }},
        {'[', KeyAction::Redraw, [](ViewState& s) { s.rotY = 10; }},
        {']', KeyAction::Redraw, [](ViewState& s) { s.rotY = -10; }},
        {'{', KeyAction::Redraw, [](ViewState& s) { s.rotY = 1; }},
        {'}', KeyAction::Redraw, [](ViewState& s) { s.rotY = -1; }},
        {';', KeyAction::Redraw, [](ViewState& s) { s.rotZ = 10; }},
        {'\'', KeyAction::Redraw, [](ViewState& s) { s.rotZ = -10; }},
        {':', KeyAction::Redraw, [](ViewState& s) { s.rotZ = 1; }},
        {'"', KeyAction::Redraw, [](ViewState& s) { s.rotZ = -1; }},
        {'P', KeyAction::Redraw, [](ViewState& s) { s.cockpit = true; }},
        {'p', KeyAction::Redraw, [](ViewState& s) { s.cockpit = true; }},
        {',', KeyAction::Redraw, [](ViewState& s) { s.fieldOfView = 55; }},
        {'.', KeyAction::Redraw, [](ViewState& s) { s.fieldOfView = 65; }},
        {'z', KeyAction::Redraw, [](ViewState& s) { s.cameraDistance = 30 - 10; }},
        {'Z', KeyAction::Redraw, [](ViewState& s) { s.cameraDistance = 30 + 10; }},
        {'9', KeyAction::Redraw, [](ViewState&) {}},
        {'0', KeyAction::Redraw, [](ViewState&) {}},
        {'N', KeyAction::Redraw, [](ViewState& s) { s.normals = true; }},
        {'n', KeyAction::Redraw, [](ViewState& s) { s.normals = true; }},
        {'x', KeyAction::None, [](ViewState&) {}},
        {'2', KeyAction::None, [](ViewState&) {}},
        {' ', KeyAction::None, [](ViewState&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.key)));
        ViewState s;
        // A set distance makes the zoom keys visible: 30 becomes 20 for z and 40 for Z.
        s.cameraDistance = 30;
        ViewState expected = s;
        c.change(expected);
        EXPECT_EQ(applyKey(s, c.key), c.action);
        // The comparison uses whole-state equality rather than single fields, so side effects on
        // any field are caught.
        EXPECT_TRUE(s == expected);
    }
}

// The two wireframe modes exclude each other: turning one on turns the other off, and pressing the
// active one again turns it off. So "Ww" leaves only wireframe, "wW" only wireframeOver, and "wWw"
// ends back on wireframe.
TEST(ViewState, TogglesAndWireframeCombinations) {
    struct Case {
        std::string keys;
        bool wireframe, over;
    };
    const Case cases[] = {
        {"w", true, false},  {"ww", false, false}, {"W", false, true},   {"WW", false, false},
        {"Ww", true, false}, {"wW", false, true},  {"wWw", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ViewState s;
        for (char k : c.keys)
            applyKey(s, static_cast<unsigned char>(k));
        EXPECT_EQ(s.wireframe, c.wireframe);
        EXPECT_EQ(s.wireframeOver, c.over);
    }
    ViewState s;
    // Every other toggle key, pressed twice in either case, must bring the state back to its
    // defaults.
    for (char k : std::string("SsTt11PpNn"))
        applyKey(s, static_cast<unsigned char>(k));
    EXPECT_TRUE(s == ViewState{});
}

// From 60, twelve presses of ',' at 5 each reach 0, and the thirteenth leaves it there. The stored
// value has no upper stop, since 40 presses of '.' give 200, but projectionFieldOfView keeps the
// projected angle between 1 and 179.
TEST(ViewState, FieldOfViewStopsAtZeroAndTheProjectionStaysUsable) {
    ViewState s;
    for (int i = 0; i < 13; ++i)
        applyKey(s, ',');
    EXPECT_EQ(s.fieldOfView, 0);
    EXPECT_EQ(projectionFieldOfView(s), 1);
    for (int i = 0; i < 40; ++i)
        applyKey(s, '.');
    EXPECT_EQ(s.fieldOfView, 200);
    EXPECT_EQ(projectionFieldOfView(s), 179);
    s.fieldOfView = 60;
    EXPECT_EQ(projectionFieldOfView(s), 60);
}

// Every case drags by +8 in x and -4 in y. The expected steps are a quarter of those 8 and 4
// pixels (2 and 1), or 25 times them for the light (200 and 100), with signs set per mode.
TEST(ViewState, EveryDrag) {
    struct Case {
        const char* name;
        MouseButton button;
        bool shift;
        std::function<void(ViewState&)> change; // after a drag from (100, 100) to (108, 96)
    };
    const std::vector<Case> cases = {
        {"left rotates", MouseButton::Left, false,
         [](ViewState& s) {
             s.rotZ -= 2;
             s.rotY += 1;
         }},
        {"shift + left zooms", MouseButton::Left, true, [](ViewState& s) { s.cameraDistance += 1; }},
        {"right moves the model", MouseButton::Right, false,
         [](ViewState& s) {
             s.transY += 2;
             s.transZ += 1;
         }},
        {"shift + right moves the light", MouseButton::Right, true,
         [](ViewState& s) {
             s.light[1] += 200;
             s.light[2] += 100;
         }},
        {"middle does nothing", MouseButton::Middle, false, [](ViewState&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewState s;
        s.cameraDistance = 20;
        ViewState expected = s;
        c.change(expected);
        mousePress(s, c.button, c.shift, 100, 100);
        // A middle drag tracks nothing, so its motion must report no change.
        bool moved = mouseMotion(s, 108, 96);
        EXPECT_EQ(moved, c.button != MouseButton::Middle);
        mouseRelease(s, c.button);
        EXPECT_FALSE(mouseMotion(s, 0, 0)); // the drag ended
        // lastX and lastY follow the pointer and are left out of each case's change, so they are
        // copied before the whole-state comparison.
        expected.lastX = s.lastX;
        expected.lastY = s.lastY;
        EXPECT_TRUE(s == expected);
    }
    // Each step counts from the last position.
    ViewState s;
    // Two 4-pixel steps each turn rotZ by -1. Had the second step been measured from the press (8
    // pixels), the total would be -3.
    mousePress(s, MouseButton::Left, false, 0, 0);
    mouseMotion(s, 4, 0);
    mouseMotion(s, 8, 0);
    EXPECT_EQ(s.rotZ, -2);
}

TEST(ViewState, FrameModelViewPutsTheEyeOnPlusX) {
    ViewState s;
    s.cameraDistance = 7;
    // The translation column of the inverted model-view is the eye's position in model space. For
    // distance 7 that is (7, 0, 0); with the cockpit on, it is the origin.
    Mat4 inv = frameModelView(s).affineInverse();
    EXPECT_NEAR(inv.at(0, 3), 7, 1e-9);
    EXPECT_NEAR(inv.at(1, 3), 0, 1e-9);
    EXPECT_NEAR(inv.at(2, 3), 0, 1e-9);
    s.cockpit = true; // the eye at the model's origin, whatever the distance
    inv = frameModelView(s).affineInverse();
    EXPECT_NEAR(inv.at(0, 3), 0, 1e-9);
}
