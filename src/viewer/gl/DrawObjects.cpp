/*
 * Immediate-mode OpenGL drawing for the three draw object kinds. Each one casts the Renderer to
 * GLRender, so it works only with a GLRender. Points and closed lines share drawOutline: unlit,
 * untextured, one colour. Polygons take blending, lighting and texturing from polygonStyle and
 * emit a triangle fan, or a line loop in wireframe-only mode.
 */
#include "viewer/gl/DrawObjects.h"

#include "viewer/PrimitiveDrawing.h"
#include "viewer/gl/GLRender.h"

#include <GL/gl.h>

namespace ns::viewer {

namespace {

void drawOutline(GLRender& r, const PrimitiveData& prim, const ViewerNode* owner, GLenum mode) {
    // GL state carries over between primitives, so a polygon drawn before may have left lighting
    // or texturing on.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    Rgba c = outlineColor(prim, r.header());
    glBegin(mode);
    // Set once before the vertices, so every vertex gets the same colour.
    glColor4fv(c.data());
    for (const Vec3f& p : outlinePositions(prim, owner))
        glVertex3f(p.x, p.y, p.z);
    glEnd();
}

} // namespace

void PointObject::draw(Renderer& renderer, const PrimitiveData& prim, const ViewerNode* owner) const {
    drawOutline(static_cast<GLRender&>(renderer), prim, owner, GL_POINTS);
}

void LineObject::draw(Renderer& renderer, const PrimitiveData& prim, const ViewerNode* owner) const {
    drawOutline(static_cast<GLRender&>(renderer), prim, owner, GL_LINE_LOOP);
}

void PolygonObject::draw(Renderer& renderer, const PrimitiveData& prim, const ViewerNode* owner) const {
    auto& r = static_cast<GLRender&>(renderer);
    // Back faces are not drawn, in any mode.
    if (r.facing(prim.plane) < 0) return;
    std::optional<GLuint> texture = r.textureObject(prim.texture);
    // Whether a texture object exists feeds the style. style.textured alone decides whether one is
    // bound and texture coordinates are sent.
    PolygonStyle style = polygonStyle(prim, r.view().texturing, r.wireframePass(), texture.has_value());
    if (style.blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    if (style.lit)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    if (style.textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, *texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    std::vector<VertexData> vertices = polygonVertices(prim, owner, r.header(), style.textured);
    bool wire = r.wireframeOnly();
    glBegin(wire ? GL_LINE_LOOP : GL_TRIANGLE_FAN);
    for (const VertexData& v : vertices) {
        if (style.textured) glTexCoord2f(v.uv[0], v.uv[1]);
        // With lighting on, the colour goes in as per-vertex diffuse material, since glColor would
        // not show.
        if (style.lit)
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v.color.data());
        else
            glColor4fv(v.color.data());
        if (v.hasNormal) glNormal3f(v.normal.x, v.normal.y, v.normal.z);
        glVertex3f(v.position.x, v.position.y, v.position.z);
    }
    glEnd();
    // Normals appear only in wireframe-only mode. Each is a two-vertex line loop, which draws a
    // single segment from the vertex to the vertex plus its normal.
    if (wire && r.view().normals) {
        for (const VertexData& v : vertices) {
            if (!v.hasNormal) continue;
            glBegin(GL_LINE_LOOP);
            glVertex3f(v.position.x, v.position.y, v.position.z);
            glVertex3f(v.position.x + v.normal.x, v.position.y + v.normal.y, v.position.z + v.normal.z);
            glEnd();
        }
    }
}

} // namespace ns::viewer
