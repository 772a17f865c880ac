/*
 * Draws a session's model with fixed-function OpenGL. drawFrame sets the viewport, projection,
 * camera and light from the session's view. drawScene then copies the resulting GL model-view
 * matrix into stacks_ and hands the renderer to drawModel, whose push and pop calls update stacks_
 * and reload GL's matrix from it. Texture objects live in textures_ keyed by global texture
 * number; recent_ orders them most recently used first so trimTextures can drop the oldest, and
 * textureBytes_ sums their texel bytes. initContext must run once the context is current, since it
 * records the largest texture size that loadTexture uses.
 */
#include "viewer/gl/GLRender.h"

#include "platform/TextFormat.h"
#include "viewer/PrimitiveDrawing.h"
#include "viewer/gl/DrawObjects.h"

#include <GL/glu.h>

namespace ns::viewer {

GLRender::GLRender(ViewerSession& session, ViewerLog& log, ImageFileLoader loader)
    : session_(session), log_(log), loader_(std::move(loader)) {}

GLRender::~GLRender() {
    // Frees every texture name still held in textures_, including those given a 0×0 image.
    for (auto& [number, t] : textures_)
        glDeleteTextures(1, &t.name);
}

void GLRender::initContext() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Kept for loadTexture, which passes it as the size limit for texture sources; if this never
    // runs it stays 0 and loadTexture uses 4096 instead.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
}

void GLRender::drawFrame() {
    const ViewState& v = session_.view;
    // The aspect ratio below divides by the height, so nothing is drawn while it is zero.
    if (v.height == 0) return;
    glViewport(0, 0, v.width, v.height);
    glClearColor(0.3f, 0.3f, 0.6f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The near plane is 1 and the far plane 9999; the aspect is width over height, e.g. 1.333 for
    // a 640×480 view.
    gluPerspective(projectionFieldOfView(v), double(v.width) / double(v.height), 1.0, 9999.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    GLfloat light[4] = {v.light[0], v.light[1], v.light[2], v.light[3]};
    // In cockpit view the eye sits at the origin looking along +x with +z up, the light moves to x
    // = -10000, and the material is lit mostly by specular. The outside view puts the eye at
    // cameraDistance on +x looking back at the origin, the light at x = +10000, and leans on
    // ambient.
    if (v.cockpit) {
        gluLookAt(0, 0, 0, 1, 0, 0, 0, 0, 1);
        light[0] = -10000;
        const GLfloat ambient[4] = {0.25f, 0.25f, 0.25f, 1}, specular[4] = {0.75f, 0.75f, 0.75f, 1};
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    } else {
        gluLookAt(v.cameraDistance, 0, 0, 0, 0, 0, 0, 0, 1);
        light[0] = 10000;
        const GLfloat ambient[4] = {0.75f, 0.75f, 0.75f, 1}, specular[4] = {0.25f, 0.25f, 0.25f, 1};
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    }
    // The position is set after gluLookAt, so GL transforms it by the camera matrix alone, before
    // the model's translation and rotations are applied.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    // Wireframe mode draws unlit; light 0 is still configured, so switching back needs no other
    // change.
    if (v.wireframe) glDisable(GL_LIGHTING);
    if (v.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);

    // In GL's order of composition the vertices are rotated about Z, then Y, then X, and only then
    // translated, so the model turns about its own origin.
    glTranslatef(v.transX, v.transY, v.transZ);
    glRotatef(v.rotX, 1, 0, 0);
    glRotatef(v.rotY, 0, 1, 0);
    glRotatef(v.rotZ, 0, 0, 1);

    drawScene();
    // The overlay pass draws the model a second time with wireframePass_ set, which makes
    // wireframeOnly() true for the draw objects. The flag is cleared again so the next frame's
    // first pass is shaded.
    if (v.wireframeOver) {
        wireframePass_ = true;
        glDisable(GL_LIGHTING);
        drawScene();
        wireframePass_ = false;
    }
    // Only a flush: the caller swaps the buffers or reads the pixels.
    glFlush();
}

void GLRender::drawScene() {
    // The frame's matrix is the base of our own stack, which has no depth limit.
    Mat4 base;
    // Reads back the camera and model rotation set up by drawFrame, so pushTransform composes on
    // top of them.
    glGetDoublev(GL_MODELVIEW_MATRIX, base.m.data());
    stacks_.reset(base);
    if (session_.model) drawModel(*session_.model, *this);
    // GL's matrix is reloaded from the top of stacks_, so the two agree once drawing ends, even
    // when there is no model.
    loadModelView();
}

void GLRender::loadModelView() {
    glLoadMatrixd(stacks_.modelView().m.data());
}

// Points and lines get their own objects; the Polygon kind, and any value the switch does not
// list, fall through to a PolygonObject.
std::unique_ptr<DrawObject> GLRender::createDrawObject(const PrimitiveData& prim) {
    switch (drawObjectKind(prim.pType)) {
    case DrawObjectKind::Point:
        log_.write("GLRender::Init()\n");
        return std::make_unique<PointObject>();
    case DrawObjectKind::Line:
        log_.write("GLRender::Init()\n");
        return std::make_unique<LineObject>();
    case DrawObjectKind::Polygon:
        break;
    }
    return std::make_unique<PolygonObject>();
}

void GLRender::loadTexture(int32_t number) {
    auto it = textures_.find(number);
    // With keepTextures on, a texture already loaded is only moved to the front of recent_.
    // Without it, every call decodes and uploads the image again.
    if (it != textures_.end() && keepTextures_ && it->second.loaded) {
        recent_.splice(recent_.begin(), recent_, it->second.use);
        return;
    }
    // A non-positive maxTextureSize_ (initContext not run, or a query that gave nothing) falls
    // back to a size limit of 4096.
    TextureImage image = textureImage(
        number, session_.textureSources(maxTextureSize_ > 0 ? maxTextureSize_ : 4096), loader_, log_);
    // Keep leaves any existing texture object, its byte count and its place in recent_ untouched,
    // and creates no new one.
    if (image.outcome == TextureOutcome::Keep) return;
    // A new number gets a texture name and the front of recent_. The stored list iterator stays
    // valid across later splices and push_fronts, so the entry can be moved to the front without
    // searching the list.
    if (it == textures_.end()) {
        Texture t;
        glGenTextures(1, &t.name);
        recent_.push_front(number);
        t.use = recent_.begin();
        it = textures_.emplace(number, t).first;
    } else {
        recent_.splice(recent_.begin(), recent_, it->second.use);
    }
    Texture& t = it->second;
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Nearest filtering with no mipmaps: GL's default minification filter needs a mipmap chain,
    // and with only level 0 uploaded the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // The old size is removed before the upload and the new size added after it, so textureBytes_
    // stays the sum over textures_. For example, replacing a 64×64 image (16384 bytes) with an
    // empty one lowers the total by 16384.
    textureBytes_ -= t.bytes;
    if (image.outcome == TextureOutcome::Empty) {
        // Empty uploads a 0×0 image: the name exists but carries no texels.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        t.bytes = 0;
    } else {
        int side = image.image.side;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.image.rgba.data());
        t.bytes = image.image.rgba.size();
    }
    textureBytes_ += t.bytes;
    t.loaded = true;
    // Binds the default object again, so drawing that follows does not pick up this texture by
    // accident.
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GLRender::trimTextures(std::size_t budgetBytes) {
    // Drops textures from the back of recent_ (least recently used) until the total is within
    // budget or the list is empty; a number missing from textures_ is simply skipped. For example,
    // with 300 MiB held and a 256 MiB budget, the oldest textures go until at most 256 MiB remain.
    while (textureBytes_ > budgetBytes && !recent_.empty()) {
        int32_t number = recent_.back();
        recent_.pop_back();
        auto it = textures_.find(number);
        if (it == textures_.end()) continue;
        glDeleteTextures(1, &it->second.name);
        textureBytes_ -= it->second.bytes;
        textures_.erase(it);
    }
}

void GLRender::pushTransform(const Transform12& t) {
    // Each push and pop reloads GL's matrix, so while the model draws GL always holds the top of
    // stacks_.
    stacks_.pushTransform(t);
    loadModelView();
}

void GLRender::popTransform() {
    stacks_.popTransform();
    loadModelView();
}

bool GLRender::pushTextureTable(const std::vector<int32_t>& table) {
    return stacks_.pushTextureTable(table);
}

void GLRender::popTextureTable() {
    stacks_.popTextureTable();
}

double GLRender::facing(const Plane& plane) {
    return stacks_.facing(plane);
}

std::optional<GLuint> GLRender::textureObject(int32_t local) const {
    // The local position goes through the texture tables in stacks_ to a global number before
    // textures_ is searched.
    std::optional<int32_t> number = stacks_.textureNumber(local);
    if (!number) return std::nullopt;
    auto it = textures_.find(*number);
    // A number never loaded has no image: the empty default object.
    return it == textures_.end() ? GLuint(0) : it->second.name;
}

void GLRender::drawSplitPlane(const Plane& plane) {
    // Only drawn when the view asks for split planes. For a plane (a, b, c, d) whose normal n has
    // length 1, p = -d·n is the plane's point nearest the origin, and n crossed with the three
    // 10-unit axes gives offsets lying in the plane. For example, n = (0, 0, 1) and d = -2 give p
    // = (0, 0, 2) with offsets (0, 10, 0), (-10, 0, 0) and (0, 0, 0).
    if (!session_.view.splitPlanes) return;
    Vec3f n{plane[0], plane[1], plane[2]};
    Vec3f p{-plane[3] * n.x, -plane[3] * n.y, -plane[3] * n.z};
    auto cross = [&](float x, float y, float z) {
        return Vec3f{n.y * z - n.z * y, n.z * x - n.x * z, n.x * y - n.y * x};
    };
    const Vec3f corners[3] = {cross(10, 0, 0), cross(0, 10, 0), cross(0, 0, 10)};
    const GLfloat red[4] = {1, 0, 0, 1}, diffuse[4] = {1, 0, 0, 0.5f};
    glEnable(GL_BLEND);
    // Texturing is off, so the triangle is flat red; with blending on, it is half transparent
    // through the 0.5 alpha of its diffuse material.
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLES);
    glColor4fv(red);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    for (const Vec3f& c : corners)
        glVertex3f(p.x + c.x, p.y + c.y, p.z + c.z);
    glEnd();
}

} // namespace ns::viewer
