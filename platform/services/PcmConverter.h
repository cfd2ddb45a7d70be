#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SwrContext;

namespace svc {

// Converts sound from a decoder's or a synthesiser's format (a libavutil sample format number,
// its rate and channel count) into the audio output's format (AudioOutput::kSampleRate,
// AudioOutput::kChannels, signed 16-bit interleaved), with libswresample.
class PcmConverter {
public:
    PcmConverter(int sampleFormat, int sampleRate, int channels);
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    bool isValid() const { return context_ != nullptr; }
    // Whether it converts from this format, rate and channel count.
    bool converts(int sampleFormat, int sampleRate, int channels) const {
        return sampleFormat == sampleFormat_ && sampleRate == sampleRate_ && channels == channels_;
    }
    // `planes` as libavutil lays them out (one plane when interleaved); empty when invalid.
    std::vector<std::int16_t> convert(const std::uint8_t* const* planes, int frames);
    // Drops what the resampler still holds (after a seek).
    void reset();

private:
    ::SwrContext* context_ = nullptr;
    int sampleFormat_;
    int sampleRate_;
    int channels_;
};

}  // namespace svc
