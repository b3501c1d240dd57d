#pragma once
// The older rate-the-game prompt, whose buttons are bound to it in the scene. Yes remembers that
// the player chose to rate ("HAS_RATED_BEFORE_KEY" = 1, scrambled), opens the game's store page
// and hides the prompt; the cross only hides it.
#include <string_view>

#include "Engine/Core/Component.h"

namespace Gulpa {

class RateUs : public Engine::Component {
public:
    static constexpr std::string_view HAS_RATED_BEFORE_KEY = "HAS_RATED_BEFORE_KEY";

    void OnYesClick();
    void OnCrossClick();
};

}  // namespace Gulpa
