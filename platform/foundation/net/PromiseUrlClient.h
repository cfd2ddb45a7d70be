#pragma once

#include "platform/foundation/net/Promise.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/net/UrlResponse.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace fnd {

// What a network promise resolves with: the response head and the body.
struct NetworkResponse {
    UrlResponse response;
    std::string data;
};

// The URL client of the promise library: every request resolves its promise with the
// response and body whatever the HTTP status, or rejects it with the transport error.
// At most `width` transfers run at once (5 by default); the rest wait their turn.
class PromiseUrlClient {
public:
    explicit PromiseUrlClient(int width = kDefaultWidth);

    Promise<NetworkResponse> send(UrlRequest request);
    Promise<NetworkResponse> get(const Url& url);
    // A form POST: without a content type the body goes as application/x-www-form-urlencoded.
    Promise<NetworkResponse> post(const Url& url, std::string body, const std::string& contentType = "");

    int width() const;
    std::size_t runningCount() const;
    std::size_t waitingCount() const;

    static constexpr int kDefaultWidth = 5;

private:
    struct Queue;
    std::shared_ptr<Queue> queue_;
};

}  // namespace fnd
