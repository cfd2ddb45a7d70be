#pragma once

// Part of the file server's module: it brings in the HTTP server library.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>

namespace fnd::bounded_http {

using Clock = std::chrono::steady_clock;

// The requests of one connection, read from its socket through a buffer of its own. Each request
// is read within a deadline counted from its start: bytes arriving all the while do not put it
// off. A write fails unless the client takes the whole piece within `writeSeconds`, so that a
// client that stops reading, or reads too slowly, does not hold the connection's thread.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(socket_t sock, double writeSeconds) : sock_(sock), writeSeconds_(writeSeconds) {}

    void startRequest(double readSeconds);
    // Waits up to `seconds` for the first byte of a next request, while `running` holds.
    bool waitForRequest(double seconds, const std::function<bool()>& running);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, std::size_t size) override;
    ssize_t write(const char* ptr, std::size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

private:
    socket_t sock_;
    double writeSeconds_;
    Clock::time_point deadline_ = Clock::now();
    char buffer_[4096];
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

}  // namespace fnd::bounded_http
