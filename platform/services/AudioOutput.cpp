/*
 * Mixes sound streams into one SDL device. Writers queue samples in a stream with write(); the
 * device's thread enters at deviceCallback, and fill() lets each live stream add its share through
 * mixInto(), then clamps the sums into the device's buffer. A stream learns in openStream()
 * whether there is a device, real or for tests, and keeps that answer for life, so openDevice()
 * has to come first for it to be heard. Streams and output have separate mutexes that are never
 * held together, so there is no lock order to respect.
 */
#include "platform/services/AudioOutput.h"

#include "platform/foundation/Log.h"

#include "platform/services/SdlLibrary.h"

#include <algorithm>
#include <limits>

namespace svc {

void AudioStream::write(const std::vector<std::int16_t>& samples) {
    const auto frames = static_cast<std::int64_t>(samples.size() / AudioOutput::kChannels);
    bool firstDrop = false;
    {
        const std::lock_guard lock(mutex_);
        // Counted before anything is dropped, so framesWritten() tells what the writer supplied,
        // not what was heard.
        framesWritten_ += frames;
        if (buffered_ && holding_ == Holding::Whole) {
            pending_.insert(pending_.end(), samples.begin(), samples.end());
        } else if (buffered_) {
            // The limit is 3.0 * 48000 * 2 = 288000 samples. With 287000 waiting, a write of 2000
            // finds room for 1000 and loses its last 1000; what was queued earlier stays.
            const auto limit = static_cast<std::size_t>(AudioOutput::kMaxBufferedSeconds * AudioOutput::kSampleRate *
                                                        AudioOutput::kChannels);
            const std::size_t room = limit > pending_.size() ? limit - pending_.size() : 0;
            pending_.insert(pending_.end(), samples.begin(),
                            samples.begin() + static_cast<std::ptrdiff_t>(std::min(room, samples.size())));
            // Noted under the lock but logged after it, so the device's thread need not wait for
            // the log.
            firstDrop = room < samples.size() && !dropped_;
            dropped_ = dropped_ || room < samples.size();
        }
    }
    // Said once a stream: sound heard with a gap shows why (a device that plays slower than the
    // clock, or a writer far ahead of it).
    if (firstDrop) fnd::log("audio output: the device is 3 s behind its stream; the sound past that is dropped");
    auto& output = AudioOutput::shared();
    const std::lock_guard lock(output.mutex_);
    output.framesReceived_ += frames;
}

void AudioStream::setPaused(bool paused) {
    const std::lock_guard lock(mutex_);
    paused_ = paused;
}

void AudioStream::flush() {
    const std::lock_guard lock(mutex_);
    pending_.clear();
}

std::int64_t AudioStream::framesWritten() const {
    const std::lock_guard lock(mutex_);
    return framesWritten_;
}

double AudioStream::bufferedSeconds() const {
    const std::lock_guard lock(mutex_);
    return static_cast<double>(pending_.size()) / (AudioOutput::kSampleRate * AudioOutput::kChannels);
}

void AudioStream::callWhenBelow(double seconds, std::function<void()> wake) {
    const std::lock_guard lock(mutex_);
    wakeBelowSeconds_ = seconds;
    wake_ = std::move(wake);
}

void AudioStream::mixInto(std::int32_t* mix, std::size_t frames) {
    // Swapped out under the lock and called after it, so the callback can use this stream again
    // (write more, set the next wake) without deadlock. The swap empties wake_, which makes it
    // fire once.
    std::function<void()> wake;
    {
        const std::lock_guard lock(mutex_);
        // A paused stream keeps its samples, and its wake does not fire either.
        if (paused_) return;
        // A stream that holds too little adds what it has; the rest of the mix is left as it was.
        const std::size_t count = std::min(pending_.size(), frames * AudioOutput::kChannels);
        for (std::size_t i = 0; i < count; ++i) mix[i] += pending_[i];
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
        const double left = static_cast<double>(pending_.size()) / (AudioOutput::kSampleRate * AudioOutput::kChannels);
        if (wake_ && left <= wakeBelowSeconds_) wake.swap(wake_);
    }
    if (wake) wake();
}

AudioOutput& AudioOutput::shared() {
    static AudioOutput instance;
    return instance;
}

bool AudioOutput::openDevice() {
    const std::lock_guard lock(mutex_);
    if (device_ != 0) return true;
    std::string reason;
    if (!loadSdlLibrary(reason)) {
        fnd::log("audio output: no sound device (" + reason + ")");
        return false;
    }
    const SdlLibrary& library = sdl();
    if (library.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fnd::log(std::string("audio output: no sound device (") + library.SDL_GetError() + ")");
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    // 1024 frames at 48 kHz make about 21 ms a callback.
    wanted.samples = 1024;
    wanted.callback = &AudioOutput::deviceCallback;
    wanted.userdata = this;
    // No format changes are allowed (the last 0), so SDL converts for the hardware and fill() can
    // count on 16-bit stereo at 48 kHz.
    device_ = library.SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        fnd::log(std::string("audio output: no sound device (") + library.SDL_GetError() + ")");
        // Balances the SDL_InitSubSystem above.
        library.SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; the callbacks start here.
    library.SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool AudioOutput::hasDevice() const {
    const std::lock_guard lock(mutex_);
    return device_ != 0 || testDevice_;
}

std::shared_ptr<AudioStream> AudioOutput::openStream(AudioStream::Holding holding) {
    const std::lock_guard lock(mutex_);
    std::shared_ptr<AudioStream> stream(new AudioStream(device_ != 0 || testDevice_, holding));
    // The list holds weak pointers, so a stream leaves the mix when its owners let go of it. The
    // dead entries are swept out here, at the next open.
    std::erase_if(streams_, [](const auto& weak) { return weak.expired(); });
    streams_.push_back(stream);
    return stream;
}

std::int64_t AudioOutput::framesReceived() const {
    const std::lock_guard lock(mutex_);
    return framesReceived_;
}

void AudioOutput::resetForTesting() {
    const std::lock_guard lock(mutex_);
    framesReceived_ = 0;
    testDevice_ = false;
}

void AudioOutput::openDeviceForTesting() {
    const std::lock_guard lock(mutex_);
    testDevice_ = true;
}

std::vector<std::int16_t> AudioOutput::pullForTesting(std::size_t frames) {
    std::vector<std::int16_t> sound(frames * kChannels);
    // Runs the same mixing as the device's callback, but on the caller's thread.
    fill(reinterpret_cast<std::uint8_t*>(sound.data()), static_cast<int>(sound.size() * sizeof(std::int16_t)));
    return sound;
}

void AudioOutput::deviceCallback(void* self, std::uint8_t* bytes, int length) {
    static_cast<AudioOutput*>(self)->fill(bytes, length);
}

// The device's thread: mixes every stream into the device's buffer.
void AudioOutput::fill(std::uint8_t* bytes, int length) {
    const std::size_t samples = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    // Sums are kept in 32 bits: 30000 + 10000 gives 40000, which is clamped to 32767 below instead
    // of wrapping round to a negative sample.
    std::vector<std::int32_t> mix(samples, 0);
    // Strong references keep the streams alive while they are mixed, after the output's lock has
    // been released.
    std::vector<std::shared_ptr<AudioStream>> live;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& weak : streams_) {
            if (auto stream = weak.lock()) live.push_back(std::move(stream));
        }
    }
    for (const auto& stream : live) stream->mixInto(mix.data(), samples / kChannels);
    auto* out = reinterpret_cast<std::int16_t*>(bytes);
    for (std::size_t i = 0; i < samples; ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(mix[i], std::numeric_limits<std::int16_t>::min(),
                                                                    std::numeric_limits<std::int16_t>::max()));
    }
}

}  // namespace svc
