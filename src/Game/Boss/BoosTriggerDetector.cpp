/*
 * Writes one fixed log line at start, on a collision and on a trigger entry, without looking at
 * the other object.
 */
#include "Game/Boss/BoosTriggerDetector.h"

#include "Engine/Log/Debug.h"

namespace Gulpa {

void BoosTriggerDetector::Start() {
    Engine::Debug::Log("hi");
}

void BoosTriggerDetector::OnCollisionEnter(const Engine::Collision& /*collision*/) {
    Engine::Debug::Log("bullet hit collision");
}

void BoosTriggerDetector::OnTriggerEnter(Engine::Collider& /*other*/) {
    Engine::Debug::Log("bullet hit Triigger");
}

}  // namespace Gulpa
