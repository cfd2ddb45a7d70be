#pragma once

#include <string_view>

namespace fnd {

// True when a URL's host (an IPv6 address without its brackets) names this machine or a private
// network: "localhost" and the names under it; IPv4 addresses in 0/8, 10/8, 127/8, 169.254/16,
// 172.16/12 and 192.168/16, also when written as one number or in the short forms the system's
// address parser takes ("127.1", "2130706433", "0x7f.1"); IPv6 "::", "::1", fc00::/7, fe80::/10
// and the IPv4 ones mapped into IPv6. A name that only resolves to such an address is not seen.
bool isLocalNetworkHost(std::string_view host);

}  // namespace fnd
