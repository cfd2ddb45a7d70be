#include "platform/modules/file-server/BoundedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace fnd {

namespace bounded_http {

using Clock = std::chrono::steady_clock;

// Set on the accepting thread while it turns a connection away.
thread_local bool refusingConnection = false;

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

bool waitFor(socket_t sock, short events, int milliseconds) {
    pollfd entry{sock, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, milliseconds);
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0;
    }
}

void describe(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// One thread per connection up to the bound; beyond it the connection is turned away on the
// accepting thread itself. Stopping waits for every connection's thread.
class ConnectionThreads final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> work) override {
        {
            const std::lock_guard lock(mutex_);
            if (running_ < BoundedHttpServer::kMaxConnections) {
                ++running_;
                std::thread([this, work = std::move(work)] {
                    work();
                    const std::lock_guard done(mutex_);
                    --running_;
                    idle_.notify_all();
                }).detach();
                return;
            }
        }
        refusingConnection = true;
        work();
        refusingConnection = false;
    }

    void shutdown() override {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return running_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable idle_;
    std::size_t running_ = 0;
};

// The requests of one connection. Reads end at the deadline of the request being read.
class ConnectionStream final : public httplib::Stream {
public:
    explicit ConnectionStream(socket_t sock) : sock_(sock) {}

    void startRequest() { deadline_ = after(BoundedHttpServer::kRequestReadSeconds); }

    // Waits up to `seconds` for the first byte of a next request, while `running` holds.
    template <typename Running>
    bool waitForRequest(double seconds, Running running) {
        if (start_ < end_) return true;
        const auto until = after(seconds);
        while (running()) {
            const int left = millisecondsUntil(until);
            if (waitFor(sock_, POLLIN, std::min(left, 100))) return true;
            if (left == 0) return false;
        }
        return false;
    }

    bool is_readable() const override {
        return start_ < end_ || waitFor(sock_, POLLIN, millisecondsUntil(deadline_));
    }
    bool is_writable() const override {
        return waitFor(sock_, POLLOUT, static_cast<int>(BoundedHttpServer::kWriteSeconds * 1000));
    }

    ssize_t read(char* ptr, std::size_t size) override {
        if (start_ == end_) {
            if (!is_readable()) return -1;
            ssize_t got;
            do {
                got = ::recv(sock_, buffer_, sizeof buffer_, 0);
            } while (got < 0 && errno == EINTR);
            if (got <= 0) return got;
            start_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        const std::size_t count = std::min(size, end_ - start_);
        std::memcpy(ptr, buffer_ + start_, count);
        start_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, std::size_t size) override {
        if (!is_writable()) return -1;
        ssize_t sent;
        do {
            sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) describe(address, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) describe(address, ip, port);
    }
    socket_t socket() const override { return sock_; }

private:
    socket_t sock_;
    Clock::time_point deadline_ = Clock::now();
    char buffer_[4096];
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

void closeConnection(socket_t sock) {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

}  // namespace bounded_http

BoundedHttpServer::BoundedHttpServer() {
    new_task_queue = [] { return new bounded_http::ConnectionThreads(); };
    // The port is this server's alone: another socket asking for it fails to bind.
    set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    set_payload_max_length(kMaxRequestBody);
}

void BoundedHttpServer::widenAcceptQueue() {
    const socket_t sock = svr_sock_;
    if (sock != INVALID_SOCKET) ::listen(sock, static_cast<int>(kMaxConnections));
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
    if (bounded_http::refusingConnection) {
        static const char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        bounded_http::closeConnection(sock);
        return false;
    }
    serveConnection(sock);
    bounded_http::closeConnection(sock);
    return true;
}

void BoundedHttpServer::serveConnection(socket_t sock) {
    bounded_http::ConnectionStream stream(sock);
    // The listening socket goes first when the server stops: the connections then end too.
    const auto running = [this] { return svr_sock_ != INVALID_SOCKET; };
    for (int left = kKeepAliveRequests; left > 0; --left) {
        const double wait = left == kKeepAliveRequests ? kRequestReadSeconds : kKeepAliveSeconds;
        if (!stream.waitForRequest(wait, running)) return;
        stream.startRequest();
        bool closed = false;
        if (!process_request(stream, left == 1, closed, nullptr) || closed) return;
    }
}

}  // namespace fnd
