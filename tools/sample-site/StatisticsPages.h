#pragma once

#include "DynamicRoutes.h"

#include <ctime>
#include <memory>
#include <string>

namespace site {

class SiteClock;
struct PlannedMatch;

// The statistics web pages of the data host ("/match/<id>.html"), which a match page shows in its
// "数据" tab: a table of the two sides' figures. A live-day match's figures grow with the minutes
// played; any other match id gets one fixed full-time table.
std::vector<DynamicRoute> statisticsPageRoutes(std::shared_ptr<const SiteClock> clock);

// The page of a live-day match at `now`.
std::string statisticsPageOf(const PlannedMatch& match, std::time_t now);
// The page of a match the live day does not know.
std::string fixedStatisticsPage();

}  // namespace site
