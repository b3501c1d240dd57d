/*
 * Gives each object an id, counted up from 1, and a shared life flag that outlives it for Ref.
 */
#include "Engine/Core/Object.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object(std::string name)
    : _name(std::move(name)),
      _instanceId(nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      _alive(std::make_shared<bool>(true)),
      _lifeToken(_alive) {}

Object::~Object() {
    *_alive = false;
}

}  // namespace Engine
