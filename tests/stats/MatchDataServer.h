#pragma once

#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace statstest {

// The match day of the tests' clock and the match id the files are written for.
inline constexpr const char* kDay = "2026-12-13";
inline constexpr const char* kMatchId = "61";

// A match-data host on loopback whose files the test changes while the view polls; it
// becomes `AppConfig` matchDomain.
class MatchDataServer {
public:
    MatchDataServer();
    // Serves `body` at `path` (no query) from now on; with `delaySeconds` the reply waits that
    // long in real time.
    void setFile(const std::string& path, std::string body, int status = 200, double delaySeconds = 0);
    // The paths of the basketball files of one kind of the test's match.
    static std::string dataPath(const std::string& kind, const std::string& id = kMatchId);
    static std::string codePath(const std::string& kind, const std::string& id = kMatchId);
    static std::string dayPath() { return std::string("/dc/matchs/data/") + kDay + ".htm"; }
    // A kind's data file and its change code.
    void setKind(const std::string& kind, std::int64_t code, const std::string& data);
    // Requests received for a path (query ignored), and all of them in order.
    std::size_t count(const std::string& path) const;
    std::vector<std::string> paths() const;
    std::string origin() const { return server.origin(); }

private:
    struct File {
        std::string body;
        int status = 200;
        double delay = 0;
    };
    mutable std::mutex mutex_;
    std::map<std::string, File> files_;

public:
    // Declared after the files its routes read: destroyed first.
    qvtest::LoopbackServer server;
};

}  // namespace statstest
