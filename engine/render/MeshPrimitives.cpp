// The built-in meshes, built on first use and shared until the next world starts.
#include "engine/core/Static.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine {

namespace {

// Collects vertices and triangles for one primitive. The parts append to the same arrays, each
// offsetting its indices by the vertex count at its start, so a shape can combine several of them.
// Parts never share vertices, which keeps the edge between a side and a cap sharp: each has its
// own normals there.
struct Builder {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<int> tri;

    int Add(const Vec3& p, const Vec3& normal, const Vec2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size() - 1);
    }
    void Tri(int a, int b, int c) { tri.insert(tri.end(), {a, b, c}); }

    // A flat grid around `c` facing `normal`, `cells` x `cells`, half-sizes along the in-plane
    // axes; `up` is the grid's up direction seen from the front.
    void Grid(const Vec3& c, const Vec3& normal, const Vec3& up, float halfU, float halfV,
              int cells) {
        // For the quad, normal (0, 0, -1) and up (0, 1, 0) give right (1, 0, 0). The two must be
        // perpendicular unit vectors, or the grid is skewed or collapses.
        Vec3 right = glm::cross(normal, up); // seen from the front: right, up
        int base = static_cast<int>(v.size());
        // One more vertex than cells each way: 10 cells make 11 x 11 = 121 vertices and 200
        // triangles.
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
                Add(c + right * ((s * 2 - 1) * halfU) + up * ((t * 2 - 1) * halfV), normal, {s, t});
            }
        auto at = [&](int i, int j) { return base + j * (cells + 1) + i; };
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                Tri(at(i, j), at(i, j + 1), at(i + 1, j + 1));
                Tri(at(i, j), at(i + 1, j + 1), at(i + 1, j));
            }
    }

    // A surface swept about y from a profile (radius, height, normal radial/vertical parts),
    // listed bottom to top.
    struct ProfilePoint {
        float radius, y, normalRadial, normalY;
    };
    // Needs at least two profile points, since v divides by rings - 1. The bottom-to-top order
    // fixes the winding; a reversed profile would turn the faces inward.
    void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
        int base = static_cast<int>(v.size());
        int rings = static_cast<int>(profile.size());
        for (int k = 0; k < rings; ++k)
            for (int j = 0; j <= segments; ++j) {
                float phi = 2.0f * std::numbers::pi_v<float> * j / segments;
                float s = std::sin(phi), c = std::cos(phi);
                const ProfilePoint& p = profile[k];
                Vec3 normal =
                    glm::normalize(Vec3(p.normalRadial * s, p.normalY, p.normalRadial * c));
                Add({p.radius * s, p.y, p.radius * c}, normal,
                    {static_cast<float>(j) / segments, static_cast<float>(k) / (rings - 1)});
            }
        auto at = [&](int k, int j) { return base + k * (segments + 1) + j; };
        for (int k = 0; k + 1 < rings; ++k)
            for (int j = 0; j < segments; ++j) {
                // Skip the zero-area halves at a pole.
                if (profile[k].radius > 0) Tri(at(k, j), at(k, j + 1), at(k + 1, j));
                if (profile[k + 1].radius > 0) Tri(at(k, j + 1), at(k + 1, j + 1), at(k + 1, j));
            }
    }

    // A fan of `segments` triangles round a centre vertex. The rim repeats its first point at the
    // end, so the loop needs no wrap-around, and the bottom cap swaps two corners to face down.
    void Cap(float y, float radius, bool top, int segments) {
        Vec3 normal(0, top ? 1.0f : -1.0f, 0);
        int centre = Add({0, y, 0}, normal, {0.5f, 0.5f});
        int first = static_cast<int>(v.size());
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.0f * std::numbers::pi_v<float> * j / segments;
            float s = std::sin(phi), c = std::cos(phi);
            Add({radius * s, y, radius * c}, normal, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
        }
        for (int j = 0; j < segments; ++j) {
            if (top)
                Tri(centre, first + j, first + j + 1);
            else
                Tri(centre, first + j + 1, first + j);
        }
    }

    // The order matters: SetTriangles checks its indices against the vertices already set, and the
    // tangents need normals and texture coordinates in place. The arrays are moved out, so a
    // builder is finished once.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        m->SetVertices(std::move(v));
        m->SetTriangles(std::move(tri));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->RecalculateTangents();
        return m;
    }
};

constexpr int kSegments = 24; // a multiple of 4, so the widest points lie on the x and z axes
constexpr float kPi = std::numbers::pi_v<float>;

// Rings from pole to pole for `segments` sides: even, so a ring lies on the equator
// (16 for the usual 24).
int RingsFor(int segments) {
    // Integer division does the rounding: 8 sides give 16 / 3 = 5, then 5 / 2 * 2 = 4. The floor
    // of 2 leaves at least one step on either side of the equator.
    return std::max(2, segments * 2 / 3 / 2 * 2);
}

// Profile points along an arc of latitude, in radians from -pi/2 (bottom) to pi/2 (top). It
// returns steps + 1 points, both ends included.
std::vector<Builder::ProfilePoint> HalfSphere(float centreY, float radius, float fromLat,
                                              float toLat, int steps) {
    std::vector<Builder::ProfilePoint> out;
    for (int i = 0; i <= steps; ++i) {
        float lat = fromLat + (toLat - fromLat) * i / steps;
        // The cosine at a pole need not come out as exactly 0 in floats. Setting the radius to 0
        // there brings the ring to a single point and lets Revolve skip its flat triangles.
        float r = std::abs(lat) >= kPi / 2 - 1e-6f ? 0.0f : radius * std::cos(lat);
        out.push_back({r, centreY + radius * std::sin(lat), std::cos(lat), std::sin(lat)});
    }
    return out;
}

std::shared_ptr<Mesh> Cube(int) {
    Builder b;
    const Vec3 up(0, 1, 0), fwd(0, 0, 1);
    for (Vec3 n : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)})
        b.Grid(n * 0.5f, n, up, 0.5f, 0.5f, 1);
    // The top and bottom cannot use y as their up direction, as it is parallel to their normals.
    // With +z and -z, u runs along +x on both.
    b.Grid({0, 0.5f, 0}, {0, 1, 0}, fwd, 0.5f, 0.5f, 1);
    b.Grid({0, -0.5f, 0}, {0, -1, 0}, -fwd, 0.5f, 0.5f, 1);
    return b.Finish("cube");
}

std::shared_ptr<Mesh> Sphere(int segments) {
    Builder b;
    // At 24 sides this is 17 rings of 25 vertices and 720 triangles; at 8 sides, 5 rings of 9 and
    // 48 triangles.
    b.Revolve(HalfSphere(0, 0.5f, -kPi / 2, kPi / 2, RingsFor(segments)), segments);
    return b.Finish("sphere");
}

std::shared_ptr<Mesh> Capsule(int segments) {
    Builder b;
    const int half = RingsFor(segments) / 2;
    // The lower half ends and the upper half begins with a ring of full radius, at y = -0.5 and
    // 0.5. Revolve joins the two rings, and that band is the straight side.
    auto profile = HalfSphere(-0.5f, 0.5f, -kPi / 2, 0, half);
    auto top = HalfSphere(0.5f, 0.5f, 0, kPi / 2, half);
    profile.insert(profile.end(), top.begin(), top.end());
    b.Revolve(profile, segments);
    return b.Finish("capsule");
}

std::shared_ptr<Mesh> Cylinder(int segments) {
    Builder b;
    // Two rings are enough, as the side is straight and its normals are horizontal.
    b.Revolve({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
    b.Cap(1, 0.5f, true, segments);
    b.Cap(-1, 0.5f, false, segments);
    return b.Finish("cylinder");
}

std::shared_ptr<Mesh> Plane(int) {
    Builder b;
    // Half-sizes of 5 with 10 cells make each cell 1 x 1; u runs along x and v along z.
    b.Grid({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 5, 5, 10);
    return b.Finish("plane");
}

std::shared_ptr<Mesh> Quad(int) {
    Builder b;
    b.Grid({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.5f, 0.5f, 1);
    return b.Finish("quad");
}

std::shared_ptr<Mesh> Cone(int segments) {
    Builder b;
    // The side leans in by half its height: its normal is (1, 0.5) across and up, normalised.
    const float nr = 1 / std::sqrt(1.25f), ny = 0.5f / std::sqrt(1.25f);
    b.Revolve({{0.5f, -0.5f, nr, ny}, {0, 0.5f, nr, ny}}, segments);
    b.Cap(-0.5f, 0.5f, false, segments);
    return b.Finish("cone");
}

std::shared_ptr<Mesh> Dome(int segments) {
    Builder b;
    // The centre sits at -0.25 so the height of 0.5 is centred: the flat side lies at -0.25 and
    // the top at 0.25.
    b.Revolve(HalfSphere(-0.25f, 0.5f, 0, kPi / 2, RingsFor(segments) / 2), segments);
    b.Cap(-0.25f, 0.5f, false, segments);
    return b.Finish("dome");
}

std::shared_ptr<Mesh> Torus(int segments) {
    // The tube's cross-section, swept round y; it goes round once, so every face looks out.
    constexpr float kRing = 0.375f, kTube = 0.125f;
    const int steps = std::max(3, segments / 2);
    std::vector<Builder::ProfilePoint> profile;
    for (int i = 0; i <= steps; ++i) {
        // Starts at the bottom of the tube and goes out first, so the outer side is listed bottom
        // to top as Revolve expects. The radius is 0.5 at a = 0 and 0.25 at a = pi; the last point
        // closes the loop on the first.
        float a = -kPi / 2 + 2 * kPi * i / steps;
        profile.push_back(
            {kRing + kTube * std::cos(a), kTube * std::sin(a), std::cos(a), std::sin(a)});
    }
    Builder b;
    b.Revolve(profile, segments);
    return b.Finish("torus");
}

std::shared_ptr<Mesh> Prism(int) {
    Builder b;
    // The two slopes, each from an eave up to the ridge.
    const float len = std::sqrt(1.25f);
    for (float side : {-1.0f, 1.0f}) {
        // For side = 1 the slope runs from y = -0.5, z = 0.5 up to y = 0.5, z = 0. That is 1 up
        // and 0.5 in, so its length is sqrt(1.25), which also normalises both vectors.
        Vec3 normal(0, 0.5f / len, side / len);
        Vec3 up(0, 1 / len, -0.5f * side / len);
        b.Grid({0, 0, 0.25f * side}, normal, up, 0.5f, len / 2, 1);
    }
    b.Grid({0, -0.5f, 0}, {0, -1, 0}, {0, 0, -1}, 0.5f, 0.5f, 1);
    for (float x : {-0.5f, 0.5f}) {
        Vec3 n(x * 2, 0, 0);
        int a = b.Add({x, -0.5f, -0.5f}, n, {0, 0});
        int c = b.Add({x, -0.5f, 0.5f}, n, {1, 0});
        int t = b.Add({x, 0.5f, 0}, n, {0.5f, 1});
        // Seen from outside, the two ends are mirror images, so the corner order is swapped to
        // keep both clockwise.
        if (x > 0)
            b.Tri(a, t, c);
        else
            b.Tri(a, c, t);
    }
    return b.Finish("prism");
}

struct Entry {
    const char* name;
    std::shared_ptr<Mesh> (*build)(int segments);
    bool round; // made with sides around, so it has a simpler version
};
// The names must be lower case, because SameName lowers only the name it is asked about. A mesh's
// place here is also its slot in the cache.
constexpr std::array<Entry, 10> kPrimitives{{{"cube", Cube, false},
                                             {"sphere", Sphere, true},
                                             {"capsule", Capsule, true},
                                             {"cylinder", Cylinder, true},
                                             {"plane", Plane, false},
                                             {"quad", Quad, false},
                                             {"cone", Cone, true},
                                             {"dome", Dome, true},
                                             {"torus", Torus, true},
                                             {"prism", Prism, false}}};

// A world may have changed a shared primitive; the next one starts from fresh ones.
std::array<std::shared_ptr<Mesh>, kPrimitives.size()>& Cache() {
    static Static<std::array<std::shared_ptr<Mesh>, kPrimitives.size()>> cache;
    return cache;
}

bool SameName(std::string_view a, const char* b) {
    size_t i = 0;
    // The cast keeps characters above 127 from reaching tolower as negative values, which it does
    // not accept.
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    // Both must end together: "cub" stops with the "e" of "cube" left over and does not match.
    return i == a.size() && !b[i];
}

} // namespace

std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
    for (size_t i = 0; i < kPrimitives.size(); ++i)
        if (SameName(name, kPrimitives[i].name)) {
            // A reference, so the mesh built below stays in the cache and later calls return the
            // same one. Changes made through it reach every holder; use Clone or BuildPrimitive
            // for a mesh to alter.
            auto& slot = Cache()[i];
            if (!slot) {
                slot = kPrimitives[i].build(kSegments);
                if (kPrimitives[i].round)
                    slot->SetSimpler(kPrimitives[i].build(SimplerSegments(kSegments)));
            }
            return slot;
        }
    return nullptr;
}

// Zero or less counts as the usual 24. The floor of 4 takes over below 15 sides.
int Mesh::SimplerSegments(int segments) {
    // A third as many sides: 8 for the usual 24, still round to the eye a few dozen pixels
    // across.
    return std::max(4, (segments <= 0 ? kSegments : segments) / 3);
}

// Bypasses the cache, so each call builds anew. Unlike those from Primitive, the result has no
// simpler version attached; a caller who wants one sets it with SetSimpler.
std::shared_ptr<Mesh> Mesh::BuildPrimitive(std::string_view name, int segments) {
    for (const Entry& e : kPrimitives)
        if (SameName(name, e.name))
            return e.build(segments <= 0 ? kSegments : std::max(3, segments));
    return nullptr;
}

// Built once from the table and in its order, so a primitive added there is listed here too.
const std::vector<std::string>& Mesh::PrimitiveNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& e : kPrimitives)
            n.emplace_back(e.name);
        return n;
    }();
    return names;
}

} // namespace engine
