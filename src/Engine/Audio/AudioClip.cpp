/*
 * Checks the format and trims the samples before building a clip, so that a clip holds whole
 * frames only.
 */
#include "Engine/Audio/AudioClip.h"

#include "Engine/Log/Debug.h"

namespace Engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _sampleRate(sampleRate),
      _channels(channels) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                                   int sampleRate, int channels) {
    // Also protects the remainder below from dividing by zero channels.
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) {
        Debug::LogWarning("Audio clip '" + name + "': unusable format (" +
                          std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                          " Hz)");
        return nullptr;
    }
    // Seven stereo samples become six, which is three frames. No samples at all still gives a
    // clip, with zero frames.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), std::move(samples), sampleRate, channels));
}

}  // namespace Engine
