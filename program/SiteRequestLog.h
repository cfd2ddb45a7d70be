#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The sample site's request log (one JSON object a line, as the site writes it once it has
// answered a request), read as it grows, so that a script can wait for requests instead of a
// guessed time.
class SiteRequestLog {
public:
    explicit SiteRequestLog(std::filesystem::path file) : file_(std::move(file)) {}

    // The file the environment names (QUORVEX_SITE_LOG); empty when none is named.
    static std::filesystem::path fileFromEnvironment();

    // Reads what was added since the last call; how many logged requests so far have a path
    // holding `part`.
    std::size_t requestsWithPath(const std::string& part);

private:
    void readNewLines();

    std::filesystem::path file_;
    std::uintmax_t readUpTo_ = 0;
    std::string unfinishedLine_;
    std::vector<std::string> paths_;
};
