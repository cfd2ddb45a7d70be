#pragma once

#include <string>
#include <string_view>

namespace kit {

// The scheme of a URL text in lower case ("wb123" for "WB123://response"); empty when the
// text has no scheme. The kits use it to tell the return trips meant for them.
std::string urlScheme(std::string_view url);

// True when `scheme` is not empty and the URL's scheme equals it, ignoring case.
bool hasUrlScheme(std::string_view url, std::string_view scheme);

}  // namespace kit
