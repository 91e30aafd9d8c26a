// Keeps the first of its kind alive across scene loads; the duplicate a reloaded scene brings
// along destroys its own entity.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"

namespace Brackenfold::Scripts {

class PersistentSingleEntity : public engine::Component {
public:
    static engine::Static<engine::Ref<PersistentSingleEntity>> _instance;

protected:
    void OnCreate() override;
};

} // namespace Brackenfold::Scripts
