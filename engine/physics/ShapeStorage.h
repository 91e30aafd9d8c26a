// Internal to engine/physics: room for one Bullet convex shape, rebuilt in place when a
// collider's size or scale changes, so a growing or shrinking collider allocates nothing.
#pragma once

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace engine {

class ShapeStorage {
public:
    ShapeStorage() = default;
    ~ShapeStorage() { Reset(); }
    ShapeStorage(const ShapeStorage&) = delete;
    ShapeStorage& operator=(const ShapeStorage&) = delete;

    template <class T, class... A>
    T& Emplace(A&&... args) {
        static_assert(sizeof(T) <= kSize && alignof(T) <= kAlign, "shape does not fit");
        Reset();
        T* shape = new (bytes_) T(std::forward<A>(args)...);
        shape_ = shape;
        return *shape;
    }
    btConvexInternalShape* get() const { return shape_; }
    void Reset() {
        if (shape_) shape_->~btConvexInternalShape();
        shape_ = nullptr;
    }

private:
    static constexpr size_t kSize =
        std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
                  sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)});
    static constexpr size_t kAlign = 16;
    alignas(kAlign) unsigned char bytes_[kSize];
    btConvexInternalShape* shape_ = nullptr;
};

} // namespace engine
