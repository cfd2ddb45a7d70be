/*
 * Plays a ten-segment clip as an endless live channel without keeping any state: the clock's
 * seconds alone decide which segments a playlist lists. A player fetches the playlist again and
 * again, asks this host for the numbered segments it names, and is redirected to the clip segment
 * with that number modulo ten.
 */
#include "LiveChannelRoutes.h"

#include "SiteClock.h"

#include <httplib.h>

#include <algorithm>

namespace site {

namespace {

constexpr long long kSegmentSeconds = 2;
constexpr long long kListedSegments = 5;
// The clip's segments ("/hls/clip/seg0.ts" … "seg9.ts" on the outside video host).
constexpr long long kClipSegments = 10;
constexpr const char* kClipSegmentBase = "http://vod.quorvex.test/hls/clip/seg";

}  // namespace

std::string liveChannelPlaylist(long long siteSeconds) {
    // At second 47 the newest segment is 23 and the first listed is 19; the discontinuity sequence
    // is 19 / 10 = 1, and a discontinuity tag stands before segment 20.
    const long long newest = std::max(0LL, siteSeconds / kSegmentSeconds);
    const long long first = std::max(0LL, newest - kListedSegments + 1);
    std::string playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + std::to_string(kSegmentSeconds) +
                           "\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(first) +
                           "\n#EXT-X-DISCONTINUITY-SEQUENCE:" + std::to_string(first / kClipSegments) + "\n";
    for (long long segment = first; segment <= newest; ++segment) {
        // When the clip starts over at the first listed segment, the discontinuity sequence above
        // already counts that break, and a tag would count it twice.
        if (segment != first && segment % kClipSegments == 0) playlist += "#EXT-X-DISCONTINUITY\n";
        playlist += "#EXTINF:" + std::to_string(kSegmentSeconds) + ".000,\nseg" + std::to_string(segment) + ".ts\n";
    }
    return playlist;
}

std::vector<DynamicRoute> liveChannelRoutes(std::shared_ptr<const SiteClock> clock) {
    std::vector<DynamicRoute> routes;
    routes.push_back({kLiveChannelHost, "/live/*/index.m3u8",
                      [clock](const auto&, httplib::Response& response, const DynamicRoute::Parts&) {
                          response.set_header("Cache-Control", "no-cache");
                          response.set_content(liveChannelPlaylist(static_cast<long long>(clock->now())),
                                               "application/vnd.apple.mpegurl");
                      }});
    routes.push_back({kLiveChannelHost, "/live/*/seg*.ts",
                      [](const auto&, httplib::Response& response, const DynamicRoute::Parts& parts) {
                          const long long segment = std::stoll(parts[1]);
                          response.set_redirect(kClipSegmentBase + std::to_string(segment % kClipSegments) + ".ts");
                      },
                      [](const DynamicRoute::Parts& parts) {
                          // Up to 17 digits fit a long long, so std::stoll in the handler cannot
                          // throw on an accepted name.
                          return !parts[1].empty() && parts[1].size() < 18 &&
                                 std::all_of(parts[1].begin(), parts[1].end(), [](char c) { return c >= '0' && c <= '9'; });
                      }});
    return routes;
}

}  // namespace site
