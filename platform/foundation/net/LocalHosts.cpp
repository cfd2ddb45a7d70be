#include "platform/foundation/net/LocalHosts.h"

#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace fnd {

namespace {

// A host as written in a URL, read as the system's address parser reads it.
struct HostAddress {
    bool localhostName = false;
    std::optional<std::uint32_t> v4;  // host byte order; also the IPv4 address mapped into IPv6
    std::optional<in6_addr> v6;
};

std::optional<HostAddress> parseHost(std::string_view host) {
    std::string name = asciiLowercased(host);
    while (!name.empty() && name.back() == '.') name.pop_back();  // "localhost." is the same name
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (name.empty()) return std::nullopt;
    HostAddress address;
    if (name == "localhost" || (name.size() > 10 && name.compare(name.size() - 10, 10, ".localhost") == 0)) {
        address.localhostName = true;
        return address;
    }
    // inet_aton takes the legacy forms the resolver also takes ("127.1", decimal, hex, octal).
    in_addr v4{};
    if (::inet_aton(name.c_str(), &v4) != 0) {
        address.v4 = ntohl(v4.s_addr);
        return address;
    }
    in6_addr v6{};
    const std::string withoutZone = name.substr(0, name.find('%'));  // "fe80::1%25eth0"
    if (name.find(':') == std::string::npos || ::inet_pton(AF_INET6, withoutZone.c_str(), &v6) != 1) return std::nullopt;
    address.v6 = v6;
    if (IN6_IS_ADDR_V4MAPPED(&v6) || IN6_IS_ADDR_V4COMPAT(&v6)) {
        const auto* bytes = v6.s6_addr;
        address.v4 = (std::uint32_t{bytes[12]} << 24) | (std::uint32_t{bytes[13]} << 16) |
                     (std::uint32_t{bytes[14]} << 8) | bytes[15];
    }
    return address;
}

struct Range {
    std::uint32_t network;
    int prefix;
};

bool inRanges(std::uint32_t address, const Range* ranges, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t mask = ~std::uint32_t{0} << (32 - ranges[i].prefix);
        if ((address & mask) == ranges[i].network) return true;
    }
    return false;
}

bool isLoopbackIpv4(std::uint32_t address) {
    static constexpr std::array<Range, 2> ranges{{{0x00000000, 8}, {0x7f000000, 8}}};
    return inRanges(address, ranges.data(), ranges.size());
}

// 10/8, 100.64/10 (carrier-grade NAT: the provider's own network), 169.254/16, 172.16/12 and
// 192.168/16.
bool isPrivateIpv4(std::uint32_t address) {
    static constexpr std::array<Range, 5> ranges{
        {{0x0a000000, 8}, {0x64400000, 10}, {0xa9fe0000, 16}, {0xac100000, 12}, {0xc0a80000, 16}}};
    return inRanges(address, ranges.data(), ranges.size());
}

// The IPv4 address a NAT64 address (64:ff9b::/96) stands for: the translator dials it.
std::optional<std::uint32_t> nat64Ipv4(const in6_addr& v6) {
    static constexpr std::array<std::uint8_t, 12> prefix{0x00, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0};
    const auto* bytes = v6.s6_addr;
    if (!std::equal(prefix.begin(), prefix.end(), bytes)) return std::nullopt;
    return (std::uint32_t{bytes[12]} << 24) | (std::uint32_t{bytes[13]} << 16) | (std::uint32_t{bytes[14]} << 8) |
           bytes[15];
}

bool isLoopbackAddress(const HostAddress& address) {
    if (address.localhostName) return true;
    if (address.v4 && isLoopbackIpv4(*address.v4)) return true;
    return address.v6 && (IN6_IS_ADDR_UNSPECIFIED(&*address.v6) || IN6_IS_ADDR_LOOPBACK(&*address.v6));
}

bool isPrivateAddress(const HostAddress& address) {
    if (address.v4) return isPrivateIpv4(*address.v4);
    if (!address.v6) return false;
    if (const auto translated = nat64Ipv4(*address.v6))
        return isLoopbackIpv4(*translated) || isPrivateIpv4(*translated);
    const auto* bytes = address.v6->s6_addr;
    return (bytes[0] & 0xfe) == 0xfc ||                        // fc00::/7, unique local
           (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80);   // fe80::/10, link local
}

bool holdsPercentEscape(std::string_view text) {
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
        if (at + 2 < text.size() && hex(text[at + 1]) && hex(text[at + 2])) return true;
    }
    return false;
}

// The host as the transfer library dials it: it percent-decodes a host name before resolving it
// ("%31%32%37.0.0.1" connects to 127.0.0.1). None when the escapes do not decode, or when the
// decoded name still holds one (an escape escaped again names no host of the web).
std::optional<std::string> dialledHost(std::string_view host) {
    if (host.find('%') == std::string_view::npos) return std::string(host);
    auto decoded = percentDecode(host);
    if (!decoded || holdsPercentEscape(*decoded)) return std::nullopt;
    return decoded;
}

}  // namespace

bool isLoopbackHost(std::string_view host) {
    const auto dialled = dialledHost(host);
    if (!dialled) return true;
    const auto address = parseHost(*dialled);
    return address && isLoopbackAddress(*address);
}

bool isLocalNetworkHost(std::string_view host) {
    const auto dialled = dialledHost(host);
    if (!dialled) return true;
    const auto address = parseHost(*dialled);
    return address && (isLoopbackAddress(*address) || isPrivateAddress(*address));
}

bool isLocalNetworkAddress(const sockaddr& address) {
    HostAddress dialled;
    if (address.sa_family == AF_INET) {
        dialled.v4 = ntohl(reinterpret_cast<const sockaddr_in&>(address).sin_addr.s_addr);
    } else if (address.sa_family == AF_INET6) {
        char text[INET6_ADDRSTRLEN] = {};
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
        if (::inet_ntop(AF_INET6, &v6, text, sizeof text) == nullptr) return true;
        const auto parsed = parseHost(text);
        if (!parsed) return true;
        dialled = *parsed;
    } else {
        return true;  // no address of the web
    }
    return isLoopbackAddress(dialled) || isPrivateAddress(dialled);
}

bool isRemoteWebAddress(const Url& address) { return address.isHttp() && !isLoopbackHost(address.host()); }

}  // namespace fnd
