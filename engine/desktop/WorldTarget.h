// WorldTarget: the picture the world is drawn into when it gets fewer pixels than the screen
// has, stretched over the screen (filtered) before the UI goes on top at the screen's own size.
#pragma once

#include "engine/desktop/GlProgram.h"

#include <epoxy/gl.h>

namespace engine::desktop {

class WorldTarget {
public:
    explicit WorldTarget(const GlInfo& gl);
    ~WorldTarget();
    WorldTarget(const WorldTarget&) = delete;
    WorldTarget& operator=(const WorldTarget&) = delete;

    // Draws go into a target of width x height from here; it is made again only when the size
    // changes. False (the default framebuffer still bound) when the driver cannot make it.
    bool Bind(int width, int height);
    // Stretches the target over the default framebuffer's width x height, which is bound after.
    // Drawn, not blitted: a software rasteriser blits through a slow general path.
    void Present(int screenWidth, int screenHeight);

private:
    void Release();

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0; // colour: a texture; depth: a renderbuffer
    int width_ = 0, height_ = 0;
};

} // namespace engine::desktop
