/*
 * Gives each object a table slot when it is built and takes it back when it is invalidated or
 * destroyed. Free slots form a list through nextFree, headed by g_firstFree and ended by 0.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
uint32_t g_firstFree = 0; // 0 = none; slot 0 is never handed out
size_t g_live = 0;
} // namespace

ObjectTable::Table::Table() {
    slots.reserve(4096);
    slots.push_back({nullptr, 0xFFFFFFFFu, 0}); // slot 0: never alive for an empty handle
}

size_t ObjectTable::LiveCount() {
    return g_live;
}

void ObjectTable::RestartNumbering() {
    if (g_live != 0) return;
    auto& t = slots();
    g_firstFree = 0;
    // Walking down from the top leaves slot 1 at the head. Generations are kept, so old handles
    // stay dead.
    for (size_t s = t.size(); s-- > 1;) {
        t[s].nextFree = g_firstFree;
        g_firstFree = static_cast<uint32_t>(s);
    }
}

uint32_t ObjectTable::Acquire(Object* object) {
    auto& t = slots();
    ++g_live;
    if (g_firstFree != 0) {
        uint32_t s = g_firstFree;
        g_firstFree = t[s].nextFree;
        t[s].object = object;
        t[s].nextFree = 0;
        return s;
    }
    t.push_back({object, 1, 0});
    return static_cast<uint32_t>(t.size() - 1);
}

void ObjectTable::Release(uint32_t slot) {
    auto& t = slots();
    --g_live;
    t[slot].object = nullptr;
    ++t[slot].generation;
    // Wrap-around skips generation 0, which empty handles carry.
    if (t[slot].generation == 0) t[slot].generation = 1;
    t[slot].nextFree = g_firstFree;
    g_firstFree = slot;
}

Object::Object() : slot_(ObjectTable::Acquire(this)) {
    generation_ = ObjectTable::slots()[slot_].generation;
}

Object::~Object() {
    Invalidate();
}

void Object::Invalidate() {
    // An object invalidated earlier fails this check in its destructor, so its slot is not
    // released twice.
    if (ObjectTable::Alive(slot_, generation_)) ObjectTable::Release(slot_);
}

} // namespace engine
