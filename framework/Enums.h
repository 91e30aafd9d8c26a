// Enumerations shared by the game (also readable by name in authored data).
#pragma once

class Enums {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
};
