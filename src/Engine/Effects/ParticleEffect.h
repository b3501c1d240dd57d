#pragma once
// A particle effect, simulated on game time so that it is the same on every run: particles are
// emitted at the object's world position into a cone around its up axis (or in every direction),
// fly with their start speed under gravity, change colour and size over their life and die at
// its end. The renderer draws Particles(); nothing is drawn here.
//
// A cycle lasts Duration seconds: bursts fire at their times in it, and the continuous rate
// emits between them; with Looping the cycles repeat until Stop. IsPlaying is true from Play
// until emission ends (Stop, or the end of a non-looping cycle); IsAlive also while particles
// remain. At most MaxParticles live at once: emission beyond that is dropped. Emission and motion
// start in the frame after Play (whatever the order of Updates), and each effect draws from its
// own random sequence (Seed), so the game's random numbers are not disturbed.
#include <cstdint>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"

namespace Engine {

struct Particle {
    Vector3 Position{0.f};
    Vector3 Velocity{0.f};
    float Age = 0.f;
    float Lifetime = 1.f;
    float Size = 1.f;
    float StartSize = 1.f;
    Color Tint = Color::White();
    float NormalizedAge() const { return Lifetime > 0.f ? Age / Lifetime : 1.f; }
};

struct ParticleBurst {
    float Time = 0.f;  // seconds into the cycle
    int Count = 10;
};

enum class ParticleShape { Cone, Sphere };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleSettings {
    float Duration = 1.f;
    bool Looping = true;
    bool PlayOnAwake = false;
    float EmissionRate = 10.f;  // particles per second
    std::vector<ParticleBurst> Bursts;
    float LifetimeMin = 1.f, LifetimeMax = 1.f;
    float SpeedMin = 1.f, SpeedMax = 1.f;
    float StartSizeMin = 0.1f, StartSizeMax = 0.1f;
    float EndSizeFactor = 1.f;  // size at the end of life, as a factor of the start size
    Color StartColor = Color::White();
    Color EndColor = Color::White();
    Vector3 Gravity{0.f};
    ParticleShape Shape = ParticleShape::Cone;
    float ConeAngle = 25.f;  // degrees from the up axis
    int MaxParticles = 200;
    std::uint32_t Seed = 1;
};

class ParticleEffect : public Component {
public:
    ParticleSettings Settings;

    // Starts (or restarts) a cycle; particles still alive stay.
    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear();
    bool IsPlaying() const { return _playing; }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    // Emits count particles now (within the cap).
    void Emit(int count);

    const std::vector<Particle>& Particles() const { return _particles; }
    std::size_t ParticleCount() const { return _particles.size(); }
    // Seconds into the current cycle.
    float CycleTime() const { return _cycleTime; }
    std::uint64_t EmittedTotal() const { return _emittedTotal; }

    // Advances the effect by dt seconds (Update does it with the frame's game time).
    void Simulate(float dt);

    // Live effects in the order they were enabled (what the renderer draws).
    static const std::vector<ParticleEffect*>& All();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float NextRandom();  // in [0, 1)
    float Between(float lo, float hi) { return lo + (hi - lo) * NextRandom(); }
    void EmitOne();
    void AdvanceEmission(float dt);

    std::vector<Particle> _particles;
    bool _playing = false;
    float _cycleTime = 0.f;
    float _emitDebt = 0.f;
    std::size_t _nextBurst = 0;
    std::uint64_t _playFrame = 0;
    std::uint64_t _emittedTotal = 0;
    std::uint64_t _random = 0;
    bool _seeded = false;
};

}  // namespace Engine
