#include "platform/modules/file-server/BoundedHttpServer.h"
#include "platform/modules/file-server/ConnectionStream.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using fnd::BoundedHttpServer;

constexpr std::size_t kRequestLimit = BoundedHttpServer::kMaxRequestHead + BoundedHttpServer::kMaxRequestBody;

// A bounded server on 127.0.0.1 (a free port) that answers every GET with "served".
// GET /large answers kLargeAnswer bytes.
constexpr std::size_t kLargeAnswer = 16 * 1024 * 1024;

class ServerOnLoopback {
public:
    explicit ServerOnLoopback(double writeSeconds = BoundedHttpServer::kWriteSeconds) {
        server_.setWriteSeconds(writeSeconds);
        server_.Get("/large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kLargeAnswer, "video/mp4",
                                          [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                              static const std::string chunk(64 * 1024, 'v');
                                              return sink.write(chunk.data(), std::min(length, chunk.size()));
                                          });
        });
        server_.Get(".*", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("served", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        server_.widenAcceptQueue();
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServerOnLoopback() {
        server_.stop();
        thread_.join();
    }
    ServerOnLoopback(const ServerOnLoopback&) = delete;
    ServerOnLoopback& operator=(const ServerOnLoopback&) = delete;

    int port() const { return port_; }
    std::size_t mostBytesReadByARequest() const { return server_.mostBytesReadByARequest(); }

private:
    BoundedHttpServer server_;
    int port_ = 0;
    std::thread thread_;
};

// What a client that kept sending saw.
struct CutOff {
    std::size_t sent = 0;    // bytes it sent before the server answered or closed
    std::string statusLine;  // the answer's first line; "" when the connection closed without one
};

// Sends `head`, then pieces from `nextPiece`, until `total` bytes are sent or the server answers
// or closes the connection; then reads to the close.
CutOff sendUntilCutOff(int port, const std::string& head, const std::function<std::string()>& nextPiece,
                       std::size_t total) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    // A small send buffer: what the client counts as sent is close to what reached the server.
    const int sendBuffer = 64 * 1024;
    ::setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    CutOff seen;
    if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(sock);
        ADD_FAILURE() << "no connection";
        return seen;
    }
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
    std::string pending = head;
    while (seen.sent < total) {
        if (pending.empty()) pending = nextPiece().substr(0, total - seen.sent);
        pollfd entry{sock, POLLIN | POLLOUT, 0};
        // Bounded: a server that neither reads nor closes for this long has failed the test.
        if (::poll(&entry, 1, 10000) <= 0 || (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0) break;
        const ssize_t written = ::send(sock, pending.data(), pending.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            break;
        }
        seen.sent += static_cast<std::size_t>(written);
        pending.erase(0, static_cast<std::size_t>(written));
    }
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) & ~O_NONBLOCK);
    timeval wait{10, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string answer;
    char chunk[4096];
    for (ssize_t got; (got = ::recv(sock, chunk, sizeof chunk, 0)) > 0;) answer.append(chunk, static_cast<std::size_t>(got));
    seen.statusLine = answer.substr(0, answer.find("\r\n"));
    ::close(sock);
    return seen;
}

std::function<std::string()> repeating(std::string piece) {
    return [piece = std::move(piece)] { return piece; };
}

}  // namespace

// The HTTP library itself grows a request line, keeps header lines and reads a chunked body for
// as long as bytes come: each request is cut off at a head and a body's worth of bytes read.
TEST(BoundedHttpServerTest, ARequestIsCutOffAfterAHeadAndABodysWorthOfBytes) {
    constexpr std::size_t kMegabyte = 1000 * 1000;
    std::string chunk(64 * 1024, 'x');
    const std::string chunked = "10000\r\n" + chunk + "\r\n";
    std::string headerLines;
    for (int i = 0; i < 10000; ++i) headerLines += "X-Filler-" + std::to_string(i) + ": " + std::string(40, 'v') + "\r\n";
    const struct {
        const char* name;
        std::string head;
        std::function<std::string()> rest;
        std::size_t total;
        bool answeredOrClosedEarly;  // the client saw it before it had sent everything
        const char* answer;          // how the answer begins, when one came before the close
    } cases[] = {
        {"a 10 MB request line", "GET /", repeating(std::string(64 * 1024, 'a')), 10 * kMegabyte, true, "HTTP/1.1 4"},
        {"10,000 header lines", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n", repeating(headerLines + "\r\n"),
         33 + headerLines.size() + 2, false, "HTTP/1.1 4"},
        {"a 100 MB chunked POST", "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n",
         repeating(chunked), 100 * kMegabyte, true, "HTTP/1.1 405"},
        // Served without its body, which is never read: the connection ends after the answer.
        {"a 100 MB chunked GET", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n",
         repeating(chunked), 100 * kMegabyte, true, "HTTP/1.1 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ServerOnLoopback server;
        const CutOff seen = sendUntilCutOff(server.port(), c.head, c.rest, c.total);
        if (c.answeredOrClosedEarly) EXPECT_LT(seen.sent, c.total);
        // (A close on unread bytes resets the connection, which may drop an answer on its way.)
        EXPECT_TRUE(seen.statusLine.empty() || seen.statusLine.starts_with(c.answer)) << seen.statusLine;
        EXPECT_LE(server.mostBytesReadByARequest(), kRequestLimit);
        EXPECT_GT(server.mostBytesReadByARequest(), 0u);

        // The server goes on serving.
        httplib::Client client("127.0.0.1", server.port());
        const auto reply = client.Get("/video");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, "served");
    }
}

TEST(BoundedHttpServerTest, OnlyGetAndHeadAreServedAndOtherMethodsAreRefusedBeforeTheirBody) {
    const ServerOnLoopback server;
    httplib::Client client("127.0.0.1", server.port());
    const auto head = client.Head("/video");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS"}) {
        SCOPED_TRACE(method);
        httplib::Request request;
        request.method = method;
        request.path = "/video";
        request.body = std::string(1000, 'b');
        request.set_header("Content-Type", "text/plain");
        const auto reply = client.send(request);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 405);
        EXPECT_EQ(reply->get_header_value("Allow"), "GET, HEAD");
        EXPECT_EQ(reply->get_header_value("Connection"), "close");
    }
    EXPECT_LT(server.mostBytesReadByARequest(), 1000u) << "no body was read";
}

// The deadline of a request counts from its start: bytes waiting to be read do not put it off.
TEST(BoundedHttpServerTest, ARequestsDeadlineBitesWhileBytesWait) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    const std::string bytes = "GET /video HTTP/1.1\r\n";
    ASSERT_EQ(::send(ends[1], bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    {
        fnd::bounded_http::ConnectionStream stream(ends[0], BoundedHttpServer::kWriteSeconds);
        stream.startRequest(60);
        char byte = 0;
        EXPECT_EQ(stream.read(&byte, 1), 1);
        stream.startRequest(0);  // a deadline that has passed
        EXPECT_FALSE(stream.is_readable());
        EXPECT_EQ(stream.read(&byte, 1), -1) << "the rest waits in the stream's buffer";
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

namespace {

// Clients that each ask for the large answer and then read it far too slowly (1 KiB every 50 ms),
// on a thread of their own, until stop().
class TricklingReaders {
public:
    TricklingReaders(int port, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                const std::string request = "GET /large HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
                ::send(sock, request.data(), request.size(), MSG_NOSIGNAL);
            }
            sockets_.push_back(sock);
        }
        thread_ = std::thread([this] {
            char chunk[1024];
            while (!stopped_) {
                for (const int sock : sockets_) ::recv(sock, chunk, sizeof chunk, MSG_DONTWAIT);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~TricklingReaders() {
        stop();
        for (const int sock : sockets_) ::close(sock);
    }
    TricklingReaders(const TricklingReaders&) = delete;
    TricklingReaders& operator=(const TricklingReaders&) = delete;

    void stop() {
        stopped_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // After stop(): whether every connection ends (within 10 s each) before the whole answer.
    bool allEndEarly() const {
        for (const int sock : sockets_) {
            timeval wait{10, 0};
            ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            std::size_t total = 0;
            char chunk[65536];
            for (ssize_t got; (got = ::recv(sock, chunk, sizeof chunk, 0)) != 0;) {
                if (got < 0 && errno == ECONNRESET) break;
                if (got < 0) return false;
                total += static_cast<std::size_t>(got);
            }
            if (total >= kLargeAnswer) return false;
        }
        return true;
    }

private:
    std::vector<int> sockets_;
    std::atomic<bool> stopped_ = false;
    std::thread thread_;
};

// The status of a GET on a connection of its own; 0 when none came.
int statusOfAGet(int port) {
    httplib::Client client("127.0.0.1", port);
    const auto reply = client.Get("/video");
    return reply ? reply->status : 0;
}

// Whether `count` connections opened one after the other are all answered 200 while every one
// of them is held open (each keeps its thread, waiting for a next request): then that many
// threads were free.
bool answeredAllAtOnce(int port, std::size_t count) {
    std::vector<std::unique_ptr<httplib::Client>> held;
    for (std::size_t i = 0; i < count; ++i) {
        held.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
        held.back()->set_keep_alive(true);
        const auto reply = held.back()->Get("/video");
        if (!reply || reply->status != 200) return false;
    }
    return true;
}

}  // namespace

// As many clients as the server serves at once ask for a large answer and read it too slowly for
// a piece to go within the write deadline: each is dropped, and every connection thread is free
// again.
TEST(BoundedHttpServerTest, ClientsThatReadTooSlowlyAreDroppedAfterTheWriteDeadline) {
    const ServerOnLoopback server(2);
    TricklingReaders readers(server.port(), BoundedHttpServer::kMaxConnections);
    // While they hold every connection thread, a new request is turned away.
    EXPECT_EQ(statusOfAGet(server.port()), 503);
    bool freed = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(freed = answeredAllAtOnce(server.port(), BoundedHttpServer::kMaxConnections)) &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    readers.stop();
    ASSERT_TRUE(freed) << "every connection thread is free again";
    EXPECT_TRUE(readers.allEndEarly());
}
