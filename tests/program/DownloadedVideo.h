#pragma once
// The sample site's segmented replay as the downloader leaves it on disk: its five segments saved
// as "id0" ... "id4" beside the local playlist "movie.m3u8", whose durations are the site's
// rounded to whole seconds.

#include <string_view>

namespace e2e {

inline constexpr int kMatchSegmentCount = 5;
inline constexpr std::string_view kMatchSegmentFolder = "vod.quorvex.test/hls/match";
inline constexpr std::string_view kMatchLocalPlaylist =
    "#EXTM3U\n#EXT-X-TARGETDURATION:30\n#EXT-X-VERSION:2\n#EXT-X-DISCONTINUITY\n"
    "#EXTINF:2,\nid0\n#EXTINF:2,\nid1\n#EXTINF:1,\nid2\n#EXTINF:2,\nid3\n#EXTINF:1,\nid4\n#EXT-X-ENDLIST";
// The playlist's summed duration in seconds.
inline constexpr double kMatchLocalDuration = 2 + 2 + 1 + 2 + 1;

}  // namespace e2e
