// Where every shipped level's looks stand against its play: the theme's scenery keeps out of the
// fenced arena (the gate, the gun and the launch path lie inside it) apart from paint flat on the
// ground, and nothing of it stands in the canal's water; every prop covers about the ground its
// blocking box does, so no character walks into a part that is not drawn or hides behind one
// that does not block.
#include "tests/support/ScenarioFixture.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "flow/Bobbing.h"
#include "flow/ChangeSettingsOnStart.h"
#include "heroes/LevelArena.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

using testing_support::ScenarioTest;

namespace {

// Paint, kerbs of markings and the like may lie this far above the ground.
constexpr float kFlat = 0.05f;
// Parts that only touch a region's edge do not stand in it.
constexpr float kTouch = 0.01f;
// Water is stood in by what reaches this low; a lamp's arm high over it is not.
constexpr float kStanding = 1.0f;
// How far a prop's footprint may reach past its blocking box's (an awning, a bumper).
constexpr float kPropSlack = 0.2f;

struct Region {
    std::string what;
    engine::Vec2 lo, hi;                                  // on the ground, x and z
    float below = std::numeric_limits<float>::infinity(); // counts parts reaching lower than this
};

engine::Vec2 Xz(const engine::Vec3& p) {
    return {p.x, p.z};
}

// The world box of a box collider, turned and scaled with its entity.
engine::Bounds WorldBox(const engine::BoxCollider& box) {
    const engine::Mat4& toWorld = box.transform().localToWorldMatrix();
    const engine::Vec3 lo = box.center() - box.size() * 0.5f, hi = box.center() + box.size() * 0.5f;
    engine::Bounds out{engine::Vec3(toWorld * engine::Vec4(lo, 1)), engine::Vec3(0)};
    for (int c = 0; c < 8; ++c)
        out.Encapsulate(
            engine::Vec3(toWorld * engine::Vec4((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y,
                                                (c & 4) ? hi.z : lo.z, 1)));
    return out;
}

// Whether a triangle on the ground plane overlaps a rectangle (separating axes: the
// rectangle's two and the triangle's three edge normals).
bool Overlaps(const std::array<engine::Vec2, 3>& t, const Region& r) {
    auto apart = [&](const engine::Vec2& axis) {
        float tLo = std::numeric_limits<float>::infinity(), tHi = -tLo;
        for (const engine::Vec2& p : t) {
            tLo = std::min(tLo, glm::dot(p, axis));
            tHi = std::max(tHi, glm::dot(p, axis));
        }
        float rLo = std::numeric_limits<float>::infinity(), rHi = -rLo;
        for (int c = 0; c < 4; ++c) {
            const engine::Vec2 p((c & 1) ? r.hi.x : r.lo.x, (c & 2) ? r.hi.y : r.lo.y);
            rLo = std::min(rLo, glm::dot(p, axis));
            rHi = std::max(rHi, glm::dot(p, axis));
        }
        return tHi <= rLo || rHi <= tLo;
    };
    if (apart({1, 0}) || apart({0, 1})) return false;
    for (int i = 0; i < 3; ++i) {
        const engine::Vec2 edge = t[(i + 1) % 3] - t[i];
        if (glm::dot(edge, edge) < 1e-12f) continue;
        if (apart({-edge.y, edge.x})) return false;
    }
    return true;
}

class LevelScenery : public ScenarioTest {
protected:
    // Boots the game and hands every shipped level to `check` once it has loaded; returns how
    // many there are.
    template <class Check>
    int ForEveryLevel(Check&& check) {
        Boot();
        const int count = static_cast<int>(levels().Levels().size());
        for (int i = 0; i < count; ++i) {
            levels().LoadLevel(i);
            Step(2, kFrame);
            SCOPED_TRACE(LevelRoot().name());
            check(LevelRoot());
        }
        return count;
    }
    // The fence and everything inside it: every box that blocks the navmesh, and the gate.
    Region FencedArena(engine::Entity& root) {
        Region r{"the fenced arena", engine::Vec2(std::numeric_limits<float>::infinity()),
                 engine::Vec2(-std::numeric_limits<float>::infinity())};
        auto grow = [&](const engine::Bounds& b) {
            r.lo = glm::min(r.lo, Xz(b.min()));
            r.hi = glm::max(r.hi, Xz(b.max()));
        };
        std::vector<engine::NavMeshSource*> sources;
        root.GetComponentsInChildren(sources);
        for (const auto* s : sources)
            if (!s->walkable)
                if (const auto* box = s->GetComponent<engine::BoxCollider>()) grow(WorldBox(*box));
        std::vector<GateHealth*> gates;
        root.GetComponentsInChildren(gates);
        for (const auto* g : gates)
            if (const auto* box = g->GetComponent<engine::BoxCollider>()) grow(WorldBox(*box));
        return r;
    }
    // What floats on water: each tile and crate's drawn footprint.
    std::vector<Region> Water(engine::Entity& root) {
        std::vector<Region> out;
        std::vector<Bobbing*> floating;
        root.GetComponentsInChildren(floating);
        for (const auto* f : floating)
            if (const auto* r = f->GetComponent<engine::MeshRenderer>())
                out.push_back({"the water at " + Describe(f->transform().position()),
                               Xz(r->bounds().min()), Xz(r->bounds().max()), kStanding});
        return out;
    }
};

TEST_F(LevelScenery, TheThemesSceneryStandsOutsideTheArenaAndOffTheWater) {
    int withWater = 0;
    const int count = ForEveryLevel([&](engine::Entity& root) {
        const LevelArena arena = LevelArena::Of(root);
        ASSERT_TRUE(arena.valid) << arena.Describe();
        const float ground = arena.groundMax.y;

        std::vector<Region> clear = Water(root);
        withWater += !clear.empty();
        clear.push_back(FencedArena(root));
        for (Region& r : clear) {
            r.lo += engine::Vec2(kTouch);
            r.hi -= engine::Vec2(kTouch);
            r.below += ground;
        }

        auto* theme = root.GetComponentInChildren<ChangeSettingsOnStart>();
        ASSERT_NE(theme, nullptr);
        std::vector<engine::MeshRenderer*> scenery;
        theme->entity().GetComponentsInChildren(scenery);
        ASSERT_FALSE(scenery.empty()) << "the theme draws its surroundings";
        for (const engine::MeshRenderer* r : scenery) {
            const engine::Mesh* mesh = r->drawMesh();
            ASSERT_NE(mesh, nullptr) << r->entityName();
            const engine::Mat4& toWorld = r->transform().localToWorldMatrix();
            const auto& v = mesh->vertices();
            const auto& tri = mesh->triangles();
            std::vector<int> inside(clear.size(), 0);
            std::vector<engine::Vec3> first(clear.size());
            for (size_t k = 0; k + 2 < tri.size(); k += 3) {
                std::array<engine::Vec3, 3> w;
                float top = -std::numeric_limits<float>::infinity(), bottom = -top;
                for (int c = 0; c < 3; ++c) {
                    w[c] = engine::Vec3(toWorld * engine::Vec4(v[tri[k + c]], 1));
                    top = std::max(top, w[c].y);
                    bottom = std::min(bottom, w[c].y);
                }
                if (top <= ground + kFlat) continue;
                const std::array<engine::Vec2, 3> flat{Xz(w[0]), Xz(w[1]), Xz(w[2])};
                for (size_t j = 0; j < clear.size(); ++j)
                    if (bottom < clear[j].below && Overlaps(flat, clear[j]) && inside[j]++ == 0)
                        first[j] = (w[0] + w[1] + w[2]) / 3.0f;
            }
            for (size_t j = 0; j < clear.size(); ++j)
                EXPECT_EQ(inside[j], 0) << r->entityName() << " stands in " << clear[j].what
                                        << ": first at " << Describe(first[j]);
        }
    });
    EXPECT_GE(count, 6);
    EXPECT_GE(withWater, 1) << "a level with a canal, so the water is looked at";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LevelScenery, EveryPropCoversTheGroundItsBoxBlocks) {
    int props = 0;
    const int count = ForEveryLevel([&](engine::Entity& root) {
        std::vector<engine::NavMeshSource*> sources;
        root.GetComponentsInChildren(sources);
        for (const auto* s : sources) {
            const auto* box = s->GetComponent<engine::BoxCollider>();
            const auto* drawn = s->GetComponent<engine::MeshRenderer>();
            if (s->walkable || !box || !drawn) continue;
            ++props;
            // On the ground only: a flame above a brazier or wheels sunk into the road block no
            // one.
            const engine::Bounds blocks = WorldBox(*box), shows = drawn->bounds();
            const engine::Vec2 over = glm::max(glm::abs(Xz(shows.max() - blocks.max())),
                                               glm::abs(Xz(blocks.min() - shows.min())));
            EXPECT_LE(std::max(over.x, over.y), kPropSlack)
                << s->entityName() << " draws " << Describe(shows.min()) << " to "
                << Describe(shows.max()) << " but blocks " << Describe(blocks.min()) << " to "
                << Describe(blocks.max());
        }
    });
    EXPECT_GT(props, count) << "every level has fences and obstacles";
}

} // namespace
