// A value read from a control or an action, with the type it was read as. ReadValue<T> checks
// the type: float from buttons and axes, Vec2, Vec3 and Quat from vector and rotation controls.
#pragma once

#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/input/InputControl.h"

#include <string>
#include <type_traits>

namespace engine {

struct InputValue {
    Vec4 data{0, 0, 0, 0};
    InputValueType type = InputValueType::Float;
    bool typed = false; // false until a control has given the value a type

    // `describe()` names the source in the error; it is only called on a mismatch.
    template <class T, class Describe>
    T Read(Describe&& describe) const;
};

template <class T>
inline constexpr InputValueType kInputValueTypeOf =
    std::is_same_v<T, float>  ? InputValueType::Float
    : std::is_same_v<T, Vec2> ? InputValueType::Vector2
    : std::is_same_v<T, Vec3> ? InputValueType::Vector3
                              : InputValueType::Quaternion;

template <class T, class Describe>
T InputValue::Read(Describe&& describe) const {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                      std::is_same_v<T, Quat>,
                  "ReadValue reads float, Vec2, Vec3 or Quat");
    if (typed && type != kInputValueTypeOf<T>)
        throw InvalidOperationError(std::string("Cannot read a ") +
                                    InputValueTypeName(kInputValueTypeOf<T>) + " from " + describe() +
                                    ": its values are " + InputValueTypeName(type));
    if constexpr (std::is_same_v<T, float>)
        return data.x;
    else if constexpr (std::is_same_v<T, Vec2>)
        return Vec2(data);
    else if constexpr (std::is_same_v<T, Vec3>)
        return Vec3(data);
    else
        return data == Vec4(0, 0, 0, 0) ? IdentityQuat() : Quat(data.w, data.x, data.y, data.z);
}

} // namespace engine
