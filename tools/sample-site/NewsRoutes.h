#pragma once

#include "DynamicRoutes.h"

#include <memory>

namespace site {

class SiteClock;

// The news tab's files, following the site's date: a day file for today and each of the six
// days before it (one of them answers a dictionary, as a broken file would), the item file of
// every news row, the rows' comment counts, and the site-search page.
std::vector<DynamicRoute> newsRoutes(std::shared_ptr<const SiteClock> clock);

}  // namespace site
