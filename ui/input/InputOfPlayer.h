// InputOfPlayer: the typed wrapper of the player's input actions. Built from the action
// asset's JSON text; looks up the maps "Gameplay" and "UI" and their actions once, by name,
// failing with a LoadError that names the file and what is missing. Gives typed views of the
// two maps, receiver registration per map, and cached control-scheme lookups.
#pragma once

#include "engine/core/Ref.h"
#include "engine/input/CallbackContext.h"
#include "engine/input/IInputActionCollection.h"
#include "engine/input/InputActionAsset.h"

#include <cstdint>
#include <memory>
#include <string>

class InputOfPlayer final : public engine::IInputActionCollection {
public:
    class IGameplayActions {
    public:
        virtual ~IGameplayActions() = default;
        virtual void OnMove(const engine::CallbackContext& context) = 0;
        virtual void OnRotate(const engine::CallbackContext& context) = 0;
        virtual void OnFire(const engine::CallbackContext& context) = 0;
    };

    class IUIActions {
    public:
        virtual ~IUIActions() = default;
        virtual void OnNavigate(const engine::CallbackContext& context) = 0;
        virtual void OnSubmit(const engine::CallbackContext& context) = 0;
        virtual void OnCancel(const engine::CallbackContext& context) = 0;
        virtual void OnPoint(const engine::CallbackContext& context) = 0;
        virtual void OnClick(const engine::CallbackContext& context) = 0;
        virtual void OnScrollWheel(const engine::CallbackContext& context) = 0;
        virtual void OnMiddleClick(const engine::CallbackContext& context) = 0;
        virtual void OnRightClick(const engine::CallbackContext& context) = 0;
        virtual void OnTrackedDevicePosition(const engine::CallbackContext& context) = 0;
        virtual void OnTrackedDeviceOrientation(const engine::CallbackContext& context) = 0;
    };

    // A view of the map "Gameplay".
    class GameplayActions {
    public:
        explicit GameplayActions(InputOfPlayer& wrapper) : m_Wrapper(&wrapper) {}
        engine::InputAction& Move() const;
        engine::InputAction& Rotate() const;
        engine::InputAction& Fire() const;
        engine::InputActionMap& Get() const;
        void Enable() { Get().Enable(); }
        void Disable() { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }
        operator engine::InputActionMap&() const { return Get(); }
        // Unsubscribes the previous receiver, then subscribes `instance` (none allowed) to
        // started, performed and cancelled of every action of the map.
        void SetCallbacks(IGameplayActions* instance);

    private:
        InputOfPlayer* m_Wrapper;
    };

    // A view of the map "UI".
    class UIActions {
    public:
        explicit UIActions(InputOfPlayer& wrapper) : m_Wrapper(&wrapper) {}
        engine::InputAction& Navigate() const;
        engine::InputAction& Submit() const;
        engine::InputAction& Cancel() const;
        engine::InputAction& Point() const;
        engine::InputAction& Click() const;
        engine::InputAction& ScrollWheel() const;
        engine::InputAction& MiddleClick() const;
        engine::InputAction& RightClick() const;
        engine::InputAction& TrackedDevicePosition() const;
        engine::InputAction& TrackedDeviceOrientation() const;
        engine::InputActionMap& Get() const;
        void Enable() { Get().Enable(); }
        void Disable() { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }
        operator engine::InputActionMap&() const { return Get(); }
        void SetCallbacks(IUIActions* instance);

    private:
        InputOfPlayer* m_Wrapper;
    };

    // Throws LoadError naming `file` when the text is broken or a map or action is missing.
    InputOfPlayer(const std::string& json, const std::string& file);
    ~InputOfPlayer() override;
    InputOfPlayer(const InputOfPlayer&) = delete;
    InputOfPlayer& operator=(const InputOfPlayer&) = delete;

    // Throws NullReferenceError once disposed.
    engine::InputActionAsset& asset() const;

    const std::optional<std::string>& bindingMask() const override { return asset().bindingMask(); }
    void SetBindingMask(std::optional<std::string> group) override {
        asset().SetBindingMask(std::move(group));
    }
    std::optional<std::vector<engine::InputDevice*>> devices() const override {
        return asset().devices();
    }
    void SetDevices(std::optional<std::vector<engine::InputDevice*>> devices) override {
        asset().SetDevices(std::move(devices));
    }
    const std::vector<engine::InputControlScheme>& controlSchemes() const override {
        return asset().controlSchemes();
    }
    bool Contains(const engine::InputAction& action) const override {
        return asset().Contains(action);
    }
    void Enable() override { asset().Enable(); }
    void Disable() override { asset().Disable(); }
    engine::InputActionIterator begin() const override { return asset().begin(); }
    engine::InputActionIterator end() const override { return asset().end(); }
    // Destroys the asset; every later use of the wrapper throws NullReferenceError.
    void Dispose();

    GameplayActions Gameplay() { return GameplayActions(*this); }
    UIActions UI() { return UIActions(*this); }

    // Each looks its scheme up by name on first use and keeps the index; later calls return
    // the scheme at that index of the asset's list. Throws IndexOutOfRangeError when there is
    // none there.
    const engine::InputControlScheme& KeyboardMouseScheme();
    const engine::InputControlScheme& GamepadScheme();
    const engine::InputControlScheme& TouchScheme();
    const engine::InputControlScheme& JoystickScheme();
    const engine::InputControlScheme& XRScheme();

private:
    // A registered receiver, and (when it is an engine object) a handle that tells whether it
    // still lives: a dead receiver is not unsubscribed by address.
    template <class I>
    struct Receiver {
        I* instance = nullptr;
        engine::Ref<engine::Object> owner;
        bool isObject = false;
        bool Alive() const { return instance && (!isObject || owner); }
    };
    engine::InputAction& Action(engine::InputAction* action) const;
    const engine::InputControlScheme& Scheme(int32_t& index, const char* name);

    std::unique_ptr<engine::InputActionAsset> m_asset;
    engine::InputActionMap* m_Gameplay = nullptr;
    Receiver<IGameplayActions> m_GameplayActionsCallbackInterface;
    engine::InputAction* m_Gameplay_Move = nullptr;
    engine::InputAction* m_Gameplay_Rotate = nullptr;
    engine::InputAction* m_Gameplay_Fire = nullptr;
    engine::InputActionMap* m_UI = nullptr;
    Receiver<IUIActions> m_UIActionsCallbackInterface;
    engine::InputAction* m_UI_Navigate = nullptr;
    engine::InputAction* m_UI_Submit = nullptr;
    engine::InputAction* m_UI_Cancel = nullptr;
    engine::InputAction* m_UI_Point = nullptr;
    engine::InputAction* m_UI_Click = nullptr;
    engine::InputAction* m_UI_ScrollWheel = nullptr;
    engine::InputAction* m_UI_MiddleClick = nullptr;
    engine::InputAction* m_UI_RightClick = nullptr;
    engine::InputAction* m_UI_TrackedDevicePosition = nullptr;
    engine::InputAction* m_UI_TrackedDeviceOrientation = nullptr;
    int32_t m_KeyboardMouseSchemeIndex = -1;
    int32_t m_GamepadSchemeIndex = -1;
    int32_t m_TouchSchemeIndex = -1;
    int32_t m_JoystickSchemeIndex = -1;
    int32_t m_XRSchemeIndex = -1;
};
