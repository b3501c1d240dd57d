/*
 * Spends one shooter's bullets in two ways that share totalBullets: bursts started by a held
 * button, and a final volley run as a routine after the hub's event. Both go through Launch, which
 * creates a projectile, tweens it towards the boss and hands the landing to a free function. From
 * then on the projectile carries its own damage value and needs nothing from the shooter. The hub
 * subscriptions last from OnEnable to OnDisable, which also destroys the object.
 */
#include "Game/Boss/ShooterRef.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Log/Debug.h"
#include "Engine/Random/Random.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Boss/BossController.h"
#include "Game/Boss/FireVfx.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

namespace {

constexpr float kProjectileTurnSeconds = 1.f;
constexpr float kProjectileLingerSeconds = 1.f;  // real time after the impact

// The landing of one projectile: impact, damage, and its removal a second later. It holds no
// reference to its shooter: a projectile in flight outlives the fight's shooters.
void Land(const Engine::Ref<Engine::GameObject>& projectile, int damage) {
    // The reference is tested here and again in the delayed call, because the projectile can be
    // destroyed during the flight or during the second after the impact.
    if (!projectile)
        return;
    if (auto* vfx = projectile->GetComponent<FireVfx>())
        vfx->PlayFireVfx();
    // Reported even if the projectile has no FireVfx, so the damage never depends on the effect.
    EventManager::DoFireBossDamageEvent(damage);
    Engine::Tweens::DelayedCall(kProjectileLingerSeconds, [projectile] {
        if (!projectile)
            return;
        // Tweens go first, so that none is left working on the transform of a destroyed object.
        Engine::Tweens::Kill(projectile->GetTransform());
        Engine::Destroy(projectile.Get());
    });
}

}  // namespace

void ShooterRef::OnEnable() {
    EventManager::OnShootAllBullets += Action<>(this, &ShooterRef::ShootAllBullets);
    EventManager::OnFirstClick += Action<>(this, &ShooterRef::HideHnad);
}

// Each removal must name the same object and method as in OnEnable, or the hub would go on calling
// a destroyed shooter.
void ShooterRef::OnDisable() {
    EventManager::OnShootAllBullets -= Action<>(this, &ShooterRef::ShootAllBullets);
    EventManager::OnFirstClick -= Action<>(this, &ShooterRef::HideHnad);
    Engine::Destroy(&GetGameObject());
}

void ShooterRef::OnTapFireEvent() {
    switch (btnFireType) {
        case CollectableType::Bomb:
            Engine::Debug::Log("Bomb case");
            break;
        case CollectableType::C4:
            Engine::Debug::Log("C4 case");
            break;
        case CollectableType::GasCan:
            Engine::Debug::Log("gascan case");
            break;
        case CollectableType::SMG:
            return;  // its bullets leave only in the final volley
        case CollectableType::Bullet:
        case CollectableType::Grenade:
        case CollectableType::Gun:
        case CollectableType::Mine:
        case CollectableType::Nuke:
        case CollectableType::ShotgunShell:
        case CollectableType::Shuriken:
            break;
        default:
            Engine::Debug::Log("default shooter on tap");
            break;
    }
    ShootBullets();
}

void ShooterRef::ShootBullets() {
    if (totalBullets <= 0 || !canShootMore)
        return;
    // Fixed before the loop, since the loop lowers totalBullets: with burstRate 3 and 2 bullets
    // left, count is 2 and the label ends at 0.
    const int count = burstRate < totalBullets ? burstRate : totalBullets;
    for (int i = 0; i < count; ++i) {
        Launch(kLaunchPoint, kLaunchSpread);
        --totalBullets;
        ShowCount(totalBullets);
    }
    canShootMore = true;
}

void ShooterRef::ShootAllBullets() {
    StartRoutine(FinalVolley());
}

// Launches one projectile per frame; bullets above the cap are dropped without a launch. The loop
// reads totalBullets anew on each pass, so a burst fired meanwhile shortens it: of 10 bullets, a
// burst of 2 lowers the bound to 8, and 10 leave in all.
Engine::Routine ShooterRef::FinalVolley() {
    if (totalBullets > kFinalVolleyMax)
        totalBullets = kFinalVolleyMax;
    for (int i = 0; i < totalBullets; ++i) {
        co_await Engine::WaitForNextFrame();
        Launch(kVolleyPoint, kVolleySpread);
        // The label shows 0 from the first launch, while totalBullets keeps its value as the
        // loop's bound until the end.
        bulletNumber->SetText("0");
    }
    totalBullets = 0;
}

void ShooterRef::HideHnad() {
    handTutorail->SetActive(false);
}

void ShooterRef::ShowCount(int count) {
    bulletNumber->SetText(std::to_string(count));
}

void ShooterRef::Launch(const Engine::Vector3& from, float spread) {
    Engine::GameObject* projectile =
        Engine::Instantiate(bulletModel, from, Engine::IdentityRotation());
    Engine::Transform& t = projectile->GetTransform();
    Engine::Tweens::LocalRotate(t, {90.f, 0.f, 0.f}, kProjectileTurnSeconds);
    // Read once per launch, so a boss that moves later is not followed. Only its height and depth
    // count: x is spread around 0, for instance between -0.3 and 0.3 in the volley.
    const Engine::Vector3 aim = BossController::bossCurrentPos;
    const Engine::Vector3 target{Engine::Random::Range(-spread, spread),
                                 aim.y + Engine::Random::Range(-spread, spread), aim.z};
    Engine::Tweens::Jump(t, target, jumpPower, noJumps, duration, snapping)
        .SetEase(Engine::Ease::InSine)
        .OnComplete([ref = Engine::Ref<Engine::GameObject>(projectile), damage = bulletDamage] {
            // The damage was copied into the callback because the shooter may be gone by the time
            // of the landing.
            Land(ref, damage);
        });
}

}  // namespace Gulpa
