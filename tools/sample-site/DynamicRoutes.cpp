#include "DynamicRoutes.h"

namespace site {

std::vector<DynamicRoute> dynamicRoutes() {
    // Every endpoint so far is served from content files.
    return {};
}

}  // namespace site
