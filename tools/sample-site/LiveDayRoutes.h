#pragma once

#include "DynamicRoutes.h"

#include <memory>

namespace site {

class SiteClock;

// The live match day's files on the main content host (schedule, finished days, news) and on
// the score host (change codes, live list, match files, final scores), all following `clock`.
// Some match files answer 404 for good and one fails once, as a real score host sometimes does.
// With `leadsHere`, each match's text-live welcome line in the polling files links there.
std::vector<DynamicRoute> liveDayRoutes(std::shared_ptr<const SiteClock> clock, const std::string& leadsHere = {});

}  // namespace site
