/*
 * Builds the control tree of each device kind and keeps dependent controls in step when one is
 * written. Create resolves the layout name to a table row, then adds controls through the helpers;
 * order matters where a later step looks up an earlier control. Write stores a value, pushes it
 * down to derived children, and then refreshes what is built from the control: a dpad's vector, a
 * shift, ctrl or alt that stands for both sides, and anyKey. Those refreshes go through Set, which
 * stamps a control only when its value changes, unless forced.
 */
#include "engine/input/InputDevice.h"

#include "engine/core/Errors.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
using T = InputValueType;
using D = ControlDerivation;

// Vector controls readable per axis and per direction ("leftStick/up").
void AddDirections(InputControl& c, bool buttons) {
    // The derivation tags make these children follow the vector: a stick at (-0.3, 0.8) reads left
    // 0.3 and up 0.8, with right and down at 0. Directions never go negative, unlike x and y.
    c.AddChild("x", "Axis", T::Float, D::X);
    c.AddChild("y", "Axis", T::Float, D::Y);
    // Stick and dpad directions become buttons, so IsLayout("Button") holds for them; motion such
    // as delta and scroll gets plain axes.
    const char* layout = buttons ? "Button" : "Axis";
    c.AddChild("up", layout, T::Float, D::Up);
    c.AddChild("down", layout, T::Float, D::Down);
    c.AddChild("left", layout, T::Float, D::Left);
    c.AddChild("right", layout, T::Float, D::Right);
}

void AddPosition(InputControl& c) {
    c.AddChild("x", "Axis", T::Float, D::X);
    c.AddChild("y", "Axis", T::Float, D::Y);
}

// Shared by the layouts that list Pointer as a base, so position, delta and press exist on each of
// them.
void AddPointer(InputDevice& d) {
    AddPosition(d.AddControl("position", "Vector2", T::Vector2).AddUsage("Point"));
    AddDirections(d.AddControl("delta", "Vector2", T::Vector2)
                      .AddUsage("Secondary2DMotion")
                      .SetAccumulates(true),
                  false);
    d.AddControl("press", "Button", T::Float);
}

void AddTouch(InputDevice& d, const std::string& name) {
    // The direct children of a touch carry no derivation, so writing the touch itself leaves them
    // as they are; each needs its own write.
    InputControl& t = d.AddControl(name, "Touch", T::Vector2);
    AddPosition(t.AddChild("position", "Vector2", T::Vector2));
    AddDirections(t.AddChild("delta", "Vector2", T::Vector2).SetAccumulates(true), false);
    t.AddChild("press", "Button", T::Float);
    AddPosition(t.AddChild("startPosition", "Vector2", T::Vector2));
    // Pressed for one update when the touch ends as a tap.
    t.AddChild("tap", "Button", T::Float).SetAccumulates(true);
}

void AddStick(InputDevice& d, const char* name, const char* usage) {
    AddDirections(d.AddControl(name, "Stick", T::Vector2).AddUsage(usage), true);
}

// The keys after the letters and digits, with the character each types on a plain layout.
struct Key {
    const char* name;
    const char* character; // or null
};
// A key without a character gets no "#(...)" alias. The left and right shift, ctrl and alt rows
// are looked up by name while the keyboard is built, so renaming one here breaks that lookup.
const Key kKeys[] = {
    {"space", " "},
    {"tab", nullptr},
    {"backspace", nullptr},
    {"backquote", "`"},
    {"minus", "-"},
    {"equals", "="},
    {"delete", nullptr},
    {"insert", nullptr},
    {"home", nullptr},
    {"end", nullptr},
    {"pageUp", nullptr},
    {"pageDown", nullptr},
    {"upArrow", nullptr},
    {"downArrow", nullptr},
    {"leftArrow", nullptr},
    {"rightArrow", nullptr},
    {"leftShift", nullptr},
    {"rightShift", nullptr},
    {"leftCtrl", nullptr},
    {"rightCtrl", nullptr},
    {"leftAlt", nullptr},
    {"rightAlt", nullptr},
    {"f1", nullptr},
    {"f2", nullptr},
    {"f3", nullptr},
    {"f4", nullptr},
    {"f5", nullptr},
    {"f6", nullptr},
    {"f7", nullptr},
    {"f8", nullptr},
    {"f9", nullptr},
    {"f10", nullptr},
    {"f11", nullptr},
    {"f12", nullptr},
    {"semicolon", ";"},
    {"quote", "'"},
    {"comma", ","},
    {"period", "."},
    {"slash", "/"},
    {"backslash", "\\"},
    {"leftBracket", "["},
    {"rightBracket", "]"},
    {"capsLock", nullptr},
    {"leftMeta", nullptr},
    {"rightMeta", nullptr},
    {"contextMenu", nullptr},
    {"printScreen", nullptr},
    {"scrollLock", nullptr},
    {"pause", nullptr},
    {"numLock", nullptr},
    {"numpad0", nullptr},
    {"numpad1", nullptr},
    {"numpad2", nullptr},
    {"numpad3", nullptr},
    {"numpad4", nullptr},
    {"numpad5", nullptr},
    {"numpad6", nullptr},
    {"numpad7", nullptr},
    {"numpad8", nullptr},
    {"numpad9", nullptr},
    {"numpadDivide", nullptr},
    {"numpadMultiply", nullptr},
    {"numpadMinus", nullptr},
    {"numpadPlus", nullptr},
    {"numpadPeriod", nullptr},
    {"numpadEquals", nullptr},
};

// Other names files give keys and buttons.
const std::pair<const char*, const char*> kAliases[] = {
    {"leftMeta", "leftWindows"},   {"leftMeta", "leftCommand"},   {"leftMeta", "leftApple"},
    {"rightMeta", "rightWindows"}, {"rightMeta", "rightCommand"}, {"rightMeta", "rightApple"},
    {"buttonSouth", "a"},          {"buttonSouth", "cross"},      {"buttonEast", "b"},
    {"buttonEast", "circle"},      {"buttonWest", "x"},           {"buttonWest", "square"},
    {"buttonNorth", "y"},          {"buttonNorth", "triangle"},   {"start", "options"},
    {"select", "share"},
};

// Layouts that files name for kinds of device this engine treats as one of its own.
const std::pair<const char*, const char*> kDerivedLayouts[] = {
    {"XInputController", "Gamepad"},
    {"XInputControllerWindows", "Gamepad"},
    {"DualShockGamepad", "Gamepad"},
    {"DualShock3GamepadHID", "Gamepad"},
    {"DualShock4GamepadHID", "Gamepad"},
    {"DualSenseGamepadHID", "Gamepad"},
    {"SwitchProControllerHID", "Gamepad"},
    {"AndroidGamepad", "Gamepad"},
    {"iOSGameController", "Gamepad"},
    {"WebGLGamepad", "Gamepad"},
    {"XRControllerWithRumble", "XRController"},
};

// A name may occur in several rows and each adds its alias: buttonSouth becomes both a and cross.
// The compare is exact, so the table must spell names as the controls do.
void AddAliases(InputControl& c) {
    for (const auto& [name, alias] : kAliases)
        if (c.name() == name) c.AddAlias(alias);
}

struct LayoutInfo {
    const char* name;
    std::vector<std::string> bases;
};
// Pointer appears only as a base, so IsA accepts it but Create throws for it. The first column is
// the spelling CanonicalLayout hands back.
const LayoutInfo kLayouts[] = {
    {"Mouse", {"Pointer"}}, {"Pen", {"Pointer"}}, {"Touchscreen", {"Pointer"}}, {"Keyboard", {}},
    {"Gamepad", {}},        {"Joystick", {}},     {"XRController", {}},
};
} // namespace

bool InputDevice::IsKnownLayout(std::string_view layout) {
    return !CanonicalLayout(layout).empty();
}

// Turns "dualshockgamepad" into "Gamepad": the first table swaps in the base, the second supplies
// the spelling. An unknown name gives an empty string, which IsKnownLayout and Create rely on.
std::string InputDevice::CanonicalLayout(std::string_view layout) {
    for (const auto& [derived, base] : kDerivedLayouts)
        if (InputNameEquals(derived, layout)) layout = base;
    for (const auto& l : kLayouts)
        if (InputNameEquals(l.name, layout)) return l.name;
    return {};
}

// Derived names are accepted, but the device is then of the base layout: asking for
// DualShockGamepad yields a Gamepad, which is also its name if none is given.
std::unique_ptr<InputDevice> InputDevice::Create(std::string_view layout, int id,
                                                 std::string name) {
    const LayoutInfo* info = nullptr;
    const std::string canonical = CanonicalLayout(layout);
    // The canonical spelling comes from this same table, so an exact compare is enough; an empty
    // one matches no row and throws below.
    for (const auto& l : kLayouts)
        if (canonical == l.name) info = &l;
    if (!info)
        throw ArgumentOutOfRangeError("Unknown input device layout \"" + std::string(layout) +
                                      "\"");
    std::string kind = info->name;
    auto d =
        std::make_unique<InputDevice>(id, name.empty() ? kind : std::move(name), kind, info->bases);
    if (kind == "Mouse") {
        AddPointer(*d);
        d->AddControl("leftButton", "Button", T::Float).AddUsage("PrimaryAction");
        d->AddControl("rightButton", "Button", T::Float).AddUsage("SecondaryAction");
        d->AddControl("middleButton", "Button", T::Float);
        d->AddControl("forwardButton", "Button", T::Float);
        d->AddControl("backButton", "Button", T::Float);
        AddDirections(d->AddControl("scroll", "Vector2", T::Vector2)
                          .AddUsage("ScrollWheel")
                          .SetAccumulates(true),
                      false);
    } else if (kind == "Pen") {
        AddPointer(*d);
        d->AddControl("tip", "Button", T::Float).AddUsage("PrimaryAction");
        d->AddControl("eraser", "Button", T::Float);
        d->AddControl("firstBarrelButton", "Button", T::Float);
        d->AddControl("secondBarrelButton", "Button", T::Float);
        d->AddControl("inRange", "Button", T::Float);
        d->AddControl("pressure", "Axis", T::Float).AddUsage("Pressure");
    } else if (kind == "Touchscreen") {
        AddPointer(*d);
        // The touchscreen already has its own position, delta and press from AddPointer, so
        // position and touch0/position are different controls.
        AddTouch(*d, "primaryTouch");
        for (int i = 0; i < kTouchCount; ++i)
            AddTouch(*d, "touch" + std::to_string(i));
    } else if (kind == "Keyboard") {
        // Remembered because Write refreshes it on key changes. It is a Button and not a Key, so
        // the scan over the keys does not count it.
        d->anyKey_ = &d->AddControl("anyKey", "Button", T::Float);
        auto key = [&](std::string name, const char* character) {
            InputControl& k = d->AddControl(std::move(name), "Key", T::Float);
            AddAliases(k);
            if (character) k.AddAlias(std::string("#(") + character + ")");
        };
        for (char c = 'a'; c <= 'z'; ++c)
            key(std::string(1, c), std::string(1, c).c_str());
        // Files name the digit keys by the bare digit too.
        for (char c = '0'; c <= '9'; ++c) {
            key(std::string("digit") + c, std::string(1, c).c_str());
            // The lambda has just appended the digit, so back() is that key; digit1 ends up with
            // the aliases "#(1)" and "1".
            d->controls_.back()->AddAlias(std::string(1, c));
        }
        for (const Key& k : kKeys)
            key(k.name, k.character);
        d->AddControl("enter", "Key", T::Float).AddUsage("Submit");
        d->AddControl("numpadEnter", "Key", T::Float).AddUsage("Submit");
        d->AddControl("escape", "Key", T::Float).AddUsage("Back").AddUsage("Cancel");
        // Pressed while either of its keys is.
        for (const char* both : {"shift", "ctrl", "alt"}) {
            // For shift this is "S" and both + 1 is "hift", so the lookups are leftShift and
            // rightShift. Those keys must already have been added, since Write reads both pointers
            // without a null test.
            const std::string side(1, static_cast<char>(std::toupper(both[0])));
            d->either_.push_back({&d->AddControl(both, "Button", T::Float),
                                  d->FindControl(std::string("left") + side + (both + 1)),
                                  d->FindControl(std::string("right") + side + (both + 1))});
        }
    } else if (kind == "Gamepad") {
        d->AddControl("buttonSouth", "Button", T::Float)
            .AddUsage("PrimaryAction")
            .AddUsage("Submit");
        d->AddControl("buttonEast", "Button", T::Float).AddUsage("Back").AddUsage("Cancel");
        d->AddControl("buttonWest", "Button", T::Float).AddUsage("SecondaryAction");
        d->AddControl("buttonNorth", "Button", T::Float);
        d->AddControl("leftShoulder", "Button", T::Float);
        d->AddControl("rightShoulder", "Button", T::Float);
        d->AddControl("leftTrigger", "Button", T::Float).AddUsage("SecondaryTrigger");
        d->AddControl("rightTrigger", "Button", T::Float).AddUsage("SecondaryTrigger");
        AddStick(*d, "leftStick", "Primary2DAxis");
        AddStick(*d, "rightStick", "Secondary2DAxis");
        // With this flag, writing dpad/up makes Write rebuild the dpad's vector. A stick lacks it,
        // so writing leftStick/up alone leaves the stick unchanged.
        AddDirections(d->AddControl("dpad", "Dpad", T::Vector2)
                          .AddUsage("Hatswitch")
                          .SetComposedFromChildren(true),
                      true);
        d->AddControl("start", "Button", T::Float).AddUsage("Menu");
        d->AddControl("select", "Button", T::Float);
        d->AddControl("leftStickPress", "Button", T::Float);
        d->AddControl("rightStickPress", "Button", T::Float);
        // Runs after the controls are added, as one added later would miss its aliases.
        for (InputControl* c : d->allControls())
            AddAliases(*c);
    } else if (kind == "Joystick") {
        AddStick(*d, "stick", "Primary2DAxis");
        d->AddControl("trigger", "Button", T::Float).AddUsage("PrimaryTrigger");
        AddDirections(d->AddControl("hat", "Dpad", T::Vector2)
                          .AddUsage("Hatswitch")
                          .SetComposedFromChildren(true),
                      true);
    } else if (kind == "XRController") {
        AddPosition(d->AddControl("devicePosition", "Vector3", T::Vector3));
        d->AddControl("deviceRotation", "Quaternion", T::Quaternion);
        AddStick(*d, "primary2DAxis", "Primary2DAxis");
        d->AddControl("trigger", "Button", T::Float).AddUsage("Trigger");
        d->AddControl("grip", "Button", T::Float).AddUsage("Grip");
        d->AddControl("primaryButton", "Button", T::Float).AddUsage("PrimaryButton");
        d->AddControl("secondaryButton", "Button", T::Float).AddUsage("SecondaryButton");
        d->AddControl("isTracked", "Button", T::Float);
    }
    return d;
}

InputDevice::InputDevice(int id, std::string name, std::string layout,
                         std::vector<std::string> baseLayouts)
    : id_(id), name_(std::move(name)), layout_(std::move(layout)), bases_(std::move(baseLayouts)) {}

bool InputDevice::HasUsage(std::string_view usage) const {
    for (const auto& u : usages_)
        if (InputNameEquals(u, usage)) return true;
    return false;
}

// A derived name is replaced by its base first, so a Gamepad also answers true for
// XInputController. The bases then let a Mouse, Pen or Touchscreen answer for Pointer.
bool InputDevice::IsA(std::string_view layout) const {
    for (const auto& [derived, base] : kDerivedLayouts)
        if (InputNameEquals(derived, layout)) layout = base;
    if (InputNameEquals(layout, layout_)) return true;
    return std::any_of(bases_.begin(), bases_.end(),
                       [&](const std::string& b) { return InputNameEquals(b, layout); });
}

// Only the first control that matches the head is followed; if its descendant is missing the
// result is null, without trying later controls.
InputControl* InputDevice::FindControl(std::string_view relativePath) const {
    size_t slash = relativePath.find('/');
    std::string_view head = relativePath.substr(0, slash);
    for (const auto& c : controls_)
        if (c->IsNamed(head))
            return slash == std::string_view::npos
                       ? c.get()
                       : c->FindDescendant(relativePath.substr(slash + 1));
    return nullptr;
}

InputControl& InputDevice::Control(std::string_view relativePath) const {
    InputControl* c = FindControl(relativePath);
    if (!c)
        throw ArgumentOutOfRangeError("Input device \"" + name_ + "\" has no control \"" +
                                      std::string(relativePath) + "\"");
    return *c;
}

// controls_ owns the control and all_ keeps a raw pointer to it. It lives on the heap, so pointers
// and references to it survive the vectors growing.
InputControl& InputDevice::AddControl(std::string name, std::string layout, InputValueType type) {
    controls_.push_back(
        std::make_unique<InputControl>(*this, nullptr, std::move(name), std::move(layout), type));
    all_.push_back(controls_.back().get());
    return *controls_.back();
}

// An unchanged value keeps its old stamp unless force is set, which makes a repeated value count
// as a change.
void InputDevice::Set(InputControl& c, const Vec4& v, uint64_t stamp, bool force) {
    if (!force && c.value_ == v) return;
    c.value_ = v;
    c.changeStamp_ = stamp;
}

namespace {
float Derive(ControlDerivation d, const Vec4& v) {
    switch (d) {
    case D::X:
        return v.x;
    case D::Y:
        return v.y;
    case D::Up:
        return std::max(v.y, 0.0f);
    case D::Down:
        return std::max(-v.y, 0.0f);
    case D::Left:
        return std::max(-v.x, 0.0f);
    case D::Right:
        return std::max(v.x, 0.0f);
    case D::None:
        break;
    }
    return 0;
}
} // namespace

// Children without a derivation are skipped along with everything below them. The rest are set
// unforced, so a forced write of a stick restamps only those children whose value moved.
void InputDevice::DeriveChildren(InputControl& c, uint64_t stamp) {
    for (const auto& child : c.children_) {
        if (child->derivation_ == D::None) continue;
        Set(*child, Vec4(Derive(child->derivation_, c.value_), 0, 0, 0), stamp, false);
        DeriveChildren(*child, stamp);
    }
}

void InputDevice::Write(InputControl& control, const Vec4& value, uint64_t stamp, bool force) {
    Set(control, value, stamp, force);
    DeriveChildren(control, stamp);
    InputControl* parent = control.parent_;
    // Relies on the enum order, where Up, Down, Left and Right follow None, X and Y. Only a write
    // to a direction rebuilds the vector; one to the dpad's x or y does not.
    if (parent && parent->composed_ && control.derivation_ >= D::Up) {
        // Summed and not normalized: up and right at 1 give (1, 1), and up with down cancels to 0.
        Vec2 v{0, 0};
        for (const auto& child : parent->children_) {
            float f = child->value_.x;
            if (child->derivation_ == D::Up) v.y += f;
            if (child->derivation_ == D::Down) v.y -= f;
            if (child->derivation_ == D::Left) v.x -= f;
            if (child->derivation_ == D::Right) v.x += f;
        }
        Set(*parent, Vec4(v, 0, 0), stamp, false);
        // Only x and y are derived again. With up and down both held the vector's y is 0, and
        // deriving the buttons from it would release both.
        for (const auto& child : parent->children_)
            if (child->derivation_ == D::X || child->derivation_ == D::Y)
                Set(*child, Vec4(Derive(child->derivation_, parent->value_), 0, 0, 0), stamp,
                    false);
    }
    // Taking the larger side means that letting go of leftShift while rightShift is fully held
    // leaves shift at 1 with its stamp unchanged.
    for (const Either& e : either_)
        if (&control == e.left || &control == e.right)
            Set(*e.both, Vec4(std::max(e.left->value_.x, e.right->value_.x), 0, 0, 0), stamp,
                false);
    // Scans the keys afresh, so releasing one while another is at 0.5 or more leaves anyKey at 1.
    // This must come after the new value is stored, because the scan reads it.
    if (anyKey_ && &control != anyKey_ && control.IsLayout("Key")) {
        bool any = false;
        for (const auto& c : controls_)
            if (c->IsLayout("Key") && c->value_.x >= 0.5f) any = true;
        Set(*anyKey_, Vec4(any ? 1.0f : 0.0f, 0, 0, 0), stamp, false);
    }
}

} // namespace engine
