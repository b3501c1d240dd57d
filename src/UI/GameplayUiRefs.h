#pragma once
// The HUD's widgets; set in the scene, no logic.
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Effects/ParticleEffect.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa {

class GameplayUiRefs : public Engine::Component {
public:
    Engine::ParticleEffect* LevelBarVfx = nullptr;
    Engine::Animator* LevelBarAnim = nullptr;  // triggers "Idle" and "Win"
    Engine::RectTransform* CurrentScoreMsg = nullptr;
    Engine::RectTransform* HighScoreMsg = nullptr;
    Engine::GameObject* DragTut = nullptr;
    Engine::Image* LevelProgressFillImage = nullptr;
    float FillWidth = 600.f;  // the bar's usable width in canvas units
    Engine::Text* LevelNoText = nullptr;
    Engine::Text* AttemptText = nullptr;
    Engine::Text* CurrentScoreText = nullptr;
    Engine::Text* HighscoreText = nullptr;
    Engine::Button* ZoomBtn = nullptr;
    Engine::Button* RestartBtn = nullptr;
};

}  // namespace Gulpa
