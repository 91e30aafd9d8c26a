// The pictures the game draws for its icons and markers load from the assets, and the vibration
// switch's two pictures look different.
#include "engine/core/AssetDatabase.h"
#include "engine/render/Picture.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using engine::Picture;

namespace {

TEST(ShippedPictures, TheShippedPicturesLoadAndTheVibrationPairDiffers) {
    testing_support::HeadlessWorld w;
    w.assets().LoadFolder(std::string(HEROGATE_ASSETS_DIR) + "/ui");
    const auto* on = w.assets().Find<Picture>("vibration_on");
    const auto* off = w.assets().Find<Picture>("vibration_off");
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    ASSERT_NE(w.assets().Find<Picture>("touch_ring"), nullptr);
    EXPECT_NE(on->Rasterize(), off->Rasterize());
}

} // namespace
