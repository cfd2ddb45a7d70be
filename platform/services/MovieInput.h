#pragma once

#include <memory>
#include <string>

struct AVFormatContext;

namespace svc {

// An opened movie: libavformat's context over a file path or "file:" address read from disk,
// or an http(s) address (an HLS playlist and its segments, or a file) fetched through the
// program's URL loading, so that its routes, certificates and user agent apply. HLS segments
// named without a media extension ("id0", as a downloaded video keeps them) are accepted.
// Blocks: background threads only. Not copyable; one thread at a time.
class MovieInput {
public:
    // Opens `contentURL` and reads its stream information; none, with `reason`, on failure.
    static std::unique_ptr<MovieInput> open(const std::string& contentURL, std::string& reason);
    ~MovieInput();
    MovieInput(const MovieInput&) = delete;
    MovieInput& operator=(const MovieInput&) = delete;

    AVFormatContext* format() const;
    // The reason a nested read (a playlist reload, a segment) failed, or empty.
    std::string lastFailure() const;
    // Makes every blocking read give up soon (another thread may call it).
    void interrupt();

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
