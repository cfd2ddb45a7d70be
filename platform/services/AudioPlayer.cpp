/*
 * Plays a sound file by pairing a MovieDecoder with a stream of the shared AudioOutput. play()
 * creates both, the decoder fills the stream, and its end or failure comes back through the main
 * run loop to soundEnded() or stop(). The end of decoding is not the end of playing: soundEnded()
 * waits until the stream is empty. A log shared by all players, under its own mutex, records
 * starts and counts who is playing.
 */
#include "platform/services/AudioPlayer.h"

#include <system_error>

#include "platform/foundation/RunLoop.h"
#include "platform/services/AudioOutput.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/MovieDecoder.h"

namespace svc {
namespace {

struct PlayerLog {
    std::mutex mutex;
    std::vector<std::filesystem::path> started;
    int playing = 0;
};

PlayerLog& playerLog() {
    static PlayerLog log;
    return log;
}

}  // namespace

std::shared_ptr<AudioPlayer> AudioPlayer::createWithContentsOfFile(const std::filesystem::path& path) {
    std::error_code error;
    // On failure file_size returns a huge value, not 0, so the error code has to be tested as
    // well.
    if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) == 0 || error) {
        return nullptr;
    }
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(path));
}

AudioPlayer::AudioPlayer(std::filesystem::path path) : path_(std::move(path)) {}

AudioPlayer::~AudioPlayer() {
    setPlaying(false);
    silence();
}

// Sound already given to the device goes with the player (its decoder may live a little longer).
void AudioPlayer::silence() {
    if (!audio_) return;
    audio_->setPaused(true);
    audio_->flush();
}

bool AudioPlayer::prepareToPlay() {
    std::error_code error;
    prepared_ = std::filesystem::is_regular_file(path_, error);
    return prepared_;
}

bool AudioPlayer::play() {
    if (!prepared_ && !prepareToPlay()) return false;
    // A play() that resumes after pause() is logged as a start too; one made while already playing
    // is not.
    if (!playing_) {
        std::lock_guard lock(playerLog().mutex);
        playerLog().started.push_back(path_);
    }
    setPlaying(true);
    if (!decoder_ && MoviePlayerController::decodingEnabled()) {
        audio_ = AudioOutput::shared().openStream();
        MovieDecoder::Listener listener;
        // The listeners hold weak pointers, so they do not keep the player alive. Posting means
        // the decoder is released in a later turn of the main loop, not inside its own callback.
        listener.ended = [weak = weak_from_this()] {
            fnd::RunLoop::main().post([weak] {
                if (const auto self = weak.lock()) self->soundEnded();
            });
        };
        listener.failed = [weak = weak_from_this()](const std::string&) {
            fnd::RunLoop::main().post([weak] {
                if (const auto self = weak.lock()) self->stop();
            });
        };
        decoder_ = std::make_unique<MovieDecoder>(path_.string(), std::move(listener), audio_);
        decoder_->start();
    }
    if (audio_) audio_->setPaused(false);
    // If decoding ended during a pause, soundEnded() returned early; calling it again resumes the
    // wait for the remaining sound.
    if (decodedAll_) soundEnded();
    return true;
}

void AudioPlayer::pause() {
    setPlaying(false);
    if (audio_) audio_->setPaused(true);
}

void AudioPlayer::stop() {
    setPlaying(false);
    // The next play() checks the file again and, with no decoder left, starts a new one.
    prepared_ = false;
    decodedAll_ = false;
    silence();
    decoder_.reset();
    audio_.reset();
}

void AudioPlayer::soundEnded() {
    decodedAll_ = true;
    if (!playing_ || !audio_) return;
    const double left = audio_->bufferedSeconds();
    if (left > 0) {
        // With 96000 samples left the wait is 1 s, after which the stream is measured again, since
        // a pause or a slow device can leave sound over.
        fnd::RunLoop::main().postAfter(left, [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->soundEnded();
        });
        return;
    }
    setPlaying(false);
    decodedAll_ = false;
    decoder_.reset();
    audio_.reset();
}

void AudioPlayer::setPlaying(bool playing) {
    // Without this return, a repeated call such as stop() after pause() would lower the shared
    // count twice.
    if (playing == playing_) return;
    playing_ = playing;
    std::lock_guard lock(playerLog().mutex);
    playerLog().playing += playing ? 1 : -1;
}

std::vector<std::filesystem::path> AudioPlayer::playLog() {
    std::lock_guard lock(playerLog().mutex);
    return playerLog().started;
}

int AudioPlayer::playingCount() {
    std::lock_guard lock(playerLog().mutex);
    return playerLog().playing;
}

void AudioPlayer::resetForTesting() {
    std::lock_guard lock(playerLog().mutex);
    playerLog().started.clear();
    playerLog().playing = 0;
}

}  // namespace svc
