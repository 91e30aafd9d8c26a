#include "tests/flow/GameFixture.h"

#include "engine/core/World.h"
#include "flow/LevelManager.h"
#include "flow/MainController.h"

using namespace flow_test;

TEST_F(GameTest, Smoke) {
    LoadGameAssets({"input", "channels", "levels", "scenes"});
    world().LoadSceneNow(1);
    Step();
    auto* lm = world().FindObjectOfType<LevelManager>();
    ASSERT_NE(lm, nullptr);
    ASSERT_TRUE(lm->CurrentLevel());
    for (auto& l : log().lines())
        std::printf("%s\n", l.text.c_str());
}
