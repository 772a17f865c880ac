#pragma once
// The viewer's renderer: OpenGL 1.x immediate mode with GLU's projection and camera. Keeps its own
// model-view stack and texture-table stack, names texture objects by global texture number, and draws
// one frame of a session.
#include "viewer/Renderer.h"
#include "viewer/TextureImages.h"
#include "viewer/ViewerLog.h"
#include "viewer/ViewerSession.h"

#include <GL/gl.h>

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

namespace ns::viewer {

class GLRender : public Renderer {
  public:
    GLRender(ViewerSession& session, ViewerLog& log, ImageFileLoader loader);
    ~GLRender() override;
    GLRender(const GLRender&) = delete;
    GLRender& operator=(const GLRender&) = delete;

    // The state every frame assumes: blending function, polygons filled on both faces, modulated
    // textures. Called once the context is current.
    void initContext();

    // Clears and draws the session's model as the view says (no buffer swap).
    void drawFrame();

    // Thumbnails: a texture loaded once is not loaded again for later models...
    void keepTextures() { keepTextures_ = true; }
    // ... until the least recently used ones are dropped to bring the texels under a budget of bytes.
    void trimTextures(std::size_t budgetBytes);

    std::unique_ptr<DrawObject> createDrawObject(const PrimitiveData& prim) override;
    void loadTexture(int32_t number) override;
    void pushTransform(const Transform12& t) override;
    void popTransform() override;
    bool pushTextureTable(const std::vector<int32_t>& table) override;
    void popTextureTable() override;
    double facing(const Plane& plane) override;
    void drawSplitPlane(const Plane& plane) override;

    // For the draw objects.
    const ViewState& view() const { return session_.view; }
    const HdrFile& header() const { return session_.header->hdr; }
    bool wireframePass() const { return wireframePass_; }
    bool wireframeOnly() const { return session_.view.wireframe || wireframePass_; }
    // The texture object for a position of the Root's table; none when the position is not in the table.
    std::optional<GLuint> textureObject(int32_t local) const;

  private:
    void drawScene();
    void loadModelView();

    ViewerSession& session_;
    ViewerLog& log_;
    ImageFileLoader loader_;
    RenderStacks stacks_;
    bool wireframePass_ = false;
    GLint maxTextureSize_ = 0;

    struct Texture {
        GLuint name = 0;
        std::size_t bytes = 0;
        bool loaded = false; // when textures are kept, a loaded one is not loaded again
        std::list<int32_t>::iterator use;
    };
    std::unordered_map<int32_t, Texture> textures_;
    bool keepTextures_ = false;
    std::size_t textureBytes_ = 0;
    std::list<int32_t> recent_; // most recently used first
};

} // namespace ns::viewer
