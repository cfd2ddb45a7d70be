#pragma once

#include "tests/support/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace commenttest {

// Sends every host's port 80 to a loopback server for the life of the object.
class SiteRouting {
public:
    explicit SiteRouting(const qvtest::LoopbackServer& server) : SiteRouting(server.port()) {}
    explicit SiteRouting(int port) {
        const std::string entry = ":80:127.0.0.1:" + std::to_string(port);
        setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
    }
    ~SiteRouting() { unsetenv("QUORVEX_CONNECT_TO"); }
    SiteRouting(const SiteRouting&) = delete;
    SiteRouting& operator=(const SiteRouting&) = delete;
};

// A loopback port on which nothing listens: bound, then closed.
inline int closedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The test clock's reading in whole seconds, as the comment addresses write it.
inline std::string testTimeKey() { return "1797127200"; }

}  // namespace commenttest
