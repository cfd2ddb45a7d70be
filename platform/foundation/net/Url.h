#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// A URL value (RFC 3986). parse() takes absolute text ("scheme:..."); references such as
// "path/x", "/x", "?q" or "//host/x" are resolved against a base with resolve().
// Text with characters a URL may not hold (spaces, non-ASCII bytes, quotes, "<>\^`{|}",
// a "%" not followed by two hex digits) is not a URL: the result is none.
class Url {
public:
    Url() = default;

    static std::optional<Url> parse(std::string_view text);
    static std::optional<Url> resolve(std::string_view reference, const Url& base);
    // True when `text` parses as an absolute URL.
    static bool isValidText(std::string_view text) { return parse(text).has_value(); }

    // False only for a default-constructed value.
    bool isValid() const { return !text_.empty(); }
    const std::string& absoluteString() const { return text_; }

    // Lower case ("http").
    const std::string& scheme() const { return scheme_; }
    bool hasAuthority() const { return hasAuthority_; }
    // As written, without the brackets of an IPv6 address; empty when there is none.
    const std::string& host() const { return host_; }
    std::optional<int> port() const { return port_; }
    // The port, or the scheme's default (80 for http, 443 for https, 0 otherwise).
    int effectivePort() const;
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    // The path as written, percent escapes kept; empty when the URL has none.
    const std::string& path() const { return path_; }
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }

    bool isHttp() const { return scheme_ == "http" || scheme_ == "https"; }
    bool isSecure() const { return scheme_ == "https" || scheme_ == "wss"; }
    // "/path?query" as sent in a request line ("/" when the path is empty).
    std::string requestTarget() const;
    // The text without its fragment.
    std::string withoutFragment() const;

    bool operator==(const Url& other) const { return text_ == other.text_; }
    bool operator!=(const Url& other) const { return !(*this == other); }

    // The components of a URL or a reference as written (used while parsing).
    struct Parts;

private:
    static std::optional<Url> fromParts(const Parts& parts);

    std::string text_;
    std::string scheme_;
    bool hasAuthority_ = false;
    std::string user_;
    std::string password_;
    std::string host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace fnd
