#include "platform/services/AudioPlayer.h"

#include <system_error>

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
    if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) == 0 || error) {
        return nullptr;
    }
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(path));
}

AudioPlayer::~AudioPlayer() { setPlaying(false); }

bool AudioPlayer::prepareToPlay() {
    std::error_code error;
    prepared_ = std::filesystem::is_regular_file(path_, error);
    return prepared_;
}

bool AudioPlayer::play() {
    if (!prepared_ && !prepareToPlay()) return false;
    if (!playing_) {
        std::lock_guard lock(playerLog().mutex);
        playerLog().started.push_back(path_);
    }
    setPlaying(true);
    return true;
}

void AudioPlayer::pause() { setPlaying(false); }

void AudioPlayer::stop() {
    setPlaying(false);
    prepared_ = false;
}

void AudioPlayer::setPlaying(bool playing) {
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
