/*
 * Maps a host and a request path to a file on disk. Both public lookups go through resolveIn, so
 * the overlay and the content folder follow the same rules: the host and each path segment are
 * checked before being joined to the root, then the result is taken as a file or searched for an
 * index. Nothing is cached, so a file added while the site runs is found by the next lookup.
 */
#include "SiteContent.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <vector>

namespace site {

namespace {

// Refuses the names that would stay in or climb out of a folder, the backslash, which separates
// folders on some systems, and NUL, which would cut the name short in a system call.
bool safeSegment(const std::string& segment) {
    return !segment.empty() && segment != "." && segment != ".." && segment.find('\\') == std::string::npos &&
           segment.find('\0') == std::string::npos;
}

std::optional<std::filesystem::path> indexFileIn(const std::filesystem::path& folder) {
    std::error_code error;
    // With an error_code a missing folder reads as false instead of throwing.
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    std::vector<std::filesystem::path> candidates;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // The stem drops just the last extension: "index.json" matches, "index.old.json" doesn't.
        if (entry.is_regular_file(error) && entry.path().stem() == "index") candidates.push_back(entry.path());
    }
    if (candidates.empty()) return std::nullopt;
    // Directory order is unspecified; sorting makes the choice repeatable, so index.html wins over
    // index.json.
    std::sort(candidates.begin(), candidates.end());
    return candidates.front();
}

}  // namespace

SiteContent::SiteContent(std::filesystem::path content, std::optional<std::filesystem::path> overlay)
    : content_(std::move(content)), overlay_(std::move(overlay)) {}

std::optional<std::filesystem::path> SiteContent::resolve(const std::string& host, const std::string& path) const {
    if (overlay_) {
        if (auto file = resolveIn(*overlay_, host, path)) return file;
    }
    return resolveIn(content_, host, path);
}

std::optional<std::filesystem::path> SiteContent::resolveInOverlay(const std::string& host, const std::string& path) const {
    if (!overlay_) return std::nullopt;
    return resolveIn(*overlay_, host, path);
}

std::optional<std::filesystem::path> SiteContent::resolveIn(const std::filesystem::path& root, const std::string& host,
                                                            const std::string& path) const {
    // The path is split at slashes below, but the host is joined whole, so a slash in it has to be
    // refused here.
    if (!safeSegment(host) || host.find('/') != std::string::npos) return std::nullopt;
    std::filesystem::path file = root / host;
    std::stringstream segments(path);
    std::string segment;
    while (std::getline(segments, segment, '/')) {
        // Leading and doubled slashes give empty segments: "/a//b" resolves like "a/b".
        if (segment.empty()) continue;
        if (!safeSegment(segment)) return std::nullopt;
        file /= segment;
    }
    std::error_code error;
    // "/news/" looks just for an index inside news, while "/news" tries a file of that name first
    // and then the folder.
    const bool wantsFolder = path.empty() || path.back() == '/';
    if (!wantsFolder && std::filesystem::is_regular_file(file, error)) return file;
    return indexFileIn(file);
}

std::string SiteContent::contentTypeFor(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".json", "application/json; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
        {".html", "text/html; charset=utf-8"},        {".png", "image/png"},
        {".jpg", "image/jpeg"},                       {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},                        {".webp", "image/webp"},
        {".plist", "application/x-plist"},            {".m3u8", "application/vnd.apple.mpegurl"},
        {".ts", "video/mp2t"},                        {".mp4", "video/mp4"},
    };
    std::string extension = file.extension().string();
    // Makes ".JPG" match ".jpg". The unsigned char matters because tolower is undefined for
    // negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto found = types.find(extension);
    return found == types.end() ? "application/octet-stream" : found->second;
}

}  // namespace site
