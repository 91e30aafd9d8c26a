// DesktopWindow: the SDL2 window with its OpenGL context. Asks for OpenGL 3.3 core and falls
// back to OpenGL ES 3.0 (the renderer's shaders run on both; only their version line differs).
// HiDPI-aware: drawing happens at the drawable size, which is what Screen reports; pointer
// positions arrive in window points and are scaled by pixelScale().
//
// With the offscreen video driver (UseOffscreenDriver, before the first window) SDL makes the
// context through EGL with no X server, for screenshots and tests.
#pragma once

#include <SDL.h>

#include <string>

namespace engine::desktop {

struct WindowSettings {
    int width = 540; // window points
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
    // Try OpenGL ES 3.0 first (what a phone runs), then 3.3 core.
    bool preferGles = false;
    std::string title = "Herogate";
};

struct GlInfo {
    bool gles = false;
    int major = 0, minor = 0;
    std::string vendor, renderer, version;
    // The first lines of every shader: the version (and a precision for ES).
    const char* shaderHeader() const;
};

class DesktopWindow {
public:
    // Throws DesktopError with SDL's reason when no window or context can be made.
    explicit DesktopWindow(const WindowSettings& settings);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Selects SDL's offscreen driver unless SDL_VIDEODRIVER names one already. Call before the
    // first window opens.
    static void UseOffscreenDriver();
    // The video driver SDL runs on ("x11", "wayland", "offscreen", ...).
    static std::string VideoDriver();

    SDL_Window* sdlWindow() const { return window_; }
    SDL_GLContext glContext() const { return context_; }
    uint32_t id() const;
    const GlInfo& gl() const { return gl_; }
    bool vsync() const { return vsync_; }

    int windowWidth() const;
    int windowHeight() const;
    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per window point (2 on a typical HiDPI screen).
    float pixelScale() const;
    // Hands the drawable size (and the display's density) to Screen; call after a resize.
    void UpdateScreen() const;

    void MakeCurrent() const;
    void Swap() const;
    bool minimized() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlInfo gl_;
    bool vsync_ = false;
};

} // namespace engine::desktop
