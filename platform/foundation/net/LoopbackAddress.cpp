/*
 * Decides from the text of a host, without any name lookup, whether it means this machine. The
 * host is normalised first, then tried as a localhost name, as IPv4 and as IPv6; a name that fits
 * none of these counts as not loopback.
 */
#include "platform/foundation/net/LoopbackAddress.h"

#include "platform/foundation/text/StringFunctions.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <string>

namespace fnd {

namespace {

bool isLoopbackIPv4(std::uint32_t hostOrder) {
    const std::uint32_t first = hostOrder >> 24;
    return first == 127 || first == 0;
}

}  // namespace

bool isLoopbackHost(std::string_view host) {
    std::string name = asciiLowercased(std::string(host));
    while (!name.empty() && name.back() == '.') name.pop_back();
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (name.empty()) return false;
    // The size check excludes a bare ".localhost", which is 10 characters long.
    if (name == "localhost" || (name.size() > 10 && name.compare(name.size() - 10, 10, ".localhost") == 0)) return true;
    // inet_aton takes the legacy forms the resolver also takes ("127.1", decimal, hex, octal).
    in_addr v4{};
    // "2130706433" parses to 0x7f000001, whose top byte is 127.
    if (inet_aton(name.c_str(), &v4) != 0) return isLoopbackIPv4(ntohl(v4.s_addr));
    in6_addr v6{};
    if (inet_pton(AF_INET6, name.c_str(), &v6) != 1) return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6) || IN6_IS_ADDR_UNSPECIFIED(&v6)) return true;
    if (IN6_IS_ADDR_V4MAPPED(&v6) || IN6_IS_ADDR_V4COMPAT(&v6)) {
        std::uint32_t mapped = 0;
        // The last four bytes hold the IPv4 address in network order, hence the ntohl.
        std::memcpy(&mapped, &v6.s6_addr[12], 4);
        return isLoopbackIPv4(ntohl(mapped));
    }
    return false;
}

bool isRemoteWebAddress(const Url& address) { return address.isHttp() && !isLoopbackHost(address.host()); }

}  // namespace fnd
