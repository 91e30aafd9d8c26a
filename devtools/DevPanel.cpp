/*
 * Connects the developer panel to the level manager and the game's developer window. The level
 * manager is held in a reference that is looked up again whenever it is empty. A pick remembers
 * both the index and the Level it produced, and currentLevel compares the two later.
 */
#include "devtools/DevPanel.h"

#include "engine/core/World.h"
#include "framework/Statistics.h"
#include "ui/windows/DevPanelWindow.h"

LevelManager* DevPanel::levelManager() {
    if (!manager_) manager_ = engine::Ref<LevelManager>(world_.FindObjectOfType<LevelManager>());
    return manager_.Get();
}

std::vector<std::string> DevPanel::LevelNames() {
    std::vector<std::string> names;
    LevelManager* m = levelManager();
    if (!m) return names;
    try {
        for (const engine::TemplateRef& t : m->Levels())
            names.push_back(t ? t.name() : std::string("(missing)"));
    } catch (const engine::NullReferenceError&) {
        names.clear(); // a level manager without its level list
    }
    return names;
}

int DevPanel::currentLevel() {
    LevelManager* m = levelManager();
    if (!m) return -1;
    // The picked index counts only while the Level it loaded is still current; after that the
    // manager's own number is used.
    if (picked_ >= 0 && pickedLevel_ && m->CurrentLevel() == pickedLevel_) return picked_;
    return m->CurrentLevel() ? m->currentLevelNumber() : -1;
}

void DevPanel::StoreLevelNumbers(int index) {
    Statistics::SetCurrentLevelNumber(index);
    Statistics::SetPlayerLevel(index + 1);
}

bool DevPanel::PickLevel(int index) {
    LevelManager* m = levelManager();
    // LevelNames is empty when the level list is missing, so every index is refused then.
    if (!m || index < 0 || index >= static_cast<int>(LevelNames().size())) return false;
    // Stored before loading, so code that runs during the load already reads the new numbers.
    StoreLevelNumbers(index);
    m->LoadLevel(index);
    picked_ = index;
    pickedLevel_ = m->CurrentLevel();
    return true;
}

bool DevPanel::ShowGameDevWindow(bool shown) {
    auto* window = world_.FindObjectOfType<UI::DevPanelWindow>();
    if (!window) return false;
    window->Enable(shown, 0, 0);
    return true;
}

bool DevPanel::gameDevWindowShown() const {
    const auto* window = world_.FindObjectOfType<UI::DevPanelWindow>();
    return window && window->IsShown();
}
