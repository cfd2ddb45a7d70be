#pragma once

#include <string>

namespace svc {

// What the movie player's probe learned of a content address.
struct MovieProbeResult {
    bool playable = false;
    double duration = 0;  // seconds; 0 when the container does not say
    std::string reason;   // why it cannot play, when it cannot
};

// Opens a movie with libavformat and reads its streams and duration: a file path or "file:"
// address from disk, an http(s) address (an HLS playlist and its segments, or a file) through
// the program's URL loading, so that its routes and certificates apply. Blocks: background
// threads only.
MovieProbeResult probeMovie(const std::string& contentURL);

}  // namespace svc
