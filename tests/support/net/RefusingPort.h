#pragma once

#include <string>

namespace qvtest {

// A loopback port that refuses every connection for as long as this object lives: the port is
// bound but never listened on, so no other server (a test running beside this one) can take it
// over, as it could a port that was bound once and closed.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace qvtest
