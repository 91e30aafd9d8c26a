// Typed event hubs: one static event per payload type T, created on first use.
//   GlobalEvents<int>::Happened.Add<&Foo::OnScore>(this);
//   GlobalEvents<int>::Call(5);
// GlobalEvents<> (GlobalEvents<void>) is the abstract base of every hub.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Static.h"
#include "framework/GlobalEventsMaitenance.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <class T = void>
class GlobalEvents;

template <>
class GlobalEvents<void> {
public:
    virtual ~GlobalEvents() = default;

protected:
    GlobalEvents() = default;
};

template <class T>
class GlobalEvents : public GlobalEvents<void> {
public:
    // The hub's listeners, added and removed like an event. The first listener of an empty hub
    // registers the hub with GlobalEventsMaitenance.
    struct HappenedEvent {
        template <auto Method, class C>
        void Add(C* object) {
            EventSystemInstance().Listeners(true).template Add<Method>(object);
        }
        template <auto Method, class C>
        void Remove(C* object) {
            EventSystemInstance().Listeners(false).template Remove<Method>(object);
        }
        void Add(void (*fn)(T)) { EventSystemInstance().Listeners(true).Add(fn); }
        void Remove(void (*fn)(T)) { EventSystemInstance().Listeners(false).Remove(fn); }
        // Any other callable (lambdas included); its identity is the returned id.
        template <class F>
        requires(!std::is_pointer_v<std::decay_t<F>>) engine::ListenerId
            Add(F&& fn, const engine::Object* owner = nullptr) {
            return EventSystemInstance().Listeners(true).Add(
                std::function<void(T)>(std::forward<F>(fn)), owner);
        }
        void Remove(engine::ListenerId id) { EventSystemInstance().Listeners(false).Remove(id); }
    };
    static inline HappenedEvent Happened;

    static void Call(T eventData) { EventSystemInstance().SafeCall(std::move(eventData)); }

    // For tests and tools: whether the hub of T exists yet.
    static bool Exists() { return s_eventSystemInstance != nullptr; }

private:
    GlobalEvents() = default;

    static GlobalEvents& EventSystemInstance() {
        if (!s_eventSystemInstance) s_eventSystemInstance.reset(new GlobalEvents());
        return *s_eventSystemInstance;
    }

    engine::Event<T>& Listeners(bool adding) {
        if (adding && m_eventBackingDelegate.Empty())
            GlobalEventsMaitenance::RegisterNewEventSystem(*this);
        return m_eventBackingDelegate;
    }

    void SafeCall(T eventData) {
        if (m_eventBackingDelegate.Empty()) return;
        m_eventBackingDelegate.Invoke(eventData);
    }

    // Each new world starts without hubs (and GlobalEventsMaitenance with an empty list).
    static inline engine::Static<std::unique_ptr<GlobalEvents>> s_eventSystemInstance;
    engine::Event<T> m_eventBackingDelegate;
};
