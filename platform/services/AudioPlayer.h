#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace svc {

class AudioStream;
class MovieDecoder;

// A player of one short sound file. A player checks that the file exists and is not empty, and
// the process keeps a log of the files started, so the program and its tests can see what was
// played. With the movie player's decoding on (the program), play() decodes the file into the
// audio output, which the movie players share, and the player stops playing once the file's
// sound has been heard, or at once when the file cannot be decoded.
class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    // A player for the file, or none when the file is missing or empty.
    static std::shared_ptr<AudioPlayer> createWithContentsOfFile(const std::filesystem::path& path);
    ~AudioPlayer();

    // True once the file can be played.
    bool prepareToPlay();
    bool play();
    void pause();
    void stop();
    bool isPlaying() const { return playing_; }
    const std::filesystem::path& url() const { return path_; }

    // The files started by play() in this process, oldest first; and the players playing now.
    static std::vector<std::filesystem::path> playLog();
    static int playingCount();
    static void resetForTesting();

private:
    explicit AudioPlayer(std::filesystem::path path);
    void setPlaying(bool playing);
    // The decoder gave all of the file's sound: playing ends once the device has played it.
    void soundEnded();
    void silence();

    std::filesystem::path path_;
    std::shared_ptr<AudioStream> audio_;
    std::unique_ptr<MovieDecoder> decoder_;
    bool prepared_ = false;
    bool playing_ = false;
    bool decodedAll_ = false;
};

}  // namespace svc
