#pragma once
// The running world: the objects of the loaded scenes, the clock and game time, and the frame
// loop that drives every component. Exactly one World exists at a time (World::Current()); the
// static facades (Time, SceneManager, Instantiate, Destroy, ...) act on it.
//
// One frame, in order:
//   1. time: real and game deltas from the clock; a requested time scale takes effect; then, on a
//      simulated clock, the outside services' deliveries that are due (run on their worker)
//   2. input
//   3. Start of components enabled since the last frame
//   4. fixed steps of FixedDeltaTime game time: FixedUpdate, then the physics step
//   5. Start of components enabled during the fixed steps, then Update
//   6. delayed calls by name, then routines whose waits have ended
//   7. tweens
//   8. LateUpdate
//   9. destruction of objects whose destroy is due
//  10. rendering
//  11. end-of-frame routines, then destruction again (for what they destroyed)
//  12. main-thread queue
//  13. scene loads requested during the frame
// Activation and deactivation run OnEnable/OnDisable depth first: an object's components in the
// order they were added, then its children in order.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/FramePhase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Device/LowMemoryWarning.h"
#include "Engine/Loop/DeliverySchedule.h"
#include "Engine/Loop/MainThreadQueue.h"
#include "Engine/Loop/RealTimePace.h"
#include "Engine/Routines/RoutineScheduler.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Time/Clock.h"
#include "Engine/Time/Time.h"
#include "Engine/Tween/TweenManager.h"

namespace Engine {

class Component;

class World {
public:
    explicit World(std::unique_ptr<Clock> clock = std::make_unique<SimulatedClock>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool Exists();

    // Runs one frame at the clock's present time.
    void RunFrame();
    // Simulated clocks: advance by one frame of the target frame rate (or by seconds), then run a
    // frame. System clocks: wait for the next frame's time, then run it.
    void Step();
    void Step(double seconds);
    void RunFrames(int frames);
    // Steps frames until the clock has advanced by at least seconds.
    void RunFor(double seconds);
    double FrameInterval() const;

    Clock& GetClock() { return *_clock; }
    SimulatedClock* GetSimulatedClock();
    TimeState& GetTime() { return _time; }
    double RealtimeSinceStartup() const { return _clock->Now() - _startClock; }
    RoutineScheduler& Routines() { return _routines; }
    TweenManager& Tweens() { return _tweens; }
    MainThreadQueue& MainThread() { return *_mainThread; }
    // The queue stays valid for threads that outlive the world.
    std::shared_ptr<MainThreadQueue> SharedMainThread() { return _mainThread; }
    // Where outside-service stand-ins schedule their events; shut down with the world.
    std::shared_ptr<DeliverySchedule> SharedDeliveries() { return _deliveries; }
    SceneRegistry& Scenes() { return _scenes; }
    // The device's low-memory warning, polled once a frame after the main-thread queue.
    LowMemoryWarning& LowMemory() { return _lowMemory; }
    // Held by real input and output in flight (see RealTimePace); shared with worker threads.
    std::shared_ptr<RealTimePace> SharedPace() { return _pace; }
    // Whether a held pace slows Step down to real time on a simulated clock (on by default;
    // tests of behaviour that must not depend on the network switch it off).
    void SetRealTimePacing(bool on) { _pacing = on; }

    void SetInputStage(std::function<void()> stage) { _inputStage = std::move(stage); }
    void SetPhysicsStep(std::function<void(float)> step) { _physicsStep = std::move(step); }
    void SetRenderStage(std::function<void()> stage) { _renderStage = std::move(stage); }

    // Application events, sent to every active and enabled component.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    void Quit();
    bool QuitRequested() const { return _quitRequested; }

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent);
    GameObject* InstantiateTemplate(const Template& t, Transform* parent);
    void RequestDestroy(Object& object, float delay);
    void DestroyImmediate(GameObject& object) {
        if (_batchDepth > 0)
            RequestDestroy(object, 0.f);  // inside another destruction's callbacks
        else
            DestroyObjectNow(object);
    }
    void MarkPersistent(GameObject& object);
    void Reparent(GameObject& object, Transform* parent, bool worldPositionStays);
    void SetActive(GameObject& object, bool active);
    void SetComponentEnabled(Component& component, bool enabled);
    void AttachComponent(GameObject& object, std::unique_ptr<Component> component);
    // Roots of every loaded scene and of the persistent objects, in order.
    std::vector<GameObject*> Roots() const;
    std::size_t RootIndex(const GameObject& root) const;
    void SetRootIndex(GameObject& root, std::size_t index);
    std::size_t ObjectCount() const;
    std::size_t LiveComponentCount() const;
    // Visits every object, depth first, active or not.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;

    // Scene loading (used by SceneManager).
    void LoadSceneNow(int buildIndex);
    int ActiveSceneIndex() const { return _activeScene; }

private:
    struct PendingDestroy {
        Object* Target;
        std::shared_ptr<const bool> Alive;
        double Due;
    };

    void BeginFrameTime();
    void RunPendingStarts();
    void ForgetPendingStart(Component& c);
    void RunFixedSteps();
    void RunUpdates();
    void RunLateUpdates();
    void CompactLive();
    void ProcessDestroyQueue();

    void RefreshComponent(Component& c);
    void UpdateHierarchyActivity(GameObject& object);
    void AwakenTree(GameObject& root);
    void BeginConstruction() { ++_constructionDepth; }
    void EndConstruction(GameObject* root);
    void DestroyObjectNow(GameObject& object);
    void DestroyObjectsNow(const std::vector<GameObject*>& objects);
    void DestroyComponentNow(Component& component);
    void DisableForDestruction(GameObject& object);
    void NotifyDestroyed(GameObject& object);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void AddLive(Component& c);
    void RemoveLive(Component& c);
    template <FramePhase P>
    void RunPhase();

    static World* _current;

    std::unique_ptr<Clock> _clock;
    TimeState _time;
    double _lastFrameClock = 0.0;
    double _startClock = 0.0;
    RoutineScheduler _routines;
    TweenManager _tweens;
    std::shared_ptr<MainThreadQueue> _mainThread;
    LowMemoryWarning _lowMemory;
    std::shared_ptr<DeliverySchedule> _deliveries;
    std::shared_ptr<RealTimePace> _pace = std::make_shared<RealTimePace>();
    bool _pacing = true;
    std::chrono::steady_clock::time_point _lastStepReal = std::chrono::steady_clock::now();
    SceneRegistry _scenes;

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _live;
    std::size_t _liveHoles = 0;
    // The live components each phase calls, in the order of _live; those that keep a phase's empty
    // default are left out of it after their first call.
    struct PhaseList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    std::array<PhaseList, kFramePhases> _phases;
    std::vector<Component*> _pendingStart;
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<Ref<GameObject>> _pendingAwaken;
    int _constructionDepth = 0;
    int _batchDepth = 0;
    int _activeScene = -1;
    bool _quitRequested = false;

    std::function<void()> _inputStage;
    std::function<void(float)> _physicsStep;
    std::function<void()> _renderStage;

    friend class Time;
};

}  // namespace Engine
