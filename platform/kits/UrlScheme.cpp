/*
 * Cuts the scheme off the front of a URL text and compares schemes in lower case.
 */
#include "platform/kits/UrlScheme.h"

#include <cctype>

namespace kit {

namespace {

char lowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::string urlScheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (const char c : url.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme.push_back(lowerAscii(c));
    }
    // The front exists because a leading colon was refused above. "WB1:x" gives "wb1", "1wb:x"
    // gives none.
    return std::isalpha(static_cast<unsigned char>(scheme.front())) ? scheme : std::string();
}

bool hasUrlScheme(std::string_view url, std::string_view scheme) {
    // Without this, an empty scheme would equal the empty result for a text that has none.
    if (scheme.empty()) return false;
    std::string wanted;
    for (const char c : scheme) wanted.push_back(lowerAscii(c));
    return urlScheme(url) == wanted;
}

}  // namespace kit
