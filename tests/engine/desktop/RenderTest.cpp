// Draws small known scenes offscreen and checks the pictures.
#include "tests/engine/desktop/DesktopTestSupport.h"

#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <epoxy/gl.h>

namespace desktop_test {
namespace {

using engine::desktop::Pixels;

constexpr Rgb kSky{135, 206, 235}; // #87CEEB

// A camera at z = -10 looking along +z at the origin, a light shining down and forward.
class SceneRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        headless.assets().LoadTexts({
            {"Red", R"({ "type": "Material", "color": [1, 0, 0] })"},
            {"HalfBlue", R"({ "type": "Material", "color": [0, 0, 1, 0.5] })"},
        });
        Spawn(R"({ "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                   "components": [ { "type": "Camera", "fieldOfView": 60,
                                     "backgroundColor": "#87CEEB" } ] })");
    }
    void AddLight(const std::string& rotation, float ambient = 0.2f) {
        Spawn(R"({ "name": "Sun", "rotation": )" + rotation + R"(, "components": [
                   { "type": "Light", "intensity": 1, "ambient": [)" +
              std::to_string(ambient) + "," + std::to_string(ambient) + "," +
              std::to_string(ambient) + R"(, 1] } ] })");
    }
};

TEST_F(SceneRender, EmptySkyShowsTheCameraBackground) {
    Pixels p = Render();
    for (auto [x, y] : {std::pair{0, 0}, {kWidth / 2, kHeight / 2}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(ColourNear(PixelAt(p, x, y), kSky)) << "at " << x << ", " << y;
    EXPECT_EQ(renderer->lastStats().cameras, 1);
}

TEST_F(SceneRender, ACubeShowsItsMaterialWhereItStandsAndSkyAround) {
    AddLight("[30, 0, 0]");
    Spawn(R"({ "name": "Box", "scale": [2, 2, 2],
               "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    Pixels p = Render();
    Rgb centre = PixelAt(p, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 60);
    EXPECT_LT(centre.g, 10);
    EXPECT_LT(centre.b, 10);
    EXPECT_TRUE(ColourNear(PixelAt(p, 5, 5), kSky));
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight - 5), kSky));
    EXPECT_EQ(renderer->lastStats().scene.meshes, 1);
}

TEST_F(SceneRender, TheLightBrightensTheSideItFalls) {
    // Shining along +x: the sphere's left side (seen from the camera) faces the light.
    AddLight("[0, 90, 0]", 0.1f);
    Spawn(R"({ "name": "Ball", "scale": [4, 4, 4],
               "components": [ { "type": "MeshRenderer", "mesh": "sphere", "material": "@Red" } ] })");
    Pixels p = Render();
    const int y = kHeight / 2, offset = kWidth / 6;
    Rgb lit = PixelAt(p, kWidth / 2 - offset, y), dark = PixelAt(p, kWidth / 2 + offset, y);
    EXPECT_GT(lit.r, dark.r + 80) << "lit " << lit.r << ", dark " << dark.r;
    // Ambient alone still shows the dark side's colour.
    EXPECT_GT(dark.r, 15);
    EXPECT_LT(dark.g, 5);
}

TEST_F(SceneRender, OnlyTheFrontOfAFaceIsDrawn) {
    // The quad faces -z, towards the camera; turned about y it shows its back.
    auto quad = Spawn(R"({ "name": "Card", "scale": [4, 4, 1],
        "components": [ { "type": "MeshRenderer", "mesh": "quad", "material": "@Red" } ] })");
    EXPECT_TRUE(ColourNear(PixelAt(Render(), kWidth / 2, kHeight / 2), {255, 0, 0}, 2));
    quad->transform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_TRUE(ColourNear(PixelAt(Render(), kWidth / 2, kHeight / 2), kSky));
}

TEST_F(SceneRender, WithoutALightMaterialsShowFlat) {
    Spawn(R"({ "name": "Box", "scale": [2, 2, 2], "rotation": [30, 40, 0],
               "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    Pixels p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), {255, 0, 0}, 2));
}

TEST_F(SceneRender, SeeThroughMaterialsBlendWithWhatIsBehind) {
    Spawn(R"({ "name": "Back", "position": [0, 0, 2], "scale": [3, 3, 1],
               "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    Spawn(R"({ "name": "Glass", "position": [0, 0, -1], "scale": [3, 3, 1],
               "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@HalfBlue" } ] })");
    Pixels p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), {128, 0, 128}, 3));
    EXPECT_EQ(renderer->lastStats().scene.transparentMeshes, 1);
}

TEST_F(SceneRender, DisabledRenderersAndCulledLayersDrawNothing) {
    auto hidden = Spawn(R"({ "name": "Off", "scale": [2, 2, 2],
        "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    hidden->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    auto culled = Spawn(R"({ "name": "Culled", "scale": [2, 2, 2],
        "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    culled->SetLayer(8);
    world().FindObjectOfType<engine::Camera>()->cullingMask = ~(1u << 8);
    Pixels p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), kSky));
    EXPECT_EQ(renderer->lastStats().scene.meshes, 0);
}

TEST_F(SceneRender, MeshesOutOfViewAreLeftOutButTheirEdgesStillShow) {
    // At the origin the view reaches about 3.2 m to either side and 5.8 m up and down.
    for (const char* at : {"[0, 0, -12]", "[0, 9, 0]", "[-6, 0, 0]", "[0, 0, 2000]"})
        Spawn(std::string(R"({ "name": "Away", "position": )") + at + R"(,
            "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    Render();
    EXPECT_EQ(renderer->lastStats().scene.meshes, 0);

    // Its middle is out of view, but it reaches in.
    Spawn(R"({ "name": "Edge", "position": [3.5, 0, 0],
               "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    // Drawn six times its size, it reaches in too, though its own bounds would not.
    auto grown = Spawn(R"({ "name": "Grown", "position": [-6, 3, 0],
        "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    grown->GetComponent<engine::MeshRenderer>()->displayScale = 6;
    Pixels p = Render();
    EXPECT_EQ(renderer->lastStats().scene.meshes, 2);
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth - 1, kHeight / 2), {255, 0, 0}, 2));
    EXPECT_TRUE(ColourNear(PixelAt(p, 0, kHeight / 2 + kHeight / 8), {255, 0, 0}, 2));
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), kSky));
}

TEST_F(SceneRender, TheNormalsViewColoursFacesByTheWayTheyFace) {
    // A cube turned so that its -z face looks at the camera: normal (0, 0, -1) -> (128, 128, 0).
    Spawn(R"({ "name": "Box", "scale": [2, 2, 2],
               "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    renderer->sceneView = engine::desktop::SceneView::Normals;
    Pixels p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), {128, 128, 0}, 8));
    EXPECT_TRUE(ColourNear(PixelAt(p, 5, 5), {0, 0, 0})) << "nothing drawn reads black";
}

TEST_F(SceneRender, TheDepthViewIsBrighterNearer) {
    engine::Entity& box = *Spawn(R"({ "name": "Box", "position": [0, 0, -4],
               "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    renderer->sceneView = engine::desktop::SceneView::Depth;
    const Rgb nearPixel = PixelAt(Render(), kWidth / 2, kHeight / 2);
    box.transform().SetPosition({0, 0, 20});
    const Rgb farPixel = PixelAt(Render(), kWidth / 2, kHeight / 2);
    EXPECT_GT(nearPixel.r, farPixel.r + 40);
    EXPECT_EQ(nearPixel.r, nearPixel.g) << "grey";
    EXPECT_GT(farPixel.r, 0);
}

TEST_F(SceneRender, ParticlesShowAroundTheirEmitter) {
    Spawn(R"({ "name": "Poof", "components": [
        { "type": "ParticleSystem", "burst": 150, "lifetime": 5, "startSpeed": 1.5,
          "startSize": 0.6, "startColor": "#FFFFFF", "randomSeed": 7 } ] })");
    Step(10);
    ASSERT_GT(world().FindObjectOfType<engine::ParticleSystem>()->particleCount(), 100u);
    Pixels p = Render();
    EXPECT_GT(renderer->lastStats().scene.particles, 100);
    int bright = 0;
    for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y)
        for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x)
            if (PixelAt(p, x, y).r > 200 && PixelAt(p, x, y).b > 240) ++bright;
    EXPECT_GT(bright, 100);
    EXPECT_TRUE(ColourNear(PixelAt(p, 2, 2), kSky));
}

TEST_F(SceneRender, CamerasDrawInDepthOrderIntoTheirViewports) {
    // A second camera on top, in the left half, with a red background.
    Spawn(R"({ "name": "Inset", "position": [0, 0, -10], "components": [
        { "type": "Camera", "depth": 1, "backgroundColor": "#FF0000",
          "rect": { "x": 0, "y": 0, "width": 0.5, "height": 1 } } ] })");
    Pixels p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 4, kHeight / 2), {255, 0, 0}));
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth * 3 / 4, kHeight / 2), kSky));
    EXPECT_EQ(renderer->lastStats().cameras, 2);
}

// A quality that caps the world's height draws it at fewer pixels and stretches it over the
// whole screen: the picture keeps its place, and only the pixel count changes.
TEST_F(SceneRender, TheWorldDrawnAtFewerPixelsStillFillsTheScreen) {
    AddLight("[30, 0, 0]");
    Spawn(R"({ "name": "Box", "scale": [2, 2, 2],
               "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    auto quality = Spawn(R"({ "name": "Quality", "components": [ { "type": "RenderQuality" } ] })");
    const struct {
        int maxWorldHeight, width, height;
    } cases[] = {{0, kWidth, kHeight},
                 {kHeight * 2, kWidth, kHeight},
                 {kHeight / 2, kWidth / 2, kHeight / 2}};
    for (const auto& c : cases) {
        quality->GetComponent<engine::RenderQuality>()->maxWorldHeight = c.maxWorldHeight;
        // Nothing of the last picture may pass for this one.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Pixels p = Render();
        SCOPED_TRACE("maxWorldHeight " + std::to_string(c.maxWorldHeight));
        EXPECT_EQ(renderer->lastStats().worldWidth, c.width);
        EXPECT_EQ(renderer->lastStats().worldHeight, c.height);
        Rgb centre = PixelAt(p, kWidth / 2, kHeight / 2);
        EXPECT_GT(centre.r, 60);
        EXPECT_LT(centre.g, 10);
        // Every corner shows the sky, the far ones too: the world is not left in one corner.
        for (auto [x, y] :
             {std::pair{3, 3}, {kWidth - 4, 3}, {3, kHeight - 4}, {kWidth - 4, kHeight - 4}})
            EXPECT_TRUE(ColourNear(PixelAt(p, x, y), kSky)) << "at " << x << ", " << y;
    }
}

// Copies of one mesh go out in one draw, each in its own place with its own tint.
TEST_F(SceneRender, CopiesOfOneMeshDrawTogetherEachWithItsOwnPlaceAndTint) {
    AddLight("[30, 0, 0]", 1.0f);
    std::vector<engine::Ref<engine::Entity>> boxes;
    for (int i = 0; i < 3; ++i) {
        boxes.push_back(Spawn(R"({ "name": "Box", "components": [
            { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })"));
        boxes.back()->transform().SetPosition({(i - 1) * 1.5f, 0, 0});
    }
    boxes[2]->GetComponent<engine::MeshRenderer>()->tint = {0, 1, 0, 1};
    Pixels p = Render();
    const auto& stats = renderer->lastStats().scene;
    EXPECT_EQ(stats.meshes, 3);
    EXPECT_EQ(stats.instanced, 3);
    EXPECT_EQ(stats.drawCalls, 1);
    // World x grows to the screen's right: the camera looks along +z, 10 m off, where a metre
    // spans about 28 pixels.
    const Rgb left = PixelAt(p, kWidth / 2 - 42, kHeight / 2),
              middle = PixelAt(p, kWidth / 2, kHeight / 2),
              right = PixelAt(p, kWidth / 2 + 42, kHeight / 2);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 30);
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.g, 30);
    EXPECT_LT(right.r, 30) << "the tinted copy";
    EXPECT_GT(right.g, 200);
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2 - 21, kHeight / 2), kSky)) << "between copies";
}

// Small on screen, a round mesh shows its simpler version; large, its own.
TEST_F(SceneRender, MeshesSmallOnScreenDrawTheirSimplerVersion) {
    AddLight("[30, 0, 0]");
    auto ball = Spawn(R"({ "name": "Ball", "components": [
        { "type": "MeshRenderer", "mesh": "sphere", "material": "@Red" } ] })");
    auto quality = Spawn(R"({ "name": "Quality", "components": [
        { "type": "RenderQuality" } ] })");
    // The camera is 10 m off: the sphere around a 1 m ball's box spans about 48 pixels of 320,
    // a 4 m ball's about 190.
    const struct {
        float scale, below;
        int simpler;
    } cases[] = {{1, 60, 1}, {4, 60, 0}, {1, 0, 0}};
    for (const auto& c : cases) {
        ball->transform().SetLocalScale(engine::Vec3(c.scale));
        quality->GetComponent<engine::RenderQuality>()->simplerBelowPixels = c.below;
        Pixels p = Render();
        SCOPED_TRACE("scale " + std::to_string(c.scale) + ", below " + std::to_string(c.below));
        EXPECT_EQ(renderer->lastStats().scene.simpler, c.simpler);
        EXPECT_EQ(renderer->lastStats().scene.meshes, 1);
        EXPECT_GT(PixelAt(p, kWidth / 2, kHeight / 2).r, 60); // drawn either way
    }
}

TEST_F(SceneRender, OffScreenMarkersSitAtTheEdgeTowardsTheirPoint) {
    std::vector<engine::desktop::ScreenMarker> markers{
        {{100, 0, 0}, {1, 1, 0, 1}}, // far to the right
        {{0, 0, 0}, {1, 1, 0, 1}},   // in view: no marker
    };
    renderer->SetMarkerSource([&](std::vector<engine::desktop::ScreenMarker>& out) {
        out.insert(out.end(), markers.begin(), markers.end());
    });
    Pixels p = Render();
    EXPECT_EQ(renderer->lastStats().ui.markers, 1);
    auto yellow = [&](int x, int y) {
        Rgb c = PixelAt(p, x, y);
        return c.r > 200 && c.g > 200 && c.b < 80;
    };
    int nearRight = 0, elsewhere = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (yellow(x, y))
                (x > kWidth - 60 && std::abs(y - kHeight / 2) < 30 ? nearRight : elsewhere)++;
    EXPECT_GT(nearRight, 20);
    EXPECT_EQ(elsewhere, 0);
}

// The phone's path: the same shaders under OpenGL ES 3.0 draw the same picture.
TEST(GlesRender, TheSameShadersRunOnOpenGlEs) {
    Window(); // the driver stays loaded through the shared window
    engine::desktop::WindowSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.hidden = true;
    s.vsync = false;
    s.preferGles = true;
    engine::desktop::DesktopWindow es(s);
    ASSERT_TRUE(es.gl().gles) << es.gl().version;
    {
        testing_support::HeadlessWorld headless;
        es.UpdateScreen();
        engine::desktop::RendererSettings settings;
        settings.assetsFolder = AssetsFolder();
        auto& renderer = engine::desktop::Renderer::Install(headless.world(), es.gl(), settings);
        headless.assets().LoadText("Red", R"({ "type": "Material", "color": [1, 0, 0] })");
        headless.Spawn("Cam", R"({ "name": "Cam", "position": [0, 0, -10], "components": [
            { "type": "Camera", "backgroundColor": "#87CEEB" } ] })");
        headless.Spawn("Box", R"({ "name": "Box", "scale": [2, 2, 2], "components": [
            { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
        headless.Spawn("Hud", R"({ "name": "Hud", "components": [ { "type": "Canvas" } ],
            "children": [ { "name": "Label", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.2], "sizeDelta": [0, 0] },
                { "type": "Text", "text": "GATE", "fontSize": 150, "alignment": "MiddleCenter" } ] } ] })");
        renderer.RenderNow();
        Pixels p = engine::desktop::ReadFramebuffer(kWidth, kHeight);
        EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), {255, 0, 0}, 2));
        EXPECT_TRUE(ColourNear(PixelAt(p, 3, kHeight - 3), kSky));
        EXPECT_EQ(renderer.lastStats().ui.texts, 1);
    }
    Window(); // back to the shared window's context
}

} // namespace
} // namespace desktop_test
