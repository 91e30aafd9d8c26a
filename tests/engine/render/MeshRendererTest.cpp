/*
 * Checks what a mesh renderer draws: which mesh, which material, which colour and within which
 * bounds. Materials are shared assets until a renderer asks for its own through material(), and
 * from then on that copy is what it draws with and owns. The tests follow both sides of this
 * split, and show that tint and display scale stay out of the shared data. The rest covers JSON
 * loading with its errors and the registry that lists live renderers.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Errors.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderRegistry.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::HasSubstr;
using testing_support::HeadlessTest;

namespace {

class MeshRendererTest : public HeadlessTest {
protected:
    // Runs before each test, so the assets must be loaded here before a test's JSON can refer to
    // them as "@Red" or "@Stone".
    void SetUp() override {
        headless.assets().LoadTexts({
            {"Red", R"({ "type": "Material", "color": [1, 0, 0] })"},
            {"Stone", R"({ "type": "Material", "color": "#808080", "texture": "stone.png" })"},
        });
    }
    // Returns the shared asset itself, so writing to the result changes it for its other users as
    // well.
    Material& asset(const char* name) { return headless.assets().Get<Material>(name); }
    // The JSON must contain a MeshRenderer, as the component pointer is dereferenced unchecked.
    // The entity lives on in the world after the local handle is gone.
    MeshRenderer& Spawn(const char* name, const char* json) {
        Ref<Entity> e = headless.Spawn(name, json);
        return *e->GetComponent<MeshRenderer>();
    }
};

TEST_F(MeshRendererTest, MaterialAssetsLoadTheirValues) {
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(asset("Red").color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(asset("Red").texture, "");
    EXPECT_EQ(asset("Stone").texture, "stone.png");
    // Hex 80 is 128, so the channel is 128 / 255, about 0.502.
    EXPECT_NEAR(asset("Stone").color.g, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(asset("Red").isInstance());
}

TEST_F(MeshRendererTest, MaterialGivesARendererItsOwnCopyAndLeavesTheSharedOneAlone) {
    const char* json = R"({ "name": "Body", "components": [
        { "type": "MeshRenderer", "mesh": "capsule", "material": "@Red" } ] })";
    MeshRenderer& a = Spawn("BodyA", json);
    MeshRenderer& b = Spawn("BodyB", json);
    // Reading sharedMaterial() must not make a copy: both renderers still point at the one asset.
    ASSERT_EQ(a.sharedMaterial(), &asset("Red"));
    ASSERT_EQ(b.sharedMaterial(), &asset("Red"));

    // The first call makes the copy and puts it in place of the shared material for this renderer
    // alone.
    Material& own = a.material();
    EXPECT_NE(&own, &asset("Red"));
    EXPECT_TRUE(own.isInstance());
    EXPECT_EQ(own.name(), "Red (Instance)");
    EXPECT_EQ(own.color, asset("Red").color);
    EXPECT_EQ(a.sharedMaterial(), &own); // the copy is now what it draws with
    EXPECT_EQ(&a.material(), &own);      // and stays the same copy

    own.color = Color{0, 0, 1, 1};
    EXPECT_EQ(asset("Red").color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(b.sharedMaterial()->color, (Color{1, 0, 0, 1}));

    // Changing the shared material reaches every renderer still using it.
    asset("Red").color = Color{0, 1, 0, 1};
    EXPECT_EQ(b.sharedMaterial()->color, (Color{0, 1, 0, 1}));
    // The copy was cut loose from the asset when it was made, so it stays blue while the asset
    // turns green.
    EXPECT_EQ(a.material().color, (Color{0, 0, 1, 1}));
}

TEST_F(MeshRendererTest, AssigningAnotherMaterialMakesTheNextCopyFromIt) {
    auto& r = world().CreateEntity("R").AddComponent<MeshRenderer>();
    // Without any material the copy is plain white.
    Material& first = r.material();
    EXPECT_EQ(first.color, Color::White());
    // The handle is taken while the copy still exists. Once a later copy replaces it, the plain
    // reference must not be used, but the handle can still be tested.
    Ref<Material> firstRef(first);

    r.SetMaterial(&asset("Stone"));
    EXPECT_EQ(r.sharedMaterial(), &asset("Stone")); // assigning copies nothing
    // Assigning a material ended the use of the older copy, so this call copies afresh, now from
    // Stone.
    Material& second = r.material();
    EXPECT_EQ(second.texture, "stone.png");
    EXPECT_EQ(second.name(), "Stone (Instance)");
    EXPECT_FALSE(firstRef); // the older copy is gone, and handles to it say so

    Ref<Material> secondRef(second);
    // The renderer owns its copy, which goes with the entity, while the shared asset stays in the
    // database.
    world().DestroyImmediate(r.entity());
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(headless.assets().Find<Material>("Stone"));
}

TEST_F(MeshRendererTest, BoundsFollowTheDrawnMeshAndTheTransform) {
    // The cube has sides of 1, so its world size equals the scale, and the centre equals the
    // position.
    MeshRenderer& r =
        Spawn("Crate", R"({ "name": "Crate", "position": [1, 2, 3], "scale": [2, 4, 6],
        "components": [ { "type": "MeshRenderer", "mesh": "cube" } ] })");
    Bounds b = r.bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-5f);
    EXPECT_NEAR(b.center.y, 2, 1e-5f);
    EXPECT_NEAR(b.center.z, 3, 1e-5f);
    EXPECT_NEAR(b.size().x, 2, 1e-5f);
    EXPECT_NEAR(b.size().y, 4, 1e-5f);
    EXPECT_NEAR(b.size().z, 6, 1e-5f);

    // Turned a quarter about y: the box swaps its x and z extents.
    r.transform().SetEulerAngles({0, 90, 0});
    // Bounds stay aligned to the world axes and are worked out from the current transform, so the
    // rotation shows up without any refresh call.
    b = r.bounds();
    EXPECT_NEAR(b.size().x, 6, 1e-4f);
    EXPECT_NEAR(b.size().z, 2, 1e-4f);

    // A mesh filter on the entity wins over the renderer's own mesh.
    auto& filter = r.entity().AddComponent<MeshFilter>();
    filter.SetSharedMesh(Mesh::Primitive("capsule"));
    EXPECT_EQ(r.drawMesh(), Mesh::Primitive("capsule").get());
    // The capsule is 2 high and the entity's y scale is 4, giving 8. The rotation about y does not
    // affect the height.
    EXPECT_NEAR(r.bounds().size().y, 8, 1e-4f);

    // Nothing to draw: a zero box where the entity is.
    auto& bare = world().CreateEntity("Bare").AddComponent<MeshRenderer>();
    bare.transform().SetPosition({5, 0, 0});
    EXPECT_EQ(bare.drawMesh(), nullptr);
    EXPECT_EQ(bare.bounds().center, Vec3(5, 0, 0));
    EXPECT_EQ(bare.bounds().size(), Vec3(0));
}

TEST_F(MeshRendererTest, TintAndDisplayScaleChangeOnlyWhatIsDrawn) {
    MeshRenderer& r = Spawn("Crate", R"({ "name": "Crate", "components": [
        { "type": "MeshRenderer", "mesh": "cube", "material": "@Red" } ] })");
    asset("Red").color.a = 0.5f;
    EXPECT_EQ(r.drawColor(), (Color{1, 0, 0, 0.5f})) << "no tint: the material's colour";
    // The tint's alpha is its strength: red becomes 1 * 0.75 + 0 * 0.25 = 0.75 and blue 0 * 0.75 +
    // 1 * 0.25 = 0.25.
    r.tint = Color{0, 0, 1, 0.25f};
    const Color c = r.drawColor();
    EXPECT_NEAR(c.r, 0.75f, 1e-6f);
    EXPECT_NEAR(c.b, 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(c.a, 0.5f) << "the material's alpha is kept";
    // Without a limit on the strength, red would come out as 1 * (1 - 3) = -2.
    r.tint = Color{0, 1, 0, 3};
    EXPECT_EQ(r.drawColor(), (Color{0, 1, 0, 0.5f})) << "more than a full tint is a full tint";
    // Neither the shared material, the bounds nor the transform see them.
    r.displayScale = 3;
    EXPECT_EQ(asset("Red").color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(r.sharedMaterial(), &asset("Red"));
    // The display scale of 3 does not enlarge the box; it is still the unit cube.
    EXPECT_NEAR(r.bounds().size().x, 1, 1e-5f);
    EXPECT_EQ(r.transform().localScale(), Vec3(1));
}

TEST_F(MeshRendererTest, FlagsDefaultOnAndLoadFromJson) {
    // The filter supplies the mesh here, and "sharedMaterial" works as a key just like "material"
    // elsewhere. Leaving out "receiveShadows" tests its default.
    MeshRenderer& r = Spawn("Flat", R"({ "name": "Flat", "components": [
        { "type": "MeshFilter", "mesh": "plane" },
        { "type": "MeshRenderer", "sharedMaterial": "@Stone", "castShadows": false } ] })");
    EXPECT_FALSE(r.castShadows);
    EXPECT_TRUE(r.receiveShadows);
    EXPECT_EQ(r.sharedMaterial(), &asset("Stone"));
    EXPECT_EQ(r.drawMesh(), Mesh::Primitive("plane").get());
}

TEST_F(MeshRendererTest, LiveRenderersAreListedWhileEnabled) {
    MeshRenderer& r =
        Spawn("Listed", R"({ "name": "Listed", "components": [ { "type": "MeshRenderer" } ] })");
    auto& registry = world().System<RenderRegistry>();
    // Looks for this very object by address, so other renderers in the registry do not matter.
    auto listed = [&] {
        for (const auto& x : registry.renderers())
            if (x.Get() == &r) return true;
        return false;
    };
    EXPECT_TRUE(listed());
    r.SetEnabled(false);
    EXPECT_FALSE(listed());
    r.SetEnabled(true);
    // The component is enabled again at this point, so the inactive entity alone must take it off
    // the list.
    r.entity().SetActive(false);
    EXPECT_FALSE(listed());
    r.entity().SetActive(true);
    EXPECT_TRUE(listed());
}

// Errors must surface while the text is loaded, before anything is spawned from it, and must say
// where the mistake is.
TEST_F(MeshRendererTest, BadMeshNamesAndMaterialsAreLoadErrorsNamingFileAndPlace) {
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({ "name": "X", "components": [ { "type": "MeshFilter", "mesh": "teapot" } ] })",
         "no built-in mesh named \"teapot\" (there are: cube, sphere, capsule, cylinder, plane, "
         "quad, cone, dome, torus, prism)"},
        {R"({ "name": "X", "components": [ { "type": "MeshRenderer", "mesh": "@Teapot" } ] })",
         "no model named \"Teapot\""},
        {R"({ "name": "X", "components": [ { "type": "MeshRenderer", "mesh": 3 } ] })",
         "expected the name of a built-in mesh"},
        {R"({ "name": "X", "components": [ { "type": "MeshRenderer", "material": "@Missing" } ] })",
         "no shared asset named \"Missing\""},
        {R"({ "name": "X", "components": [ { "type": "MeshRenderer", "castShadows": "yes" } ] })",
         "expected true or false"},
    };
    int i = 0;
    for (const auto& c : cases) {
        // A separate name for each case, Broken0, Broken1 and so on, lets the file name in the
        // error be tied to the text that caused it.
        std::string name = "Broken" + std::to_string(i++);
        try {
            headless.assets().LoadText(name, c.json);
            // Reached when no error was thrown. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "loaded: " << c.json;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), name + ".json");
            EXPECT_THAT(e.what(), HasSubstr(c.says));
            // Each text has a single component, so the path must lead into index 0 of the list.
            EXPECT_THAT(e.jsonPath(), HasSubstr("/components/0/"));
        }
    }
}

} // namespace
