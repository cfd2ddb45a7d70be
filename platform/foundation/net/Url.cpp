/*
 * Turns text into a Url and resolves references against a base, keeping the text as written beside
 * its separated pieces. Text first passes a character check, then is split into optional
 * components, and fromParts alone validates the authority and fills in the fields. Resolving
 * splits both the reference and the base's stored text, mixes their components and ends in that
 * same fromParts, so a resolved URL meets the same host and port rules as a parsed one. Failure at
 * any stage yields nullopt, not a partly filled Url.
 */
#include "platform/foundation/net/Url.h"

#include "platform/foundation/text/StringFunctions.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace fnd {

// The components of a URL or of a relative reference, as written.
struct Url::Parts {
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

namespace {

// The cast matters because std::isxdigit is undefined for negative values, which a plain char can
// hold.
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Characters a URL may hold (RFC 3986 unreserved, reserved and "%").
bool isUrlCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return false;
    return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

bool hasOnlyUrlCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isUrlCharacter(text[i])) return false;
        // A "%" must be followed by two hex digits, so "%41" passes while "%4" at the end of the
        // text fails before anything is read out of bounds.
        if (text[i] == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return false;
    }
    return std::count(text.begin(), text.end(), '#') <= 1;
}

// A character outside the scheme set before the first colon means there is no scheme, so "a/b:c"
// stays a relative path. "host:80" does read as scheme "host".
std::optional<std::string> schemeOf(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return std::string(text.substr(0, colon));
}

// Splits a URL or a reference into its components (RFC 3986, appendix B).
Url::Parts split(std::string_view text) {
    Url::Parts parts;
    if (auto scheme = schemeOf(text)) {
        parts.scheme = *scheme;
        text.remove_prefix(scheme->size() + 1);
    }
    // The fragment is cut first, then the query, so a "?" inside a fragment and a "/" inside a
    // query can't be taken for delimiters of earlier components.
    if (const auto hash = text.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(text.substr(hash + 1));
        text = text.substr(0, hash);
    }
    if (const auto question = text.find('?'); question != std::string_view::npos) {
        parts.query = std::string(text.substr(question + 1));
        text = text.substr(0, question);
    }
    if (text.substr(0, 2) == "//") {
        text.remove_prefix(2);
        const auto slash = text.find('/');
        parts.authority = std::string(text.substr(0, slash));
        text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
    }
    parts.path = std::string(text);
    return parts;
}

// RFC 3986 section 5.2.4.
std::string removeDotSegments(std::string_view input) {
    std::vector<std::string> output;
    const bool absolute = !input.empty() && input.front() == '/';
    bool trailingSlash = false;
    std::size_t start = absolute ? 1 : 0;
    // The bound is inclusive so that the empty segment after a final slash is also visited: "/a/"
    // gives "a" and "", which join back to "/a/".
    while (start <= input.size()) {
        auto end = input.find('/', start);
        if (end == std::string_view::npos) end = input.size();
        const auto segment = input.substr(start, end - start);
        const bool last = end == input.size();
        if (segment == ".") {
            trailingSlash = last;
        } else if (segment == "..") {
            // A ".." with nothing left to remove is dropped, so "/../a" becomes "/a" and can't
            // climb above the root.
            if (!output.empty()) output.pop_back();
            // A dot segment at the end names a directory: "/a/b/.." becomes "/a/", not "/a".
            trailingSlash = last;
        } else {
            output.emplace_back(segment);
            trailingSlash = false;
        }
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (i) result += '/';
        result += output[i];
    }
    if (trailingSlash && !output.empty() && !output.back().empty()) result += '/';
    return result;
}

// Replaces everything after the base path's last slash: "/a/b" with "c" gives "/a/c". A base with
// an authority but no path gets a leading slash, otherwise the host and the reference would run
// together.
std::string merge(const Url::Parts& base, const std::string& referencePath) {
    if (base.authority && base.path.empty()) return "/" + referencePath;
    const auto slash = base.path.rfind('/');
    if (slash == std::string::npos) return referencePath;
    return base.path.substr(0, slash + 1) + referencePath;
}

}  // namespace

std::optional<Url> Url::fromParts(const Parts& parts) {
    if (!parts.scheme) return std::nullopt;
    Url url;
    // Only this field is lowercased, which lets effectivePort compare it directly; the stored text
    // keeps the scheme's original case.
    url.scheme_ = asciiLowercased(*parts.scheme);
    url.path_ = parts.path;
    url.query_ = parts.query;
    url.fragment_ = parts.fragment;
    std::string text = *parts.scheme + ":";
    if (parts.authority) {
        url.hasAuthority_ = true;
        std::string_view authority = *parts.authority;
        text += "//" + *parts.authority;
        // The last "@" ends the user info and the first ":" within it ends the user name, so
        // "u:p:w@h" gives user "u", password "p:w" and host "h".
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
            const auto userInfo = authority.substr(0, at);
            const auto colon = userInfo.find(':');
            url.user_ = std::string(userInfo.substr(0, colon));
            if (colon != std::string_view::npos) url.password_ = std::string(userInfo.substr(colon + 1));
            authority.remove_prefix(at + 1);
        }
        std::string_view portText;
        // Brackets shield the colons of an IPv6 address from the port search: "[::1]:8080" gives
        // host "::1" and port 8080.
        if (!authority.empty() && authority.front() == '[') {
            const auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            url.host_ = std::string(authority.substr(1, close - 1));
            const auto rest = authority.substr(close + 1);
            if (!rest.empty() && rest.front() != ':') return std::nullopt;
            if (!rest.empty()) portText = rest.substr(1);
        } else {
            const auto colon = authority.rfind(':');
            url.host_ = std::string(authority.substr(0, colon));
            if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
            if (url.host_.find_first_of("[]") != std::string::npos) return std::nullopt;
        }
        // An empty port, as in "host:", is accepted and leaves the port unset.
        if (!portText.empty()) {
            // Five digits at most keeps std::stoi within int range, so it can't throw; values such
            // as 65536 are left to the range check.
            if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) return std::nullopt;
            const int port = std::stoi(std::string(portText));
            if (port > 65535) return std::nullopt;
            url.port_ = port;
        }
    }
    // Must come after the scheme and host are set, since it reads both.
    if (url.isHttp() && url.host_.empty()) return std::nullopt;
    text += parts.path;
    if (parts.query) text += "?" + *parts.query;
    if (parts.fragment) text += "#" + *parts.fragment;
    url.text_ = std::move(text);
    return url;
}

std::optional<Url> Url::parse(std::string_view text) {
    if (!hasOnlyUrlCharacters(text)) return std::nullopt;
    return fromParts(split(text));
}

std::optional<Url> Url::resolve(std::string_view reference, const Url& base) {
    if (!base.isValid() || !hasOnlyUrlCharacters(reference)) return std::nullopt;
    const Parts ref = split(reference);
    // A reference with its own scheme ignores the base and is parsed as it stands, without removal
    // of dot segments.
    if (ref.scheme) return parse(reference);
    Parts b = split(base.text_);
    if (!b.authority && (b.path.empty() || b.path.front() != '/')) return std::nullopt;  // an opaque base
    Parts target;
    target.scheme = b.scheme;
    // The base's fragment is never inherited, so an empty reference yields the base without its
    // fragment.
    target.fragment = ref.fragment;
    if (ref.authority) {
        target.authority = ref.authority;
        target.path = removeDotSegments(ref.path);
        target.query = ref.query;
    } else if (ref.path.empty()) {
        target.authority = b.authority;
        target.path = b.path;
        target.query = ref.query ? ref.query : b.query;
    } else {
        target.authority = b.authority;
        target.path = removeDotSegments(ref.path.front() == '/' ? ref.path : merge(b, ref.path));
        target.query = ref.query;
    }
    return fromParts(target);
}

// An explicit port wins over the scheme's default; 0 means that neither is known.
int Url::effectivePort() const {
    if (port_) return *port_;
    if (scheme_ == "http" || scheme_ == "ws") return 80;
    if (scheme_ == "https" || scheme_ == "wss") return 443;
    return 0;
}

std::string Url::requestTarget() const {
    std::string target = path_.empty() ? "/" : path_;
    if (query_) target += "?" + *query_;
    return target;
}

std::string Url::withoutFragment() const {
    const auto hash = text_.find('#');
    return hash == std::string::npos ? text_ : text_.substr(0, hash);
}

}  // namespace fnd
