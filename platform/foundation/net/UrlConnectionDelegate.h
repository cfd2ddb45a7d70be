#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/net/UrlResponse.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fnd {

class UrlTask;

// The events of a transfer, delivered on the main loop in order. A response arrives for
// every exchange, redirects included, so a receiver starts its body afresh on each one.
// Exactly one of finish and failure ends the transfer (a cancellation fails with -999).
class UrlConnectionDelegate {
public:
    virtual ~UrlConnectionDelegate() = default;

    virtual void connectionDidReceiveResponse(UrlTask&, const UrlResponse&) {}
    virtual void connectionDidReceiveData(UrlTask&, const std::string& /*chunk*/) {}
    // Asked before a redirect is followed: return the request to send (the proposed one, or
    // another), or none to refuse; a refused redirect ends with the redirect response itself.
    virtual std::optional<UrlRequest> connectionWillSendRequestRedirectResponse(UrlTask&, const UrlRequest& proposed,
                                                                               const UrlResponse& /*redirect*/) {
        return proposed;
    }
    virtual void connectionDidSendBodyDataTotalBytesWrittenTotalBytesExpectedToWrite(UrlTask&, std::int64_t /*bytes*/,
                                                                                   std::int64_t /*total*/,
                                                                                   std::int64_t /*expected*/) {}
    virtual void connectionDidFinishLoading(UrlTask&) {}
    virtual void connectionDidFailWithError(UrlTask&, const Error&) {}
};

}  // namespace fnd
