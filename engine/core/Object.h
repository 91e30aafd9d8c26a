// Base of everything a Ref<T> can point at: entities, components and shared assets.
// Each object owns a slot in a global table; destroying it bumps the slot's generation, so
// stale handles read as none with one compare.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

struct ObjectSlot {
    class Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

class ObjectTable {
public:
    // Inline: every Ref check is this one compare.
    static bool Alive(uint32_t slot, uint32_t generation) {
        return slot < table_.slots.size() && table_.slots[slot].generation == generation;
    }
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        return Alive(slot, generation) ? table_.slots[slot].object : nullptr;
    }
    static size_t LiveCount();
    // When no object is alive, hands the free slots out again lowest first, as in a fresh
    // program: slot numbers order some walks (contact pairs), so a new world numbers its objects
    // the same whatever ran before it in the process.
    static void RestartNumbering();

private:
    friend class Object;
    struct Table {
        Table();
        std::vector<ObjectSlot> slots;
    };
    // Objects are made only once the program runs (never during static initialisation).
    static inline Table table_;
    static std::vector<ObjectSlot>& slots() { return table_.slots; }
    static uint32_t Acquire(Object* object);
    static void Release(uint32_t slot);
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    // False once the object has been destroyed (even while its memory still exists).
    bool alive() const { return ObjectTable::Alive(slot_, generation_); }

protected:
    // Ends the object's life for every handle; memory may be freed later.
    void Invalidate();

private:
    friend class TypeCast;
    std::string name_;
    uint32_t slot_;
    uint32_t generation_;
    // TypeCast's id of the class `castType_` names, once asked (checked against the object's
    // current type: while a base part is built or torn down the object reads as that base).
    mutable const std::type_info* castType_ = nullptr;
    mutable uint32_t castClass_ = 0;
};

} // namespace engine
