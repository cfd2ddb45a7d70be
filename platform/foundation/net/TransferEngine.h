#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/net/UrlResponse.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace fnd {

// What one transfer reports, on the network thread, in this order: a response head,
// body chunks and progress, then exactly one finish (unless the transfer was cancelled).
class TransferEvents {
public:
    virtual ~TransferEvents() = default;
    // The head is handed over whole: nothing on the network thread reads it after.
    virtual void transferReceivedResponse(UrlResponse response) = 0;
    // False stops the transfer; it then finishes with -3003 (cannot write).
    virtual bool transferReceivedData(std::string_view chunk) = 0;
    virtual void transferProgress(std::int64_t sent, std::int64_t toSend, std::int64_t received,
                                  std::int64_t toReceive) = 0;
    virtual void transferFinished(const std::optional<Error>& error) = 0;
};

// Runs single HTTP exchanges (no redirects followed) on one network thread that drives a
// libcurl multi handle. The request is sent as given: callers add cookies and the like.
// TLS verification is always on; QUORVEX_CA_FILE and QUORVEX_CONNECT_TO apply.
// A request that makes no progress for its timeoutInterval finishes with -1001. Hosts
// under "invalid" and "test" fail with -1003 without a lookup. A request that does not allow
// the local network fails with -1004 rather than dial (or send on a kept connection to) an
// address of this machine or a private network.
class TransferEngine {
public:
    using TransferId = std::uint64_t;

    static TransferEngine& shared();
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // Safe from any thread.
    TransferId start(UrlRequest request, std::shared_ptr<TransferEvents> events);
    // Stops a transfer; no further event is reported once the network thread has seen it.
    void cancel(TransferId id);

private:
    TransferEngine();
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fnd
