#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"

namespace svc {

class AudioStream;

// One decoded picture and its time from the movie's start, in seconds.
struct MovieFrame {
    double time = 0;
    gfx::Image image;
};

struct MovieStreamInfo {
    double duration = 0;  // 0 while unknown (a live stream)
    int width = 0;
    int height = 0;
    bool hasAudio = false;
};

// Decodes a movie on the decoders' work queue: libavformat reads (MovieInput), libavcodec
// decodes, libswscale converts each picture to the drawing format and libswresample the sound,
// which goes to an audio stream. At most kMaxQueuedFrames pictures wait to be shown; decoding
// pauses while the queue is full, until it has run down to half. A decoder holds one of the
// queue's threads only while it reads and decodes: while it waits (a full queue, the end of the
// movie, sound enough ahead of the device) its thread serves other decoders, and a decoder that
// is destroyed stops its reads at once. Pictures reuse the pixel buffers of those already shown.
// A seek past the last picture shows the last picture and ends normally. A movie ends with the
// latest of its streams: sound past the last picture plays to its end. The listener's calls
// come from the decoding thread.
class MovieDecoder {
public:
    static constexpr std::size_t kMaxQueuedFrames = 6;

    struct Listener {
        std::function<void(const MovieStreamInfo&)> opened;
        // A picture was queued while none waited (the player times the others by nextFrameTime).
        std::function<void()> frameQueued;
        // The stream's real end (every picture is queued).
        std::function<void()> ended;
        std::function<void(const std::string& reason)> failed;
    };

    // The threads libavcodec decodes a picture of this size with (1: the decoding thread alone).
    static int decodingThreads(int width, int height);

    MovieDecoder(std::string contentURL, Listener listener, std::shared_ptr<AudioStream> audio);
    // Stops decoding; a read in progress is cancelled.
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    void start();
    // The newest queued picture due by `time`, dropping the older ones; none when none is due.
    std::optional<MovieFrame> takeFrameDueBy(double time);
    std::optional<double> nextFrameTime() const;
    std::size_t queuedFrames() const;
    // Pictures decoded for playing that were never shown: too late to be converted, or passed
    // over for a later one that was due too.
    std::uint64_t droppedFrames() const;
    // The movie's sound has gone on well past its last picture: no more pictures are coming
    // (until a seek), and the sound is decoded as the device plays it.
    bool picturesEnded() const;
    // A remote read is in progress: the decoder waits for the movie's data.
    bool isWaitingForData() const;
    // Where the player's clock is (negative: not running): pictures decoded well behind it are
    // dropped unconverted.
    void setPlaybackPosition(double seconds);
    // Decoding goes on from the key frame before `seconds`; pictures before it are skipped.
    void seek(double seconds);
    // Pictures are converted to this size from now on (the size the view draws them at, so that
    // drawing copies pixels without scaling); 0 x 0, or a size larger than the decoder makes,
    // gives the movie's own size.
    void setPictureSize(int width, int height);

    // Decoders holding a thread now (reading, decoding or queued to), in the whole process.
    static int busyCount();
    // Decoders whose movie is not closed yet (a destroyed decoder's closes on the decoders'
    // queue a little later), in the whole process.
    static int openCount();

    struct Work;

private:
    std::shared_ptr<Work> work_;
};

}  // namespace svc
