#pragma once

#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/RefusingPort.h"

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

// A loopback port that refuses connections for the whole test run (bound, never listened on,
// so no server of a test running beside this one can take it).
inline int closedLoopbackPort() {
    static const qvtest::RefusingPort refusing;
    return refusing.port();
}

// The test clock's reading in whole seconds, as the comment addresses write it.
inline std::string testTimeKey() { return "1797127200"; }

}  // namespace commenttest
