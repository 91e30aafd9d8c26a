/*
 * Runs Dear ImGui on top of an SDL2 window and its OpenGL context. Events go to ImGui first, and
 * the answer tells the caller whether to keep them from the game. BeginFrame opens a frame and
 * EndFrame draws it, then notes the rectangles of the windows that take the mouse, which the next
 * click is tested against.
 */
#include "engine/desktop/ImGuiLayer.h"

#include "engine/desktop/DesktopError.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace engine::desktop {

ImGuiLayer::ImGuiLayer(const DesktopWindow& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written next to the program
    ImGui::StyleColorsDark();
    const float scale = window.pixelScale();
    if (scale > 1.01f) {
        // This scales paddings and other sizes but not the text, so the font scale is set beside
        // it.
        ImGui::GetStyle().ScaleAllSizes(scale);
        io.FontGlobalScale = scale;
    }
    const char* glsl = window.gl().gles ? "#version 300 es" : "#version 330";
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext()) ||
        !ImGui_ImplOpenGL3_Init(glsl)) {
        ImGui::DestroyContext();
        throw DesktopError("cannot start the developer panel's drawing");
    }
}

ImGuiLayer::~ImGuiLayer() {
    // A frame begun but not finished is closed without drawing before the backends go.
    if (inFrame_) ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        return wantsMouse() ||
               Covers(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    case SDL_MOUSEWHEEL:
        return wantsMouse();
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
        return wantsKeyboard();
    // Releases go on to the game even over a panel, so a press it took is not left held.
    default:
        return false;
    }
}

bool ImGuiLayer::wantsMouse() const {
    return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::wantsKeyboard() const {
    return ImGui::GetIO().WantCaptureKeyboard;
}

bool ImGuiLayer::Covers(float x, float y) const {
    // The right and far edges are outside: x0 = 10 and x1 = 110 cover 10 up to, but not including,
    // 110.
    for (const Area& a : areas_)
        if (x >= a.x0 && y >= a.y0 && x < a.x1 && y < a.y1) return true;
    return false;
}

void ImGuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
}

void ImGuiLayer::EndFrame() {
    if (!inFrame_) return;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    areas_.clear();
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->WasActive && !w->Hidden && !(w->Flags & ImGuiWindowFlags_NoInputs) &&
            !(w->Flags & ImGuiWindowFlags_ChildWindow))
            areas_.push_back({w->Pos.x, w->Pos.y, w->Pos.x + w->Size.x, w->Pos.y + w->Size.y});
    inFrame_ = false;
}

} // namespace engine::desktop
