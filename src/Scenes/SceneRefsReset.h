#pragma once
// Empties a scene builder's last references when the scene's objects go (the scene unloaded or its
// world destroyed), so that nothing reads a destroyed object through them afterwards. It sits on
// one root object of the scene; the builder's reset clears the references only while they are
// still that scene's (a newer build may have replaced them).
#include <functional>
#include <utility>

#include "Engine/Core/Component.h"

namespace Gulpa::Scenes {

class SceneRefsReset : public Engine::Component {
public:
    explicit SceneRefsReset(std::function<void()> reset) : _reset(std::move(reset)) {}

protected:
    void OnDestroy() override {
        if (_reset)
            _reset();
    }

private:
    std::function<void()> _reset;
};

}  // namespace Gulpa::Scenes
