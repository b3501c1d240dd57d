#pragma once
// The base of everything the world owns (game objects and their components): a name, a unique
// instance id, and a life token that weak references check, so that a reference to a destroyed
// object reads as empty instead of dangling.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::uint64_t InstanceId() const { return _instanceId; }

    // True from creation until the object is really destroyed (after the frame's destroy stage).
    const std::shared_ptr<const bool>& LifeToken() const { return _lifeToken; }
    // True once destruction was requested; the object is still usable until it is destroyed.
    bool IsDestroyRequested() const { return _destroyRequested; }

protected:
    explicit Object(std::string name);

private:
    friend class World;
    void MarkDead() { *_alive = false; }

    std::string _name;
    std::uint64_t _instanceId;
    std::shared_ptr<bool> _alive;
    std::shared_ptr<const bool> _lifeToken;
    bool _destroyRequested = false;
};

// A weak reference to a world object: empty once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : _object(object), _alive(object ? object->LifeToken() : nullptr) {}  // NOLINT

    T* Get() const { return IsAlive() ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return IsAlive(); }
    bool IsAlive() const { return _alive && *_alive; }
    void Reset() { *this = Ref(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    T* _object = nullptr;
    std::shared_ptr<const bool> _alive;
};

}  // namespace Engine
