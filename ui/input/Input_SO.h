// Input_SO: the shared input asset. When loaded it builds the one InputOfPlayer wrapper every
// input user shares (from the authored action asset's text) and becomes `instance`. The
// wrapper starts disabled: no action callback runs until Enable(). Enable and Disable switch
// all player input, both maps, at once.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Owned.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"
#include "engine/input/InputActionAsset.h"
#include "ui/input/InputOfPlayer.h"

namespace My::Scriptables {

class Input_SO : public engine::Asset {
public:
    // The most recently loaded input asset.
    static engine::Static<engine::Ref<Input_SO>> instance;

    engine::Owned<InputOfPlayer> inputs;
    // The action asset whose text the wrapper is built from ("@InputOfPlayer").
    engine::Ref<engine::InputActionAsset> actions;

    void Enable();
    void Disable();

    // Builds a new wrapper (a previous one goes with its subscriptions) and takes `instance`.
    void OnLoaded() override;
};

} // namespace My::Scriptables
