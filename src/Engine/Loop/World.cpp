/*
 * Drives the one running world: Step advances or awaits the clock, then RunFrame takes objects and
 * components through the stages of a frame in a fixed order. Changes of activity end in
 * RefreshComponent, which calls Awake, OnEnable and OnDisable and keeps the live, phase and start
 * lists in step. Components that leave are nulled in those lists, not erased, so that loops under
 * way keep their indices; CompactLive closes the gaps late in the frame. Destroy only queues its
 * target, and the queue is worked off at two stages of the frame.
 */
#include "Engine/Loop/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <thread>

#include "Engine/Core/Component.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/Application.h"

namespace Engine {

World* World::_current = nullptr;

namespace {
// Negative, so that it cannot equal the index of a scene loaded by RunFrame, which accepts only 0
// and above.
constexpr int kPersistentScene = -2;
// Slack in seconds for sums of frame steps that end a hair short; without it RunFor, a fixed step
// or a delayed destruction could come out one frame off.
constexpr double kTimeEpsilon = 1e-6;
// Belongs to the process and not to a world, so a rate that was set carries over to the next
// World.
int targetFrameRate = -1;
}  // namespace

// The delivery schedule reads the clock while it is constructed, so _clock must not be null and
// must stay declared before _deliveries.
World::World(std::unique_ptr<Clock> clock)
    : _clock(std::move(clock)),
      _routines(_time),
      _mainThread(std::make_shared<MainThreadQueue>()),
      _deliveries(std::make_shared<DeliverySchedule>(*_clock)) {
    assert(!_current && "only one World at a time");
    _current = this;
    _startClock = _lastFrameClock = _clock->Now();
}

World::~World() {
    // Channels held elsewhere can keep the schedule alive after the world has taken its clock
    // along; once shut down, the schedule no longer reads that clock.
    _deliveries->Shutdown();  // no service event reaches the world once it is going
    // Everything is destroyed with its callbacks: the scene's objects, then the persistent ones.
    while (!_roots.empty()) {
        // Collected afresh each round, because OnDestroy may create new roots. Persistent roots go
        // only in a round that finds no scene root.
        std::vector<GameObject*> sceneRoots, persistentRoots;
        for (auto& root : _roots)
            (root->_sceneHandle == kPersistentScene ? persistentRoots : sceneRoots)
                .push_back(root.get());
        DestroyObjectsNow(sceneRoots.empty() ? persistentRoots : sceneRoots);
    }
    _routines.Clear();
    _tweens.Clear();
    // Cleared only after the callbacks above, which may still call World::Current.
    _current = nullptr;
}

World& World::Current() {
    assert(_current && "no World exists");
    return *_current;
}

bool World::Exists() {
    return _current != nullptr;
}

SimulatedClock* World::GetSimulatedClock() {
    return dynamic_cast<SimulatedClock*>(_clock.get());
}

double World::FrameInterval() const {
    // Zero and negative rates both fall back to 60, an interval of 1/60 s.
    const int rate = targetFrameRate > 0 ? targetFrameRate : 60;
    return 1.0 / rate;
}

void World::Step() {
    Step(FrameInterval());
}

void World::Step(double seconds) {
    if (SimulatedClock* sim = GetSimulatedClock()) {
        // Real I/O in flight: the simulated clock advances no faster than real time.
        using Steady = std::chrono::steady_clock;
        const auto step =
            std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
        // If the last step was at real time 10.000 s and this one covers 0.020 s, the thread
        // sleeps until 10.020, or not at all when that has passed. The time is noted on unheld
        // steps too, so a hold taken later is measured from the latest step.
        if (_pacing && _pace->Held())
            std::this_thread::sleep_until(_lastStepReal + step);
        _lastStepReal = std::chrono::steady_clock::now();
        sim->Advance(seconds);
    } else {
        // Counted from the previous frame's reading and not from now, so the time that frame spent
        // working is part of the interval.
        _clock->WaitUntil(_lastFrameClock + seconds);
    }
    RunFrame();
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

void World::RunFor(double seconds) {
    // One second at 60 frames per second is meant to be 60 steps. Should their sum end at
    // 0.9999999, the loop still stops there instead of running a 61st.
    const double end = _clock->Now() + seconds - kTimeEpsilon;
    while (_clock->Now() < end)
        Step();
}

// ---- the frame ---------------------------------------------------------------------------------

void World::RunFrame() {
    BeginFrameTime();
    _deliveries->DeliverDue();
    if (_inputStage)
        _inputStage();
    RunPendingStarts();
    RunFixedSteps();
    // Components enabled during the fixed steps get their Start here, in time for this frame's
    // Update; RunPhase passes over those not started.
    RunPendingStarts();
    RunUpdates();
    _routines.ResumeAfterUpdate();
    _tweens.Update(static_cast<float>(_time.DeltaTime),
                   static_cast<float>(_time.UnscaledDeltaTime));
    RunLateUpdates();
    ProcessDestroyQueue();
    if (_renderStage)
        _renderStage();
    _routines.ResumeEndOfFrame();
    // A second pass for what the render stage and the end-of-frame routines asked to destroy.
    ProcessDestroyQueue();
    _mainThread->Drain();
    _lowMemory.Poll(_clock->Now());
    // Placed where no phase is walking the lists, since closing gaps shifts the indices.
    CompactLive();
    // A scene change comes last, so no later stage of this frame meets a half-replaced set of
    // objects.
    const int load = _scenes.NextLoad();
    if (load >= 0)
        LoadSceneNow(load);
}

void World::BeginFrameTime() {
    const double now = _clock->Now();
    const double unscaled = std::max(0.0, now - _lastFrameClock);
    _lastFrameClock = now;
    // Taken over once per frame: a scale requested in mid-frame applies from the next one, and all
    // stages of a frame see the same value.
    _time.TimeScale = _time.RequestedTimeScale;
    _time.UnscaledDeltaTime = unscaled;
    _time.UnscaledTime += unscaled;
    // The cap comes before the scale. If the maximum were 0.1 s, a stall of 2 s at scale 0.5 would
    // move game time by 0.05 s, while UnscaledTime gets the full 2 s.
    _time.DeltaTime = std::min(unscaled, _time.MaximumDeltaTime) * _time.TimeScale;
    _time.GameTime += _time.DeltaTime;
    _time.RealtimeSinceStartup = now - _startClock;
    ++_time.FrameCount;
}

void World::RunPendingStarts() {
    // Walked by index with the size read anew, because Start may enable components that append
    // themselves; those are started in this same pass.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        if (!c)
            continue;
        c->_startQueued = false;
        if (!c->_live || c->_started)
            continue;  // queued again when it is next enabled
        // Set before the call, so that a Start which disables and re-enables its own component
        // does not queue it a second time.
        c->_started = true;
        c->Start();
    }
    _pendingStart.clear();
}

void World::ForgetPendingStart(Component& c) {
    // The slot is compared as well as the index, since the list may have been cleared and refilled
    // after the index was stored.
    if (c._startQueued && c._startIndex < _pendingStart.size() &&
        _pendingStart[c._startIndex] == &c)
        _pendingStart[c._startIndex] = nullptr;
    c._startQueued = false;
}

void World::RunFixedSteps() {
    const double step = _time.FixedDeltaTime;
    if (step <= 0.0)
        return;
    _time.FixedAccumulator += _time.DeltaTime;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried into the next
    // frame.
    while (_time.FixedAccumulator + kTimeEpsilon >= step) {
        _time.FixedAccumulator -= step;
        _time.FixedTime += step;
        _time.InFixedStep = true;
        RunPhase<FramePhase::Fixed>();
        if (_physicsStep)
            _physicsStep(static_cast<float>(step));
        _time.InFixedStep = false;
    }
    // The tolerance can let a step run slightly early and leave a tiny negative rest, which is
    // dropped here.
    if (_time.FixedAccumulator < 0.0)
        _time.FixedAccumulator = 0.0;
}

void World::RunUpdates() {
    RunPhase<FramePhase::Update>();
}

void World::RunLateUpdates() {
    RunPhase<FramePhase::Late>();
}

// Calls the phase on the components live when it began. One that was called and kept the empty
// default leaves the list; the entry is read again after the call since the call may destroy it.
template <FramePhase P>
void World::RunPhase() {
    PhaseList& phase = _phases[static_cast<std::size_t>(P)];
    // Components enabled by the calls below are appended past this count and wait for the next run
    // of the phase. The vector may reallocate meanwhile, hence indices and no iterators.
    const std::size_t count = phase.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = phase.items[i];
        if (!c || !c->_started)
            continue;
        if constexpr (P == FramePhase::Fixed)
            c->FixedUpdate();
        else if constexpr (P == FramePhase::Update)
            c->Update();
        else
            c->LateUpdate();
        // The slot is tested before c is touched: if the call removed the component, RemoveLive
        // has nulled the slot and c may already be freed.
        if (phase.items[i] == c && (c->_idlePhases & PhaseBit(P))) {
            phase.items[i] = nullptr;
            ++phase.holes;
        }
    }
}

void World::AddLive(Component& c) {
    c._liveIndex = _live.size();
    _live.push_back(&c);
    for (std::size_t p = 0; p < kFramePhases; ++p) {
        // A phase once found idle is not entered again when the component is disabled and later
        // re-enabled.
        if (c._idlePhases & PhaseBit(static_cast<FramePhase>(p)))
            continue;
        c._phaseIndex[p] = _phases[p].items.size();
        _phases[p].items.push_back(&c);
    }
}

void World::RemoveLive(Component& c) {
    if (c._liveIndex < _live.size() && _live[c._liveIndex] == &c) {
        _live[c._liveIndex] = nullptr;
        ++_liveHoles;
    }
    for (std::size_t p = 0; p < kFramePhases; ++p) {
        auto& items = _phases[p].items;
        // The identity test matters because a component that left a phase as idle keeps its old
        // index, which after compaction can be another component's slot.
        if (c._phaseIndex[p] < items.size() && items[c._phaseIndex[p]] == &c) {
            items[c._phaseIndex[p]] = nullptr;
            ++_phases[p].holes;
        }
    }
}

void World::CompactLive() {
    if (_liveHoles > 0) {
        std::erase(_live, nullptr);
        for (std::size_t i = 0; i < _live.size(); ++i)
            _live[i]->_liveIndex = i;
        _liveHoles = 0;
    }
    for (std::size_t p = 0; p < kFramePhases; ++p) {
        PhaseList& phase = _phases[p];
        if (phase.holes == 0)
            continue;
        std::erase(phase.items, nullptr);
        // Stored indices must match the new positions, or RemoveLive would miss its entry and
        // leave a dangling pointer in the list.
        for (std::size_t i = 0; i < phase.items.size(); ++i)
            phase.items[i]->_phaseIndex[p] = i;
        phase.holes = 0;
    }
}

// ---- lifecycle --------------------------------------------------------------------------------

void World::RefreshComponent(Component& c) {
    // While a tree is being built nothing is awakened or enabled; EndConstruction makes up for it
    // through AwakenTree.
    if (c._destroyed || _constructionDepth > 0)
        return;
    GameObject& object = *c._gameObject;
    if (object._activeInHierarchy && !c._awoken) {
        // Marked first, so that an Awake which changes activity and comes back here is not called
        // twice.
        c._awoken = true;
        c.Awake();
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object.
    const bool wanted = object._activeInHierarchy && c._enabled && !c._destroyed;
    if (wanted && !c._live) {
        c._live = true;
        AddLive(c);
        if (!c._started && !c._startQueued) {
            c._startQueued = true;
            c._startIndex = _pendingStart.size();
            _pendingStart.push_back(&c);
        }
        // The flag and lists are settled before the callback, so an OnEnable that disables its own
        // component finds it live and gets the matching OnDisable.
        c.OnEnable();
    } else if (!wanted && c._live) {
        c._live = false;
        RemoveLive(c);
        c.OnDisable();
    }
}

void World::UpdateHierarchyActivity(GameObject& object) {
    const Transform* parent = object._transform.Parent();
    const bool active =
        object._activeSelf && (parent ? parent->GetGameObject()._activeInHierarchy : true);
    if (object._activeInHierarchy == active)
        return;  // nothing below changes either
    object._activeInHierarchy = active;
    // Callbacks may add or remove components, so the loops run over a copy; the children below are
    // copied for the same reason.
    std::vector<Component*> components;
    components.reserve(object._components.size());
    for (auto& c : object._components)
        components.push_back(c.get());
    for (Component* c : components)
        RefreshComponent(*c);
    // Deactivating the object stops its components' routines, whereas SetComponentEnabled leaves
    // them running.
    if (!object._activeInHierarchy && _constructionDepth == 0)
        for (Component* c : components)
            _routines.StopAll(*c);
    std::vector<GameObject*> children;
    for (auto& child : object._transform._children)
        children.push_back(child.get());
    for (GameObject* child : children)
        UpdateHierarchyActivity(*child);
}

void World::AwakenTree(GameObject& root) {
    std::vector<Component*> components;
    for (auto& c : root._components)
        components.push_back(c.get());
    for (Component* c : components)
        RefreshComponent(*c);
    std::vector<GameObject*> children;
    for (auto& child : root._transform._children)
        children.push_back(child.get());
    for (GameObject* child : children)
        AwakenTree(*child);
}

void World::EndConstruction(GameObject* root) {
    // A nested root is entered before the outer one, so it awakens first; when the outer tree is
    // walked later, RefreshComponent finds nothing left to do for it.
    if (root)
        _pendingAwaken.emplace_back(root);
    if (--_constructionDepth > 0)
        return;
    std::vector<Ref<GameObject>> trees;
    // Swapped out before any Awake runs, because an Awake may instantiate a template and come
    // through here itself.
    trees.swap(_pendingAwaken);
    for (auto& tree : trees)
        if (GameObject* t = tree.Get())
            AwakenTree(*t);
}

void World::SetActive(GameObject& object, bool active) {
    if (object._activeSelf == active)
        return;
    object._activeSelf = active;
    UpdateHierarchyActivity(object);
}

void World::SetComponentEnabled(Component& component, bool enabled) {
    if (component._enabled == enabled)
        return;
    component._enabled = enabled;
    RefreshComponent(component);
}

void World::AttachComponent(GameObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = &object;
    c.SetName(object.Name());
    // Ownership passes before the refresh, so that Awake already finds the component on its
    // object.
    object._components.push_back(std::move(component));
    RefreshComponent(c);
}

void World::SetApplicationPaused(bool paused) {
    // OnApplicationPause may enable components and so grow _live; the copy keeps this loop steady,
    // and the flag skips those an earlier callback disabled.
    std::vector<Component*> live(_live);
    for (Component* c : live)
        if (c && c->_live)
            c->OnApplicationPause(paused);
}

void World::SetApplicationFocused(bool focused) {
    std::vector<Component*> live(_live);
    for (Component* c : live)
        if (c && c->_live)
            c->OnApplicationFocus(focused);
}

void World::Quit() {
    if (_quitRequested)
        return;
    // Raised before the callbacks, so a Quit from inside OnApplicationQuit returns at once.
    _quitRequested = true;
    std::vector<Component*> live(_live);
    for (Component* c : live)
        if (c && c->_live)
            c->OnApplicationQuit();
}

// ---- objects ------------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* object = owned.get();
    // An object has one owner, its parent's _children or _roots, and _parent must agree with it:
    // Detach looks in the list that _parent points to.
    if (parent) {
        object->_transform._parent = parent;
        object->_sceneHandle = parent->GetGameObject()._sceneHandle;
        parent->_children.push_back(std::move(owned));
    } else {
        object->_sceneHandle = _activeScene;
        _roots.push_back(std::move(owned));
    }
    object->_activeInHierarchy = parent ? parent->GetGameObject()._activeInHierarchy : true;
    return object;
}

GameObject* World::InstantiateTemplate(const Template& t, Transform* parent) {
    // Holds back Awake until Build has filled the tree, so that components awaken with their
    // siblings and children in place.
    BeginConstruction();
    GameObject* root = CreateObject(t.Name, parent);
    if (t.Build)
        t.Build(*root);
    EndConstruction(root);
    return root;
}

std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    // The caller must keep the returned pointer, since dropping it frees the whole subtree.
    // _parent is left as it was.
    auto& owners = object._transform._parent ? object._transform._parent->_children : _roots;
    auto it = std::find_if(owners.begin(), owners.end(),
                           [&](const auto& p) { return p.get() == &object; });
    if (it == owners.end())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    owners.erase(it);
    return owned;
}

void World::Reparent(GameObject& object, Transform* parent, bool worldPositionStays) {
    Transform& t = object._transform;
    if (t._parent == parent || (parent && parent->IsChildOf(t)))
        return;
    // World values are read while the old parent still applies, because they are derived from it.
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    std::unique_ptr<GameObject> owned = Detach(object);
    if (!owned)
        return;
    t._parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(owned));
        object._sceneHandle = parent->GetGameObject()._sceneHandle;
    } else {
        _roots.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.f);
        t._localPosition = parent ? parent->InverseTransformPoint(position) : position;
        t._localRotation = parent ? glm::inverse(parent->Rotation()) * rotation : rotation;
        // A world scale of 6 under a parent scale of 2 gives a local 3; the lower bound avoids a
        // division by zero.
        t._localScale = scale / glm::max(parentScale, Vector3(1e-12f));
    }
    t.MarkChanged();
    UpdateHierarchyActivity(object);
}

void World::MarkPersistent(GameObject& object) {
    if (object._transform._parent) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects");
        return;
    }
    // Marking the root is enough to keep its subtree, since LoadSceneNow looks only at the handles
    // of roots.
    object._sceneHandle = kPersistentScene;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& r : _roots)
        roots.push_back(r.get());
    return roots;
}

std::size_t World::RootIndex(const GameObject& root) const {
    for (std::size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i].get() == &root)
            return i;
    return 0;
}

void World::SetRootIndex(GameObject& root, std::size_t index) {
    std::unique_ptr<GameObject> owned = Detach(root);
    if (!owned)
        return;
    // The index counts positions after the root has been taken out: moving A of A, B, C to 2 gives
    // B, C, A. Larger values mean the end.
    index = std::min(index, _roots.size());
    _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

// Visits a parent before its children, inactive objects included. It walks the owning lists
// directly, so visit must not create, destroy or move objects.
void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (auto& child : o._transform._children)
            walk(*child);
    };
    for (const auto& root : _roots)
        walk(*root);
}

std::size_t World::ObjectCount() const {
    std::size_t count = 0;
    ForEachObject([&](GameObject&) { ++count; });
    return count;
}

std::size_t World::LiveComponentCount() const {
    return _live.size() - _liveHoles;
}

// ---- destruction
// ----------------------------------------------------------------------------------

void World::RequestDestroy(Object& object, float delay) {
    // The due time is in game time, so a delay stands still at time scale 0; a negative delay
    // counts as 0. The token lets the queue recognise a target that died earlier, for example
    // through a second request.
    object._destroyRequested = true;
    _destroyQueue.push_back(
        {&object, object.LifeToken(), _time.GameTime + std::max(0.0, static_cast<double>(delay))});
}

void World::ProcessDestroyQueue() {
    bool destroyedAny = true;
    while (destroyedAny) {  // OnDestroy may destroy more
        destroyedAny = false;
        for (std::size_t i = 0; i < _destroyQueue.size();) {
            // Copied here and erased below before the target is destroyed, because callbacks may
            // queue more and move the vector's storage.
            PendingDestroy entry = _destroyQueue[i];
            if (!*entry.Alive) {
                _destroyQueue.erase(_destroyQueue.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (_time.GameTime + kTimeEpsilon < entry.Due) {
                ++i;
                continue;
            }
            _destroyQueue.erase(_destroyQueue.begin() + static_cast<std::ptrdiff_t>(i));
            if (auto* object = dynamic_cast<GameObject*>(entry.Target))
                DestroyObjectNow(*object);
            else if (auto* component = dynamic_cast<Component*>(entry.Target))
                DestroyComponentNow(*component);
            destroyedAny = true;
        }
    }
}

void World::DisableForDestruction(GameObject& object) {
    object._destroyRequested = true;
    if (object._activeInHierarchy) {
        // Deactivate the subtree as a whole: OnDisable runs down it, routines stop.
        object._activeSelf = false;
        UpdateHierarchyActivity(object);
    }
    for (auto& child : object._transform._children)
        child->_destroyRequested = true;
}

void World::NotifyDestroyed(GameObject& object) {
    std::vector<Component*> components;
    for (auto& c : object._components)
        components.push_back(c.get());
    for (Component* c : components) {
        if (c->_destroyed)
            continue;
        _routines.StopAll(*c);
        _routines.CancelInvoke(*c, nullptr);
        ForgetPendingStart(*c);
        // Set before OnDestroy, so that RefreshComponent ignores the component if the callback
        // changes its activity.
        c->_destroyed = true;
        if (c->_awoken)
            c->OnDestroy();
        // Repeated because OnDestroy may have started a routine, which would otherwise outlive the
        // component.
        _routines.StopAll(*c);
        c->MarkDead();
    }
    std::vector<GameObject*> children;
    for (auto& child : object._transform._children)
        children.push_back(child.get());
    for (GameObject* child : children)
        NotifyDestroyed(*child);
    object.MarkDead();
}

void World::DestroyObjectNow(GameObject& object) {
    DestroyObjectsNow({&object});
}

void World::DestroyObjectsNow(const std::vector<GameObject*>& objects) {
    // In three passes, so that no OnDisable or OnDestroy meets an object already freed: a scene's
    // components hold references across its roots. Immediate destructions asked for meanwhile
    // wait for the frame's destroy stage. The objects are roots, or one object and no other.
    std::vector<Ref<GameObject>> doomed(objects.begin(), objects.end());
    ++_batchDepth;
    for (auto& o : doomed)
        if (GameObject* object = o.Get())
            DisableForDestruction(*object);
    for (auto& o : doomed)
        if (GameObject* object = o.Get())
            NotifyDestroyed(*object);
    --_batchDepth;
    for (GameObject* object : objects) {
        std::unique_ptr<GameObject> owned = Detach(*object);  // freed here, with its subtree
    }
}

void World::DestroyComponentNow(Component& c) {
    if (c._destroyed)
        return;
    GameObject& object = *c._gameObject;
    if (c._live) {
        c._live = false;
        // Nulls the list slots before the component is freed; ForgetPendingStart below does the
        // same for a Start still queued.
        RemoveLive(c);
        c.OnDisable();
    }
    _routines.StopAll(c);
    _routines.CancelInvoke(c, nullptr);
    ForgetPendingStart(c);
    c._destroyed = true;
    if (c._awoken)
        c.OnDestroy();
    _routines.StopAll(c);
    c.MarkDead();
    auto& list = object._components;
    // Frees the component, so c must not be used after this line.
    std::erase_if(list, [&](const auto& p) { return p.get() == &c; });
}

// ---- scenes
// ---------------------------------------------------------------------------------------

void World::LoadSceneNow(int buildIndex) {
    std::vector<GameObject*> doomed;
    for (auto& root : _roots)
        if (root->_sceneHandle != kPersistentScene)
            doomed.push_back(root.get());
    DestroyObjectsNow(doomed);
    // Set before Build, since CreateObject stamps new roots with the active scene.
    _activeScene = buildIndex;
    // Persistent roots come before this position. With two left and three built, roots 2 to 4 are
    // queued to awaken, and they do so only once the whole scene stands.
    const std::size_t firstNew = _roots.size();
    BeginConstruction();
    _scenes.Build(buildIndex);
    for (std::size_t i = firstNew; i < _roots.size(); ++i)
        _pendingAwaken.emplace_back(_roots[i].get());
    EndConstruction(nullptr);
    _scenes.OnLoaded(buildIndex);
}

// ---- facades
// ----------------------------------------------------------------------------------------

GameObject* Instantiate(const Template& t, Transform* parent) {
    return World::Current().InstantiateTemplate(t, parent);
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    World& world = World::Current();
    // The captures by reference hold because InstantiateTemplate runs Build before it returns. The
    // pose is set first, so Build and the later Awake find the root in place.
    Template placed{t.Name, [&](GameObject& root) {
                        root.GetTransform().SetPositionAndRotation(position, rotation);
                        if (t.Build)
                            t.Build(root);
                    }};
    return world.InstantiateTemplate(placed, parent);
}

void Destroy(GameObject* object, float delay) {
    if (object)
        World::Current().RequestDestroy(*object, delay);
}

void Destroy(Component* component, float delay) {
    if (component)
        World::Current().RequestDestroy(*component, delay);
}

void DestroyImmediate(GameObject* object) {
    if (object)
        World::Current().DestroyImmediate(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object)
        World::Current().MarkPersistent(*object);
}

int Application::TargetFrameRate() {
    return targetFrameRate;
}
void Application::SetTargetFrameRate(int rate) {
    // FrameInterval reads the rate on each call, so a change applies from the next Step without an
    // explicit duration.
    targetFrameRate = rate;
}

}  // namespace Engine
