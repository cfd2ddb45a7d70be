#pragma once

#include <memory>
#include <string>

#include "platform/foundation/net/UrlSession.h"

struct AVFormatContext;

namespace svc {

class SegmentReadAhead;

// An opened movie: libavformat's context over a file path or "file:" address read from disk,
// or an http(s) address (an HLS playlist and its segments, or a file) fetched in pieces through
// the program's URL loading (RemoteMovieFile), so that its routes, certificates and user agent
// apply. A remote movie refers only to http(s) addresses, a local one only to local files; what
// a remote movie reads beyond its own host reaches no host of this machine or a private network
// (a movie the app's own video server serves keeps reading from it); HLS
// segments named without a media extension ("id0", as a downloaded video keeps them) are
// accepted. While a remote playlist's segment is read, the next one is read ahead
// (SegmentReadAhead). Blocks: background threads only. Not copyable; one thread at a time.
class MovieInput {
public:
    // The loads an input reads through: cancelling them (any thread, also while the input is
    // being opened) makes every read give up at once.
    static std::shared_ptr<fnd::UrlSession::SynchronousLoads> makeReads();
    // The read-ahead of a remote playlist's next segment; cancel() it with the reads.
    static std::shared_ptr<SegmentReadAhead> makeReadAhead();
    // Opens `contentURL` and reads its stream information; none, with `reason`, on failure.
    static std::unique_ptr<MovieInput> open(const std::string& contentURL, std::string& reason,
                                            std::shared_ptr<fnd::UrlSession::SynchronousLoads> reads = nullptr,
                                            std::shared_ptr<SegmentReadAhead> readAhead = nullptr);
    ~MovieInput();
    MovieInput(const MovieInput&) = delete;
    MovieInput& operator=(const MovieInput&) = delete;

    AVFormatContext* format() const;
    // The reason a nested read (a playlist reload, a segment) failed, or empty.
    std::string lastFailure() const;

    // How long one fetch of a remote part may take, in seconds (tests shorten it).
    static void setFetchTimeout(double seconds);
    static double fetchTimeout();

    struct State;

private:
    explicit MovieInput(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Pictures larger than this many pixels are refused.
inline constexpr long long kMaxMoviePixels = 4096LL * 4096LL;

// libavformat's text for one of its error codes.
std::string mediaErrorText(int code);

}  // namespace svc
