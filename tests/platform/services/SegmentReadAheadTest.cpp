// The segments a playlist lists for reading ahead: media segments only, made absolute.

#include "platform/services/SegmentReadAhead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PlaylistCase {
    std::string text;
    std::vector<std::string> segments;
};

class SegmentReadAheadPlaylistTest : public ::testing::TestWithParam<PlaylistCase> {};

TEST_P(SegmentReadAheadPlaylistTest, ListsTheMediaSegmentsInOrder) {
    EXPECT_EQ(svc::SegmentReadAhead::mediaSegmentsOf("http://vod.test/clip/index.m3u8", GetParam().text),
              GetParam().segments);
}

INSTANTIATE_TEST_SUITE_P(
    Playlists, SegmentReadAheadPlaylistTest,
    ::testing::Values(
        PlaylistCase{"#EXTM3U\n#EXTINF:2,\nseg0.ts\n#EXTINF:2,\nseg1.ts\n#EXT-X-ENDLIST\n",
                     {"http://vod.test/clip/seg0.ts", "http://vod.test/clip/seg1.ts"}},
        PlaylistCase{"#EXTM3U\r\n#EXTINF:2,\r\n /other/a.ts \r\n\r\n#EXTINF:2,\r\nhttp://cdn.test/b.ts?t=1\r\n",
                     {"http://vod.test/other/a.ts", "http://cdn.test/b.ts?t=1"}},
        // A list of variants names playlists, not segments: nothing is read ahead from it.
        PlaylistCase{"#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000\nlow/index.m3u8\n", {}},
        PlaylistCase{"", {}}));

}  // namespace
