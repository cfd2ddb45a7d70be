#include "platform/foundation/net/HttpFileServer.h"
#include "platform/foundation/net/UrlError.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using qvtest::LoopbackServer;
using qvtest::Reply;

// Requests that carry outside content reach no address of this machine, whatever name led
// there. The test servers live on 127.0.0.1: a host placed there by a connect-to entry stands
// for a server of the web.
class LocalNetworkRefusalTest : public ManualClockTest {
protected:
    void SetUp() override {
        server.route("GET", "/page", [](const auto&) { return Reply::text("page"); });
        server.route("GET", "/hop", [this](const auto&) { return Reply::redirect(server.url("/page")); });
        const std::string entries = "outside.quorvex.test:" + port() + ":127.0.0.1:" + port() + ",:81:127.0.0.1:" + port();
        setenv("QUORVEX_CONNECT_TO", entries.c_str(), 1);
    }
    void TearDown() override { unsetenv("QUORVEX_CONNECT_TO"); }

    std::string port() const { return std::to_string(server.port()); }
    std::size_t pageRequests() const {
        const auto all = server.requests();
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](const auto& r) { return r.path == "/page"; }));
    }
    qvtest::LoadResult load(const std::string& url, bool allowsLocalNetwork) {
        auto request = qvtest::requestFor(url);
        request.allowsLocalNetwork = allowsLocalNetwork;
        return qvtest::load(request);
    }

    LoopbackServer server;
};

TEST_F(LocalNetworkRefusalTest, OutsideContentDialsNoLocalAddress) {
    struct Case {
        std::string url;
        bool allowsLocalNetwork;
        bool reachesPage;
    };
    const std::vector<Case> cases = {
        {server.url("/page"), true, true},
        {server.url("/page"), false, false},
        {"http://localhost:" + port() + "/page", true, true},
        {"http://localhost:" + port() + "/page", false, false},  // a name that resolves to loopback
        {"http://outside.quorvex.test:" + port() + "/page", false, true},
        {"http://any.quorvex.test:81/page", false, true},  // an entry for any host on that port
        {"http://outside.quorvex.test:" + port() + "/hop", true, true},
        {"http://outside.quorvex.test:" + port() + "/hop", false, false},  // redirected to 127.0.0.1
    };
    for (const auto& [url, allows, reaches] : cases) {
        const std::size_t before = pageRequests();
        const auto result = load(url, allows);
        ASSERT_TRUE(result.finished) << url;
        ASSERT_EQ(!result.error, reaches) << url << " " << allows;
        EXPECT_EQ(pageRequests(), before + (reaches ? 1 : 0)) << url;
        if (result.error) EXPECT_EQ(result.error->code, fnd::kUrlErrorCannotConnectToHost) << url;
    }
}

// A connection kept from an earlier load to this machine is not used for outside content either
// (the video file server keeps its connections).
TEST_F(LocalNetworkRefusalTest, AKeptConnectionToThisMachineIsNotReused) {
    const auto root = qvtest::appHome() / "served";
    std::filesystem::create_directories(root);
    std::ofstream(root / "a.txt") << "kept";
    fnd::HttpFileServer files;
    files.setDocumentRoot(root);
    ASSERT_FALSE(files.start());
    const std::string url = "http://127.0.0.1:" + std::to_string(files.listeningPort()) + "/a.txt";
    const auto first = load(url, true);
    ASSERT_FALSE(first.error);
    EXPECT_EQ(first.data, "kept");
    const auto refused = load(url, false);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, fnd::kUrlErrorCannotConnectToHost);
}
