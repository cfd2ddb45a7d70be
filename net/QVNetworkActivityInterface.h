#pragma once

#include "platform/foundation/net/Promise.h"
#include "platform/foundation/net/PromiseUrlClient.h"

#include <memory>

// Counts the promise client's requests in flight and shows the status-bar network activity
// indicator exactly while one is running. Main thread only.
class QVNetworkActivityInterface : public std::enable_shared_from_this<QVNetworkActivityInterface> {
public:
    static std::shared_ptr<QVNetworkActivityInterface> create();

    long long activeNetworkCalls() const { return activeNetworkCalls_; }
    // Negative values are held as 0.
    void setActiveNetworkCalls(long long count);

    // The same outcome as `promise`, counted from now until it settles.
    fnd::Promise<fnd::NetworkResponse> promiseForNetworkPromise(const fnd::Promise<fnd::NetworkResponse>& promise);

private:
    QVNetworkActivityInterface() = default;
    long long activeNetworkCalls_ = 0;
};
