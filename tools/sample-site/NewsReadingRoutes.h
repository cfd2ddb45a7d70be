#pragma once

#include "DynamicRoutes.h"

#include <memory>

namespace site {

class SiteClock;

// What the news tab's reading tools fetch, following the site's date: special-topic files (one
// answering a list, as a broken file would) and the topic web page, the polls of today's first
// news item with their votes (a first vote counts, a repeat is refused), the label catalogue and
// the search's day files of news per sport (the basketball file of one day is missing).
std::vector<DynamicRoute> newsReadingRoutes(std::shared_ptr<const SiteClock> clock);

}  // namespace site
