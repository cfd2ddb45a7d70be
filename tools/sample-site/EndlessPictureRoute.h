#pragma once

#include "DynamicRoutes.h"

namespace site {

// A forum picture whose answer never ends: a PNG's first bytes, then data for as long as the
// client reads. A client that keeps whole bodies grows without bound on it.
DynamicRoute endlessPictureRoute();

}  // namespace site
