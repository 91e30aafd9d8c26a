// UiRenderer: draws the UI draw list back to front: images (tinted, filled, with their
// picture, shaped and shadowed by their style) and text labels, each with its canvas groups'
// opacity and its pressed tint multiplied in. Screen-space
// canvases draw in pixels over everything; world-space canvases through the main camera.
// Also draws the off-screen markers as arrows at the screen's edge. Vertices are batched
// until the texture, the kind of drawing (its shader) or the space changes.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/desktop/FontLibrary.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/ImageGeometry.h"
#include "engine/desktop/ScreenMarker.h"
#include "engine/desktop/TextLayout.h"
#include "engine/desktop/TextureCache.h"
#include "engine/ui/UiDrawList.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
}

namespace engine::desktop {

struct UiDrawStats {
    int images = 0;
    int texts = 0;
    int markers = 0;
    int batches = 0;
};

class UiRenderer {
public:
    UiRenderer(const GlInfo& gl, TextureCache& textures, FontLibrary& fonts);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // `camera` (may be null) shows world-space canvases. The framebuffer has `size` pixels.
    void Draw(const std::vector<UiDrawItem>& items, const Camera* camera, Vec2 size,
              UiDrawStats& stats);
    // `scale`: canvas units to pixels (MarkerScale), so the arrows keep their size on the UI.
    void DrawMarkers(const std::vector<ScreenMarker>& markers, const Camera& camera, Vec2 size,
                     float scale, UiDrawStats& stats);

private:
    // What a triangle's pixels do, each kind with a shader of its own: flat colour, a tinted
    // picture, text, a flat or a pictured rounded rectangle.
    enum Mode : int { kFlat, kPicture, kText, kShapedFlat, kShaped, kModes };
    // A rounded rectangle in the item's own space.
    struct Shape {
        Vec2 centre{0, 0}, half{0, 0};
        float radius = 0, blur = 0;
    };
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
        float sx, sy, hx, hy, radius, blur; // the point from the shape's centre; its half size
    };
    void Begin(Vec2 size);
    void SetProjection(const Mat4& projection);
    // Flushes first when the texture or the kind changes.
    void Bind(GLuint texture, GpuFont* font, Mode mode, UiDrawStats& stats);
    void Flush(UiDrawStats& stats);
    void Emit(const Vec3& p, Vec2 uv, const Color& c, const Shape* shape = nullptr,
              Vec2 local = {0, 0});
    void DrawImage(const UiDrawItem& item, const Image& image, float alpha, UiDrawStats& stats);
    void DrawShadow(const UiDrawItem& item, const ImageShadow& shadow, const Shape& body,
                    float alpha);
    void DrawText(const UiDrawItem& item, const Text& text, float alpha);
    // The point of the item's rectangle at (x, y) of its own space.
    static Vec3 Map(const UiDrawItem& item, Vec2 local);

    TextureCache& textures_;
    FontLibrary& fonts_;
    struct Program {
        std::unique_ptr<GlProgram> program;
        GLint uProjection = -1, uTexture = -1;
        int projectionSet = -1; // which projection it holds
    };
    Program programs_[kModes];
    Mat4 projection_{1.0f};
    int projectionSerial_ = 0;
    Mode mode_ = kFlat;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint texture_ = 0;
    GpuFont* font_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<ShapeVertex> shape_;
    TextLayout layout_;
};

} // namespace engine::desktop
