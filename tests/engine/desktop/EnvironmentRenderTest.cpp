// A theme's environment in pixels: the sky behind everything, the hemisphere ambient and the
// sun's tint, distance fog, the rim light, blob shadows under characters; and vertex colours
// under a renderer's tint.
#include "tests/engine/desktop/DesktopTestSupport.h"

#include "engine/core/Entity.h"
#include "engine/render/EnvironmentSettings.h"
#include "engine/render/MeshRenderer.h"

namespace desktop_test {
namespace {

using engine::desktop::Pixels;

// A camera at z = -10 looking along +z; materials and an environment each test fills in.
class EnvironmentRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        headless.assets().LoadTexts({
            {"White", R"({ "type": "Material", "color": [1, 1, 1] })"},
            {"Red", R"({ "type": "Material", "color": [1, 0, 0] })"},
            {"RedRim", R"({ "type": "Material", "color": [1, 0, 0], "rim": 1 })"},
        });
        camera = Spawn(R"({ "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                            "components": [ { "type": "Camera", "fieldOfView": 60,
                                              "backgroundColor": "#87CEEB" } ] })");
    }
    // Loads the settings and puts them in force.
    engine::EnvironmentSettings& UseEnvironment(const std::string& fields) {
        const std::string name = "Look" + std::to_string(spawned_);
        headless.assets().LoadText(name, R"({ "type": "EnvironmentSettings", )" + fields + "}");
        Spawn(R"({ "name": "Environment", "components": [
                   { "type": "Environment", "settings": "@)" +
              name + R"(" } ] })");
        return headless.assets().Get<engine::EnvironmentSettings>(name);
    }
    // Camera 10 m above the origin looking straight down, +z up the screen, on white ground.
    void LookDown() {
        camera->transform().SetPosition({0, 10, 0});
        camera->transform().SetEulerAngles({90, 0, 0});
        Spawn(R"({ "name": "Ground", "components": [
                   { "type": "MeshRenderer", "mesh": "plane", "material": "@White" } ] })");
    }
    // A character whose lowest point is `height` above the ground; its mesh stands off to the
    // side, so the middle of its shadow stays in view.
    engine::Ref<engine::Entity> Character(float height) {
        if (!headless.assets().FindAsset("Aside"))
            headless.assets().LoadText("Aside", R"({ "type": "Model", "parts": [
                { "mesh": "cube", "position": [1.5, 0.5, 0], "scale": [0.5, 1, 0.5] } ] })");
        auto hero = Spawn(R"({ "name": "Hero", "components": [
            { "type": "MeshRenderer", "mesh": "@Aside", "material": "@Red", "shadowRadius": 1 } ] })");
        hero->transform().SetPosition({0, height, 0});
        return hero;
    }
    engine::Ref<engine::Entity> camera;
};

TEST_F(EnvironmentRender, TheSkyBlendsFromTheHorizonUpAndDownWhereNothingIsDrawn) {
    auto& sky = UseEnvironment(R"("skyTop": "#0000FF", "skyHorizon": "#FFFFFF",
        "skyBottom": "#FF0000", "ambientSky": "#FFFFFF", "ambientGround": "#FFFFFF")");
    Spawn(R"({ "name": "Box", "position": [-1.5, 0, 0], "components": [
               { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    // The top and bottom rows look 30 degrees up and down: half way from the horizon (sin 30).
    struct Case {
        float curve;
        Rgb top, bottom;
    } cases[] = {{1, {128, 128, 255}, {255, 128, 128}}, {2, {191, 191, 255}, {255, 191, 191}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        sky.skyCurve = c.curve;
        Pixels p = Render();
        EXPECT_TRUE(renderer->lastStats().scene.sky);
        EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), {255, 255, 255}, 3));
        EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight - 1), c.top, 4));
        EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, 0), c.bottom, 4));
        // The box hides the sky behind it, and no sky colour is left of the camera's background.
        EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2 - 44, kHeight / 2), {255, 0, 0}, 2));
        for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight / 3}, {kWidth / 2, kHeight - 1}})
            EXPECT_FALSE(ColourNear(PixelAt(p, x, y), {135, 206, 235}, 20)) << x << ", " << y;
    }
}

TEST_F(EnvironmentRender, WithoutAnEnvironmentTheCameraBackgroundShows) {
    Pixels p = Render();
    EXPECT_FALSE(renderer->lastStats().scene.sky);
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight - 1), {135, 206, 235}));
}

TEST_F(EnvironmentRender, TheHemisphereAmbientLightsFromAboveAndBelowInsteadOfTheLightsOwn) {
    UseEnvironment(R"("ambientSky": "#FF0000", "ambientGround": "#0000FF")");
    // A light that gives nothing but a green ambient, which the environment replaces.
    Spawn(R"({ "name": "Sun", "components": [
               { "type": "Light", "intensity": 0, "ambient": [0, 1, 0, 1] } ] })");
    Spawn(R"({ "name": "Ball", "scale": [4, 4, 4], "components": [
               { "type": "MeshRenderer", "mesh": "sphere", "material": "@White" } ] })");
    Pixels p = Render();
    const int x = kWidth / 2, y = kHeight / 2, reach = 45; // the ball is about 56 pixels round
    Rgb top = PixelAt(p, x, y + reach), middle = PixelAt(p, x, y),
        bottom = PixelAt(p, x, y - reach);
    EXPECT_GT(top.r, top.b + 100);
    EXPECT_GT(bottom.b, bottom.r + 100);
    // Facing the camera, level: half of each.
    EXPECT_TRUE(ColourNear(middle, {128, 0, 128}, 8));
    for (Rgb c : {top, middle, bottom})
        EXPECT_LT(c.g, 3);
}

TEST_F(EnvironmentRender, TheSunTakesTheEnvironmentsTint) {
    UseEnvironment(R"("ambientSky": "#000000", "ambientGround": "#000000", "sunTint": "#00FF00")");
    // Shining along +z: straight onto the faces the camera sees.
    Spawn(R"({ "name": "Sun", "components": [ { "type": "Light", "intensity": 1 } ] })");
    Spawn(R"({ "name": "Box", "scale": [2, 2, 2], "components": [
               { "type": "MeshRenderer", "mesh": "cube", "material": "@White" } ] })");
    EXPECT_TRUE(ColourNear(PixelAt(Render(), kWidth / 2, kHeight / 2), {0, 255, 0}, 2));
}

TEST_F(EnvironmentRender, FogTurnsFarSurfacesToItsColour) {
    auto& fog = UseEnvironment(R"("ambientSky": "#FFFFFF", "ambientGround": "#FFFFFF",
        "fogColor": "#00FF00", "fogStart": 5, "fogEnd": 30, "fogMax": 1)");
    Spawn(R"({ "name": "Near", "position": [-1, 0, -5], "components": [
               { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    Spawn(R"({ "name": "Far", "position": [8, 0, 40], "scale": [10, 10, 10], "components": [
               { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    const int nearX = 35, farX = 134, y = kHeight / 2;
    Pixels p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, nearX, y), {255, 0, 0}, 4));
    EXPECT_TRUE(ColourNear(PixelAt(p, farX, y), {0, 255, 0}, 3));
    fog.fogMax = 0.5f;
    p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, farX, y), {128, 128, 0}, 3));
    EXPECT_TRUE(ColourNear(PixelAt(p, nearX, y), {255, 0, 0}, 4));
}

TEST_F(EnvironmentRender, TheRimLightOutlinesOnlyMaterialsThatAskForIt) {
    UseEnvironment(R"("ambientSky": "#000000", "ambientGround": "#000000",
                      "rimColor": "#00FF00", "rimWidth": 2)");
    Spawn(R"({ "name": "Rimmed", "position": [-1.5, 0, 0], "scale": [2, 2, 2], "components": [
               { "type": "MeshRenderer", "mesh": "sphere", "material": "@RedRim" } ] })");
    Spawn(R"({ "name": "Plain", "position": [1.5, 0, 0], "scale": [2, 2, 2], "components": [
               { "type": "MeshRenderer", "mesh": "sphere", "material": "@Red" } ] })");
    Pixels p = Render();
    // Each ball is about 28 pixels round; near its top edge it turns away from the camera.
    auto ballAt = [&](int centreX, int up) { return PixelAt(p, centreX, kHeight / 2 + up); };
    const int rimmedX = kWidth / 2 - 41, plainX = kWidth / 2 + 41;
    EXPECT_LT(ballAt(rimmedX, 0).g, 10);
    EXPECT_GT(ballAt(rimmedX, 25).g, 50);
    EXPECT_LT(ballAt(plainX, 25).g, 3);
    EXPECT_FALSE(ColourNear(ballAt(plainX, 25), {135, 206, 235}, 20)) << "missed the ball";
}

struct BlobCase {
    const char* name;
    float height;   // of the character above the ground
    int centreGrey; // at the blob's middle on white ground
};

class BlobShadowRender : public EnvironmentRender,
                         public ::testing::WithParamInterface<BlobCase> {};

TEST_P(BlobShadowRender, TheGroundDarkensUnderACharacterAndLessAsItRises) {
    UseEnvironment(R"("ambientSky": "#FFFFFF", "ambientGround": "#FFFFFF",
        "shadowColor": "#00000080", "shadowSoftness": 0.5, "groundHeight": 0,
        "shadowFadeHeight": 5)");
    LookDown();
    Character(GetParam().height);
    Pixels p = Render();
    const int grey = GetParam().centreGrey;
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), {grey, grey, grey}, 4));
    // Two metres off, the ground is untouched.
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2 + 55), {255, 255, 255}, 1));
    EXPECT_EQ(renderer->lastStats().scene.shadows, grey < 255 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, BlobShadowRender,
                         ::testing::Values(BlobCase{"OnTheGround", 0, 128},
                                           BlobCase{"HalfWayToTheFade", 2.5f, 191},
                                           BlobCase{"AtTheFadeHeight", 5, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnvironmentRender, ARisingCharactersShadowShrinksAsItFades) {
    UseEnvironment(R"("ambientSky": "#FFFFFF", "ambientGround": "#FFFFFF",
        "shadowColor": "#000000FF", "shadowSoftness": 0.05, "shadowFadeHeight": 4,
        "shadowShrink": 0.5)");
    LookDown();
    auto hero = Character(0);
    // About 28 pixels a metre down here: 0.85 m from the middle lies inside the 1 m blob on the
    // ground, outside the 0.75 m one half way up.
    const int x = kWidth / 2, y = kHeight / 2 - 24;
    EXPECT_LT(PixelAt(Render(), x, y).r, 30);
    hero->transform().SetPosition({0, 2, 0});
    EXPECT_TRUE(ColourNear(PixelAt(Render(), x, y), {255, 255, 255}, 1));
    EXPECT_LT(PixelAt(Render(), x, kHeight / 2).r, 160) << "still there in the middle";
}

TEST_F(EnvironmentRender, NoShadowsWithoutAShadowColourOrARendererThatCastsOne) {
    auto& look = UseEnvironment(R"("ambientSky": "#FFFFFF", "ambientGround": "#FFFFFF",
                                   "shadowColor": "#00000000")");
    LookDown();
    auto& body = *Character(0)->GetComponent<engine::MeshRenderer>();
    auto middle = [&] { return PixelAt(Render(), kWidth / 2, kHeight / 2); };
    EXPECT_TRUE(ColourNear(middle(), {255, 255, 255}, 1));
    look.shadowColor = {0, 0, 0, 0.5f};
    EXPECT_TRUE(ColourNear(middle(), {128, 128, 128}, 4));
    body.castShadows = false;
    EXPECT_TRUE(ColourNear(middle(), {255, 255, 255}, 1));
    body.castShadows = true;
    body.SetEnabled(false); // a hidden body (a dead enemy's) leaves no shadow behind
    EXPECT_TRUE(ColourNear(middle(), {255, 255, 255}, 1));
    EXPECT_EQ(renderer->lastStats().scene.shadows, 0);
}

TEST_F(EnvironmentRender, VertexColoursStandInForTheMaterialsAsFarAsTheirAlphaSays) {
    headless.assets().LoadText("Blocks", R"({ "type": "Model", "parts": [
        { "mesh": "cube", "position": [-2, 0, 0], "color": "#0000FF" },
        { "mesh": "cube", "position": [0, 0, 0], "color": "#0000FF80" },
        { "mesh": "cube", "position": [2, 0, 0] } ] })");
    auto blocks = Spawn(R"({ "name": "Blocks", "components": [
               { "type": "MeshRenderer", "mesh": "@Blocks", "material": "@Red" } ] })");
    // No light and no environment: flat colours.
    Pixels p = Render();
    const int step = 58; // two metres at nine and a half, across the view
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2 - step, kHeight / 2), {0, 0, 255}, 2));
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), {127, 0, 128}, 3));
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2 + step, kHeight / 2), {255, 0, 0}, 2));

    // A tint (a hit flash) goes over the vertex's colour as well as the material's.
    blocks->GetComponent<engine::MeshRenderer>()->tint = engine::Color{1, 1, 1, 0.5f};
    p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2 - step, kHeight / 2), {128, 128, 255}, 3));
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), {191, 128, 191}, 3));
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2 + step, kHeight / 2), {255, 128, 128}, 3));
}

} // namespace
} // namespace desktop_test
