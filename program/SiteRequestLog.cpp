/*
 * Follows a growing log by reading from the last position on each query and keeping the path of
 * each parsed entry. A count then searches all paths kept so far, so entries read during an
 * earlier wait still count in a later one.
 */
#include "program/SiteRequestLog.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonText.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

// A line longer than this is no request of the site's: it is skipped.
constexpr std::size_t kLongestLine = 1 << 20;
// What one read takes of the file at most.
constexpr std::size_t kReadChunk = 1 << 20;

}  // namespace

std::filesystem::path SiteRequestLog::fileFromEnvironment() {
    const char* file = std::getenv("QUORVEX_SITE_LOG");
    return file ? std::filesystem::path(file) : std::filesystem::path();
}

std::size_t SiteRequestLog::requestsWithPath(const std::string& part) {
    readNewLines();
    return static_cast<std::size_t>(
        std::count_if(paths_.begin(), paths_.end(), [&part](const std::string& path) { return path.find(part) != std::string::npos; }));
}

// The file is opened anew on each call; while it cannot be opened, the state is left as it is and
// a later call tries again.
void SiteRequestLog::readNewLines() {
    std::ifstream file(file_, std::ios::binary);
    if (!file) return;
    file.seekg(static_cast<std::streamoff>(readUpTo_));
    std::string chunk(kReadChunk, '\0');
    while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || file.gcount() > 0) {
        const auto got = static_cast<std::size_t>(file.gcount());
        readUpTo_ += got;
        for (std::size_t at = 0; at < got;) {
            const auto end = std::find(chunk.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin() + static_cast<std::ptrdiff_t>(got), '\n');
            const auto stop = static_cast<std::size_t>(end - chunk.begin());
            // One byte over the limit may be stored, which marks the line as too long: further
            // pieces are then not appended and the line is not parsed.
            if (unfinishedLine_.size() <= kLongestLine) unfinishedLine_.append(chunk, at, std::min(stop - at, kLongestLine + 1));
            // No newline was found, so the partial line is kept until a later read completes it.
            if (stop == got) break;
            if (unfinishedLine_.size() <= kLongestLine) {
                const auto entry = fnd::parseJson(unfinishedLine_).value_or(fnd::Json());
                if (entry.is_object() && entry.contains("path") && entry["path"].is_string()) paths_.push_back(entry["path"]);
            }
            unfinishedLine_.clear();
            at = stop + 1;
        }
    }
}
