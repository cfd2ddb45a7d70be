#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <string>

namespace site {

class SiteClock;

// The TV kit's live channels on their own host: "/live/<channel>/index.m3u8" is a live HLS
// playlist that grows with the site's clock (one 2 s segment per 2 s, the last five listed,
// no end), whose segments "/live/<channel>/seg<n>.ts" are the outside video host's clip
// segments in turn (a discontinuity each time the clip starts over).
std::vector<DynamicRoute> liveChannelRoutes(std::shared_ptr<const SiteClock> clock);

// The playlist of a live channel at a moment of the site's clock (exposed for the site's tests).
std::string liveChannelPlaylist(long long siteSeconds);

inline constexpr const char* kLiveChannelHost = "tvkit.quorvex.test";

}  // namespace site
