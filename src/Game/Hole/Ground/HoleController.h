#pragma once
// The player's hole. It moves with the joystick in every physics step and, whenever its
// transform changed, cuts its outline out of the ground's 2D shape and rebuilds the ground's
// mesh collider from it. Props that enter its trigger stop standing on the solid ground collider,
// stand on the cut mesh instead and become simulated bodies, so they tip over the rim and drop
// through; when they leave it they go back to the solid ground.
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"
#include "Engine/Mesh/Mesh.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Shapes2D/PolygonCollider2D.h"
#include "Engine/Shapes2D/TiledGroundCollider.h"
#include "Engine/UI/FloatingJoystick.h"
#include "Game/Hole/Ground/HoleUiRefs.h"
#include "Game/Hole/Ground/HoleVfx.h"
#include "Game/Hole/Ground/LevelBounds.h"

namespace Gulpa {

class HoleController : public Engine::Component {
public:
    // The scale the hole takes for the boss fight: an oval that fits the arena.
    static constexpr Engine::Vector3 kMonsterScale{1.1645f, 1.f, 2.0915141f};
    static constexpr float kGrowDuration = 0.15f;

    Engine::FloatingJoystick* Joystick = nullptr;
    HoleVfx* Vfx = nullptr;
    Engine::GameObject* Magnet = nullptr;  // the magnet object, a child of the hole
    HoleUiRefs* HoleUi = nullptr;
    float MoveSpeed = 5.f;
    float SpeedScaleMult = 0.5f;
    Engine::PolygonCollider2D* Hole2dCollider = nullptr;
    Engine::PolygonCollider2D* Ground2dCollider = nullptr;
    Engine::Collider* GroundCollider = nullptr;
    Engine::TiledGroundCollider* GeneratedMeshCollider = nullptr;
    float InitialScale = 1.f;
    Engine::Transform* HoleCamT = nullptr;
    Engine::Transform* CamDefaultT = nullptr;
    Engine::Transform* CamMonsterT = nullptr;
    // The level's limit for the hole's centre, applied after every move; nullptr: none.
    const LevelBounds* Bounds = nullptr;

    void EnableInput();
    void DisableInput();
    void TeleportToPosition(const Engine::Vector3& position);
    void Move(Engine::Vector2 moveDir);

    // Hub handlers.
    void SetupHole();
    void UpdateHoleSize(float size, bool absolute);
    void UpdateHoleSizeByBooster(float size, bool absolute);
    void ChangeHoleMoveSpeed(float speed, bool absolute);
    void StartMagnet();
    void StopMagnet();
    void OnStartMonsterSeq();

    Engine::Vector2 LastInput() const { return _input; }
    // The whole cut ground as one mesh (nullptr before the first rebuild or without the collider).
    std::shared_ptr<const Engine::Mesh> GeneratedMesh() const;
    // Ground rebuilds so far (tests and benchmarks see that a standing hole costs nothing).
    int MeshRebuildCount() const { return _rebuilds; }
    // The 2D path copy and mesh rebuild of one changed step.
    void RebuildGround();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void OnSizeBoosterApplied(float size, bool absolute);
    void OnTimeBoosterApplied(int seconds);
    void OnPowerBoosterApplied(float amount);
    void UpdateHoleSpeedForScale();
    void KeepOnLevel(const Engine::Vector3& before, bool changedBefore);
    void MakeHole2d();
    void Make3dMesh();
    void PlaceCamera(const Engine::Transform* anchor);

    Engine::Vector2 _input{0.f};
    int _rebuilds = 0;
};

}  // namespace Gulpa
