#include "platform/modules/file-server/BoundedHttpServer.h"

#include "platform/modules/file-server/ConnectionStream.h"
#include "platform/modules/file-server/CountingStream.h"

#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace fnd {

namespace bounded_http {

// Set on the accepting thread while it turns a connection away.
thread_local bool refusingConnection = false;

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

bool isServedMethod(const std::string& method) { return method == "GET" || method == "HEAD"; }

bool hasBody(const httplib::Request& request) {
    return request.has_header("Transfer-Encoding") ||
           std::strtoull(request.get_header_value("Content-Length").c_str(), nullptr, 10) > 0;
}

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
    // Runs before the library reads any body (of any method, chunked or not).
    set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (bounded_http::isServedMethod(request.method)) return HandlerResponse::Unhandled;
        response.status = 405;
        response.set_header("Allow", "GET, HEAD");
        return HandlerResponse::Handled;
    });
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
    bounded_http::ConnectionStream connection(sock, writeSeconds_);
    bounded_http::CountingStream stream(connection, kMaxRequestHead + kMaxRequestBody);
    // The listening socket goes first when the server stops: the connections then end too.
    const auto running = [this] { return svr_sock_ != INVALID_SOCKET; };
    for (int left = kKeepAliveRequests; left > 0; --left) {
        const double wait = left == kKeepAliveRequests ? kRequestReadSeconds : kKeepAliveSeconds;
        if (!connection.waitForRequest(wait, running)) return;
        connection.startRequest(kRequestReadSeconds);
        stream.startRequest();
        // The body of a refused method is never read, nor is a GET's (the library reads none):
        // where the next request would begin is not known, so the connection ends after the answer.
        bool bodyLeftUnread = false;
        const auto noteBody = [&bodyLeftUnread](httplib::Request& request) {
            if (bounded_http::isServedMethod(request.method) && !bounded_http::hasBody(request)) return;
            bodyLeftUnread = true;
            request.headers.erase("Connection");
            request.headers.emplace("Connection", "close");
        };
        bool closed = false;
        const bool answered = process_request(stream, left == 1, closed, noteBody);
        noteBytesRead(stream.count());
        if (!answered || closed || bodyLeftUnread || stream.cutOff()) return;
    }
}

void BoundedHttpServer::noteBytesRead(std::size_t count) {
    std::size_t most = mostBytesRead_.load();
    while (count > most && !mostBytesRead_.compare_exchange_weak(most, count)) {
    }
}

}  // namespace fnd
