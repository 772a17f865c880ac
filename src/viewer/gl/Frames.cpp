/*
 * Shows a session through freeglut and OpenGL. runWindow opens a GLUT window: with options.window
 * it writes one snapshot and closes, otherwise it runs interactively through callbacks.
 * runSnapshot writes the same kind of frame from an off-screen context. Both paths need the order
 * context, GLRender, initContext, loadSessionModel, because preparing the model creates GL
 * objects. The callbacks reach the session through g_window, which is set only while glutMainLoop
 * runs.
 */
#include "viewer/gl/Frames.h"

#include "viewer/gl/GLRender.h"
#include "viewer/gl/ImageFiles.h"
#include "viewer/gl/Offscreen.h"

#include <GL/freeglut.h>

#include <cstdio>

namespace ns::viewer {

namespace {

// Applies the snapshot's keys (Escape does not end a snapshot), draws and writes the frame.
int writeSnapshot(ViewerSession& session, GLRender& renderer, const ViewerOptions& options) {
    // The keys are applied in order as if typed, so reloads and view changes all take effect
    // before the frame.
    for (char key : options.keys)
        if (static_cast<unsigned char>(key) != 27)
            handleKey(session, renderer, static_cast<unsigned char>(key));
    renderer.drawFrame();
    // The frame must be complete before its pixels are read back.
    glFinish();
    std::vector<uint8_t> rgb = readFrame(session.view.width, session.view.height);
    // Printed output is flushed so it comes before any error written to stderr.
    std::fflush(stdout);
    if (!writePng(options.outputPath, session.view.width, session.view.height, rgb)) {
        std::fprintf(stderr, "vistra: could not write %s\n", options.outputPath.c_str());
        return kExitFailed;
    }
    return kExitClosed;
}

// GLUT calls plain functions; they reach the one window's state through this.
struct WindowState {
    ViewerSession* session = nullptr;
    GLRender* renderer = nullptr;
    int exitCode = kExitClosed;
};
// Null outside runWindow's main loop; a callback running then would dereference null.
WindowState* g_window = nullptr;

void onDisplay() {
    g_window->renderer->drawFrame();
    glutSwapBuffers();
}

void onReshape(int width, int height) {
    ViewState& v = g_window->session->view;
    v.width = width;
    v.height = height;
    glViewport(0, 0, width, height);
    glutPostRedisplay();
}

void onKey(unsigned char key, int, int) {
    KeyAction action = handleKey(*g_window->session, *g_window->renderer, key);
    if (action == KeyAction::Exit) {
        g_window->exitCode = kExitEscape;
        glutLeaveMainLoop();
        return;
    }
    // Any other action that changed something redraws at once rather than posting a redisplay.
    if (action != KeyAction::None) onDisplay();
}

void onMouse(int button, int state, int x, int y) {
    MouseButton b = button == GLUT_LEFT_BUTTON    ? MouseButton::Left
                    : button == GLUT_RIGHT_BUTTON ? MouseButton::Right
                                                  : MouseButton::Middle;
    // Middle and any other button are ignored, so the Middle value computed above never reaches
    // mousePress.
    if (button != GLUT_LEFT_BUTTON && button != GLUT_RIGHT_BUTTON) return;
    ViewState& v = g_window->session->view;
    if (state == GLUT_DOWN)
        mousePress(v, b, (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0, x, y);
    else
        mouseRelease(v, b);
}

void onMotion(int x, int y) {
    if (mouseMotion(g_window->session->view, x, y)) onDisplay();
}

// The mode asked for, less what this display cannot give (multisampling, then the accumulation buffer).
void chooseDisplayMode() {
    const unsigned modes[] = {GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_ACCUM | GLUT_MULTISAMPLE,
                              GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_ACCUM,
                              GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH};
    // Tries each mode in turn and keeps the first the display can give. If none can be given, the
    // last one stays set.
    for (unsigned mode : modes) {
        glutInitDisplayMode(mode);
        if (glutGet(GLUT_DISPLAY_MODE_POSSIBLE)) return;
    }
}

} // namespace

int runWindow(ViewerSession& session, const ViewerOptions& options, ViewerLog& log, const char* programName) {
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    glutInit(&argc, argv);
    chooseDisplayMode();
    // The options' size is used only for a snapshot; an interactive window opens at 640 × 480.
    session.view.width = options.window ? options.width : 640;
    session.view.height = options.window ? options.height : 480;
    glutInitWindowSize(session.view.width, session.view.height);
    glutCreateWindow(windowTitle(session.modelArgument).c_str());
    // Closing the window returns from glutMainLoop, so g_window is cleared and kExitClosed is
    // returned.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);

    GLRender renderer(session, log, loadImageFile);
    renderer.initContext();
    loadSessionModel(session, renderer, log);
    if (options.window) {
        // The snapshot is drawn into and read from the back buffer and never swapped.
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        int code = writeSnapshot(session, renderer, options);
        glutDestroyWindow(glutGetWindow());
        return code;
    }

    WindowState state{&session, &renderer};
    g_window = &state;
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKey);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    std::fflush(stdout);
    glutMainLoop();
    g_window = nullptr;
    return state.exitCode;
}

int runSnapshot(ViewerSession& session, const ViewerOptions& options, ViewerLog& log) {
    session.view.width = options.width;
    session.view.height = options.height;
    // Declared before the renderer, so the context is destroyed after it.
    OffscreenContext context;
    if (!context.create(options.width, options.height)) {
        std::fprintf(stderr, "vistra: no off-screen OpenGL context of %d x %d\n", options.width,
                     options.height);
        return kExitFailed;
    }
    GLRender renderer(session, log, loadImageFile);
    renderer.initContext();
    loadSessionModel(session, renderer, log);
    return writeSnapshot(session, renderer, options);
}

} // namespace ns::viewer
