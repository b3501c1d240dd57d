#include "App/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Random/Random.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Canvas.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Game/Hole/Level/Collectable.h"
#include "Game/Hole/Level/Level.h"
#include "Game/Hole/Level/LevelController.h"

namespace Gulpa::App {

namespace {

constexpr int kBotFinger = 0;
// How far the finger is held from its press point, as a fraction of the joystick's reach.
constexpr float kDragFraction = 0.95f;
// Props this far below the ground are seen falling in, not lying there.
constexpr float kFallingDepth = -0.3f;
// The share of the distance to the prop a person means to cover before the next look.
constexpr float kApproach = 0.8f;
// Over a prop by less than this share of the hole's width, the finger goes back to the press point.
constexpr float kArrivedShare = 0.15f;
// A wandering heading is kept for this long at most (seconds, drawn between the two).
constexpr double kHeadingMinSeconds = 1.5;
constexpr double kHeadingMaxSeconds = 3.0;
// Moving slower than this share of the full speed while dragging far means the hole is stuck.
constexpr float kBlockedShare = 0.25f;

float Normal() {
    const float u1 = std::max(Engine::Random::Value(), 1e-7f);
    const float u2 = Engine::Random::Value();
    return std::sqrt(-2.f * std::log(u1)) * std::cos(2.f * std::numbers::pi_v<float> * u2);
}

Engine::Vector2 Rotated(Engine::Vector2 v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The prop's longer extent on the ground and its direction, from the shape it is drawn with.
float Footprint(const Collectable& c, Engine::Vector2& axis) {
    axis = {1.f, 0.f};
    const PropShape* shape = c.GetGameObject().GetComponentInChildren<PropShape>(true);
    if (!shape || !shape->Template)
        return 0.f;
    const Engine::Vector3 size = shape->Template->Size;
    const Engine::Vector3 local =
        size.x >= size.z ? Engine::Vector3(1.f, 0.f, 0.f) : Engine::Vector3(0.f, 0.f, 1.f);
    const Engine::Vector3 world = c.GetTransform().Rotation() * local;
    const Engine::Vector2 flat{world.x, world.z};
    if (glm::length(flat) > 1e-3f)
        axis = glm::normalize(flat);
    return std::max(size.x, size.z);
}

float Distance(Engine::Vector2 a, Engine::Vector2 b) {
    return glm::length(b - a);
}

}  // namespace

SeenScreen LookAtScreen(const Scenes::GameplaySceneRefs& scene) {
    SeenScreen seen;
    const Engine::Camera* camera = scene.MainCamera ? scene.MainCamera : Engine::Camera::Main();
    if (!camera || !scene.Hole || !scene.Level)
        return seen;
    const Engine::Transform& holeT = scene.Hole->GetTransform();
    const Engine::Vector3 hole = holeT.Position();
    seen.Hole = {hole.x, hole.z};
    seen.HoleWidth = 2.f * Scenes::kHoleRadius * holeT.LocalScale().x * 0.95f;
    Level* level = scene.Level->CurrentLevelInstance();
    if (!level)
        return seen;
    const Engine::Vector2 screen = Engine::Input::ScreenSize();
    for (Collectable* c : level->GetGameObject().GetComponentsInChildren<Collectable>()) {
        const Engine::Vector3 p = c->GetTransform().Position();
        if (p.y < kFallingDepth)
            continue;
        const Engine::Vector3 picture = camera->WorldToScreenPoint(p, screen);
        if (picture.z <= 0.f || picture.x < 0.f || picture.y < 0.f || picture.x > screen.x ||
            picture.y > screen.y)
            continue;
        SeenProp prop;
        prop.Id = c;
        prop.Ground = {p.x, p.z};
        prop.Length = Footprint(*c, prop.Axis);
        prop.Fits = prop.Length < seen.HoleWidth;
        seen.Props.push_back(prop);
    }
    return seen;
}

const SeenProp* ChooseProp(const SeenScreen& screen, const PlayerBotModel& model,
                           const void* current, const std::vector<const void*>& skip) {
    std::vector<const SeenProp*> open;
    for (const SeenProp& p : screen.Props)
        if (std::find(skip.begin(), skip.end(), p.Id) == skip.end())
            open.push_back(&p);
    if (open.empty())
        for (const SeenProp& p : screen.Props)
            open.push_back(&p);
    if (open.empty())
        return nullptr;
    for (const SeenProp* p : open)
        if (p->Id == current && p->Fits)
            return p;
    auto nearest = [&](auto&& accept) {
        const SeenProp* best = nullptr;
        for (const SeenProp* p : open)
            if (accept(*p) &&
                (!best || Distance(screen.Hole, p->Ground) < Distance(screen.Hole, best->Ground)))
                best = p;
        return best;
    };
    // Clusters of fitting props: props joined by chains of neighbours within the radius.
    std::vector<std::size_t> group(open.size());
    std::iota(group.begin(), group.end(), 0u);
    auto root = [&](std::size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    const float radius = static_cast<float>(model.ClusterRadius);
    for (std::size_t i = 0; i < open.size(); ++i)
        for (std::size_t j = i + 1; j < open.size(); ++j)
            if (open[i]->Fits && open[j]->Fits &&
                Distance(open[i]->Ground, open[j]->Ground) <= radius)
                group[root(i)] = root(j);
    std::vector<int> members(open.size(), 0);
    for (std::size_t i = 0; i < open.size(); ++i)
        if (open[i]->Fits)
            ++members[root(i)];
    auto indexOf = [&](const SeenProp& p) {
        return static_cast<std::size_t>(std::find(open.begin(), open.end(), &p) - open.begin());
    };
    if (const SeenProp* p = nearest([&](const SeenProp& q) {
            return q.Fits && members[root(indexOf(q))] >= model.ClusterMinProps;
        }))
        return p;
    if (const SeenProp* p = nearest([](const SeenProp& q) { return q.Fits; }))
        return p;
    return nearest([](const SeenProp&) { return true; });
}

double PlayerBot::DrawReaction() const {
    const double ms = _model.ReactionMs + _model.ReactionSpreadMs * Normal();
    return std::clamp(ms, _model.ReactionMinMs, _model.ReactionMaxMs) / 1000.0;
}

float PlayerBot::DrawAimError(float speed) const {
    const double spread = _model.AimErrorDegrees + _model.AimErrorDegreesPerSpeed * speed;
    return std::clamp(static_cast<float>(spread) * Normal(), -90.f, 90.f);
}

Engine::Vector2 PlayerBot::DragTowards(Engine::Vector2 from, Engine::Vector2 to, float holeWidth,
                                       float speed, double reaction) const {
    const Engine::Vector2 delta = to - from;
    const float distance = glm::length(delta);
    if (distance < kArrivedShare * holeWidth || distance < 1e-4f)
        return Engine::Vector2{0.f};
    // Ease off near the prop so as not to pass it before the next look.
    const float reach = _fullSpeed * static_cast<float>(std::max(reaction, 0.05));
    const float length = std::min(1.f, kApproach * distance / reach);
    return Rotated(delta / distance, DrawAimError(speed)) * length;
}

Engine::Vector2 PlayerBot::Wander(float speed, double now) {
    const bool blocked = glm::length(_drag) > 0.5f && speed < kBlockedShare * _fullSpeed;
    if (now >= _headingUntil || blocked || glm::length(_heading) < 0.5f) {
        const float angle = Engine::Random::Range(0.f, 360.f);
        _heading = Rotated({1.f, 0.f}, angle);
        _headingUntil = now + Engine::Random::Range(static_cast<float>(kHeadingMinSeconds),
                                                    static_cast<float>(kHeadingMaxSeconds));
    }
    return _heading;
}

void PlayerBot::Look(const Scenes::GameplaySceneRefs& scene, double now) {
    const SeenScreen screen = LookAtScreen(scene);
    // How fast the hole went since the last look, with the drag held meanwhile.
    if (_seenHole && now > _lastLook) {
        _velocity = (screen.Hole - _lastHole) / static_cast<float>(now - _lastLook);
        const float held = glm::length(_drag);
        const float perDrag = glm::length(_velocity) / std::max(held, 1e-3f);
        if (held > 0.5f && perDrag > kBlockedShare * _fullSpeed)
            _fullSpeed = 0.7f * _fullSpeed + 0.3f * perDrag;
    }
    _seenHole = true;
    _lastHole = screen.Hole;
    _lastLook = now;
    const float speed = glm::length(_velocity);

    const double reaction = DrawReaction();
    // Where the hole will be when this look has turned into a movement: the finger's next drag
    // (the reaction to the previous look) carries it on meanwhile.
    const Engine::Vector2 ahead =
        screen.Hole + _nextDrag * _fullSpeed * static_cast<float>(reaction);
    Engine::Vector2 plan{0.f};
    if (const SeenProp* prop = ChooseProp(screen, _model, _target, _skipped)) {
        if (prop->Id != _target) {
            _target = prop->Id;
            _overTargetSince = -1.0;
            if (Engine::Random::Value() < _model.HesitateChance)
                _stillUntil =
                    now + reaction + _model.HesitateMs / 1000.0 * Engine::Random::Range(0.5f, 1.5f);
        }
        Engine::Vector2 aim = prop->Ground;
        if (prop->Id == _nudged) {
            aim += _nudge;
        } else if (!prop->Fits) {
            // Over its nearer half, so that it tips in rather than bridging the opening.
            const float side = glm::dot(screen.Hole - prop->Ground, prop->Axis);
            aim += prop->Axis * (side >= 0.f ? 0.25f : -0.25f) * prop->Length;
        }
        plan = DragTowards(ahead, aim, screen.HoleWidth, speed, _model.ReactionMs / 1000.0);
        // A prop that stays put under the hole is left for a while; when it comes back to it,
        // it tries another spot on it.
        if (Distance(screen.Hole, aim) < 0.5f * screen.HoleWidth) {
            if (_overTargetSince < 0.0)
                _overTargetSince = now;
            else if (now - _overTargetSince > _model.PatienceSeconds) {
                _nudged = _target;
                _nudge = Rotated({1.f, 0.f}, Engine::Random::Range(0.f, 360.f)) *
                         Engine::Random::Range(0.2f, 0.5f) *
                         std::max(prop->Length, screen.HoleWidth);
                _skipped.push_back(_target);
                if (_skipped.size() > 8)
                    _skipped.erase(_skipped.begin());
                _target = nullptr;
            }
        }
    } else {
        _target = nullptr;
        plan = Wander(speed, now);
    }
    _drag = _nextDrag;
    _nextDrag = plan;
    _nextLookAt = now + reaction;
}

void PlayerBot::Tick(const Scenes::GameplaySceneRefs& scene) {
    Engine::FloatingJoystick* joystick = scene.Joystick;
    if (!joystick || !joystick->GetGameObject().ActiveInHierarchy()) {
        Release();
        return;
    }
    const Engine::Vector2 screen = Engine::Input::ScreenSize();
    if (!_pressed) {
        _pressPoint = screen * 0.5f;
        Engine::Input::QueuePointerDown(kBotFinger, _pressPoint);
        _pressed = true;
        return;
    }
    const double now = Engine::Time::UnscaledTime();
    if (now >= _nextLookAt)
        Look(scene, now);
    const Engine::Vector2 drag = now < _stillUntil ? Engine::Vector2{0.f} : _drag;
    float scale = 1.f;
    if (Engine::RectTransform* rect = joystick->GetComponent<Engine::RectTransform>())
        if (Engine::Canvas* canvas = rect->GetCanvas())
            scale = canvas->ScaleFactor(screen);
    const float reach = joystick->Radius() * scale * kDragFraction;
    Engine::Input::QueuePointerMove(kBotFinger, _pressPoint + drag * reach);
}

void PlayerBot::Release() {
    if (_pressed)
        Engine::Input::QueuePointerUp(kBotFinger, _pressPoint);
    _pressed = false;
    _drag = _nextDrag = Engine::Vector2{0.f};
    _nextLookAt = 0.0;
    _stillUntil = 0.0;
    _seenHole = false;
    _velocity = Engine::Vector2{0.f};
    _target = nullptr;
    _overTargetSince = -1.0;
    _skipped.clear();
    _nudged = nullptr;
    _headingUntil = 0.0;
}

}  // namespace Gulpa::App
