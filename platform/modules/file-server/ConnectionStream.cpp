/*
 * Reads and writes one connection's socket, using poll to bound each wait. The caller first waits
 * for a request's first byte, then starts its deadline, and reads then draw on the buffer,
 * refilling it from the socket only once it is empty. Bytes left over from one request stay
 * buffered for the next. Writes take their own deadline for each piece.
 */
#include "platform/modules/file-server/ConnectionStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fnd::bounded_http {

namespace {

int millisecondsUntil(Clock::time_point deadline) {
    // The cast drops fractions, so less than one millisecond left already counts as expired.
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
        // An error or hang-up also makes poll return a positive count; the recv or send that
        // follows then reports it.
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

}  // namespace

// Until this is called the deadline is the construction time, so reads fail.
void ConnectionStream::startRequest(double readSeconds) { deadline_ = after(readSeconds); }

bool ConnectionStream::waitForRequest(double seconds, const std::function<bool()>& running) {
    // Bytes already buffered have left the socket, so poll would not report them.
    if (start_ < end_) return true;
    const auto until = after(seconds);
    while (running()) {
        const int left = millisecondsUntil(until);
        // Waiting in slices of at most 100 ms lets a stop be noticed soon. With no time left, one
        // last poll still looks without waiting.
        if (waitFor(sock_, POLLIN, std::min(left, 100))) return true;
        if (left == 0) return false;
    }
    return false;
}

bool ConnectionStream::is_readable() const {
    // Past the deadline nothing more is read, even when bytes wait.
    const int left = millisecondsUntil(deadline_);
    if (left == 0) return false;
    return start_ < end_ || waitFor(sock_, POLLIN, left);
}

bool ConnectionStream::is_writable() const { return waitFor(sock_, POLLOUT, millisecondsUntil(after(writeSeconds_))); }

ssize_t ConnectionStream::read(char* ptr, std::size_t size) {
    if (!is_readable()) return -1;
    if (start_ == end_) {
        ssize_t got;
        do {
            got = ::recv(sock_, buffer_, sizeof buffer_, 0);
        } while (got < 0 && errno == EINTR);
        // Zero means the peer closed its side; it is passed on and the buffer stays empty.
        if (got <= 0) return got;
        start_ = 0;
        end_ = static_cast<std::size_t>(got);
    }
    // If 300 bytes are buffered and 100 are asked for, 100 are returned and the next read starts
    // at offset 100 without touching the socket.
    const std::size_t count = std::min(size, end_ - start_);
    std::memcpy(ptr, buffer_ + start_, count);
    start_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, std::size_t size) {
    // The whole piece must reach the client within the deadline: a client that reads nothing, or
    // so little that a piece takes longer, gives the connection's thread back. Nothing waits in
    // send() itself, which would wait for as long as the client takes a byte now and then.
    const auto deadline = after(writeSeconds_);
    std::size_t sent = 0;
    while (sent < size) {
        const int left = millisecondsUntil(deadline);
        if (left == 0 || !waitFor(sock_, POLLOUT, left)) return -1;
        // A send may take only part: if 20000 of 65536 bytes go, the loop waits again for the
        // other 45536 within the same deadline.
        const ssize_t got = ::send(sock_, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (got >= 0) {
            sent += static_cast<std::size_t>(got);
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return -1;
        }
    }
    return static_cast<ssize_t>(size);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // When the lookup fails, ip and port keep the values the caller gave them.
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) describe(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) describe(address, ip, port);
}

}  // namespace fnd::bounded_http
