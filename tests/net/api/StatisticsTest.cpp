/*
 * Checks the two ways a usage record reaches /api/statis/add: a filled-in model passed to the
 * service helper, and a bare event name passed to the analytics manager. Both go to a loopback
 * server that stands in for the statistics host by way of an environment variable set in SetUp.
 * received() hands back the one recorded request after all loads have ended, and the tests compare
 * its parameters.
 */
#include "core/BundleInfo.h"
#include "net/QVAccount.h"
#include "net/QVAnalyticsManager.h"
#include "net/QVStatisModel.h"
#include "net/QVStatisServiceHelper.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using qvtest::LoopbackServer;
using qvtest::Reply;

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::Reachability::simulateStatus(fnd::NetworkStatus::ReachableViaWiFi);
        const std::string entry = "statis.qv.quorvex.test:80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
        server.route("POST", "/api/statis/add", [](const auto&) { return Reply::json(R"({"status":1})"); });
    }
    void TearDown() override { unsetenv("QUORVEX_CONNECT_TO"); }

    // The one request sent, once it came and every load has ended (so none can follow).
    std::optional<qvtest::ReceivedRequest> received() {
        // Waiting for the loads to end as well is what makes the count below final; a second
        // request still under way would otherwise be missed.
        if (!qvtest::runUntil([&] { return server.requestCount() >= 1; }) || !qvtest::waitForLoadsToEnd()) {
            return std::nullopt;
        }
        EXPECT_EQ(server.requestCount(), 1u);
        return server.requests().front();
    }

    LoopbackServer server;
};

TEST_F(StatisticsTest, PageViewRecordCarriesItsFieldsAndTheCommonOnes) {
    // Only the name is set, so the empty url, type 2 and match_id 0 expected below are what the
    // model sends by default.
    QVStatisModel model;
    model.name = "排行榜";
    QVStatisServiceHelper::submitToServerWithStatisModel(model);
    const auto sent = received();
    ASSERT_TRUE(sent);
    const std::multimap<std::string, std::string> expected{
        {"openudid", QVAccount::sharedInstance().udid()}, {"url", ""}, {"name", "排行榜"}, {"type", "2"},
        {"match_id", "0"}, {"platform", "ios"}, {"appname", "quorvex"}, {"_platform", "ios"},
        {"version_code", appShortVersion()}};
    // Whole multimaps are compared, so an extra, a missing or a repeated parameter fails the test.
    // Note that _only_care is not among them on this path.
    EXPECT_EQ(sent->params, expected);
}

TEST_F(StatisticsTest, EventWithOnlyANameSendsNoUrlOrMatchId) {
    // The window gives a toast somewhere to appear; without it the last check would prove nothing.
    const auto window = ui::Window::create();
    window->makeKeyAndVisible();
    QVAnalyticsManager::logWithName("菜单-充值订单列表");
    const auto sent = received();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->param("name"), "菜单-充值订单列表");
    EXPECT_EQ(sent->param("type"), "2");
    EXPECT_EQ(sent->param("openudid"), QVAccount::sharedInstance().udid());
    EXPECT_EQ(sent->param("platform"), "ios");
    // No choice is stored in this test, and the parameter is then sent as 1.
    EXPECT_EQ(sent->param("_only_care"), "1");
    // Unlike the model above, which sends an empty url and a match_id of 0, this path leaves both
    // keys out.
    EXPECT_FALSE(sent->params.count("url"));
    EXPECT_FALSE(sent->params.count("match_id"));
    // Logging is silent: the reply must not raise a message for the user.
    EXPECT_FALSE(ui::Toast::currentToast(*window));
}

}  // namespace
