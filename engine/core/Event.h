// Event<Args...>: a multicast callback list with listener identity.
//  - Adding the same member function of the same object twice adds two entries; one removal
//    removes one; removing an absent listener does nothing; listeners run in the order added.
//  - A listener whose object is a destroyed engine object is skipped.
//  - Listeners may be added or removed during a raise: the running raise sees the list as it
//    was when it began. Adding and removing member listeners does not allocate once the list
//    has grown to its size.
#pragma once

#include "engine/core/Dispatch.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

// Identifies a lambda listener so it can be removed later.
struct ListenerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

template <class... Args>
class Event {
public:
    using Thunk = void (*)(void*, Args...);

    // Member-function listener: Add<&Foo::OnBar>(this).
    template <auto Method, class C>
    void Add(C* object) {
        Entry e;
        e.object = object;
        e.thunk = &MemberThunk<Method, C>;
        BindOwner<C>(e, object);
        Push(std::move(e));
    }

    template <auto Method, class C>
    void Remove(C* object) {
        RemoveWhere([&](const Entry& e) {
            return e.object == object && e.thunk == &MemberThunk<Method, C>;
        });
    }

    // Free function (or captureless lambda) listener; identity: the function.
    ListenerId Add(void (*fn)(Args...)) {
        Entry e;
        e.object = reinterpret_cast<void*>(fn);
        e.thunk = &FreeThunk;
        e.id = ++nextId_;
        Push(std::move(e));
        return ListenerId{nextId_};
    }
    void Remove(void (*fn)(Args...)) {
        RemoveWhere([&](const Entry& e) {
            return e.thunk == &FreeThunk && e.object == reinterpret_cast<void*>(fn);
        });
    }

    ListenerId AddStatic(void (*fn)(Args...)) { return Add(fn); }
    void RemoveStatic(void (*fn)(Args...)) { Remove(fn); }

    // Any callable; identity is the returned id. `owner` (optional) makes it skipped once
    // that object is destroyed.
    template <class F>
    requires std::is_invocable_v<F&, Args...> &&
        (!std::is_convertible_v<F, void (*)(Args...)>)ListenerId
        Add(F&& fn, const Object* owner = nullptr) {
        Entry e;
        e.function = std::make_unique<std::function<void(Args...)>>(std::forward<F>(fn));
        e.id = ++nextId_;
        if (owner) {
            e.ownerSlot = owner->slot();
            e.ownerGeneration = owner->generation();
        }
        Push(std::move(e));
        return ListenerId{e.id};
    }
    void Remove(ListenerId id) {
        if (!id) return;
        RemoveWhere([&](const Entry& e) { return e.id == id.value; });
    }

    void Invoke(Args... args) { Raise<false>(args...); }
    void operator()(Args... args) { Invoke(args...); }
    // Each listener runs through the guarded dispatcher: one that throws is logged and the
    // next one still runs.
    void InvokeGuarded(Args... args) { Raise<true>(args...); }

    // Live listeners (not removed).
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_)
            if (e.removed == 0) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        for (auto& e : entries_)
            if (e.removed == 0) e.removed = ++seq_;
        if (raising_ == 0) Compact();
    }
    void Reserve(size_t n) { entries_.reserve(n); }

private:
    struct Entry {
        void* object = nullptr;
        Thunk thunk = nullptr;
        std::unique_ptr<std::function<void(Args...)>> function;
        uint64_t id = 0;
        uint64_t added = 0;
        uint64_t removed = 0;
        uint32_t ownerSlot = 0;
        uint32_t ownerGeneration = 0;
    };

    template <auto Method, class C>
    static void MemberThunk(void* o, Args... args) {
        (static_cast<C*>(o)->*Method)(args...);
    }
    static void FreeThunk(void* f, Args... args) {
        reinterpret_cast<void (*)(Args...)>(f)(args...);
    }

    template <class C>
    static void BindOwner(Entry& e, C* object) {
        const Object* o = nullptr;
        if constexpr (std::is_base_of_v<Object, C>)
            o = object;
        else if constexpr (std::is_polymorphic_v<C>)
            o = dynamic_cast<const Object*>(object);
        if (o) {
            e.ownerSlot = o->slot();
            e.ownerGeneration = o->generation();
        }
    }

    template <bool Guard>
    void Raise(Args... args) {
        const uint64_t start = seq_;
        ++raising_;
        struct Done {
            Event* self;
            ~Done() {
                if (--self->raising_ == 0) self->Compact();
            }
        } done{this};
        // Index loop: entries added during the raise are appended and have a later seq.
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.added > start) break;
            if (e.removed != 0 && e.removed <= start) continue;
            if (e.ownerSlot != 0 && !ObjectTable::Alive(e.ownerSlot, e.ownerGeneration)) continue;
            if constexpr (Guard)
                Guarded([&] { Call(e, args...); });
            else
                Call(e, args...);
        }
    }
    static void Call(const Entry& e, Args... args) {
        if (e.thunk)
            e.thunk(e.object, args...);
        else if (auto* fn = e.function.get(); fn && *fn)
            (*fn)(args...); // heap-held, so it survives the entry vector growing
    }

    void Push(Entry e) {
        e.added = ++seq_;
        entries_.push_back(std::move(e));
    }

    template <class Pred>
    void RemoveWhere(Pred pred) {
        // Like a multicast delegate: the most recently added match goes first.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->removed == 0 && pred(*it)) {
                it->removed = ++seq_;
                break;
            }
        }
        if (raising_ == 0) Compact();
    }

    void Compact() {
        size_t w = 0;
        for (size_t r = 0; r < entries_.size(); ++r) {
            if (entries_[r].removed != 0) continue;
            if (w != r) entries_[w] = std::move(entries_[r]);
            ++w;
        }
        entries_.resize(w);
    }

    std::vector<Entry> entries_;
    uint64_t seq_ = 0;
    uint64_t nextId_ = 0;
    int raising_ = 0;
};

} // namespace engine
