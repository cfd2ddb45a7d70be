#pragma once

#include "DynamicRoutes.h"

#include <vector>

namespace site {

// The mall's product search (host mall): GET "/api/search/list" with `keyword`, `sort` and
// `page_no`. The keyword picks the sample products whose title holds it (an empty keyword: all);
// the sort orders them ("default": as listed, "volume": most sold first, "price_desc",
// "price_asc"); pages hold four products, a page past the last an empty list. The keyword
// "无列表" is answered without a list.
std::vector<DynamicRoute> mallRoutes();

}  // namespace site
