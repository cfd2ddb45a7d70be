#pragma once

// Hosts that name this machine or a private network. The program's own local servers live on
// loopback (the video file server on 127.0.0.1), so what comes from a web host must not reach
// them; a forum post's pictures and links must reach neither.
#include "platform/foundation/net/Url.h"

#include <string_view>

struct sockaddr;

namespace fnd {

// True when a URL's host (an IPv6 address with or without its brackets) names this machine:
// "localhost" and the names under it, IPv4 addresses in 0/8 and 127/8 in any form the system's
// address parser takes ("127.1", "2130706433", "0x7f.0.0.1"), IPv6 "::" and "::1", and the IPv4
// ones mapped into IPv6. The host is judged percent-decoded, as the transfer library dials it
// ("%31%32%37.0.0.1" is 127.0.0.1); one whose escapes do not decode, or decode to another escape,
// counts as local.
bool isLoopbackHost(std::string_view host);

// True for the loopback hosts and for private networks: IPv4 10/8, 100.64/10, 169.254/16,
// 172.16/12 and 192.168/16, IPv6 fc00::/7 and fe80::/10, the IPv4 ones mapped into IPv6, and the
// NAT64 addresses (64:ff9b::/96) that stand for a loopback or private IPv4 address. A name that only
// resolves to such an address is not seen here: the transfer judges what it dials
// (UrlRequest::allowsLocalNetwork).
bool isLocalNetworkHost(std::string_view host);

// True when an address about to be dialled (IPv4 or IPv6) lies in the ranges isLocalNetworkHost
// names: what a name resolved to, not what it says.
bool isLocalNetworkAddress(const sockaddr& address);

// True for an http(s) address of a host that is not loopback: a page served from there is a
// page of the web, not one of the app's own.
bool isRemoteWebAddress(const Url& address);

}  // namespace fnd
