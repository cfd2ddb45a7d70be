#pragma once

#include "DynamicRoutes.h"

#include <vector>

namespace site {

// The message server (host msg): the sign-in, the unread summary, the paged list and the two
// detail pages. Requests are signed over the user name of the "Example_auth" cookie with the
// client's message salt; a bad signature answers "error". Private messages and notices share
// one id space, newest first; fetching a detail marks it read for the rest of the run.
// - "/register/signIn" (POST `sign`, `time`, `reg_id`, `label`).
// - "/message?sign&time": `msg` (`count` unread, `list` the unread private messages) and
//   `notice` (`list`).
// - "/message/list/<cursor>": the five entries older than the cursor (0: the newest).
// - "/message/single/<id>", "/notice/single/<id>": one entry with its HTML `content`.
std::vector<DynamicRoute> messageRoutes();

}  // namespace site
