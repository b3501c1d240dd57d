#pragma once
// A developer's panel of the advertisement manager's test operations, each of which calls one
// network directly, without pacing or reports. Built into the gameplay scene only when the setting
// "Ads.ShowTestPanel" is true: an "AD TESTS" tab at the left edge opens a card with one button per
// operation and a close button.
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa::Scenes {

inline constexpr const char* kShowAdsTestPanelSetting = "Ads.ShowTestPanel";

struct AdsTestPanelRefs {
    Engine::Button* Tab = nullptr;  // opens the card
    Engine::GameObject* Card = nullptr;
    Engine::Button* Close = nullptr;
    // The operations' buttons by label, top to bottom.
    std::vector<std::pair<std::string, Engine::Button*>> Operations;
};

// Builds the panel under canvas when the setting asks for it; empty references otherwise.
AdsTestPanelRefs BuildAdsTestPanel(Engine::Transform& canvas);

}  // namespace Gulpa::Scenes
