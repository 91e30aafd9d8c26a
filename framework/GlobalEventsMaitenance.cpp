#include "framework/GlobalEventsMaitenance.h"

#include "engine/core/StaticReset.h"
#include "framework/GlobalEvents.h"

#include <algorithm>

namespace {
// Created empty on first use.
std::vector<GlobalEvents<void>*>& List() {
    static std::vector<GlobalEvents<void>*> list;
    return list;
}
} // namespace

void GlobalEventsMaitenance::RegisterNewEventSystem(GlobalEvents<void>& eventSystem) {
    auto& list = List();
    if (std::find(list.begin(), list.end(), &eventSystem) == list.end())
        list.push_back(&eventSystem);
}

const std::vector<GlobalEvents<void>*>& GlobalEventsMaitenance::globalEvents() {
    return List();
}

void GlobalEventsMaitenance::Forget(GlobalEvents<void>& eventSystem) {
    std::erase(List(), &eventSystem);
}

HG_STATIC_RESET([] { List().clear(); });
