// The analytics kit for builds without one: initialises and drops every event.
#pragma once

#include "engine/sdk/AnalyticsKit.h"

namespace engine::sdk {

class NullAnalyticsKit final : public AnalyticsKit {
public:
    void Initialize() override { initialized_ = true; }
    bool initialized() const override { return initialized_; }
    void ProgressionEvent(ProgressionStatus, std::string_view, std::optional<int>) override {}
    void DesignEvent(std::string_view, float) override {}

private:
    bool initialized_ = false;
};

} // namespace engine::sdk
