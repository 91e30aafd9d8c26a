// Every hero kind, in the order in which claimed heroes are launched at a level's start.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace My::Scriptables::Pooling {
class SuperHeroPooling_SO;
}

namespace My::Scriptables {

class AllHeroes_SO : public engine::Asset {
public:
    std::vector<engine::Ref<Pooling::SuperHeroPooling_SO>> allHeroes;
};

} // namespace My::Scriptables
