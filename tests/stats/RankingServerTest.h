#pragma once

#include "platform/foundation/Json.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <array>
#include <string>
#include <vector>

// A loopback server that every service host name reaches (port 80 of any name), for the ranking
// menu and the ranking files.
class RankingServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Serves `body` as JSON at the path.
    void serveJson(const std::string& path, const fnd::Json& body);
    std::size_t requestsFor(const std::string& path) const;

    qvtest::LoopbackServer server;
};

namespace rankingtest {

// A league object of the menu with one ranking per (name, model, path).
fnd::Json league(const std::string& name, const std::string& page,
                 const std::vector<std::array<std::string, 3>>& rankings = {});
// "http://www.qv.quorvex.test" + path.
std::string mainHost(const std::string& path);

}  // namespace rankingtest
