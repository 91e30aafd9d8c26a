// The game's clickable control, placed beside a toolkit button and its image. It turns the
// toolkit's click into its own OnClick (calls bound in the authored scene run first, then the
// listeners added from code), can be made non-interactable (which greys its image) and lets
// subclasses replace what a click does: only this base step checks `interactable`.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class MyButton : public engine::Component {
public:
    static constexpr engine::Color kInteractableTint{1, 1, 1, 1};
    static constexpr engine::Color kNotInteractableTint{0.5f, 0.5f, 0.5f, 1};

    engine::AuthoredEvent OnClick;
    // Whether a click raises OnClick; set when the button is created.
    bool interactable = true;

    // Raises OnClick when interactable and somebody listens.
    virtual void ClickButton();
    // The toolkit button itself stays clickable; only OnClick is held back.
    void SetInteractable(bool value);

protected:
    // Finds the image and the toolkit button on the entity and listens to the button's click
    // for good; subclasses that override it call this first.
    void OnCreate() override;

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;

private:
    // A tap reaches OnClick only on a control the player can really use: not one of a window
    // that has begun to hide (its fade still catches touches), nor one under an advertisement.
    void ToolkitClicked();
};
