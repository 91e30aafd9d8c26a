/*
 * Opens an SDL window with an OpenGL context, trying the preferred kind first and then the other,
 * and records what the driver provides. The window owns both handles and its share of SDL's video
 * subsystem. UpdateScreen passes the drawable size and density on to Screen, once at construction
 * and again whenever it is called.
 */
#include "engine/desktop/DesktopWindow.h"

#include "engine/desktop/DesktopError.h"
#include "engine/render/Screen.h"

#include <epoxy/gl.h>

#include <cstdlib>

namespace engine::desktop {

namespace {

std::string GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString returns null on failure, and a std::string must not be built from null.
    return s ? reinterpret_cast<const char*>(s) : "";
}

void RequestContext(bool gles) {
    // SDL reads these attributes when the window is created, so they must be set before it. The
    // reset removes what the previous attempt asked for.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

} // namespace

const char* GlInfo::shaderHeader() const {
    // GLSL ES gives fragment shaders no default float precision, so the ES header sets one.
    return gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

void DesktopWindow::UseOffscreenDriver() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // A driver already chosen in the environment wins. Call this before a window is constructed,
    // since SDL picks its driver when video starts.
    if (!chosen || !*chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

std::string DesktopWindow::VideoDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

DesktopWindow::DesktopWindow(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw DesktopError(std::string("cannot start SDL's video: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string failure;
    // Each attempt makes a new window, because the pixel format belongs to the window and differs
    // between the two kinds of context.
    for (bool gles : {settings.preferGles, !settings.preferGles}) {
        RequestContext(gles);
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
        if (!window_) {
            failure = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gl_.gles = gles;
            break;
        }
        failure = std::string("cannot make an OpenGL ") + (gles ? "ES 3.0" : "3.3 core") +
                  " context: " + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) {
        // The destructor does not run when a constructor throws, so video is shut down here. The
        // message describes the last attempt.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DesktopError(failure);
    }
    // The GL queries and the swap interval below act on the current context.
    SDL_GL_MakeCurrent(window_, context_);
    gl_.vendor = GlString(GL_VENDOR);
    gl_.renderer = GlString(GL_RENDERER);
    gl_.version = GlString(GL_VERSION);
    glGetIntegerv(GL_MAJOR_VERSION, &gl_.major);
    glGetIntegerv(GL_MINOR_VERSION, &gl_.minor);
    // Adaptive vsync first, then plain vsync; the frame limiter paces frames when neither works.
    vsync_ = settings.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    UpdateScreen();
}

DesktopWindow::~DesktopWindow() {
    // The context goes before the window it draws to, and video last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t DesktopWindow::id() const {
    return SDL_GetWindowID(window_);
}

int DesktopWindow::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int DesktopWindow::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

// Counts real pixels, which on a high-density display can exceed the window's own units.
int DesktopWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int DesktopWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

float DesktopWindow::pixelScale() const {
    int ww = windowWidth();
    // A window 1280 units wide with 2560 pixels gives 2; a width of zero gives 1 to avoid dividing
    // by it.
    return ww > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(ww) : 1.0f;
}

void DesktopWindow::UpdateScreen() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // An unknown density is passed on as 0.
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) ddpi = 0;
    // The display's density is scaled to match drawable pixels: 96 at a scale of 2 becomes 192.
    Screen::Set(drawableWidth(), drawableHeight(), ddpi * pixelScale());
}

void DesktopWindow::MakeCurrent() const {
    SDL_GL_MakeCurrent(window_, context_);
}

void DesktopWindow::Swap() const {
    SDL_GL_SwapWindow(window_);
}

bool DesktopWindow::minimized() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

} // namespace engine::desktop
