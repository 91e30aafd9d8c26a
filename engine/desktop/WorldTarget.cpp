/*
 * Keeps an off-screen colour and depth target and draws its colour over the screen. Bind comes
 * first in a frame and leaves the target bound for the world's draws; Present then returns to the
 * default framebuffer and samples the colour texture. Bind does not set the viewport, so the
 * caller must match it to the target's size.
 */
#include "engine/desktop/WorldTarget.h"

#include "engine/desktop/Shaders.h"

namespace engine::desktop {

WorldTarget::WorldTarget(const GlInfo& gl)
    : program_(gl, "present", shaders::kPresentVertex, shaders::kPresentFragment) {
    program_.Use();
    // Unit 0 is the one Present binds the colour texture to.
    glUniform1i(program_.Uniform("uWorld"), 0);
    glUseProgram(0);
    // The triangle comes from the vertex numbers alone, but a core context wants an array.
    glGenVertexArrays(1, &vao_);
}

WorldTarget::~WorldTarget() {
    Release();
    glDeleteVertexArrays(1, &vao_);
}

void WorldTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Clearing the names makes a second Release harmless and makes the next Bind build the target
    // anew.
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool WorldTarget::Bind(int width, int height) {
    if (framebuffer_ && width == width_ && height == height_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return true;
    }
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear filtering smooths the stretch to the screen, and it also spares the texture the
    // mipmaps that the default filter needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    // No stencil: nothing draws with it, and depth alone is the cheapest to clear and test.
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Drops the partly built target, so a later Bind tries again instead of taking the reuse
        // path above.
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void WorldTarget::Present(int screenWidth, int screenHeight) {
    // The target must be unbound before its colour is sampled, since reading a texture while
    // drawing into it is undefined.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

} // namespace engine::desktop
