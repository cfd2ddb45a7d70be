/*
 * Redirects plain HTTP connections to the loopback server through an environment variable, so code
 * under test can keep using its real host names. SetUp writes the redirect and TearDown removes it
 * again.
 */
#include "tests/stats/RankingServerTest.h"

#include <cstdlib>

void RankingServerTest::SetUp() {
    // The empty host before `:80` matches any name. The addresses from `mainHost` carry no port,
    // so they use 80 and are caught by this entry.
    const std::string entry = ":80:127.0.0.1:" + std::to_string(server.port());
    setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
}

void RankingServerTest::TearDown() {
    server.stop();
    unsetenv("QUORVEX_CONNECT_TO");
}

void RankingServerTest::serveJson(const std::string& path, const fnd::Json& body) {
    // The JSON is turned into text now and captured by value, so the handler doesn't depend on the
    // caller's object.
    server.route("GET", path, [text = body.dump()](const auto&) { return qvtest::Reply::json(text); });
}

std::size_t RankingServerTest::requestsFor(const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : server.requests()) count += request.path == path ? 1 : 0;
    return count;
}

namespace rankingtest {

std::string mainHost(const std::string& path) { return "http://www.qv.quorvex.test" + path; }

fnd::Json league(const std::string& name, const std::string& page,
                 const std::vector<std::array<std::string, 3>>& rankings) {
    fnd::Json list = fnd::Json::array();
    for (const auto& [rankingName, model, path] : rankings) {
        list.push_back({{"name", rankingName}, {"model", model}, {"url", mainHost(path)}, {"type", "1"}});
    }
    return {{"name", name}, {"label", name}, {"url", mainHost(page)}, {"list", list}};
}

}  // namespace rankingtest
