#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace svc {

class AudioOutput;

// One source of sound (a movie, a voice) feeding the audio output. Written from any thread.
// Paused streams keep what they hold and give silence.
class AudioStream {
public:
    // What a stream holds ahead of the device: a decoder's stream at most
    // AudioOutput::kMaxBufferedSeconds (it decodes as the device plays); a stream given sound
    // that is already in memory (a reading), all of it.
    enum class Holding { Bounded, Whole };

    // Interleaved frames in the output's format.
    void write(const std::vector<std::int16_t>& samples);
    void setPaused(bool paused);
    // Drops what is waiting to be heard (a seek, a stop).
    void flush();
    // Frames written since the stream opened (also when nothing can be heard).
    std::int64_t framesWritten() const;
    // Seconds of sound still waiting to be heard (0 without a device).
    double bufferedSeconds() const;
    // Calls `wake` once, from the device's thread, when no more than `seconds` wait to be heard.
    void callWhenBelow(double seconds, std::function<void()> wake);

private:
    friend class AudioOutput;
    AudioStream(bool buffered, Holding holding) : buffered_(buffered), holding_(holding) {}
    // The device's pull: adds up to `frames` frames into `mix`.
    void mixInto(std::int32_t* mix, std::size_t frames);

    mutable std::mutex mutex_;
    const bool buffered_;
    const Holding holding_;
    std::deque<std::int16_t> pending_;
    std::int64_t framesWritten_ = 0;
    bool paused_ = false;
    // Sound was dropped because the stream held its most.
    bool dropped_ = false;
    double wakeBelowSeconds_ = 0;
    std::function<void()> wake_;
};

// The process's sound output: 48 kHz stereo, signed 16-bit. When the program runs its window
// it asks for the device (SDL's audio output); streams opened then play through it. Headless,
// or when no device opens, streams count what they are given and drop it, and their players
// keep time by the clock alone. The movie players, the voice and the alarm preview share it.
class AudioOutput {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    // The most a bounded stream holds ahead of the device; more is dropped. A decoder runs a
    // little ahead of the pictures, and a transport stream carries its sound up to about a second
    // before the pictures it goes with: this leaves room for both.
    static constexpr double kMaxBufferedSeconds = 3.0;

    static AudioOutput& shared();

    // The program asks for the sound device (once its window runs); false when none opened.
    bool openDevice();
    bool hasDevice() const;

    std::shared_ptr<AudioStream> openStream(AudioStream::Holding holding = AudioStream::Holding::Bounded);
    // Frames written to every stream since the start (or the last reset).
    std::int64_t framesReceived() const;

    void resetForTesting();
    // A device that plays only when a test pulls its sound: streams opened meanwhile hold their
    // sound as with a real device. Ends with resetForTesting().
    void openDeviceForTesting();
    // Mixes `frames` frames of every stream as the device would play them next.
    std::vector<std::int16_t> pullForTesting(std::size_t frames);

private:
    AudioOutput() = default;
    friend class AudioStream;
    void fill(std::uint8_t* bytes, int length);
    static void deviceCallback(void* self, std::uint8_t* bytes, int length);

    mutable std::mutex mutex_;
    std::uint32_t device_ = 0;
    bool testDevice_ = false;
    std::vector<std::weak_ptr<AudioStream>> streams_;
    std::int64_t framesReceived_ = 0;
};

}  // namespace svc
