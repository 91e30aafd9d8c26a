/*
 * Checks how a Model asset, written as a JSON list of parts, becomes one Mesh. Tests load JSON
 * text into the headless world's asset store, fetch the Model and inspect the vertices, colours,
 * bounds and triangles that mesh() returns. Parts are appended in the order they are listed, so
 * many checks address a part by its vertex range, with counts taken from the built-in primitives.
 * Loading and building are separate steps: a faulty part is logged on load, while mesh() throws a
 * LoadError.
 */
#include "engine/render/Model.h"

#include "engine/core/Entity.h"
#include "engine/core/Errors.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::HasSubstr;

namespace {

// Uses EXPECT rather than ASSERT, so one call reports all the axes that are off. The tolerance is
// absolute and applies to each axis separately.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Every triangle of the vertex range [from, to) winds away from `centre` and along its normals.
void ExpectFacesOutFrom(const Mesh& m, const Vec3& centre, int from, int to) {
    // Only works for convex parts with `centre` inside them, since "outward" is judged from that
    // single point.
    const auto& v = m.vertices();
    const auto& tri = m.triangles();
    int checked = 0;
    for (size_t t = 0; t < tri.size(); t += 3) {
        // Looking at the first index is enough as long as no triangle joins vertices of two parts.
        if (tri[t] < from || tri[t] >= to) continue;
        Vec3 a = v[tri[t]], b = v[tri[t + 1]], c = v[tri[t + 2]];
        Vec3 face = glm::cross(b - a, c - a);
        // For corners a, b, c the cross product points to the side from which they run
        // anticlockwise. Its dot product with the line from `centre` to the triangle's middle is
        // positive only if that side faces away.
        ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0) << "triangle " << t / 3;
        // A normal left unturned, or flipped against the winding, shows up here even when the
        // winding itself is right.
        ASSERT_GT(glm::dot(face, m.normals()[tri[t]]), 0) << "triangle " << t / 3;
        ++checked;
    }
    // Without this, a wrong range that matches no triangle would let the check pass having looked
    // at nothing.
    EXPECT_GT(checked, 0);
}

class ModelTest : public testing_support::HeadlessTest {
protected:
    // Returns normally even for a model with a bad part, which the test of broken parts relies on;
    // the exception comes from mesh().
    Model& Load(const std::string& name, const std::string& json) {
        headless.assets().LoadText(name, json);
        return headless.assets().Get<Model>(name);
    }
};

TEST_F(ModelTest, PartsArePlacedTurnedAndScaledIntoOneMesh) {
    Model& m = Load("Bench", R"({ "type": "Model", "parts": [
        { "mesh": "cube", "position": [3, 0, 0], "scale": [2, 1, 1] },
        { "mesh": "cube", "position": [0, 2, 0], "rotation": [0, 90, 0], "scale": [2, 1, 1] } ] })");
    const Mesh& mesh = *m.mesh();
    // Counts come from the primitive itself, so the test holds however finely the cube is divided.
    const size_t cube = Mesh::Primitive("cube")->vertexCount();
    ASSERT_EQ(mesh.vertexCount(), 2 * cube);
    EXPECT_EQ(mesh.triangles().size(), 2 * Mesh::Primitive("cube")->triangles().size());
    EXPECT_EQ(mesh.normals().size(), mesh.vertexCount());
    EXPECT_EQ(mesh.colors().size(), mesh.vertexCount());
    // The first cube spans x 2..4; the second, turned a quarter about y, is long along z.
    ExpectNear(mesh.bounds().min(), {-0.5f, -0.5f, -1});
    // In y the first cube reaches down to -0.5 and the second up to 2 + 0.5 = 2.5. In z the second
    // cube's doubled half-length gives -1 and 1.
    ExpectNear(mesh.bounds().max(), {4, 2.5f, 1});
    // The second part's vertices follow the first's. Scale has to apply before rotation: the
    // half-length 0.5 * 2 = 1 lies along x and the quarter turn carries it to z. Turned first and
    // scaled afterwards, the cube would stay long in x.
    for (size_t i = cube; i < 2 * cube; ++i) {
        ASSERT_NEAR(std::abs(mesh.vertices()[i].z), 1, 1e-4f);
        ASSERT_NEAR(std::abs(mesh.vertices()[i].x), 0.5f, 1e-4f);
    }
    ExpectFacesOutFrom(mesh, {3, 0, 0}, 0, static_cast<int>(cube));
    ExpectFacesOutFrom(mesh, {0, 2, 0}, static_cast<int>(cube), static_cast<int>(2 * cube));
}

TEST_F(ModelTest, AMirroredPartAppearsOnBothSidesFacingOut) {
    Model& m = Load("Horns", R"({ "type": "Model", "parts": [
        { "mesh": "cone", "segments": 8, "position": [1, 0, 0], "rotation": [0, 0, -30],
          "mirror": true } ] })");
    const Mesh& mesh = *m.mesh();
    // The original's vertices fill the first half and the mirrored copy's the second, in the same
    // order, so vertex i pairs with vertex half + i.
    const int half = static_cast<int>(mesh.vertexCount() / 2);
    ASSERT_EQ(mesh.vertexCount(), 2 * Mesh::BuildPrimitive("cone", 8)->vertexCount());
    // The part sits at x = 1 and its copy at x = -1, so together they balance about the plane x =
    // 0.
    EXPECT_NEAR(mesh.bounds().center.x, 0, 1e-4f);
    for (int i = 0; i < half; ++i) {
        Vec3 p = mesh.vertices()[i], q = mesh.vertices()[half + i];
        ASSERT_NEAR(q.x, -p.x, 1e-5f);
        ASSERT_NEAR(q.y, p.y, 1e-5f);
        ASSERT_NEAR(q.z, p.z, 1e-5f);
    }
    // The mirror image is not turned inside out.
    ExpectFacesOutFrom(mesh, {1, 0, 0}, 0, half);
    // Negating x reverses the winding of each triangle, so the copy needs its corner order swapped
    // back. Indices copied unchanged would pass the position checks above and fail here.
    ExpectFacesOutFrom(mesh, {-1, 0, 0}, half, 2 * half);
}

TEST_F(ModelTest, PartColoursStayAndUncolouredPartsTakeTheMaterialsOrTheNestingPartsColour) {
    // Face refers to Eye, so both go in with one call.
    headless.assets().LoadTexts({
        {"Eye", R"({ "type": "Model", "parts": [
            { "mesh": "sphere", "segments": 6, "color": "#FFFFFF" },
            { "mesh": "sphere", "segments": 6, "position": [0, 0, 0.5], "scale": [0.5, 0.5, 0.5] } ] })"},
        {"Face", R"({ "type": "Model", "parts": [
            { "mesh": "cube" },
            { "model": "@Eye", "position": [0.3, 0, 0], "color": "#0000FF" },
            { "model": "@Eye", "position": [-0.3, 0, 0] } ] })"},
    });
    const Mesh& face = *headless.assets().Get<Model>("Face").mesh();
    const size_t cube = Mesh::Primitive("cube")->vertexCount();
    const size_t ball = Mesh::BuildPrimitive("sphere", 6)->vertexCount();
    // One cube, plus two eyes of two spheres each.
    ASSERT_EQ(face.vertexCount(), cube + 4 * ball);
    const auto& c = face.colors();
    // Returns an AssertionResult instead of a bool so that a failure names the first vertex with
    // the wrong colour.
    auto all = [&](size_t from, size_t count, const Color& want) {
        for (size_t i = from; i < from + count; ++i)
            if (!(c[i] == want)) return testing::AssertionFailure() << "vertex " << i;
        return testing::AssertionSuccess();
    };
    EXPECT_TRUE(all(0, cube, Color::Clear()));               // the material's
    EXPECT_TRUE(all(cube, ball, Color::White()));            // the eye's own white
    // A nesting part's colour fills in only what the nested model left uncoloured; the white
    // sphere of the same eye keeps its own.
    EXPECT_TRUE(all(cube + ball, ball, Color{0, 0, 1, 1}));  // the nesting part's blue
    EXPECT_TRUE(all(cube + 2 * ball, ball, Color::White())); // second eye: white...
    EXPECT_TRUE(all(cube + 3 * ball, ball, Color::Clear())); // ...and the material's
}

// Compares addresses, not contents: equal but separately built meshes would fail. Repeated calls
// to mesh() must therefore return the object built the first time.
TEST_F(ModelTest, RenderersShowTheModelAndShareOneMesh) {
    Load("Crate", R"({ "type": "Model", "parts": [ { "mesh": "cube", "scale": [2, 2, 2] } ] })");
    const std::string json = R"({ "name": "Box", "components": [
        { "type": "MeshRenderer", "mesh": "@Crate" } ] })";
    auto a = headless.Spawn("BoxA", json);
    auto b = headless.Spawn("BoxB", json);
    const Mesh* shown = a->GetComponent<MeshRenderer>()->drawMesh();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, b->GetComponent<MeshRenderer>()->drawMesh());
    EXPECT_EQ(shown, headless.assets().Get<Model>("Crate").mesh().get());
    // A unit cube scaled by 2, on an entity that has no scale of its own.
    ExpectNear(a->GetComponent<MeshRenderer>()->bounds().size(), {2, 2, 2});
}

TEST_F(ModelTest, TheSimplerModelTakesEachPartsSimplerVersionInTheSamePlace) {
    Load("Head", R"({ "type": "Model", "parts": [ { "mesh": "sphere", "segments": 12 } ] })");
    Model& m = Load("Figure", R"({ "type": "Model", "parts": [
        { "mesh": "cube", "position": [0, 1, 0] },
        { "mesh": "capsule", "position": [2, 0, 0], "mirror": true },
        { "model": "@Head", "position": [0, 3, 0] } ] })");
    const Mesh& full = *m.mesh();
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_TRUE(full.simpler());
    const Mesh& low = *full.simpler();
    // The cube has no simpler version and goes into the low mesh as it is, so the round parts must
    // save enough to bring the total below half.
    EXPECT_LT(low.triangles().size(), full.triangles().size() / 2);
    // Placement, nesting and mirroring have to be applied to the simpler parts as well. A part
    // left at the origin would shrink the bounds, for example the head at y = 3.
    ExpectNear(low.bounds().min(), full.bounds().min(), 1e-3f);
    ExpectNear(low.bounds().max(), full.bounds().max(), 1e-3f);
    EXPECT_EQ(low.colors().size(), low.vertexCount());
    // A model of flat parts alone has nothing to spare.
    EXPECT_EQ(
        Load("Crate", R"({ "type": "Model", "parts": [ { "mesh": "cube" } ] })").mesh()->simpler(),
        nullptr);
}

TEST_F(ModelTest, BrokenPartsAreReportedWithTheModelAndThePart) {
    // `path` is the place inside the model's JSON, with parts counted from zero: the teapot is the
    // second part, hence /parts/1.
    struct Case {
        const char* json;
        const char* path;
        const char* says;
    } cases[] = {
        {R"({ "type": "Model", "parts": [ { "mesh": "cube" }, { "mesh": "teapot" } ] })",
         "/parts/1/mesh", "no built-in mesh named \"teapot\" (there are: cube,"},
        {R"({ "type": "Model", "parts": [ { "position": [1, 0, 0] } ] })", "/parts/0",
         "a part needs a \"mesh\""},
        {R"({ "type": "Model", "parts": [ { "mesh": "cube", "model": "@Crate" } ] })", "/parts/0",
         "not both"},
    };
    // Has to exist so that the third case fails for giving both a mesh and a model, and not for an
    // unknown name.
    Load("Crate", R"({ "type": "Model", "parts": [ { "mesh": "cube" } ] })");
    int i = 0;
    for (const auto& c : cases) {
        // Each case gets its own name, which is also how the error's file name is checked.
        const std::string name = "Broken" + std::to_string(i++);
        SCOPED_TRACE(name);
        // Loading only logs the problem; nothing is drawn from a broken model.
        log().Clear();
        Model& m = Load(name, c.json);
        EXPECT_TRUE(log().Contains("the model \"" + name + "\""));
        try {
            m.mesh();
            ADD_FAILURE() << "built " << c.json;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), name + ".json");
            EXPECT_EQ(e.jsonPath(), c.path);
            EXPECT_THAT(e.problem(), HasSubstr(c.says));
        }
        // A template that shows it fails to load, naming its own place and the model's problem.
        try {
            // The raw string is split to insert the name, giving "mesh": "@Broken0" for the first
            // case.
            headless.assets().LoadText("Show" + name, R"({ "name": "X", "components": [
                { "type": "MeshRenderer", "mesh": "@)" + name +
                                                          R"(" } ] })");
            ADD_FAILURE() << "a template showed " << name;
        } catch (const LoadError& e) {
            // The place reported is the template's, since that is the file being loaded; the cause
            // inside the model only appears in the text of what().
            EXPECT_EQ(e.file(), "Show" + name + ".json");
            EXPECT_THAT(e.jsonPath(), HasSubstr("/components/0/mesh"));
            EXPECT_THAT(e.what(), HasSubstr(c.says));
        }
    }
}

TEST_F(ModelTest, AModelThatContainsItselfIsAnErrorNotAHang) {
    // Egg needs Hen and Hen needs Egg. Loading them is outside the try block and must succeed; the
    // loop is found only when a mesh is built.
    headless.assets().LoadTexts({
        {"Egg", R"({ "type": "Model", "parts": [ { "model": "@Hen" } ] })"},
        {"Hen", R"({ "type": "Model", "parts": [ { "mesh": "sphere" }, { "model": "@Egg" } ] })"},
    });
    try {
        headless.assets().Get<Model>("Egg").mesh();
        ADD_FAILURE() << "built a model that contains itself";
    } catch (const LoadError& e) {
        EXPECT_THAT(e.problem(), HasSubstr("contains itself"));
    }
    // Nothing was left half-built: asking again fails the same way.
    EXPECT_THROW(headless.assets().Get<Model>("Hen").mesh(), LoadError);
}

} // namespace
