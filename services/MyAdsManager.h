// The advertisement facade, the only door between the game and the advertisements. It
// decides whether an interstitial may be shown now (one is loaded, none is showing, the pacing
// time has passed), keeps the pacing timer (game time) and guarantees that the game's
// callback runs exactly once: at once when nothing is shown, or when the shown advertisement
// closes. The ad network connector of the world's SdkBackends fills the show actions when the
// first facade is created and reports back through the static operations below.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Static.h"
#include "services/OwnedCallback.h"

#include <functional>
#include <string>

namespace Brackenfold::Scripts::MyAds {

class MyAdsManager : public engine::Component {
public:
    static engine::Static<engine::Ref<MyAdsManager>> Instance;
    static engine::Static<bool> _isInterstitialLoaded;
    static engine::Static<bool> _isRewardedLoaded;
    static engine::Static<std::function<void()>> BannerShowAction;
    static engine::Static<std::function<void()>> BannerHideAction;
    static engine::Static<std::function<void(const std::string&)>> InterstitialShowAction;
    static engine::Static<OwnedCallback<>> _interstitialClosed;
    static engine::Static<engine::Event<bool>> OnRewardedLoaded;
    static engine::Static<std::function<void(const std::string&)>> RewardedShowAction;
    static engine::Static<OwnedCallback<bool>> _rewardedClosed;
    static engine::Static<bool> _isShowingAds;
    static engine::Static<bool> _interstitialTimerOver;

    float interstitialFirstTimer = 60.0f;
    float interstitialLoopTimer = 40.0f;
    bool interstitialAutoShow = false;

    static engine::Static<bool> _gotReward;
    static engine::Static<bool> _rewardedClicked;
    static engine::Static<std::string> _rewardedPlaceName;
    static engine::Static<std::string> _interstitialPlaceName;

    // Called by the game.
    static void InterstitialShow(OwnedCallback<> interstitialClosed, const std::string& placeName);
    static void RewardedEnable(void (*rewardedAvailable)(bool));
    static void RewardedDisable(void (*rewardedAvailable)(bool));
    template <auto Method, class C>
    static void RewardedEnable(C* listener) {
        OnRewardedLoaded.Add<Method>(listener);
        OnRewardedLoaded.Invoke(_isRewardedLoaded);
    }
    template <auto Method, class C>
    static void RewardedDisable(C* listener) {
        OnRewardedLoaded.Remove<Method>(listener);
    }
    static void RewardedShow(OwnedCallback<bool> rewardedClosed, const std::string& placeName);
    static void BannerShow();
    static void BannerHide();

    // Called by the ad network connector.
    static void InterstitialLoaded();
    static void InterstitialShowFeedback(bool result, const std::string& mediatorName);
    void InterstitialClosed();
    void FailedToShow(const std::string& errorCode);
    static void RewardedLoaded(bool loaded);
    static void RewardedShowFeedback(bool available, const std::string& mediatorName);
    static void RewardedReward();
    static void RewardedClicked();
    void RewardedClosed(bool available);

protected:
    void OnCreate() override;
    void OnBeforeFirstFrame() override;

private:
    engine::Routine InterstitialTimer(float delay);
    void RestartTimer(float delay);
};

} // namespace Brackenfold::Scripts::MyAds
