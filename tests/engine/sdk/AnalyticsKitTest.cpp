/*
 * Checks the recording analytics kit from two sides: the events it stores, and the tracking
 * request it holds until a test answers it by hand. Events are stored both before and after
 * Initialize, each with a flag telling which. In the consent test the kit holds a Ref to a
 * component in a headless world, and the result of AnswerTracking tells whether an answer was
 * delivered.
 */
#include "engine/sdk/RecordingAnalyticsKit.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace engine::sdk;
using testing::ElementsAre;
using testing_support::HeadlessTest;

namespace {

class ConsentListener : public Component, public TrackingAuthorizationListener {
public:
    std::vector<TrackingAuthorization> answers;
    void OnTrackingAuthorization(TrackingAuthorization answer) override {
        answers.push_back(answer);
    }
};

} // namespace

TEST(RecordingAnalyticsKit, RecordsEventsInOrderAndWhetherTheKitWasInitialised) {
    RecordingAnalyticsKit kit;
    kit.ProgressionEvent(ProgressionStatus::Start, "Level 1");
    kit.Initialize();
    kit.ProgressionEvent(ProgressionStatus::Complete, "Level1", 0);
    kit.DesignEvent("Levels:Duration:1", 12);

    EXPECT_THAT(kit.events(),
                ElementsAre(AnalyticsEvent::Progression(ProgressionStatus::Start, "Level 1"),
                            AnalyticsEvent::Progression(ProgressionStatus::Complete, "Level1", 0),
                            AnalyticsEvent::Design("Levels:Duration:1", 12)));
    // Equality leaves this flag out: the expected events above are built without it, yet match
    // events recorded on both sides of Initialize. It therefore needs its own checks.
    EXPECT_FALSE(kit.events()[0].afterInitialize);
    EXPECT_TRUE(kit.events()[1].afterInitialize);
    // A score of 0 is a score: it differs from none.
    EXPECT_NE(kit.events()[1], AnalyticsEvent::Progression(ProgressionStatus::Complete, "Level1"));
}

class TrackingConsentTest : public HeadlessTest {};

TEST_F(TrackingConsentTest, AnswerReachesTheListenerOnceAndNeverADestroyedOne) {
    RecordingAnalyticsKit kit;
    EXPECT_FALSE(kit.AnswerTracking(TrackingAuthorization::Denied)) << "nothing was asked";

    auto& listener = world().CreateEntity("Asker").AddComponent<ConsentListener>();
    kit.RequestTrackingAuthorization(Ref<TrackingAuthorizationListener>(&listener));
    EXPECT_EQ(kit.trackingRequests(), 1);
    EXPECT_TRUE(kit.AnswerTracking(TrackingAuthorization::Authorized));
    EXPECT_FALSE(kit.AnswerTracking(TrackingAuthorization::Denied)) << "one answer per request";
    EXPECT_THAT(listener.answers, ElementsAre(TrackingAuthorization::Authorized));

    // This second request is still open when its listener is destroyed, so the Ref no longer leads
    // to a component and the answer is dropped with a false result. The listener reference dangles
    // after DestroyImmediate and can't be read again.
    kit.RequestTrackingAuthorization(Ref<TrackingAuthorizationListener>(&listener));
    world().DestroyImmediate(listener.entity());
    EXPECT_FALSE(kit.AnswerTracking(TrackingAuthorization::Restricted));
}
