#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One segment of an HLS playlist.
struct M3U8SegmentInfo {
    // Whole seconds, truncated (9.97 -> 9), as written into the local playlist.
    std::int64_t duration = 0;
    // The duration as the tag gives it, for the local playlist's target duration.
    double exactDuration = 0;
    std::string locationUrl;
};

// The segments of a media playlist, in order.
class M3U8Playlist {
public:
    static std::shared_ptr<M3U8Playlist> initWithSegments(std::vector<M3U8SegmentInfo> segments);

    // None for an index outside the list.
    const M3U8SegmentInfo* getSegment(std::int64_t index) const;

    std::vector<M3U8SegmentInfo> segments;
    std::int64_t length = 0;
    // The download's folder under Documents/videos (the record's file name).
    std::string uuid;
    // The playlist names a key: its segments are encrypted and could not be played from disk.
    bool encrypted = false;
};

// The most a playlist text may hold: a longer one is not read to its end.
inline constexpr std::size_t kMostPlaylistBytes = 4u << 20;
// The most segments a media playlist may name.
inline constexpr std::size_t kMostPlaylistSegments = 100'000;

// The readers of playlist texts. Lines may end in "\n" or "\r\n"; tags between a segment's
// "#EXTINF:" and its address are skipped; relative addresses are resolved against `base`.
// None for a media playlist of more than `mostSegments` segments.
std::shared_ptr<M3U8Playlist> readMediaPlaylist(const std::string& text, const std::string& base,
                                                std::size_t mostSegments = kMostPlaylistSegments);
// The most variants a master playlist offers (each is a button of the resolution sheet): the
// first ones in the playlist.
inline constexpr std::size_t kMostPlaylistVariants = 32;
// The longest label of a variant, in bytes.
inline constexpr std::size_t kLongestVariantLabel = 64;
// The variants of a master playlist as (label, address) in playlist order, at most
// kMostPlaylistVariants: the label is the variant's RESOLUTION ("1280x720"), else
// "BANDWIDTH=" and its bandwidth, else its attribute text, cut to kLongestVariantLabel; the
// address is the variant line resolved against `playlistURL`.
std::vector<std::pair<std::string, std::string>> readMasterPlaylist(const std::string& text,
                                                                    const std::string& playlistURL);
// The base of the segmented-video host's media playlists: the address with its first path
// component that holds "m3u8" removed; the address itself when none does.
std::string segmentedMediaBase(const std::string& playlistURL);
