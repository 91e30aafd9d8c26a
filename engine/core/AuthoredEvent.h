// A parameterless event whose listeners may also be bound in authored data:
//   "onClick": [ { "target": "#controller", "method": "Restart" },
//                { "target": "#panel", "method": "SetActive", "arg": false } ]
// Authored calls run first, in their order, then the listeners added at run time.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace engine {

class AuthoredEvent {
public:
    struct Call {
        Ref<Object> target;
        std::function<void*(Object*)> cast;
        BoundCall call;
        std::string method;
    };

    void Invoke() {
        for (size_t i = 0; i < calls.size(); ++i) {
            Object* o = calls[i].target.Get();
            if (!o) continue; // the bound object was destroyed
            calls[i].call(calls[i].cast(o));
        }
        listeners.Invoke();
    }
    void operator()() { Invoke(); }

    template <auto Method, class C>
    void AddListener(C* object) {
        listeners.template Add<Method>(object);
    }
    template <auto Method, class C>
    void RemoveListener(C* object) {
        listeners.template Remove<Method>(object);
    }

    std::vector<Call> calls;
    Event<> listeners;
};

template <>
struct FieldCodec<AuthoredEvent> {
    static void Load(AuthoredEvent& out, const nlohmann::json& j, LoadContext& ctx);
};

} // namespace engine
