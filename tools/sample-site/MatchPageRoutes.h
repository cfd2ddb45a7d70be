#pragma once

#include "DynamicRoutes.h"

#include <memory>

namespace site {

class SiteClock;

// What a live-day match's inside page asks for besides its item file: the match info on the main
// content hosts ("/json/match/<id>.htm"), its highlights file ("/m/ios/json/jijin/<id>.htm"; after
// the match also replay signals and a note), the report of a finished match
// ("/news/ios/json/zhanbao/<id>.htm"), its replay item (the item path with "-luxiang", which its
// match info names once the match is over) and
// the support counts and votes on the team-support host, which count up while the site runs.
std::vector<DynamicRoute> matchPageRoutes(std::shared_ptr<const SiteClock> clock);

}  // namespace site
