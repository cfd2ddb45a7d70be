#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace fnd::http {

// Header and cookie syntax: spaces and tabs around tokens are not part of them.
inline std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Host names, header names and attribute names compare without ASCII case.
inline std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace fnd::http
