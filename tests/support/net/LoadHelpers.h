#pragma once

#include "tests/support/TestEnvironment.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/net/UrlResponse.h"

#include <optional>
#include <string>

namespace qvtest {

// The end of one URL load, for assertions.
struct LoadResult {
    bool finished = false;
    fnd::UrlResponse response;
    std::string data;
    std::optional<fnd::Error> error;
    int completions = 0;
};

// A request for `url` text (which must parse), with an optional time-out. The default is
// generous: under load and the sanitizers a TLS handshake alone can stall for seconds.
fnd::UrlRequest requestFor(const std::string& url, double timeout = 20.0);

// Loads through fnd::UrlSession and runs the main loop until the completion came (or
// `realTimeout` seconds passed: then `finished` is false).
LoadResult load(const fnd::UrlRequest& request, double realTimeout = 30.0);
LoadResult load(const std::string& url, double realTimeout = 30.0);

// Whether every asynchronous URL load started so far has ended and its last report has run and
// the shared background pool has no work left; runs what is ready on the main loop first, as
// that may start more. For conditions of runUntil that add to this.
bool loadsHaveEnded();
// waitForLoadsToEnd (tests/support/TestEnvironment.h) runs the main loop until this holds and no
// picture load is left.

}  // namespace qvtest
