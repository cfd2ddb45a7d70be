#pragma once

// Part of the file server's module: it brings in the HTTP server library.
#include <httplib.h>

#include <atomic>
#include <cstddef>

namespace fnd {

// An HTTP server that serves every connection on a thread of its own, up to a bound; a
// connection beyond it is answered 503 and closed at once, so that a crowd of slow clients
// cannot keep a request waiting. The port is bound alone (no sharing with another socket).
//
// Each request is bounded as it is read: it must be read whole within a deadline from its first
// byte, however steadily its bytes come, and may read no more than a head of kMaxRequestHead
// bytes and a body of kMaxRequestBody; a request that does not keep to either is cut off and
// its connection closed. Only GET and HEAD are served: any other method is answered 405 before
// its body is read. A request whose body is left unread (another method's, or a GET's) ends its
// connection after the answer. A piece of an answer (a file goes in pieces of 64 KiB) that the
// client does not take whole within the write deadline (kWriteSeconds unless set) ends the
// connection: a client that stops reading, or reads too slowly, gives its thread back.
class BoundedHttpServer : public httplib::Server {
public:
    static constexpr std::size_t kMaxConnections = 64;
    static constexpr double kRequestReadSeconds = 2;
    static constexpr double kKeepAliveSeconds = 5;
    static constexpr double kWriteSeconds = 10;
    static constexpr int kKeepAliveRequests = 100;
    static constexpr std::size_t kMaxRequestHead = 16 * 1024;
    static constexpr std::size_t kMaxRequestBody = 64 * 1024;

    BoundedHttpServer();

    // After binding: lets as many connections wait to be accepted as may be served at once
    // (the library's own queue of five drops the rest of a burst for a second).
    void widenAcceptQueue();

    // Seconds a piece of an answer may take to reach the client (a shorter one for tests).
    void setWriteSeconds(double seconds) { writeSeconds_ = seconds; }

    // The most bytes any one request has read from its connection so far (for tests).
    std::size_t mostBytesReadByARequest() const { return mostBytesRead_.load(); }

private:
    bool process_and_close_socket(socket_t sock) override;
    void serveConnection(socket_t sock);
    void noteBytesRead(std::size_t count);

    std::atomic<std::size_t> mostBytesRead_{0};
    std::atomic<double> writeSeconds_{kWriteSeconds};
};

}  // namespace fnd
