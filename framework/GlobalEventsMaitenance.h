// Records every typed event hub that has had a listener. Nothing reads the list; it is kept so
// the hubs in use can be looked at while debugging.
#pragma once

#include <vector>

template <class T>
class GlobalEvents;

class GlobalEventsMaitenance {
public:
    GlobalEventsMaitenance() = delete;

    // Adds the hub unless the list already holds it.
    static void RegisterNewEventSystem(GlobalEvents<void>& eventSystem);
    // Emptied for each new world, as the hubs are.
    static const std::vector<GlobalEvents<void>*>& globalEvents();
};
