// GpuMeshCache: the vertex arrays of the meshes being drawn, uploaded on first use and again
// when a mesh's contents change (its counts, bounds or sampled vertices differ). Entries that
// no frame has drawn for a while are released, so meshes made and dropped at run time do not
// pile up. Vertices carry position, normal (computed from the triangles when the mesh has none
// that fit), texture coordinates and colour (none: clear, so the material's shows).
#pragma once

#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

namespace engine::desktop {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool instanceAttributes = false; // its array also reads the scene's instance buffer
};

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // Null for a mesh without triangles.
    GpuMesh* Get(const Mesh& mesh);
    // Ends a frame: entries unused for `keepFrames` frames are released.
    void EndFrame(int keepFrames = 120);
    size_t size() const { return entries_.size(); }
    uint64_t uploads() const { return uploads_; }

    // What identifies a mesh's current contents, cheaply.
    static uint64_t Signature(const Mesh& mesh);

private:
    struct Entry {
        GpuMesh gpu;
        uint64_t signature = 0;
        uint64_t lastUsed = 0;
    };
    void Upload(const Mesh& mesh, Entry& e);
    static void Release(Entry& e);

    std::unordered_map<const Mesh*, Entry> entries_;
    uint64_t frame_ = 0;
    uint64_t uploads_ = 0;
};

} // namespace engine::desktop
