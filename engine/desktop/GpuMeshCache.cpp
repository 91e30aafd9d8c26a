/*
 * Keeps GL buffers for each Mesh, keyed by the mesh's address, and fills them again when the
 * mesh's signature changes. Get checks the signature on each call, uploads if needed and stamps
 * the entry with the current frame. EndFrame moves the frame count on and frees entries that have
 * gone unused too long. Uploading and freeing need the GL context current, in the destructor too.
 */
#include "engine/desktop/GpuMeshCache.h"

#include <cstring>
#include <vector>

namespace engine::desktop {

namespace {

// One interleaved vertex: 12 floats, 48 bytes, with the parts at offsets 0, 12, 24 and 32. Upload
// binds them to attribute locations 0 to 3 in this order, which the vertex shaders have to match.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// The running hash feeds into each step, so the order of the values counts as well as the values.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Takes the float's bit pattern; memcpy does this without breaking the aliasing rules.
uint64_t Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint64_t Bits(const Vec3& v) {
    return Bits(v.x) ^ (Bits(v.y) << 21) ^ (Bits(v.z) << 42);
}

} // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [mesh, e] : entries_)
        Release(e);
}

// Cheap enough to run on each Get because its cost does not grow with the arrays it samples.
// Normals, uvs and colours enter by their counts alone.
uint64_t GpuMeshCache::Signature(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    uint64_t h = Mix(v.size(), t.size());
    h = Mix(h, mesh.normals().size());
    h = Mix(h, mesh.uv().size());
    h = Mix(h, mesh.colors().size());
    h = Mix(h, Bits(mesh.bounds().min()));
    h = Mix(h, Bits(mesh.bounds().max()));
    // A few vertices and indices spread over the arrays.
    for (size_t k = 0; k < 8 && !v.empty(); ++k)
        h = Mix(h, Bits(v[(v.size() - 1) * k / 7]));
    // k from 0 to 7 reaches both ends of the array: 15 entries give indices 0, 2, 4 and so on up
    // to 14. Short arrays just repeat some.
    for (size_t k = 0; k < 8 && !t.empty(); ++k)
        h = Mix(h, static_cast<uint64_t>(t[(t.size() - 1) * k / 7]));
    return h;
}

GpuMesh* GpuMeshCache::Get(const Mesh& mesh) {
    // An empty mesh gets null and no entry, so callers must check the result before drawing.
    if (mesh.triangles().empty() || mesh.vertices().empty()) return nullptr;
    // The first request creates the entry here, and its missing vao then forces an upload. The
    // pointer returned below lasts only as long as the entry, which EndFrame may erase.
    Entry& e = entries_[&mesh];
    uint64_t signature = Signature(mesh);
    if (!e.gpu.vao || e.signature != signature) {
        Upload(mesh, e);
        e.signature = signature;
    }
    e.lastUsed = frame_;
    return &e.gpu;
}

void GpuMeshCache::EndFrame(int keepFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With keepFrames 2, a mesh last used in frame 10 survives while frame_ is 11 or 12 and
        // goes when it reaches 13. A negative keepFrames turns into a huge unsigned number and
        // keeps everything.
        if (frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
            // The GL names must be freed first, as they are lost with the entry.
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::Upload(const Mesh& mesh, Entry& e) {
    const auto& positions = mesh.vertices();
    const Mesh* source = &mesh;
    Mesh withNormals;
    // The mesh is const, so missing normals are worked out on a copy; `source` points to whichever
    // mesh has them.
    if (mesh.normals().size() != positions.size()) {
        withNormals = mesh;
        withNormals.RecalculateNormals();
        source = &withNormals;
    }
    const auto& normals = source->normals();
    const auto& uv = mesh.uv();
    const bool hasUv = uv.size() == positions.size();
    const auto& colors = mesh.colors();
    const bool hasColors = colors.size() == positions.size();
    std::vector<MeshVertex> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        MeshVertex& m = vertices[i];
        m.position[0] = positions[i].x;
        m.position[1] = positions[i].y;
        m.position[2] = positions[i].z;
        // Straight up stands in if there are still fewer normals than vertices.
        Vec3 n = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
        m.normal[0] = n.x;
        m.normal[1] = n.y;
        m.normal[2] = n.z;
        m.uv[0] = hasUv ? uv[i].x : 0;
        m.uv[1] = hasUv ? uv[i].y : 0;
        // Without colours of its own, every vertex shows the material's.
        const Color c = hasColors ? colors[i] : Color::Clear();
        m.color[0] = c.r;
        m.color[1] = c.g;
        m.color[2] = c.b;
        m.color[3] = c.a;
    }
    std::vector<GLuint> indices(mesh.triangles().begin(), mesh.triangles().end());

    // A repeated upload reuses the same GL names, and glBufferData replaces their contents.
    if (!e.gpu.vao) {
        glGenVertexArrays(1, &e.gpu.vao);
        glGenBuffers(1, &e.gpu.vbo);
        glGenBuffers(1, &e.gpu.ibo);
    }
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array object records this binding, so it has to be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    // Unbinding keeps a later index-buffer bind from altering this vertex array.
    glBindVertexArray(0);
    e.gpu.indexCount = static_cast<GLsizei>(indices.size());
    ++uploads_;
}

void GpuMeshCache::Release(Entry& e) {
    if (e.gpu.vao) glDeleteVertexArrays(1, &e.gpu.vao);
    if (e.gpu.vbo) glDeleteBuffers(1, &e.gpu.vbo);
    if (e.gpu.ibo) glDeleteBuffers(1, &e.gpu.ibo);
    e.gpu = GpuMesh{};
}

} // namespace engine::desktop
