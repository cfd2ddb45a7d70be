#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/files/Bytes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// The download of one picture to save: http(s) addresses only, a 2xx answer of at most
// kLongestBody bytes (a longer one fails as soon as it is known to be longer), and ended
// with -1001 once kDeadlineSeconds have passed on the clock, however the transfer goes.
// Without `allowsLocalNetwork` (a picture a stranger named) it reaches no address of this
// machine or a private network, redirects included (UrlRequest::allowsLocalNetwork).
// Main thread; the completion runs on the main loop, exactly once.
class PictureFetch {
public:
    using Completion = std::function<void(fnd::Bytes bytes, const std::optional<fnd::Error>& error)>;
    static constexpr std::size_t kLongestBody = 20u << 20;
    static constexpr double kDeadlineSeconds = 60;
    // The platform's code for a body longer than allowed.
    static constexpr long kUrlErrorDataLengthExceedsMaximum = -1103;

    static void start(const std::string& url, Completion completion, bool allowsLocalNetwork = true);
};
