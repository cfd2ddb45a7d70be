// A resolve entry (set by a test here; QUORVEX_RESOLVE for a program) gives a name an address without the system's resolver, and
// places nothing: a request kept from the local network is still refused where the name leads.

#include "platform/foundation/net/TransportSettings.h"
#include "platform/foundation/net/UrlError.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/NameResolvingHere.h"

#include <string>

TEST(ResolveEntriesTest, EntriesAreReadLikeConnectToEntries) {
    EXPECT_TRUE(fnd::transport::resolveEntries().empty());
    const qvtest::NameResolvingHere here("here.resolve.example", 8080);
    EXPECT_EQ(fnd::transport::resolveEntries(), std::vector<std::string>{"here.resolve.example:8080:127.0.0.1"});
}

class ResolveEntriesLoadTest : public ManualClockTest {
protected:
    qvtest::LoopbackServer server;
};

TEST_F(ResolveEntriesLoadTest, ANameResolvedHereReachesThisMachineOnlyWhenTheRequestMay) {
    server.route("GET", "/page", [](const auto&) { return qvtest::Reply::text("page"); });
    const qvtest::NameResolvingHere here("entries.resolve.example", server.port());
    for (const bool allowsLocalNetwork : {true, false}) {
        auto request = qvtest::requestFor(here.url("/page"));
        request.allowsLocalNetwork = allowsLocalNetwork;
        const std::size_t before = server.requestsTo("/page").size();
        const auto result = qvtest::load(request);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(!result.error, allowsLocalNetwork);
        EXPECT_EQ(server.requestsTo("/page").size(), before + (allowsLocalNetwork ? 1 : 0));
        if (result.error) EXPECT_EQ(result.error->code, fnd::kUrlErrorCannotConnectToHost);
    }
}
