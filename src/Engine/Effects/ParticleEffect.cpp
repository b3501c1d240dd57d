/*
 * Moves, ages and replaces a list of particles, one step at a time. Update passes the frame's game
 * time to Simulate, which first moves the particles already there, then removes the expired ones
 * and last lets AdvanceEmission add new ones, so a new particle first moves in the following step.
 * Emission by rate, by burst or by a direct call ends in EmitOne, which applies the cap and draws
 * the random values. Enabled effects enter a shared list, which they leave when disabled.
 */
#include "Engine/Effects/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Time/Time.h"

namespace Engine {

namespace {

// Keeps a cycle longer than zero: a looping cycle of no length would use up no time, and the loop
// in AdvanceEmission would not end.
constexpr float kMinimumDuration = 0.01f;

}  // namespace

namespace {

std::vector<ParticleEffect*>& LiveEffects() {
    static std::vector<ParticleEffect*> effects;
    return effects;
}

}  // namespace

const std::vector<ParticleEffect*>& ParticleEffect::All() {
    return LiveEffects();
}

void ParticleEffect::OnEnable() {
    LiveEffects().push_back(this);
}

void ParticleEffect::OnDisable() {
    auto& live = LiveEffects();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void ParticleEffect::Awake() {
    if (Settings.PlayOnAwake)
        Play();
}

void ParticleEffect::Play() {
    _playing = true;
    _cycleTime = 0.f;
    _emitDebt = 0.f;
    _nextBurst = 0;
    _playFrame = Time::FrameCount();
    // AdvanceEmission walks the bursts with one index and stops at the first that is not due, so
    // they must be in time order. Bursts at equal times keep their listed order.
    std::stable_sort(
        Settings.Bursts.begin(), Settings.Bursts.end(),
        [](const ParticleBurst& a, const ParticleBurst& b) { return a.Time < b.Time; });
}

void ParticleEffect::Stop(ParticleStopBehavior behavior) {
    _playing = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear)
        Clear();
}

void ParticleEffect::Clear() {
    _particles.clear();
}

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

float ParticleEffect::NextRandom() {
    // The seed is read at the first draw, so it can still be set after construction. Play does not
    // seed again: a restart carries the sequence on.
    if (!_seeded) {
        _random = Settings.Seed;
        _seeded = true;
    }
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result stays just below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEffect::EmitOne() {
    if (static_cast<int>(_particles.size()) >= Settings.MaxParticles)
        return;
    const Transform& t = GetTransform();
    const float pi = 3.14159265358979f;
    const float cosMin = Settings.Shape == ParticleShape::Sphere
                             ? -1.f
                             : std::cos(glm::radians(std::clamp(Settings.ConeAngle, 0.f, 180.f)));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's solid
    // angle. A ConeAngle of 25 degrees gives cosines from about 0.906 to 1.
    const float cosTheta = Between(cosMin, 1.f);
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = Between(0.f, 2.f * pi);
    // A direction around the object's up axis.
    const Vector3 up = t.Up(), right = t.Right(), forward = t.Forward();
    const Vector3 direction =
        up * cosTheta + (right * std::cos(phi) + forward * std::sin(phi)) * sinTheta;

    Particle p;
    p.Position = t.Position();
    p.Velocity = direction * Between(Settings.SpeedMin, Settings.SpeedMax);
    p.Lifetime = std::max(1e-3f, Between(Settings.LifetimeMin, Settings.LifetimeMax));
    p.StartSize = p.Size = Between(Settings.StartSizeMin, Settings.StartSizeMax);
    p.Tint = Settings.StartColor;
    _particles.push_back(p);
    ++_emittedTotal;
}

void ParticleEffect::AdvanceEmission(float dt) {
    const float duration = std::max(Settings.Duration, kMinimumDuration);
    const auto& bursts = Settings.Bursts;
    float remaining = dt;
    while (_playing) {
        // A step stops at the cycle's end and the rest goes to the next cycle: with Duration 1,
        // cycle time 0.9 and dt 0.3, it takes 0.1 and then 0.2.
        const float step = std::min(remaining, duration - _cycleTime);
        _cycleTime += step;
        remaining -= step;
        // Fractions of a particle carry over: a rate of 10 with steps of 0.016 adds 0.16 each
        // time, so the seventh step emits one and keeps 0.12.
        _emitDebt += std::max(0.f, Settings.EmissionRate) * step;
        const float whole = std::floor(_emitDebt);
        _emitDebt -= whole;
        Emit(static_cast<int>(whole));
        const bool cycleEnded = _cycleTime >= duration - 1e-6f;
        while (_nextBurst < bursts.size() &&
               (bursts[_nextBurst].Time <= _cycleTime + 1e-6f || cycleEnded)) {
            // At the cycle's end the remaining bursts are all passed over, but those set later
            // than the cycle lasts emit nothing.
            if (bursts[_nextBurst].Time <= duration)
                Emit(bursts[_nextBurst].Count);
            ++_nextBurst;
        }
        if (!cycleEnded)
            break;
        if (!Settings.Looping) {
            _playing = false;
            break;
        }
        _cycleTime = 0.f;
        _nextBurst = 0;
        // When the step ends exactly with the cycle, the new cycle's bursts at time 0 wait for the
        // next step.
        if (remaining <= 0.f)
            break;
    }
}

void ParticleEffect::Simulate(float dt) {
    if (dt < 0.f || std::isnan(dt))
        return;
    for (Particle& p : _particles) {
        p.Age += dt;
        p.Velocity += Settings.Gravity * dt;
        p.Position += p.Velocity * dt;
        const float life = std::clamp(p.NormalizedAge(), 0.f, 1.f);
        p.Size = p.StartSize * (1.f + (Settings.EndSizeFactor - 1.f) * life);
        p.Tint = LerpUnclamped(Settings.StartColor, Settings.EndColor, life);
    }
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
    if (_playing)
        AdvanceEmission(dt);
}

void ParticleEffect::Update() {
    if (_playing && Time::FrameCount() == _playFrame)
        return;  // started this frame
    Simulate(Time::DeltaTime());
}

}  // namespace Engine
