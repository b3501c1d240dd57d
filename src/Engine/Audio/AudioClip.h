#pragma once
// A clip of PCM audio: float samples in -1..1, mono or stereo (interleaved), at a sample rate.
// Clips are immutable once built and shared (std::shared_ptr<const AudioClip>) by the sources
// that play them and the mixer voices that read them.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    // Interleaved samples. channels must be 1 or 2 and sampleRate positive, else nullptr (with a
    // warning); a trailing partial frame is dropped.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                   int sampleRate, int channels = 1);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::size_t Frames() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(static_cast<double>(Frames()) / _sampleRate); }
    const std::vector<float>& Samples() const { return _samples; }
    float Sample(std::size_t frame, int channel) const {
        return _samples[frame * static_cast<std::size_t>(_channels) +
                        static_cast<std::size_t>(channel)];
    }

private:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels);

    std::string _name;
    std::vector<float> _samples;
    int _sampleRate;
    int _channels;
};

}  // namespace Engine
