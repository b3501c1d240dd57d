#pragma once
// The boss fight that closes every attempt. Shown with the boss sequence root, the boss lands,
// waits for the first press on a fire button, then walks towards the hole while the shooters pelt
// it. Its health bar starts at the level's target score and drops with every hit, but the outcome
// follows the level's win status: on a won level the boss dies (once every bullet is spent, or at
// the final trigger), on a lost one it attacks the hole (bullets spent, final trigger, or the hole
// reached). With no bullets at all it walks fast to the hole and attacks. When the ending is over
// it fires OnCompletedMonsterSequence once; hiding the root resets it for the next fight.
//
// Endings run on tween completions and real-time delayed calls; the request flags (animation
// requests, endBossPhase) hand their results to the next frame.
#include <string>
#include <string_view>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Math/Vector.h"
#include "Engine/Routines/Routine.h"

namespace Gulpa {

class BossAnimPanel;
class HealthBar;
class ShooterRef;

// The ending a fight took: how the boss died or attacked.
enum class BossEnding {
    None,             // no fight has ended its walk yet
    KilledAllFired,   // won, every bullet spent before the trigger
    KilledAtTrigger,  // won, the final volley at the trigger
    AttackAllFired,   // lost, every bullet spent before the trigger
    AttackAtTrigger,  // lost, the final volley at the trigger
    AttackAtHole,     // the hole reached before any other ending
    AttackNoBullets,  // nothing to fire at all
};

// "none", "killed_all_fired", "killed_at_trigger", "attack_all_fired", "attack_at_trigger",
// "attack_at_hole", "attack_no_bullets".
std::string_view ToString(BossEnding ending);

class BossController : public Engine::Component {
public:
    static constexpr Engine::Vector3 kWalkEnd{0.f, 0.f, 6.f};  // in front of the hole
    static constexpr float kDeathRetreatZ = 10.f;
    static constexpr float kLandingSeconds = 2.5f;  // game time
    static constexpr float kWalkSeconds = 9.f;
    static constexpr float kZeroBulletWalkSeconds = 0.6f;
    static constexpr float kEndingSeconds = 4.f;  // real time, from an attack ending's start
    static constexpr const char* kTrLanding = "TrLanding";
    static constexpr const char* kTrWalking = "TrWalking";
    static constexpr const char* kTrDeath = "TrDeath";
    static constexpr const char* kTrAttack = "TrAttack";

    HealthBar* healthBar = nullptr;
    Engine::Animator* animator = nullptr;
    Engine::GameObject* FireHolder = nullptr;
    Gulpa::BossAnimPanel* BossAnimPanel = nullptr;
    Engine::GameObject* TriggerPoint = nullptr;

    bool isLanding = false;
    bool iswalking = false;
    bool isDead = false;
    bool isAttacking = false;
    int bossHealth = 0;
    float walkDuration = kWalkSeconds;
    Engine::Vector3 bossStartPos{0.f};
    Engine::Vector3 bossEndPos{0.f};
    Engine::Transform* bossTargetPos = nullptr;
    bool allBullets = false;
    bool endBossPhase = false;
    bool loopCheck = false;
    bool loopCheckisDead = false;

    // The aim point of the projectiles, refreshed every frame.
    static inline Engine::Vector3 bossCurrentPos{0.f};
    // The fight started with no bullets at all.
    static inline bool zeroBulletCase = false;

    // Hub handlers.
    void ApplyHealthDamage(int damage);
    void StartBossCoroutine();
    void ShootAllBullets();

    void MoveBossToHole();
    void EndBossPhase();

    bool HasLoggedBossKillEvent() const { return _hasLoggedBossKillEvent; }
    // The ending of the current or last fight (kept after the fight for reports; None from the
    // start of the next one until its ending begins).
    BossEnding LastEnding() const { return _lastEnding; }
    // The static state shared by the fight's components, back to its start (tests).
    static void ResetFightState();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    Engine::Routine Landing();
    Engine::Routine Walk();
    void PlayRequestedAnimation();
    void SetAnimationTrigger(const char* trigger);
    void ReportKill();

    void BulletsFinishLooseCase();
    // One frame later, whatever the time scale.
    Engine::Routine AttackNextFrame(float seconds);
    void Boos_Attack();
    void Boss_Kill();
    void CheckIsDead();
    void WonWithAllBulletsFired();
    void LostWithAllBulletsFired();

    // Kills the boss's tweens, requests the attack and lunges at the hole; then the failure
    // vibration and the fire panel goes.
    void Attack(float seconds);
    void Retreat(bool atTrigger);
    void AfterRealSeconds(float seconds, void (BossController::*step)());
    void RequestEnd() { endBossPhase = true; }
    void KillTweens();
    void ShowAllCountersZero();
    void HideEmptyShooters();
    int BulletsLeft() const;
    static bool WinStatus();
    // The first ending of a fight is the one it took.
    void Begin(BossEnding ending) {
        if (_lastEnding == BossEnding::None)
            _lastEnding = ending;
    }

    bool _hasLoggedBossKillEvent = false;
    BossEnding _lastEnding = BossEnding::None;
};

}  // namespace Gulpa
