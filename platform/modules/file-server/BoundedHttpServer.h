#pragma once

// Part of the file server's module: it brings in the HTTP server library.
#include <httplib.h>

#include <cstddef>

namespace fnd {

// An HTTP server that serves every connection on a thread of its own, up to a bound; a
// connection beyond it is answered 503 and closed at once, so that a crowd of slow clients
// cannot keep a request waiting. A request that is not complete within a short deadline is
// dropped, the port is bound alone (no sharing with another socket), and request bodies are
// capped.
class BoundedHttpServer : public httplib::Server {
public:
    static constexpr std::size_t kMaxConnections = 64;
    static constexpr double kRequestReadSeconds = 2;
    static constexpr double kKeepAliveSeconds = 5;
    static constexpr double kWriteSeconds = 10;
    static constexpr int kKeepAliveRequests = 100;
    static constexpr std::size_t kMaxRequestBody = 64 * 1024;

    BoundedHttpServer();

    // After binding: lets as many connections wait to be accepted as may be served at once
    // (the library's own queue of five drops the rest of a burst for a second).
    void widenAcceptQueue();

private:
    bool process_and_close_socket(socket_t sock) override;
    void serveConnection(socket_t sock);
};

}  // namespace fnd
