// A random picker of the indices 0 … count − 1 that hands out each index once per cycle and
// never starts a cycle with the index that ended the previous one. Draws from the current
// world's seeded generator; its state lives in memory only.
#pragma once

#include <vector>

class RandomNoRepeate {
public:
    // Starts over with `value` indices (the first cycle may begin with any index).
    void Init(int value);
    // The next index: -1 when there is nothing to pick (count 0).
    int GetAvailable();

private:
    void Reset();
    void CheckAvailableIds();
    int GetAvailableAtId(int availableId);

    std::vector<int> available;
    int count = 0;
    int last = 0;
    int iteration = 0;
    int requestNum = 0;
};
