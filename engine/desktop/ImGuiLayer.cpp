#include "engine/desktop/ImGuiLayer.h"

#include "engine/desktop/DesktopError.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace engine::desktop {

ImGuiLayer::ImGuiLayer(const DesktopWindow& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written next to the program
    ImGui::StyleColorsDark();
    const float scale = window.pixelScale();
    if (scale > 1.01f) {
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
    if (inFrame_) ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
        return wantsMouse();
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
        return wantsKeyboard();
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
    inFrame_ = false;
}

} // namespace engine::desktop
