#pragma once

#include "DynamicRoutes.h"

#include <vector>

namespace site {

// The picture channel on the mobile picture host: "/" with "json" answers the home lists (two
// focus albums per sport, four albums per sport list, three others), "/nba", "/zuqiu" and
// "/other" with "json" and "num" pages 1 and 2 of a category (then an empty array), and
// "/<album id>" with "json" an album's pictures. The pictures are files of the picture file
// host (content/img.qvcdn.quorvex.test/pic).
std::vector<DynamicRoute> pictureRoutes();

}  // namespace site
