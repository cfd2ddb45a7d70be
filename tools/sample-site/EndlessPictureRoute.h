#pragma once

#include "DynamicRoutes.h"

namespace site {

class RequestLog;

// A forum picture whose answer never ends: a PNG's first bytes, then data for as long as the
// client reads. A client that keeps whole bodies grows without bound on it. When the client
// leaves, `log` records it (with the bytes sent), so a run can wait for a reader to give up.
DynamicRoute endlessPictureRoute(RequestLog& log);

}  // namespace site
