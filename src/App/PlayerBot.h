#pragma once
// A bot that plays like a person. It sees what the camera shows: the props whose picture is
// inside the view, where they lie and how big they are, the hole and how fast it moves. It looks,
// and after a reaction drawn around a quarter of a second its finger moves on the joystick; the
// direction it drags misses by an error that grows with the hole's speed. It goes for the nearest
// worthwhile cluster of props that fit, not the best one, sometimes hesitates before a new prop,
// and wanders when nothing worth having is in view. Every draw comes from the game's random
// source, so a seed repeats its play.
#include <vector>

#include "App/PlayerBotModel.h"
#include "Engine/Math/Vector.h"
#include "Scenes/GameplayScene.h"

namespace Gulpa::App {

// A prop as the player sees it: where it lies on the ground and whether it fits the hole.
struct SeenProp {
    const void* Id = nullptr;
    Engine::Vector2 Ground{0.f};     // world x, z
    Engine::Vector2 Axis{1.f, 0.f};  // the direction of its longer extent
    float Length = 0.f;              // its longer extent on the ground
    bool Fits = false;
};

// What the screen shows this frame (empty when the camera or the level is missing).
struct SeenScreen {
    Engine::Vector2 Hole{0.f};  // world x, z
    float HoleWidth = 0.f;
    std::vector<SeenProp> Props;
};
SeenScreen LookAtScreen(const Scenes::GameplaySceneRefs& scene);

// The prop to go for: the one it is after when that is still in view and fits, else the nearest
// fitting prop of the nearest cluster holding at least ClusterMinProps fitting props, else the
// nearest fitting prop, else the nearest prop. Props in skip are passed over while others are
// seen. Null when nothing is in view.
const SeenProp* ChooseProp(const SeenScreen& screen, const PlayerBotModel& model,
                           const void* current, const std::vector<const void*>& skip);

class PlayerBot {
public:
    explicit PlayerBot(const PlayerBotModel& model) : _model(model) {}

    // One frame: press the joystick on the first call, then look, react and drag as above.
    void Tick(const Scenes::GameplaySceneRefs& scene);
    // Lifts the finger (the next Tick presses again) and forgets what it was after.
    void Release();

private:
    void Look(const Scenes::GameplaySceneRefs& scene, double now);
    Engine::Vector2 DragTowards(Engine::Vector2 from, Engine::Vector2 to, float holeWidth,
                                float speed, double reaction) const;
    Engine::Vector2 Wander(float speed, double now);
    double DrawReaction() const;
    float DrawAimError(float speed) const;

    PlayerBotModel _model;
    bool _pressed = false;
    Engine::Vector2 _pressPoint{0.f};
    // The drag the finger holds (a fraction of the joystick's reach) and the one it will make
    // when the reaction to the last look has passed.
    Engine::Vector2 _drag{0.f};
    Engine::Vector2 _nextDrag{0.f};
    double _nextLookAt = 0.0;
    double _stillUntil = 0.0;
    // The hole as last seen, to tell its speed, and the speed seen at full drag.
    bool _seenHole = false;
    Engine::Vector2 _lastHole{0.f};
    double _lastLook = 0.0;
    Engine::Vector2 _velocity{0.f};
    float _fullSpeed = 3.f;
    // The prop it is after, since when it has been over it, and the props it gave up on.
    const void* _target = nullptr;
    double _overTargetSince = -1.0;
    std::vector<const void*> _skipped;
    // The last prop it gave up on and the offset from its middle to try next time.
    const void* _nudged = nullptr;
    Engine::Vector2 _nudge{0.f};
    // The heading it wanders on while nothing is in view, and until when.
    Engine::Vector2 _heading{0.f};
    double _headingUntil = 0.0;
};

}  // namespace Gulpa::App
