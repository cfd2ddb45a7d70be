#pragma once

#include "DynamicRoutes.h"

#include <vector>

namespace site {

// The feedback service (host feedback): one conversation per device id (`uuid`), opening with
// the service's greeting and a few older messages. Replies carry a boolean `status`, the
// messages in `data` and a failure text in `msg`.
// - POST "/api/feedback/userinfo": the contact report (needs `uuid`).
// - "/api/feedback/content": the newest five; "upmore"/"downmore" with `id`: the five before it,
//   or everything after it (an empty id: the newest five).
// - POST "/api/feedback/add": keeps the text; the service answers it two seconds later.
// - POST "/api/feedback/uploadimg": a picture message (a sample picture and its size).
// - "/api/autoresponse/content", "/api/feedback/userexist".
std::vector<DynamicRoute> feedbackRoutes();

}  // namespace site
