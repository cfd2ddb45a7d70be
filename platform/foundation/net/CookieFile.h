#pragma once

#include "platform/foundation/net/Cookie.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// The file the cookie store keeps its lasting cookies in: {"cookies": [cookie, ...]} as JSON,
// read by fnd::readStoredFile.
class CookieFile {
public:
    // Above what the store's bounded cookies take (see CookieJar::Limits and Cookie's limits).
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    struct Contents {
        enum class State {
            Missing,      // no file: no cookies yet
            Unavailable,  // there but cannot be read now (no permission, no descriptor left, a disk error)
            Damaged,      // not a cookie file (a folder in its place included): already moved aside
            Read,
        };
        State state = State::Missing;
        std::vector<Cookie> cookies;
    };

    static Contents read(const std::filesystem::path& file);
    // The cookies of a file's text; none when the text is not a cookie file. Entries that are
    // not cookies are skipped.
    static std::optional<std::vector<Cookie>> parse(std::string_view text);
    // The file's text for the cookies that outlive the session. Text that is not UTF-8 is
    // written with replacement characters rather than refused.
    static std::string text(const std::vector<Cookie>& cookies);
};

}  // namespace fnd
