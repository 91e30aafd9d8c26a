// TweenTarget<V>: what a value tween drives. It holds a Ref to the engine object that owns the
// value (its identity is what Tweens::Kill(target) matches, and its destruction ends the tween)
// and two plain function pointers that read and write the value. Nothing is allocated.
//
//   // a data member, read and written in place:
//   TweenTarget<float>::Of<&CanvasGroup::alpha>(group)
//   // a getter and a setter (member functions or free functions taking the object):
//   TweenTarget<Color>::Of<&Material::color, &Material::SetColor>(material)
//
// V is float, Vec3, Color or Quat. The object's class must derive from engine::Object.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <type_traits>

namespace engine {

// A value carried as four floats, whatever its type.
struct TweenAccessor {
    Vec4 (*get)(Object& object);
    void (*set)(Object& object, const Vec4& value);
    uint8_t channels; // bit i set: component i of the Vec4 is part of the value
};

namespace tween_detail {

template <class V>
struct ValueTraits;
template <>
struct ValueTraits<float> {
    static constexpr uint8_t channels = 0b0001;
    static Vec4 ToVec4(float v) { return {v, 0, 0, 0}; }
    static float FromVec4(const Vec4& v) { return v.x; }
};
template <>
struct ValueTraits<Vec3> {
    static constexpr uint8_t channels = 0b0111;
    static Vec4 ToVec4(const Vec3& v) { return {v, 0}; }
    static Vec3 FromVec4(const Vec4& v) { return Vec3(v); }
};
template <>
struct ValueTraits<Color> {
    static constexpr uint8_t channels = 0b1111;
    static Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};
template <>
struct ValueTraits<Quat> {
    static constexpr uint8_t channels = 0b1111;
    static Vec4 ToVec4(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
    static Quat FromVec4(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
};

template <class V, class C, auto Get>
Vec4 GetThunk(Object& o) {
    C& c = static_cast<C&>(o);
    return ValueTraits<V>::ToVec4(static_cast<V>(std::invoke(Get, c)));
}

template <class V, class C, auto Set>
void SetThunk(Object& o, const Vec4& v) {
    C& c = static_cast<C&>(o);
    if constexpr (std::is_member_object_pointer_v<decltype(Set)>)
        std::invoke(Set, c) = ValueTraits<V>::FromVec4(v);
    else
        std::invoke(Set, c, ValueTraits<V>::FromVec4(v));
}

template <class V, class C, auto Get, auto Set>
inline constexpr TweenAccessor kAccessor{&GetThunk<V, C, Get>, &SetThunk<V, C, Set>,
                                         ValueTraits<V>::channels};

} // namespace tween_detail

template <class V>
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(Ref<Object> object, const TweenAccessor* accessor)
        : object_(object), accessor_(accessor) {}

    template <auto Get, auto Set = Get, class C>
    static TweenTarget Of(C& object) {
        static_assert(std::is_base_of_v<Object, C>, "a tween target must be an engine object");
        return TweenTarget(Ref<Object>(static_cast<Object*>(&object)),
                           &tween_detail::kAccessor<V, C, Get, Set>);
    }

    const Ref<Object>& object() const { return object_; }
    const TweenAccessor* accessor() const { return accessor_; }

    // Direct reads and writes, for callers and tests.
    V Get() const {
        return tween_detail::ValueTraits<V>::FromVec4(accessor_->get(object_.Require()));
    }
    void Set(const V& v) const {
        accessor_->set(object_.Require(), tween_detail::ValueTraits<V>::ToVec4(v));
    }

private:
    Ref<Object> object_;
    const TweenAccessor* accessor_ = nullptr;
};

} // namespace engine
