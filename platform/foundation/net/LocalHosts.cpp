#include "platform/foundation/net/LocalHosts.h"

#include "platform/foundation/text/StringFunctions.h"

#include <array>
#include <cstdint>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace fnd {

namespace {

// `address` in host byte order.
bool isLocalIpv4(std::uint32_t address) {
    struct Range {
        std::uint32_t network;
        int prefix;
    };
    static constexpr std::array<Range, 6> ranges{{{0x00000000, 8},
                                                  {0x0a000000, 8},
                                                  {0x7f000000, 8},
                                                  {0xa9fe0000, 16},
                                                  {0xac100000, 12},
                                                  {0xc0a80000, 16}}};
    for (const auto& range : ranges) {
        const std::uint32_t mask = ~std::uint32_t{0} << (32 - range.prefix);
        if ((address & mask) == range.network) return true;
    }
    return false;
}

bool isLocalIpv6(const in6_addr& address) {
    const auto* bytes = address.s6_addr;
    if (IN6_IS_ADDR_UNSPECIFIED(&address) || IN6_IS_ADDR_LOOPBACK(&address)) return true;
    if ((bytes[0] & 0xfe) == 0xfc) return true;                        // fc00::/7, unique local
    if (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80) return true;     // fe80::/10, link local
    if (IN6_IS_ADDR_V4MAPPED(&address) || IN6_IS_ADDR_V4COMPAT(&address)) {
        const std::uint32_t v4 = (std::uint32_t{bytes[12]} << 24) | (std::uint32_t{bytes[13]} << 16) |
                                 (std::uint32_t{bytes[14]} << 8) | bytes[15];
        return isLocalIpv4(v4);
    }
    return false;
}

}  // namespace

bool isLocalNetworkHost(std::string_view host) {
    std::string name = asciiLowercased(host);
    while (!name.empty() && name.back() == '.') name.pop_back();  // "localhost." is the same name
    if (name.empty()) return false;
    if (name == "localhost" || (name.size() > 10 && name.compare(name.size() - 10, 10, ".localhost") == 0)) return true;
    in_addr v4{};
    if (::inet_aton(name.c_str(), &v4) != 0) return isLocalIpv4(ntohl(v4.s_addr));
    in6_addr v6{};
    const std::string withoutZone = name.substr(0, name.find('%'));  // "fe80::1%25eth0"
    if (name.find(':') != std::string::npos && ::inet_pton(AF_INET6, withoutZone.c_str(), &v6) == 1) return isLocalIpv6(v6);
    return false;
}

}  // namespace fnd
