// The shared list of level templates, in play order (index = level number), with a debug
// override that makes every load use one chosen level.
//   { "type": "LevelContainer", "isDebug": false, "debugLevel": "$Level_01",
//     "levels": [ "$Level_01", "$Level_02", "$Level_03" ] }
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

class LevelContainer : public engine::Asset {
    HG_REFLECTED(LevelContainer);

public:
    bool IsDebug() const { return isDebug; }
    const engine::TemplateRef& DebugLevel() const { return debugLevel; }
    const std::vector<engine::TemplateRef>& Levels() const { return levels; }

    // For tests and tools that build a list in code.
    void Set(std::vector<engine::TemplateRef> list, bool debug = false,
             engine::TemplateRef debugTemplate = {}) {
        levels = std::move(list);
        isDebug = debug;
        debugLevel = debugTemplate;
    }

private:
    bool isDebug = false;
    engine::TemplateRef debugLevel;
    std::vector<engine::TemplateRef> levels;
};
