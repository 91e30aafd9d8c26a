#include "framework/RandomNoRepeate.h"

#include "engine/core/Random.h"

#include <algorithm>

void RandomNoRepeate::Init(int value) {
    iteration = 0;
    count = value;
    Reset();
}

int RandomNoRepeate::GetAvailable() {
    CheckAvailableIds();
    int r = engine::Random::Range(0, static_cast<int>(available.size()));
    return GetAvailableAtId(r);
}

// Begins a cycle. From the second cycle on, the index that ended the previous one is held back
// until the cycle's first pick has been made.
void RandomNoRepeate::Reset() {
    available.clear();
    requestNum = 0;
    if (count > 0) available.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        available.push_back(i);
    iteration += 1;
    if (count > 1 && iteration >= 2) {
        auto it = std::find(available.begin(), available.end(), last);
        if (it != available.end()) available.erase(it);
    }
}

void RandomNoRepeate::CheckAvailableIds() {
    if (available.empty()) Reset();
}

int RandomNoRepeate::GetAvailableAtId(int availableId) {
    if (availableId < 0 || availableId >= count) return -1;
    CheckAvailableIds();
    if (static_cast<int>(available.size()) <= availableId) Reset();
    if (static_cast<int>(available.size()) <= availableId)
        return -1; // a short cycle: nothing there
    int v = available[static_cast<size_t>(availableId)];
    available.erase(available.begin() + availableId);
    if (requestNum == 0 && iteration >= 2 && count >= 2) available.push_back(last);
    requestNum += 1;
    last = v;
    return v;
}
