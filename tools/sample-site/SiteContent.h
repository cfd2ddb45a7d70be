#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace site {

// Where a request's reply comes from: content/<host>/<path>, with the overlay's file of the same
// path first. A path ending in "/" (or naming a folder) serves the folder's file named "index"
// (any extension). Paths that climb out of the host's folder find nothing.
class SiteContent {
public:
    SiteContent(std::filesystem::path content, std::optional<std::filesystem::path> overlay);

    std::optional<std::filesystem::path> resolve(const std::string& host, const std::string& path) const;
    // The overlay's own file for a request, none without an overlay: it answers even a path that
    // a route in code answers otherwise.
    std::optional<std::filesystem::path> resolveInOverlay(const std::string& host, const std::string& path) const;

    // The content type of a file, by its extension.
    static std::string contentTypeFor(const std::filesystem::path& file);

private:
    std::optional<std::filesystem::path> resolveIn(const std::filesystem::path& root, const std::string& host,
                                                   const std::string& path) const;

    std::filesystem::path content_;
    std::optional<std::filesystem::path> overlay_;
};

}  // namespace site
