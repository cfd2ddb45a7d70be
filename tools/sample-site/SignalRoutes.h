#pragma once

#include "DynamicRoutes.h"

namespace site {

// The signal service of the inside pages ("/pindao/getData4Ios.php" on the main content hosts):
// it answers by the signal's address ("ourl"): an address under "/auto/" plays in the web player,
// one under "/match/" points at a page of the outside sample host holding the stream address
// (slashes escaped) with a pattern that captures it, one under "/stream/" is a stream itself, and
// anything else (no address included) opens in the browser. The outside host serves those pages.
// Both streams are the outside video host's clip ("/hls/clip/index.m3u8").
std::vector<DynamicRoute> signalRoutes();

// The signal host's name: an outside host under quorvex.test.
inline constexpr const char* kSignalHost = "live.signals.quorvex.test";

}  // namespace site
