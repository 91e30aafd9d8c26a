// An event channel: a shared asset holding one parameterless event, so components that do not
// know each other can meet through it. Listeners run synchronously inside Invoke(), in the
// order they were added; listeners bound in the asset's authored data run first:
//   { "type": "GlobalEvent", "anEvent": [ { "target": "@OtherChannel", "method": "Invoke" } ] }
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/TypeRegistry.h"

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace My::Scriptables::Event {

class GlobalEvent : public engine::Asset {
    HG_REFLECTED(GlobalEvent);

public:
    // Member listener: AddListener<&Foo::OnWin>(this). Removal matches the same object and
    // method; a listener added twice runs twice and one removal takes one away.
    template <auto Method, class C>
    void AddListener(C* object) {
        anEvent.AddListener<Method>(object);
    }
    template <auto Method, class C>
    void RemoveListener(C* object) {
        anEvent.RemoveListener<Method>(object);
    }
    void AddListener(void (*method)()) { anEvent.listeners.Add(method); }
    void RemoveListener(void (*method)()) { anEvent.listeners.Remove(method); }
    // Any other callable (lambdas included); its identity is the returned id. Skipped once
    // `owner` is destroyed.
    template <class F>
    requires(!std::is_pointer_v<std::decay_t<F>>) engine::ListenerId
        AddListener(F&& method, const engine::Object* owner = nullptr) {
        return anEvent.listeners.Add(std::function<void()>(std::forward<F>(method)), owner);
    }
    void RemoveListener(engine::ListenerId id) { anEvent.listeners.Remove(id); }

    void Invoke();

    // Keeps room for one more listener to come: objects made with a pool that listen while
    // they are out then join without the list growing mid-level, however many are out at once.
    void ExpectListener() { anEvent.listeners.Reserve(++expected_); }
    // The expected listener is gone for good (its pool with its level): the next level's pool
    // takes its room instead of adding to it.
    void ListenerGone() {
        if (expected_ > 0) --expected_;
    }

    // The inner event, for callers that raise it themselves; it exists from construction on.
    engine::AuthoredEvent* InnerEvent() { return &anEvent; }

private:
    engine::AuthoredEvent anEvent;
    size_t expected_ = 0;
};

} // namespace My::Scriptables::Event
