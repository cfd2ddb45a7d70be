#pragma once

#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

class RootViewController;

namespace scheduletest {

// A score host on loopback whose files the test changes while the poller runs.
class ScoreServer {
public:
    ScoreServer();
    void setFile(const std::string& path, std::string body, int status = 200);
    // Requests received for a path (query ignored).
    std::size_t count(const std::string& path) const;
    std::string origin() const { return server.origin(); }
    std::vector<qvtest::ReceivedRequest> requests() const { return server.requests(); }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::pair<std::string, int>> files_;

public:
    // Declared after the files its routes read: it is destroyed first, and its destruction
    // waits for the requests being served.
    qvtest::LoopbackServer server;
};

// Runs the main loop until every load has ended and what its reply set off has run, so that a
// reply that should change nothing has had its chance to (a check for the absence of an
// effect). False when the loads do not end.
bool settle();
// The same for a home screen, whose list merges run on a queue of their own: its merge lock is
// free as well.
bool settle(const RootViewController& screen);

}  // namespace scheduletest
