/*
 * Turns HLS playlist text into data: readMediaPlaylist gives the ordered segments,
 * readMasterPlaylist the labelled variants. Both walk the trimmed lines with a flag that a tag
 * sets and the next line that is neither empty nor starts with "#" clears; that line is the
 * address belonging to the tag. Addresses are resolved against a base the caller passes, which
 * segmentedMediaBase prepares for one kind of playlist. No state is kept between calls.
 */
#include "video/M3U8Playlist.h"

#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/StringFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <sstream>

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Trimming also takes off the "\r" that getline leaves on "\r\n" endings; a line of blanks
        // becomes an empty string.
        const auto first = line.find_first_not_of(" \t\r");
        const auto last = line.find_last_not_of(" \t\r");
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first, last - first + 1));
    }
    return lines;
}

bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// A tag that the segment download cannot honour: segments whose bytes are encrypted, cut out
// of a larger file, or that need an initialisation section would not play as stored. A key
// with the method NONE encrypts nothing.
bool needsMoreThanTheSegments(const std::string& line) {
    if (startsWith(line, "#EXT-X-BYTERANGE") || startsWith(line, "#EXT-X-MAP")) return true;
    if (!startsWith(line, "#EXT-X-KEY")) return false;
    const auto at = line.find("METHOD=");
    // A key tag without a method counts as encrypted, the cautious reading.
    if (at == std::string::npos) return true;
    // In "#EXT-X-KEY:METHOD=NONE,URI=x" the name is at 11 and the comma at 22, so 4 characters
    // from 18 give "NONE". Without a comma, npos makes the count huge and substr runs to the end
    // of the line.
    const auto value = line.substr(at + 7, line.find(',', at) - (at + 7));
    return value != "NONE";
}

// The value of the attribute `name` in an attribute list (NAME=VALUE,NAME="VALUE",...), quotes
// taken off; none when the list has no such attribute.
std::optional<std::string> attributeValue(std::string_view list, std::string_view name) {
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t equals = list.find('=', at);
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = list.substr(at, equals - at);
        std::size_t end = equals + 1;
        std::string_view value;
        // A quoted value may hold commas, so it ends at its closing quote: in
        // CODECS="a,b",RESOLUTION=1x1 the next attribute starts after the second comma, not the
        // first. A missing closing quote makes the value run to the end of the list.
        if (end < list.size() && list[end] == '"') {
            const std::size_t close = list.find('"', end + 1);
            value = list.substr(end + 1, (close == std::string_view::npos ? list.size() : close) - end - 1);
            end = close == std::string_view::npos ? list.size() : close + 1;
            end = std::min(list.find(',', end), list.size());
        } else {
            // npos is the largest size, so min turns "no further comma" into the end of the list.
            end = std::min(list.find(',', end), list.size());
            value = list.substr(equals + 1, end - equals - 1);
        }
        // Comparing the whole key keeps AVERAGE-BANDWIDTH from passing for BANDWIDTH.
        if (key == name) return std::string(value);
        at = end + 1;
    }
    return std::nullopt;
}

// At most `bytes` of `text`, not cutting a UTF-8 character in two.
std::string prefixOf(const std::string& text, std::size_t bytes) {
    // After this return text[bytes] exists: it is the first byte cut off. While it is a
    // continuation byte the cut moves back. For a three-byte character at 63 to 65 and a limit of
    // 64, byte 64 is a continuation and 63 is not, so 63 bytes remain.
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes);
}

// What the choice of a variant shows: its resolution ("1280x720"), else its bandwidth, else
// (the start of) its attributes.
std::string variantLabel(const std::string& attributes) {
    if (auto resolution = attributeValue(attributes, "RESOLUTION"); resolution && !resolution->empty()) {
        return prefixOf(*resolution, kLongestVariantLabel);
    }
    if (const auto bandwidth = attributeValue(attributes, "BANDWIDTH"); bandwidth && !bandwidth->empty()) {
        return prefixOf("BANDWIDTH=" + *bandwidth, kLongestVariantLabel);
    }
    return prefixOf(attributes, kLongestVariantLabel);
}

// Falls back to the reference as written when the base does not parse or the two can't be joined.
std::string resolved(const std::string& reference, const std::string& base) {
    if (const auto baseURL = fnd::Url::parse(base)) {
        if (const auto url = fnd::Url::resolve(reference, *baseURL)) return url->absoluteString();
    }
    return reference;
}

}  // namespace

std::shared_ptr<M3U8Playlist> M3U8Playlist::initWithSegments(std::vector<M3U8SegmentInfo> segments) {
    auto playlist = std::make_shared<M3U8Playlist>();
    playlist->segments = std::move(segments);
    // A copy of the count, not a view of it: code that changes segments later must change length
    // too.
    playlist->length = static_cast<std::int64_t>(playlist->segments.size());
    return playlist;
}

const M3U8SegmentInfo* M3U8Playlist::getSegment(std::int64_t index) const {
    // Checks both counts, since either public field may have been changed alone.
    if (index < 0 || index >= length || index >= static_cast<std::int64_t>(segments.size())) return nullptr;
    return &segments[static_cast<std::size_t>(index)];
}

std::shared_ptr<M3U8Playlist> readMediaPlaylist(const std::string& text, const std::string& base,
                                                std::size_t mostSegments) {
    std::vector<M3U8SegmentInfo> segments;
    bool encrypted = false;
    bool inSegment = false;
    M3U8SegmentInfo segment;
    for (const auto& line : linesOf(text)) {
        // One such tag anywhere marks the whole playlist; reading goes on, and the caller decides
        // by the flag.
        if (needsMoreThanTheSegments(line)) encrypted = true;
        if (startsWith(line, "#EXTINF:")) {
            const char* value = line.c_str() + 8;
            // Starts afresh, so of two "#EXTINF:" tags without an address between them the later
            // one counts.
            segment = {};
            // Parsing stops at the comma before the title: "9.97,intro" gives 9.97 here and 9
            // below. A negative value or text without a number becomes 0.
            segment.exactDuration = std::max(0.0, std::strtod(value, nullptr));
            segment.duration = std::max(0LL, std::strtoll(value, nullptr, 10));
            inSegment = true;
        } else if (inSegment && !line.empty() && line[0] != '#') {
            // Tested before adding, so exactly mostSegments segments are accepted and one more
            // fails the whole read.
            if (segments.size() == mostSegments) return nullptr;
            segment.locationUrl = resolved(line, base);
            segments.push_back(segment);
            inSegment = false;
        }
    }
    // A text without segments gives an empty playlist, not null, so callers can't take a result as
    // proof of content.
    auto playlist = M3U8Playlist::initWithSegments(std::move(segments));
    playlist->encrypted = encrypted;
    return playlist;
}

std::vector<std::pair<std::string, std::string>> readMasterPlaylist(const std::string& text,
                                                                    const std::string& playlistURL) {
    std::vector<std::pair<std::string, std::string>> choices;
    std::string attributes;
    bool inVariant = false;
    for (const auto& line : linesOf(text)) {
        if (startsWith(line, "#EXT-X-STREAM-INF:")) {
            // 18 is the length of the tag with its colon; the rest is the attribute list.
            attributes = line.substr(18);
            inVariant = true;
        } else if (inVariant && !line.empty() && line[0] != '#') {
            choices.emplace_back(variantLabel(attributes), resolved(line, playlistURL));
            inVariant = false;
            // Variants past the limit are dropped and the first ones kept, whereas too many
            // segments fail the read.
            if (choices.size() == kMostPlaylistVariants) break;
        }
    }
    return choices;
}

std::string segmentedMediaBase(const std::string& playlistURL) {
    const auto url = fnd::Url::parse(playlistURL);
    if (!url) return playlistURL;
    std::size_t start = 0;
    const auto& path = url->path();
    while (start < path.size()) {
        // For the path "/a/x.m3u8" the first round reads "a" and moves start to 2; the second
        // finds no slash, ends at 9 and reads "x.m3u8". The slash before the removed component
        // stays, so relative segment names resolve inside "/a/".
        auto end = path.find('/', start + 1);
        if (end == std::string::npos) end = path.size();
        const auto component = path.substr(start + 1, end - start - 1);
        if (component.find("m3u8") != std::string::npos) return fnd::replaceAll(playlistURL, component, "");
        start = end;
    }
    return playlistURL;
}
