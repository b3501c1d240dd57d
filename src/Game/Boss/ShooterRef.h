#pragma once
// One shooter of the boss fight's fire panel: the button of one collected kind with its picture
// and the bullets left (one per collected item). Held down, it launches projectiles that arc from
// just above the hole to the boss; each landed one plays its impact and reports its damage on the
// hub. When the boss reaches the final trigger it fires the rest (at most 30) on its own. A
// shooter lives only while the fire panel shows: it destroys itself when it becomes inactive.
#include "Engine/Core/Component.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Vector.h"
#include "Engine/Routines/Routine.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Selectable.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

class ShooterRef : public Engine::Component {
public:
    static constexpr int kFinalVolleyMax = 30;
    // Where projectiles start: just above the hole, which sits at the origin during the fight.
    static constexpr Engine::Vector3 kLaunchPoint{0.f, -0.05f, -0.2f};
    static constexpr float kLaunchSpread = 0.9f;
    static constexpr Engine::Vector3 kVolleyPoint{0.f, -0.2f, -0.3f};
    static constexpr float kVolleySpread = 0.3f;

    Engine::Button* shootBtn = nullptr;
    Engine::Text* bulletNumber = nullptr;
    Engine::Image* shooterImage = nullptr;     // the kind's disc
    Engine::Text* shooterGlyph = nullptr;      // the kind's glyph drawn on the disc
    Engine::Transform* shooterIcon = nullptr;  // holds the kind's picture; the glyph without one
    CollectableType btnFireType = CollectableType::Bullet;
    int totalBullets = 0;
    int bulletDamage = 0;
    Engine::Template bulletModel;
    float fireRate = 0.f;  // carried from the table; nothing uses it
    int burstRate = 1;
    float jumpPower = 0.05f;
    int noJumps = 1;
    float duration = 1.5f;
    bool snapping = false;
    bool canShootMore = true;
    Engine::GameObject* handTutorail = nullptr;

    // One firing step of a held button, by kind (the SMG waits for the final volley).
    void OnTapFireEvent();
    // Up to burstRate projectiles, limited by the bullets left.
    void ShootBullets();
    // The final volley (hub: OnShootAllBullets).
    void ShootAllBullets();
    void HideHnad();

    void ShowCount(int count);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine FinalVolley();
    void Launch(const Engine::Vector3& from, float spread);
};

}  // namespace Gulpa
