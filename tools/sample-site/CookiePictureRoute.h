#pragma once

#include "DynamicRoutes.h"

namespace site {

class SiteContent;

// A forum picture whose answer sets a cookie that is not cookie text (bytes that are not UTF-8
// in its value): an ordinary picture otherwise. A client that keeps such a cookie as sent, and
// later writes its store as JSON, fails on it.
DynamicRoute cookiePictureRoute(const SiteContent& content);

}  // namespace site
