#pragma once

#include "platform/services/MediaComposition.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace svc {

// What a media file holds, as its container says: the first video and audio streams (-1 when
// there is none) and the duration in seconds (0 when unknown or unreadable).
struct MediaProbe {
    int videoStream = -1;
    int audioStream = -1;
    double duration = 0;
};
MediaProbe probeMediaFile(const std::filesystem::path& path);

// A pass-through export: each track's segments, in timeline order, copied packet by packet.
struct MovieJob {
    std::vector<MediaComposition::Segment> video;
    std::vector<MediaComposition::Segment> audio;
    std::filesystem::path output;
    // Puts the movie's index first, so that it can play while it arrives.
    bool fastStart = false;
};
// Writes the QuickTime movie (through a neighbouring file, renamed at the end); the problem
// when it cannot.
std::optional<std::string> writeQuickTimeMovie(const MovieJob& job);

}  // namespace svc
