/*
 * Keeps the list of registered scenes and decides which one the world should load next. Load
 * requests only record a build index or queue an operation; NextLoad turns them into an index to
 * load, and OnLoaded afterwards completes the queued operation. The SceneManager functions check
 * the index or name first, then forward to the registry of the current World.
 */
#include "Engine/Scenes/SceneManager.h"

#include <string>

#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"

namespace Engine {

// The index is the position in the list, which only grows until Clear, so it stays valid until
// then.
int SceneRegistry::Register(std::string name, Builder build) {
    _scenes.push_back({std::move(name), std::move(build)});
    return static_cast<int>(_scenes.size()) - 1;
}

int SceneRegistry::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

const std::string& SceneRegistry::NameOf(int buildIndex) const {
    // Static, so that the reference returned for an index out of range stays valid.
    static const std::string none;
    if (buildIndex < 0 || buildIndex >= Count())
        return none;
    return _scenes[static_cast<std::size_t>(buildIndex)].Name;
}

void SceneRegistry::Build(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= Count())
        return;
    const Builder& build = _scenes[static_cast<std::size_t>(buildIndex)].Build;
    if (build)
        build();
}

void SceneRegistry::RequestLoad(int buildIndex) {
    // There is one slot: a further request before NextLoad takes it replaces this one.
    _pendingLoad = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneRegistry::RequestLoadAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->_buildIndex = buildIndex;
    op->_framesLeft = _asyncFrames;
    op->_framesTotal = _asyncFrames;
    _async.push_back(op);
    return op;
}

int SceneRegistry::NextLoad() {
    // A direct load goes first, and the queued operation makes no progress in that call.
    if (_pendingLoad >= 0) {
        const int index = _pendingLoad;
        _pendingLoad = -1;
        return index;
    }
    if (_async.empty())
        return -1;
    AsyncOperation& op = *_async.front();  // one asynchronous load at a time, in request order
    if (op._framesLeft > 0)
        --op._framesLeft;
    // With the default of 5 frames, successive calls give 0.18, 0.36, 0.54, 0.72 and 0.9, and the
    // fifth returns the index if activation is allowed. Otherwise the operation stays at the front
    // and holds back those behind it.
    op._progress = 0.9f * static_cast<float>(op._framesTotal - op._framesLeft) /
                   static_cast<float>(op._framesTotal);
    if (op._framesLeft > 0 || !op.AllowSceneActivation)
        return -1;
    return op._buildIndex;
}

void SceneRegistry::OnLoaded(int buildIndex) {
    // A direct load may finish while operations are queued, so the front one is completed only if
    // it has this index and no frames left.
    if (_async.empty() || _async.front()->_buildIndex != buildIndex ||
        _async.front()->_framesLeft > 0)
        return;
    _async.front()->_progress = 1.f;
    _async.front()->_done = true;
    _async.erase(_async.begin());
}

void SceneRegistry::Clear() {
    _scenes.clear();
    _pendingLoad = -1;
    _async.clear();
}

int SceneManager::Register(std::string name, SceneRegistry::Builder build) {
    return World::Current().Scenes().Register(std::move(name), std::move(build));
}

SceneInfo SceneManager::GetActiveScene() {
    World& world = World::Current();
    const int index = world.ActiveSceneIndex();
    return {world.Scenes().NameOf(index), index};
}

int SceneManager::SceneCountInBuildSettings() {
    return World::Current().Scenes().Count();
}

namespace {

bool CheckIndex(int buildIndex) {
    if (buildIndex >= 0 && buildIndex < World::Current().Scenes().Count())
        return true;
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it is not in the build");
    return false;
}

int IndexOfName(const std::string& name) {
    const int index = World::Current().Scenes().IndexOf(name);
    if (index < 0)
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build");
    return index;
}

}  // namespace

void SceneManager::LoadScene(int buildIndex) {
    if (CheckIndex(buildIndex))
        World::Current().Scenes().RequestLoad(buildIndex);
}

void SceneManager::LoadScene(const std::string& name) {
    const int index = IndexOfName(name);
    // IndexOfName has already logged a miss; passing -1 on would log a second error.
    if (index >= 0)
        LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!CheckIndex(buildIndex))
        return nullptr;
    return World::Current().Scenes().RequestLoadAsync(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    const int index = IndexOfName(name);
    return index >= 0 ? LoadSceneAsync(index) : nullptr;
}

}  // namespace Engine
