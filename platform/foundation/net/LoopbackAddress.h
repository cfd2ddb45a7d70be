#pragma once

// Loopback hosts: the program's own local servers live there (the video file server on
// 127.0.0.1), so what comes from a web host must not reach them.
#include "platform/foundation/net/Url.h"

#include <string_view>

namespace fnd {

// True for "localhost" (and names below it), any IPv4 address in 127.0.0.0/8 or 0.0.0.0/8 in any
// form the resolver accepts ("127.1", "2130706433", "0x7f.0.0.1"), "::1", "::" and IPv4-mapped
// forms of those, with or without brackets.
bool isLoopbackHost(std::string_view host);

// True for an http(s) address of a host that is not loopback: a page served from there is a
// page of the web, not one of the app's own.
bool isRemoteWebAddress(const Url& address);

}  // namespace fnd
