#pragma once

#include "DynamicRoutes.h"

#include <memory>

namespace site {

class SiteClock;

// The video tab's files, following the site's date: newest and replay day files of both sports
// for today and the nine days before it (one day of each kind missing, one answering a text that
// is not JSON; the football replays of the last seven days hold no video), each video's item
// file, its thumbnail and its comment count. The search's video channel reads the newest files.
std::vector<DynamicRoute> videoRoutes(std::shared_ptr<const SiteClock> clock);

}  // namespace site
