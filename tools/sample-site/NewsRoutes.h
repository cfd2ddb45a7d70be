#pragma once

#include "DynamicRoutes.h"

#include <nlohmann/json.hpp>

#include <ctime>

#include <memory>

namespace site {

class SiteClock;

// The news tab's files, following the site's date: a day file for today and each of the six
// days before it (one of them answers a dictionary, as a broken file would), the item file of
// every news row, the rows' comment counts, and the site-search page.
// With `leadsHere`, the football report's body (the one with pictures) links there after its
// lead paragraph.
std::vector<DynamicRoute> newsRoutes(std::shared_ptr<const SiteClock> clock, const std::string& leadsHere = {});

struct SiteDay;
// The items of a day's news file (none for a day without one).
nlohmann::ordered_json newsDayItems(const SiteDay& day, const SiteDay& today, std::time_t now);

}  // namespace site
