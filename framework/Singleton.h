// A component base giving one instance of a component class a game-wide access point:
//   class WaveUI : public Singleton<WaveUI> { ... };   WaveUI::Instance()->...
// The first instance registers itself when it is created; a second one logs a warning and stays
// alive, unregistered. Derived classes that override OnCreate or OnDestroy call the base version.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"
#include "engine/core/World.h"

template <class T>
class Singleton : public engine::Component {
public:
    // The registered T; when none is registered, the loaded scenes are searched for any T and
    // what was found (possibly none) is registered.
    static engine::Ref<T> Instance() {
        engine::Ref<T>& instance = Storage();
        if (!instance) {
            engine::World* world = engine::World::TryCurrent();
            instance = world ? engine::Ref<T>(world->FindObjectOfType<T>()) : engine::Ref<T>();
        }
        return instance;
    }
    // A T is registered (a destroyed one counts as none); searches nothing.
    static bool IsInitialized() { return static_cast<bool>(Storage()); }

protected:
    Singleton() = default;

    void OnCreate() override {
        engine::Ref<T>& instance = Storage();
        if (instance && instance != static_cast<T*>(this)) {
            engine::Log::Warning(
                "[Singleton] Trying to instantiate a second instance of a singleton class.");
            return;
        }
        instance = static_cast<T*>(this);
    }

    void OnDestroy() override {
        if (Instance() == static_cast<T*>(this)) Storage().Reset();
    }

private:
    static engine::Ref<T>& Storage() { return _instance; }
    // One per T; cleared for each new world.
    static inline engine::Static<engine::Ref<T>> _instance;
};
