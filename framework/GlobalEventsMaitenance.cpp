/*
 * Keeps one list of raw hub pointers without owning them; each hub belongs to its own static
 * unique_ptr.
 */
#include "framework/GlobalEventsMaitenance.h"

#include "engine/core/Static.h"
#include "framework/GlobalEvents.h"

#include <algorithm>

namespace {
// Created empty on first use.
std::vector<GlobalEvents<void>*>& List() {
    static engine::Static<std::vector<GlobalEvents<void>*>> list;
    return list;
}
} // namespace

void GlobalEventsMaitenance::RegisterNewEventSystem(GlobalEvents<void>& eventSystem) {
    auto& list = List();
    // A hub registers whenever a listener joins it while empty, so adding, removing and adding
    // again makes two calls but one entry.
    if (std::find(list.begin(), list.end(), &eventSystem) == list.end())
        list.push_back(&eventSystem);
}

const std::vector<GlobalEvents<void>*>& GlobalEventsMaitenance::globalEvents() {
    return List();
}
