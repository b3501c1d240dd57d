#pragma once
// Scenes are built by registered builders: a builder creates the scene's objects (Awake and
// OnEnable run once it has returned). Registration order gives the build index. Loading a scene
// destroys every object that is not persistent, then builds the new one; it happens at the end of
// the frame in which it was requested. An asynchronous load reports progress over a few frames
// first (up to 0.9 while loading, 1 when done).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct SceneInfo {
    std::string Name;
    int BuildIndex = -1;
    bool IsValid() const { return BuildIndex >= 0; }
};

class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // While false, the load stops at 0.9 and waits.
    bool AllowSceneActivation = true;

private:
    friend class SceneRegistry;
    int _buildIndex = -1;
    int _framesLeft = 0;
    int _framesTotal = 1;
    float _progress = 0.f;
    bool _done = false;
};

class SceneRegistry {
public:
    using Builder = std::function<void()>;

    int Register(std::string name, Builder build);
    int IndexOf(const std::string& name) const;  // -1 when unknown
    int Count() const { return static_cast<int>(_scenes.size()); }
    const std::string& NameOf(int buildIndex) const;
    void Build(int buildIndex) const;

    void RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(int buildIndex);
    // Called once per frame by the world; returns the build index to load now, or -1.
    int NextLoad();
    void OnLoaded(int buildIndex);
    void Clear();
    void SetAsyncLoadFrames(int frames) { _asyncFrames = frames < 1 ? 1 : frames; }

private:
    struct Entry {
        std::string Name;
        Builder Build;
    };
    std::vector<Entry> _scenes;
    int _pendingLoad = -1;
    std::vector<std::shared_ptr<AsyncOperation>> _async;
    int _asyncFrames = 5;
};

class SceneManager {
public:
    static int Register(std::string name, SceneRegistry::Builder build);
    static SceneInfo GetActiveScene();
    static int SceneCountInBuildSettings();
    // Unknown names and indices are logged as errors and ignored.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
};

}  // namespace Engine
