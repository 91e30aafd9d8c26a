/*
 * Turns UI items and edge markers into triangles that gather in one vertex list and reach the GPU
 * in batches. Draw and DrawMarkers both call Begin to set the GL state, choose a projection and a
 * texture with SetProjection and Bind, and end with Flush. Waiting vertices share one texture,
 * mode and projection, so whatever changes one of these must flush first. Images and text are
 * built in the item's own space, and Map carries them to the item's corners. Depth testing is off,
 * so the order of drawing decides what covers what.
 */
#include "engine/desktop/UiRenderer.h"

#include "engine/core/TypeCast.h"
#include "engine/desktop/Shaders.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine::desktop {

UiRenderer::UiRenderer(const GlInfo& gl, TextureCache& textures, FontLibrary& fonts)
    : textures_(textures), fonts_(fonts) {
    // The rows follow the order of Mode, because programs_ is indexed by the mode; a new mode
    // needs its row at the same place. The defines go in front of the shared shader sources and
    // select the variant.
    const struct {
        const char* name;
        const char* defines;
    } kinds[kModes] = {{"ui flat", ""},
                       {"ui picture", "#define TEXTURED\n"},
                       {"ui text", "#define TEXT\n"},
                       {"ui shaped", "#define SHAPED\n"},
                       {"ui shaped picture", "#define TEXTURED\n#define SHAPED\n"}};
    for (int i = 0; i < kModes; ++i) {
        Program& p = programs_[i];
        p.program = std::make_unique<GlProgram>(
            gl, kinds[i].name, std::string(kinds[i].defines) + shaders::kUiVertex,
            std::string(kinds[i].defines) + shaders::kUiFragment);
        p.uProjection = p.program->Uniform("uProjection");
        p.uTexture = p.program->Uniform("uTexture");
        // A program keeps its uniform values, so the sampler is pointed at unit 0 once; Begin
        // makes that unit the active one.
        if (p.uTexture >= 0) {
            p.program->Use();
            glUniform1i(p.uTexture, 0);
        }
    }
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Location, float count and offset of each attribute, as the vertex shader lays them out.
    const struct {
        GLuint location;
        GLint count;
        size_t offset;
    } attributes[] = {{0, 3, offsetof(Vertex, x)},
                      {1, 2, offsetof(Vertex, u)},
                      {2, 4, offsetof(Vertex, r)},
                      {3, 4, offsetof(Vertex, sx)},
                      {4, 2, offsetof(Vertex, radius)}};
    // The vertex array records these pointers together with the buffer bound now. Flush refills
    // that same buffer, so they need not be set again.
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
    // Room for 2048 quads of six vertices; the list still grows beyond that.
    vertices_.reserve(6 * 2048);
    shape_.reserve(256);
}

UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::Begin(Vec2 size) {
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a half-transparent pixel
    // over alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Bind compares against these fields, so they are reset to a known state before anything is
    // emitted.
    texture_ = textures_.white().id;
    font_ = nullptr;
    mode_ = kFlat;
    vertices_.clear();
}

void UiRenderer::SetProjection(const Mat4& projection) {
    projection_ = projection;
    // The number tells each program whether its uniform is out of date. Nothing is flushed here,
    // so vertices meant for the old projection must be drawn before the call.
    ++projectionSerial_;
}

void UiRenderer::Bind(GLuint texture, GpuFont* font, Mode mode, UiDrawStats& stats) {
    if (texture_ == texture && mode_ == mode) return;
    // The waiting vertices belong to the old texture and mode, so they are drawn before the fields
    // change.
    Flush(stats);
    texture_ = texture;
    font_ = font;
    mode_ = mode;
}

void UiRenderer::Flush(UiDrawStats& stats) {
    if (vertices_.empty()) return;
    // The upload waits until the batch is drawn, after the layout of its labels has used the
    // atlas.
    if (font_) FontLibrary::Upload(*font_);
    Program& p = programs_[mode_];
    p.program->Use();
    // Each program has its own projection uniform, written when that program is next used rather
    // than at each change. It starts at -1, which differs from the first serial number.
    if (p.projectionSet != projectionSerial_) {
        glUniformMatrix4fv(p.uProjection, 1, GL_FALSE, glm::value_ptr(projection_));
        p.projectionSet = projectionSerial_;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Giving the buffer a whole new store lets the driver keep the old one for draws still under
    // way.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
    ++stats.batches;
}

// Without a shape the six shape values stay 0 and `local` is ignored. With one, the vertex carries
// its offset from the shape's centre, which is interpolated across the triangle.
void UiRenderer::Emit(const Vec3& p, Vec2 uv, const Color& c, const Shape* shape, Vec2 local) {
    Vertex v{p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 0, 0};
    if (shape) {
        v.sx = local.x - shape->centre.x;
        v.sy = local.y - shape->centre.y;
        v.hx = shape->half.x;
        v.hy = shape->half.y;
        v.radius = shape->radius;
        v.blur = shape->blur;
    }
    vertices_.push_back(v);
}

namespace {

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

// Corner 0 is the origin, corner 3 lies along x and corner 1 along y. With x = 10 and width 200,
// local x = 60 gives u = 0.25, a quarter of the way to corner 3. Points outside the rectangle
// extrapolate, which shadows depend on. A side of zero length gives 0 instead of a division by
// zero.
Vec3 UiRenderer::Map(const UiDrawItem& item, Vec2 local) {
    const Rect& r = item.rect;
    float u = r.width != 0 ? (local.x - r.x) / r.width : 0;
    float v = r.height != 0 ? (local.y - r.y) / r.height : 0;
    const Vec3* c = item.corners;
    return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v;
}

void UiRenderer::DrawImage(const UiDrawItem& item, const Image& image, float alpha,
                           UiDrawStats& stats) {
    const GpuTexture& texture = textures_.Get(image.sprite);
    Rect r = item.rect;
    if (image.preserveAspect && !image.sprite.empty()) r = FitAspect(r, texture.aspect());
    shape_.clear();
    BuildImageGeometry(ImageShape::Of(image), r, shape_);
    // An image without geometry, such as one with nothing filled, casts no shadow either.
    if (shape_.empty()) return;
    const ImageStyle* style = image.style.Get();
    Color c = Multiply(image.color, item.tint);
    if (style) c = Multiply(c, style->color);
    c.a *= alpha;
    Shape body{r.center(), {r.width * 0.5f, r.height * 0.5f}, 0, 0};
    Color bottom = Color::White();
    if (style) {
        // The radius is held to half the shorter side: a 100 x 40 image has halves of 50 and 20,
        // so a radius of 30 becomes 20.
        body.radius = std::clamp(style->cornerRadius, 0.0f, std::min(body.half.x, body.half.y));
        bottom = style->bottomShade;
        if (!style->shadows.empty()) {
            // Shadows are emitted before the body so that it covers them. They take the image's
            // final alpha and fade with it.
            Bind(textures_.white().id, nullptr, kShapedFlat, stats);
            for (const ImageShadow& shadow : style->shadows)
                DrawShadow(item, shadow, body, c.a);
        }
    }
    // A picture that could not be loaded has the white texture's id, so it takes the flat modes
    // and can share a batch with plain images.
    const bool pictured = texture.id != textures_.white().id;
    const Mode mode =
        body.radius > 0 ? (pictured ? kShaped : kShapedFlat) : (pictured ? kPicture : kFlat);
    Bind(texture.id, nullptr, mode, stats);
    for (const ShapeVertex& v : shape_) {
        // The shade fades from the bottom edge of the rectangle to nothing at its top.
        const Color shade = Color::Lerp(bottom, Color::White(), std::clamp(v.uv.y, 0.0f, 1.0f));
        // The body is passed in each mode; its offsets are measured from the centre of the fitted
        // rectangle, not of the item's.
        Emit(Map(item, v.position), v.uv, Multiply(c, shade), &body, v.position);
    }
}

void UiRenderer::DrawShadow(const UiDrawItem& item, const ImageShadow& shadow, const Shape& body,
                            float alpha) {
    Shape s;
    s.centre = body.centre + shadow.offset;
    // Spread grows each side: halves of 50 x 20 with a spread of 4 become 54 x 24, and a radius of
    // 10 becomes 14. A negative spread can shrink the shadow to nothing, which ends the call.
    s.half = body.half + Vec2(shadow.spread);
    if (s.half.x <= 0 || s.half.y <= 0) return;
    s.radius = std::clamp(body.radius + shadow.spread, 0.0f, std::min(s.half.x, s.half.y));
    s.blur = std::max(shadow.blur, 0.0f);
    Color c = shadow.color;
    c.a *= alpha;
    if (c.a <= 0) return;
    // Out to where the blur ends, and a unit more for the smoothed edge.
    const Vec2 reach = s.half + Vec2(s.blur * 0.5f + 1.0f);
    // With a half width of 54 and a blur of 12, the quad reaches 54 + 6 + 1 = 61 from the centre.
    const Vec2 lo = s.centre - reach, hi = s.centre + reach;
    const Vec2 bl = lo, tl{lo.x, hi.y}, tr = hi, br{hi.x, lo.y};
    for (const Vec2& p : {bl, br, tr, bl, tr, tl}) // counter-clockwise
        Emit(Map(item, p), {0.5f, 0.5f}, c, &s, p);
}

// Expects Draw to have bound the font's texture and kText already. The quads belong to layout_ and
// are used up before the next Build replaces them.
void UiRenderer::DrawText(const UiDrawItem& item, const Text& text, float alpha) {
    GpuFont& font = fonts_.Get(text.font);
    const auto& quads = layout_.Build(*font.atlas, text.text, static_cast<float>(text.fontSize),
                                      item.rect, text.alignment);
    Color c = Multiply(text.color, item.tint);
    c.a *= alpha;
    for (const GlyphQuad& q : quads) {
        Vec3 bl = Map(item, q.min), tl = Map(item, {q.min.x, q.max.y}), tr = Map(item, q.max),
             br = Map(item, {q.max.x, q.min.y});
        Vec2 uvBl = q.uvMin, uvTl{q.uvMin.x, q.uvMax.y}, uvTr = q.uvMax, uvBr{q.uvMax.x, q.uvMin.y};
        // These two triangles run clockwise, unlike the shadow's; Begin turns culling off, so both
        // kinds show.
        Emit(bl, uvBl, c);
        Emit(tl, uvTl, c);
        Emit(tr, uvTr, c);
        Emit(bl, uvBl, c);
        Emit(tr, uvTr, c);
        Emit(br, uvBr, c);
    }
}

void UiRenderer::Draw(const std::vector<UiDrawItem>& items, const Camera* camera, Vec2 size,
                      UiDrawStats& stats) {
    if (items.empty()) return;
    Begin(size);
    const Mat4 pixels = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
    // The identity is a mere filler: without a camera, world-space items are skipped below.
    const Mat4 world =
        camera ? camera->projectionMatrix() * camera->worldToCameraMatrix() : Mat4(1.0f);
    // Starts at neither value, so the first visible item sets a projection.
    int space = -1; // 0 pixels, 1 world
    for (const UiDrawItem& item : items) {
        if (!item.graphic || !item.canvas) continue;
        const bool inWorld = !item.canvas->isScreenSpace();
        if (inWorld && !camera) continue;
        float alpha = item.group.alpha;
        // Invisible items are dropped before they can cause a flush or a change of projection.
        if (item.graphic->color.a * alpha <= 0) continue;
        const int wanted = inWorld ? 1 : 0;
        if (wanted != space) {
            // The flush comes first, or the waiting vertices would be drawn with the new
            // projection.
            Flush(stats);
            SetProjection(inWorld ? world : pixels);
            space = wanted;
        }
        if (const auto* image = TypeCast::To<Image>(*item.graphic)) {
            DrawImage(item, *image, alpha, stats);
            ++stats.images;
        } else if (const auto* text = TypeCast::To<Text>(*item.graphic)) {
            if (text->text.empty()) continue;
            GpuFont& font = fonts_.Get(text->font);
            // Bound before the glyphs are emitted, so that a flush here draws the earlier items
            // and not part of this label.
            Bind(font.texture, &font, kText, stats);
            DrawText(item, *text, alpha);
            ++stats.texts;
        }
    }
    // The last batch has no later change to push it out.
    Flush(stats);
    glBindVertexArray(0);
}

void UiRenderer::DrawMarkers(const std::vector<ScreenMarker>& markers, const Camera& camera,
                             Vec2 size, float scale, UiDrawStats& stats) {
    if (markers.empty()) return;
    const float length = kMarkerSizeUnits * scale;
    const float inset = kMarkerInsetUnits * scale;
    Begin(size);
    SetProjection(glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f));
    Bind(textures_.white().id, nullptr, kFlat, stats);
    for (const ScreenMarker& m : markers) {
        Vec2 place, dir;
        if (!PlaceEdgeMarker(camera.WorldToScreenPoint(m.worldPosition), size, inset, place, dir))
            continue;
        // An arrow: its tip along the direction, its base behind.
        Vec2 side{-dir.y, dir.x};
        // For a unit direction and a length of 20, the tip lies 12 ahead of the place, the base 8
        // behind it, and the base is 18 wide.
        Vec2 tip = place + dir * (length * 0.6f);
        Vec2 back = place - dir * (length * 0.4f);
        Vec2 a = back + side * (length * 0.45f), b = back - side * (length * 0.45f);
        Emit({tip, 0}, {0, 0}, m.color);
        Emit({a, 0}, {0, 0}, m.color);
        Emit({b, 0}, {0, 0}, m.color);
        ++stats.markers;
    }
    Flush(stats);
    glBindVertexArray(0);
}

} // namespace engine::desktop
