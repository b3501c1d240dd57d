/*
 * Turns the joystick's direction into movement of the hole and keeps the cut ground in step with
 * it. FixedUpdate is the centre: it moves the transform, holds it inside the level and rebuilds
 * the ground only when the transform's changed flag is set, so any change that raises the flag
 * reaches the mesh without a direct call. The trigger callbacks switch each prop between the solid
 * ground and the cut mesh. The event handlers set scale, speed, magnet, camera and input, and
 * SetupHole puts all of these back at each level load.
 */
#include "Game/Hole/Ground/HoleController.h"

#include <glm/geometric.hpp>

#include "Engine/Camera/Camera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Loop/World.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Time/Time.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Ground/HoleJoystick.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;
using ZarnKit::Events::HoleSizeUpdateEvent;
using ZarnKit::Events::SizeBoosterEvent;
using ZarnKit::Events::TempSpeedBoosterEvent;

namespace {

// Without a loaded config the value comes from a default-constructed one, so the speed is defined
// either way.
float HoleDefaultSpeed() {
    const auto& config = ZarnKit::Configurations::Configs::GulpaGameConfigs;
    return config ? config->HoleDefaultSpeed
                  : ZarnKit::Configurations::GulpaGameConfig{}.HoleDefaultSpeed;
}

}  // namespace

// Each subscription here has its counterpart in OnDisable, with the same object and method. A
// handler added to one list must be added to the other, or it would stay subscribed after the
// component is disabled.
void HoleController::OnEnable() {
    EventManager::OnGameLoadingComplete += Action<>(this, &HoleController::SetupHole);
    EventManager::OnReviveFromTimeUp += Action<>(this, &HoleController::EnableInput);
    EventManager::OnStartMonsterSequence += Action<>(this, &HoleController::OnStartMonsterSeq);
    EventManager::OnHoleSizeUpdate += HoleSizeUpdateEvent(this, &HoleController::UpdateHoleSize);
    EventManager::OnSizeBoosterApplied +=
        SizeBoosterEvent(this, &HoleController::OnSizeBoosterApplied);
    EventManager::OnTempMagnetBoosterApplied += Action<>(this, &HoleController::StartMagnet);
    EventManager::OnTempSpeedBoosterApplied +=
        TempSpeedBoosterEvent(this, &HoleController::ChangeHoleMoveSpeed);
    EventManager::OnTimeBoosterApplied += Action<int>(this, &HoleController::OnTimeBoosterApplied);
    EventManager::OnPowerBoosterApplied +=
        Action<float>(this, &HoleController::OnPowerBoosterApplied);
}

void HoleController::OnDisable() {
    EventManager::OnGameLoadingComplete -= Action<>(this, &HoleController::SetupHole);
    EventManager::OnReviveFromTimeUp -= Action<>(this, &HoleController::EnableInput);
    EventManager::OnStartMonsterSequence -= Action<>(this, &HoleController::OnStartMonsterSeq);
    EventManager::OnHoleSizeUpdate -= HoleSizeUpdateEvent(this, &HoleController::UpdateHoleSize);
    EventManager::OnSizeBoosterApplied -=
        SizeBoosterEvent(this, &HoleController::OnSizeBoosterApplied);
    EventManager::OnTempMagnetBoosterApplied -= Action<>(this, &HoleController::StartMagnet);
    EventManager::OnTempSpeedBoosterApplied -=
        TempSpeedBoosterEvent(this, &HoleController::ChangeHoleMoveSpeed);
    EventManager::OnTimeBoosterApplied -= Action<int>(this, &HoleController::OnTimeBoosterApplied);
    EventManager::OnPowerBoosterApplied -=
        Action<float>(this, &HoleController::OnPowerBoosterApplied);
}

void HoleController::Start() {
    // Props already in the scene stand on the solid ground only.
    if (GeneratedMeshCollider) {
        Engine::World::Current().ForEachObject([this](Engine::GameObject& object) {
            if (object.Layer() != Engine::Layers::kCollectable)
                return;
            // The ignore is set per collider, so an object with several needs each of them listed.
            // OnTriggerEnter lifts it again for a collider that reaches the hole.
            for (Engine::Collider* c : object.GetComponents<Engine::Collider>())
                GeneratedMeshCollider->IgnoreCollision(*c, true);
        });
    }
    // A camera transform assigned beforehand is kept; the main camera only fills the gap.
    if (!HoleCamT)
        if (Engine::Camera* main = Engine::Camera::Main())
            HoleCamT = &main->GetTransform();
    EnableInput();
}

void HoleController::EnableInput() {
    if (Joystick)
        Joystick->GetGameObject().SetActive(true);
}

void HoleController::DisableInput() {
    if (!Joystick)
        return;
    // The release comes before the deactivation, because HoleJoystick drops its pointer listeners
    // as soon as the object is disabled.
    Joystick->Release();
    Joystick->GetGameObject().SetActive(false);
}

// The level's limit is not applied here. The next FixedUpdate checks the centre even with the
// joystick at rest, and moves it back if it lies outside.
void HoleController::TeleportToPosition(const Engine::Vector3& position) {
    GetTransform().SetPosition(position);
}

// The stick's y becomes world z and the height is left alone. With a speed of 5, direction (1, 0)
// and a step of 0.02 s the hole moves 0.1 along x.
void HoleController::Move(Engine::Vector2 moveDir) {
    const Engine::Vector3 step =
        Engine::Vector3(moveDir.x, 0.f, moveDir.y) * MoveSpeed * Engine::Time::DeltaTime();
    // Setting the same position would still mark the transform changed and make a standing hole
    // rebuild the ground every step.
    if (step == Engine::Vector3(0.f))
        return;
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + step);
}

void HoleController::FixedUpdate() {
    const Engine::Vector2 d = Joystick ? Joystick->Direction() : Engine::Vector2(0.f);
    _input = d;
    Engine::Transform& t = GetTransform();
    const Engine::Vector3 before = t.Position();
    // Read before Move, which raises the flag itself; KeepOnLevel needs the earlier value to undo
    // a blocked move completely.
    const bool changedBefore = t.HasChanged();
    Move(d);
    KeepOnLevel(before, changedBefore);
    if (!t.HasChanged())
        return;
    // Clearing the flag uses up the change; left set, it would make every later step rebuild.
    t.SetHasChanged(false);
    RebuildGround();
}

void HoleController::KeepOnLevel(const Engine::Vector3& before, bool changedBefore) {
    if (!Bounds)
        return;
    Engine::Transform& t = GetTransform();
    const Engine::Vector3 moved = t.Position();
    const Engine::Vector2 centre{moved.x, moved.z};
    const Engine::Vector2 limited = Bounds->Limit(centre, {before.x, before.z});
    // An exact comparison is enough, since Limit returns an allowed point unchanged.
    if (limited == centre)
        return;
    // Held straight against the edge the centre goes back to where it was: the hole stands, and
    // a standing hole rebuilds nothing.
    constexpr float kStill = 1e-4f;
    if (glm::distance(limited, Engine::Vector2(before.x, before.z)) < kStill) {
        t.SetPosition(before);
        // SetPosition has just raised the flag, so it goes back to its value from before the move.
        // A change that was already pending, such as a new scale, still gets its rebuild.
        t.SetHasChanged(changedBefore);
        return;
    }
    t.SetPosition({limited.x, moved.y, limited.y});
}

// The order matters: the 2D hole is placed first, MakeHole2d reads its matrix to write the
// ground's path, and Make3dMesh builds from that path.
void HoleController::RebuildGround() {
    if (!Hole2dCollider || !Ground2dCollider)
        return;
    const Engine::Transform& t = GetTransform();
    Engine::Transform& hole2d = Hole2dCollider->GetTransform();
    const Engine::Vector3 position = t.Position();
    // The 2D shapes lie in a plane whose x and y are the world's x and z, so a hole at (3, 0, 7)
    // goes to (3, 7).
    hole2d.SetPosition({position.x, position.z, 0.f});
    hole2d.SetLocalScale(t.LocalScale() * InitialScale);
    MakeHole2d();
    Make3dMesh();
}

void HoleController::MakeHole2d() {
    const Engine::Transform& hole2d = Hole2dCollider->GetTransform();
    const std::vector<Engine::Vector2>& local = Hole2dCollider->GetPath(0);
    std::vector<Engine::Vector2> world;
    world.reserve(local.size());
    // One matrix for the whole outline rather than a walk up the hierarchy per point.
    const glm::mat4 toWorld = hole2d.LocalToWorldMatrix();
    for (const Engine::Vector2& p : local) {
        const glm::vec4 w = toWorld * glm::vec4(p.x, p.y, 0.f, 1.f);
        world.emplace_back(w.x, w.y);
    }
    // Path 0 stays the ground's own outline and path 1 is the hole. Writing the same index every
    // time replaces the last cut instead of adding another.
    Ground2dCollider->SetPathCount(2);
    Ground2dCollider->SetPath(1, std::move(world));
}

void HoleController::Make3dMesh() {
    // Only the tiles the hole's outline covers (now or before) are made anew; each releases its
    // previous mesh as it takes the new one.
    if (GeneratedMeshCollider)
        GeneratedMeshCollider->Rebuild(*Ground2dCollider);
    ++_rebuilds;
}

std::shared_ptr<const Engine::Mesh> HoleController::GeneratedMesh() const {
    return GeneratedMeshCollider ? GeneratedMeshCollider->CombinedMesh() : nullptr;
}

void HoleController::OnTriggerEnter(Engine::Collider& other) {
    if (GroundCollider)
        Engine::Physics::IgnoreCollision(other, *GroundCollider, true);
    if (GeneratedMeshCollider)
        GeneratedMeshCollider->IgnoreCollision(other, false);
    // The body is released only after both collision switches, so it starts to fall with the cut
    // mesh already under it. Waking it matters because a sleeping body would not notice that its
    // support has changed.
    if (Engine::Rigidbody* body = other.GetComponent<Engine::Rigidbody>()) {
        body->SetIsKinematic(false);
        body->WakeUp();
    }
}

// Only the collisions are switched back; a body made dynamic on entry stays dynamic.
void HoleController::OnTriggerExit(Engine::Collider& other) {
    if (GroundCollider)
        Engine::Physics::IgnoreCollision(other, *GroundCollider, false);
    if (GeneratedMeshCollider)
        GeneratedMeshCollider->IgnoreCollision(other, true);
}

void HoleController::SetupHole() {
    if (HoleUi && HoleUi->HoleClock)
        HoleUi->HoleClock->SetActive(Profile::Level() != 0);
    float s = Profile::AppliedBoosterReward_Get(BoosterType::Size);
    // A stored reward of 0 means no size booster, and a scale of 0 would make the hole vanish.
    if (s == 0.f)
        s = 1.f;
    // A growth tween still running from the previous level would overwrite the scale set next.
    Engine::Tweens::Kill(GetTransform());
    GetTransform().SetLocalScale(Engine::Vector3(s));
    MoveSpeed = HoleDefaultSpeed();
    // Only a boosted hole gets the extra: with SpeedScaleMult at 0.5, a scale of 1.5 adds 0.75 to
    // the default speed.
    if (s > 1.f)
        MoveSpeed += SpeedScaleMult * s;
    PlaceCamera(CamDefaultT);
    StopMagnet();
    EnableInput();
    // A joystick hidden at the load (after a boss fight or a time-out) was not listening when the
    // load was announced; without this the next level would never start on the first touch.
    HoleJoystick::ResetFirstTouch();
}

// The speed is worked out anew from the default instead of being added to, so repeated growth does
// not pile up. At scale 2 and a multiplier of 0.5 it is the default plus 1.
void HoleController::UpdateHoleSpeedForScale() {
    MoveSpeed = HoleDefaultSpeed() + SpeedScaleMult * GetTransform().LocalScale().x;
}

// With absolute set, size is the target scale, and neither the speed nor the text effect follows.
// Otherwise it is a factor on the current x scale: 1.2 with a size of 1.5 grows to 1.8, and the
// speed is updated once the tween ends.
void HoleController::UpdateHoleSize(float size, bool absolute) {
    Engine::Transform& t = GetTransform();
    if (absolute) {
        Engine::Tweens::Scale(t, size, kGrowDuration).SetEase(Engine::Ease::Linear);
        return;
    }
    const float x = t.LocalScale().x;
    // The callback runs later, when the hole may already be destroyed, so it holds a Ref and tests
    // it instead of using this.
    Engine::Tweens::Scale(t, x * size, kGrowDuration)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([self = Engine::Ref<HoleController>(this)] {
            if (self)
                self->UpdateHoleSpeedForScale();
        });
    if (Vfx)
        Vfx->ShowSizeTextVfx();
}

// Unlike in UpdateHoleSize, size is the target scale in both cases. The relative case also stores
// it in the profile, where SetupHole reads it at a level load, and updates the speed after the
// growth.
void HoleController::UpdateHoleSizeByBooster(float size, bool absolute) {
    Engine::Transform& t = GetTransform();
    if (absolute) {
        Engine::Tweens::Scale(t, size, kGrowDuration).SetEase(Engine::Ease::Linear);
        return;
    }
    Profile::AppliedBoosterReward_Set(BoosterType::Size, size);
    Engine::Tweens::Scale(t, size, kGrowDuration)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([self = Engine::Ref<HoleController>(this)] {
            if (self)
                self->UpdateHoleSpeedForScale();
        });
}

void HoleController::OnSizeBoosterApplied(float size, bool absolute) {
    UpdateHoleSizeByBooster(size, absolute);
    if (Vfx)
        Vfx->ShowSizeBoosterVfx();
}

// An absolute value replaces the speed without an effect; otherwise speed is a factor, so 5 with
// 1.5 becomes 7.5.
void HoleController::ChangeHoleMoveSpeed(float speed, bool absolute) {
    if (absolute) {
        MoveSpeed = speed;
        return;
    }
    MoveSpeed *= speed;
    if (Vfx)
        Vfx->ShowSpeedBoosterVfx();
}

void HoleController::OnTimeBoosterApplied(int seconds) {
    if (Vfx)
        Vfx->ShowTimeBoosterVfx(seconds);
}

// Only the effect is shown here; the amount is not used.
void HoleController::OnPowerBoosterApplied(float /*amount*/) {
    if (Vfx)
        Vfx->ShowPowerBoosterVfx();
}

void HoleController::StartMagnet() {
    if (Magnet)
        Magnet->SetActive(true);
    if (Vfx)
        Vfx->ShowMagnetBoosterVfx(true);
}

void HoleController::StopMagnet() {
    if (Magnet)
        Magnet->SetActive(false);
    if (Vfx)
        Vfx->ShowMagnetBoosterVfx(false);
}

void HoleController::OnStartMonsterSeq() {
    Engine::Transform& t = GetTransform();
    // A growth tween left running would pull the hole away from the fixed fight scale. SetupHole
    // undoes this state at the next load.
    Engine::Tweens::Kill(t);
    t.SetPosition(Engine::Vector3(0.f));
    t.SetLocalScale(kMonsterScale);
    PlaceCamera(CamMonsterT);
    StopMagnet();
    if (Joystick)
        Joystick->GetGameObject().SetActive(false);
}

// The local pose is copied, so the camera ends up at the anchor only if both have the same parent
// frame. A missing anchor leaves the camera where it is.
void HoleController::PlaceCamera(const Engine::Transform* anchor) {
    if (!HoleCamT || !anchor)
        return;
    HoleCamT->SetLocalPosition(anchor->LocalPosition());
    HoleCamT->SetLocalRotation(anchor->LocalRotation());
}

}  // namespace Gulpa
