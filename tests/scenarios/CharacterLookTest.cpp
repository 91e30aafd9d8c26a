// The characters as the player sees them, drawn by the game's renderer into an offscreen window
// over the first level: each hero kind shows its own badge colour, the kinds look different from
// one another and grow along the merge chain, every hero and enemy has a shadow on the ground
// under it, and a struck enemy lights up all over, its own-coloured parts too.
#ifdef HEROGATE_HAS_DESKTOP

#include "tests/support/ScenarioFixture.h"

#include "effects/HitFlashes.h"
#include "enemies/EnemyPooling_SO.h"
#include "engine/core/Template.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/Renderer.h"
#include "engine/desktop/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "tests/support/desktop/OffscreenWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using testing_support::ScenarioTest;

namespace {

constexpr int kWidth = 540, kHeight = 960;
// Where the characters stand: the arena's open middle in the first level.
const engine::Vec3 kSpot{0, 0, 4};

engine::desktop::DesktopWindow& Window() {
    // The software renderer draws on this thread alone: the window stays open through the many
    // tests after these, and the leak checker at exit trips over a renderer's idle threads.
    setenv("LP_NUM_THREADS", "0", 0);
    return testing_support::OffscreenWindow(kWidth, kHeight);
}

struct Rgb {
    float r, g, b;
};

Rgb At(const engine::desktop::Pixels& p, int x, int y) {
    const uint8_t* c = p.At(x, y);
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
}

// The pixels where two pictures differ, and what the first one shows there.
struct Footprint {
    int count = 0;
    int darker = 0, brighter = 0; // of the first against the second
    Rgb mean{0, 0, 0};
    std::vector<Rgb> colours;
};

Footprint Compare(const engine::desktop::Pixels& with, const engine::desktop::Pixels& without,
                  float threshold) {
    Footprint f;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb a = At(with, x, y), b = At(without, x, y);
            const float d = (a.r + a.g + a.b) - (b.r + b.g + b.b);
            const float diff = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            if (diff <= threshold) continue;
            ++f.count;
            f.darker += d < 0;
            f.brighter += d > 0;
            f.mean = {f.mean.r + a.r, f.mean.g + a.g, f.mean.b + a.b};
            f.colours.push_back(a);
        }
    if (f.count) f.mean = {f.mean.r / f.count, f.mean.g / f.count, f.mean.b / f.count};
    return f;
}

// How much two pictures share their colours (1: the same mix), in coarse colour classes.
float Overlap(const Footprint& a, const Footprint& b) {
    auto histogram = [](const Footprint& f) {
        std::array<float, 64> h{};
        for (const Rgb& c : f.colours) {
            auto level = [](float v) { return std::min(3, static_cast<int>(v * 4)); };
            h[static_cast<size_t>(level(c.r) * 16 + level(c.g) * 4 + level(c.b))] +=
                1.0f / static_cast<float>(f.colours.size());
        }
        return h;
    };
    const auto ha = histogram(a), hb = histogram(b);
    float shared = 0;
    for (size_t i = 0; i < ha.size(); ++i)
        shared += std::min(ha[i], hb[i]);
    return shared;
}

class CharacterLook : public ScenarioTest {
protected:
    void SetUp() override {
        Window().UpdateScreen();
        engine::desktop::RendererSettings settings;
        settings.assetsFolder = HEROGATE_ASSETS_DIR;
        renderer = &engine::desktop::Renderer::Install(world(), Window().gl(), settings);
        Boot();
        Step(1, kFrame); // the camera fits the level to the window
        // The world alone: the windows and the heads-up display stay out of the pictures.
        std::vector<engine::Canvas*> canvases;
        world().activeScene().FindObjectsOfType(canvases);
        for (engine::Canvas* c : canvases)
            c->SetEnabled(false);
    }
    engine::desktop::Pixels Render() {
        renderer->RenderNow();
        return engine::desktop::ReadFramebuffer(kWidth, kHeight);
    }
    // A character of the template standing at the spot, facing away from the camera as a
    // launched hero does; without a physics step it stays where it is put.
    engine::Ref<engine::Entity> Place(const engine::Template& t, float height) {
        const engine::Vec3 at = kSpot + engine::Vec3(0, height, 0);
        const engine::Quat turn = engine::IdentityQuat();
        return engine::TemplateInstantiator::Instantiate(world(), t, nullptr, &at, &turn);
    }
    // The hero kinds in merge order: from the pool no merge leads to, along the merged variants.
    std::vector<My::Scriptables::Pooling::SuperHeroPooling_SO*> MergeChain() {
        using Pool = My::Scriptables::Pooling::SuperHeroPooling_SO;
        std::vector<Pool*> pools, out;
        world().assets().FindAll(pools);
        Pool* first = nullptr;
        for (Pool* p : pools)
            if (std::none_of(pools.begin(), pools.end(),
                             [&](Pool* q) { return q->mergedVariant.Get() == p; }))
                first = p;
        for (Pool* p = first; p && out.size() < pools.size(); p = p->mergedVariant.Get())
            out.push_back(p);
        return out;
    }
    static engine::MeshRenderer* Body(engine::Entity& e) {
        std::vector<engine::MeshRenderer*> all;
        e.GetComponentsInChildren(all);
        for (auto* r : all)
            if (r->shadowRadius > 0) return r;
        return nullptr;
    }
    static const engine::Material* BadgeMaterial(engine::Entity& hero) {
        engine::Entity* badge = hero.FindChild("Badge");
        auto* r = badge ? badge->GetComponent<engine::MeshRenderer>() : nullptr;
        return r ? r->sharedMaterial() : nullptr;
    }
    // Height of a hero's centre when it rests on the ground: its collider's radius.
    static float RestHeight(const engine::Template& t) {
        for (const auto& c : t.root()["components"])
            if (c["type"] == "SphereCollider") return c.value("radius", 0.5f);
        return 0.5f;
    }

    engine::desktop::Renderer* renderer = nullptr;
};

TEST_F(CharacterLook, EachHeroKindShowsItsBadgeColourLooksItsOwnAndGrowsAlongTheChain) {
    const auto chain = MergeChain();
    ASSERT_GE(chain.size(), 5u) << "the merge chain from the gun's first kind";
    const engine::desktop::Pixels empty = Render();
    struct Seen {
        Footprint hero, badge;
        engine::Color badgeColour;
    };
    std::vector<Seen> seen;
    for (auto* pool : chain) {
        const engine::Template& t = pool->template_().get();
        SCOPED_TRACE(t.name());
        engine::Ref<engine::Entity> hero = Place(t, RestHeight(t));
        engine::Entity* badge = hero->FindChild("Badge");
        ASSERT_NE(badge, nullptr) << "every kind wears a badge";
        auto* badgeRenderer = badge->GetComponent<engine::MeshRenderer>();
        // Its shadow is part of its picture too; the body and badge are what count here.
        Body(*hero)->shadowRadius = 0;
        const engine::desktop::Pixels shown = Render();
        badgeRenderer->SetEnabled(false);
        Seen s{Compare(shown, empty, 0.12f), Compare(shown, Render(), 0.12f),
               badgeRenderer->sharedMaterial()->color};
        EXPECT_GT(s.hero.count, 150) << "big enough to read on a phone";
        EXPECT_GT(s.badge.count, 12) << "of the badge in view, seen from behind and above";
        seen.push_back(std::move(s));
        world().DestroyImmediate(*hero);
    }
    auto chroma = [](float r, float g, float b) {
        const float s = std::max(r + g + b, 1e-3f);
        return std::array<float, 3>{r / s, g / s, b / s};
    };
    auto apart = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(chain[i]->name());
        // The badge on screen has its own kind's colour more than any other kind's.
        const auto shownBadge =
            chroma(seen[i].badge.mean.r, seen[i].badge.mean.g, seen[i].badge.mean.b);
        for (size_t j = 0; j < seen.size(); ++j) {
            if (j == i) continue;
            const engine::Color& own = seen[i].badgeColour;
            const engine::Color& other = seen[j].badgeColour;
            EXPECT_LT(apart(shownBadge, chroma(own.r, own.g, own.b)),
                      apart(shownBadge, chroma(other.r, other.g, other.b)))
                << "its badge looks like " << chain[j]->name() << "'s";
        }
        if (i == 0) continue;
        EXPECT_GT(seen[i].hero.count, seen[i - 1].hero.count * 1.08)
            << "no bigger on screen than " << chain[i - 1]->name();
        // Told apart by their colours: a good part of one kind's picture is in colours the
        // other's has little of.
        for (size_t j = 0; j < i; ++j)
            EXPECT_LT(Overlap(seen[i].hero, seen[j].hero), 0.7f)
                << "in the colours of " << chain[j]->name();
    }
}

TEST_F(CharacterLook, EveryHeroAndEnemyHasAShadowOnTheGroundUnderIt) {
    std::vector<std::pair<const engine::Template*, float>> kinds;
    for (auto* pool : MergeChain())
        kinds.emplace_back(&pool->template_().get(), RestHeight(pool->template_().get()));
    std::vector<My::Scriptables::Pooling::EnemyPooling_SO*> enemyPools;
    world().assets().FindAll(enemyPools);
    for (auto* pool : enemyPools)
        for (const auto& t : pool->templates())
            kinds.emplace_back(&t.get(), 0.0f);
    ASSERT_GE(kinds.size(), 9u);
    for (const auto& [t, height] : kinds) {
        SCOPED_TRACE(t->name());
        engine::Ref<engine::Entity> character = Place(*t, height);
        engine::MeshRenderer* body = Body(*character);
        ASSERT_NE(body, nullptr) << "no renderer of it casts a shadow";
        const engine::desktop::Pixels withShadow = Render();
        const float radius = body->shadowRadius;
        body->shadowRadius = 0;
        const engine::desktop::Pixels without = Render();
        body->shadowRadius = radius;
        const Footprint f = Compare(withShadow, without, 0.04f);
        EXPECT_GT(f.darker, 25) << "ground pixels darkened by the shadow";
        EXPECT_EQ(f.brighter, 0);
        // Under it: the darkened pixels sit round the point below its feet.
        const engine::Camera& camera = *engine::Camera::main();
        const engine::Vec3 feet = camera.WorldToScreenPoint(character->transform().position() -
                                                            engine::Vec3(0, height, 0));
        const engine::Vec3 edge = camera.WorldToScreenPoint(character->transform().position() -
                                                            engine::Vec3(0, height, 0) +
                                                            engine::Vec3(radius * 1.2f, 0, 0));
        const float reach = std::abs(edge.x - feet.x) * 1.5f + 2;
        int far = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb a = At(withShadow, x, y), b = At(without, x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 0.04f)
                    continue;
                if (std::hypot(x + 0.5f - feet.x, y + 0.5f - feet.y) > reach) ++far;
            }
        EXPECT_EQ(far, 0) << "shadow pixels away from the character's feet";
        world().DestroyImmediate(*character);
    }
}

TEST_F(CharacterLook, AStruckEnemyLightsUpAllOver) {
    Effects::HitFlashes* flashes = Effects::HitFlashes::instance.Get();
    ASSERT_NE(flashes, nullptr) << "the game scene has its hit flashes";
    std::vector<My::Scriptables::Pooling::EnemyPooling_SO*> enemyPools;
    world().assets().FindAll(enemyPools);
    int kinds = 0;
    const engine::desktop::Pixels empty = Render();
    for (auto* pool : enemyPools)
        for (const auto& t : pool->templates()) {
            SCOPED_TRACE(t.get().name());
            ++kinds;
            engine::Ref<engine::Entity> enemy = Place(t.get(), 0);
            Body(*enemy)->shadowRadius = 0;
            const engine::desktop::Pixels still = Render();
            flashes->Flash(*enemy); // drawn at once: the flash at its strongest
            const engine::desktop::Pixels struck = Render();
            const Footprint body = Compare(still, empty, 0.12f);
            // Enough pixels for the share below to mean something (small enemies show their
            // simpler, slightly slimmer version at this size).
            ASSERT_GT(body.count, 100);
            // Of the pixels the enemy covers, how many the flash turns towards its colour.
            int lit = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const Rgb e = At(empty, x, y), a = At(still, x, y), b = At(struck, x, y);
                    if (std::abs(a.r - e.r) + std::abs(a.g - e.g) + std::abs(a.b - e.b) <= 0.12f)
                        continue;
                    const engine::Color& f = flashes->flashColor;
                    const float before =
                        std::abs(a.r - f.r) + std::abs(a.g - f.g) + std::abs(a.b - f.b);
                    const float after =
                        std::abs(b.r - f.r) + std::abs(b.g - f.g) + std::abs(b.b - f.b);
                    lit += after < before - 0.1f;
                }
            EXPECT_GT(lit, body.count * 0.8f) << "of " << body.count << " pixels";
            world().DestroyImmediate(*enemy);
        }
    EXPECT_GE(kinds, 4);
}

} // namespace

#endif
