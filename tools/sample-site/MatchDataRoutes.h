#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

class SiteClock;

// The match-data host (the day file, the basketball statistics files and their change codes,
// following `clock`) and the statistics web host's player page, which shows what it was asked.
std::vector<DynamicRoute> matchDataRoutes(std::shared_ptr<const SiteClock> clock);

}  // namespace site
