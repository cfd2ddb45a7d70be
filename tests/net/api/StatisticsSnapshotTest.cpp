/*
 * Checks the settings snapshot posted to /api/statis/config along two paths: a record handed
 * straight to the service helper, and the one logPreferences() gathers from the application. SetUp
 * routes the statistics host to the loopback server through an environment variable, which must be
 * set before a request goes out. received() waits for the single request and for all loads to end.
 * settingsOf() then lists its parameters in the order of settingNames, so one comparison covers
 * every setting.
 */
#include "app/AppDelegate.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "net/QVAccount.h"
#include "net/QVAnalyticsManager.h"
#include "net/QVStatisConfigInfo.h"
#include "net/QVStatisServiceHelper.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using qvtest::LoopbackServer;
using qvtest::Reply;

// The order fixes the positions in the expected lists of both tests, so a name added here needs a
// value at the same place in each.
const std::vector<std::string> settingNames = {
    "favorite_sport", "live_type",      "news_type",      "recommend_type", "match_ring",  "clock_remind", "score_display",
    "headline_count", "secure_connect", "autorotation",   "night_mode",     "img_display", "barrage"};

// The statistics host on a loopback server reached under its real host name.
class StatisticsSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::Reachability::simulateStatus(fnd::NetworkStatus::ReachableViaWiFi);
        const std::string entry = "statis.qv.quorvex.test:80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
        server.route("POST", "/api/statis/config", [](const auto&) { return Reply::json(R"({"status":1})"); });
    }
    // The variable belongs to the whole process and would otherwise point later tests at a server
    // that is gone.
    void TearDown() override { unsetenv("QUORVEX_CONNECT_TO"); }

    // The one request sent, once it came and every load has ended (so none can follow).
    std::optional<qvtest::ReceivedRequest> received() {
        // The first wait sees a request arrive; the second makes the count final. Either one
        // failing gives an empty optional, which the tests assert on.
        if (!qvtest::runUntil([&] { return server.requestCount() >= 1; }) || !qvtest::waitForLoadsToEnd()) {
            return std::nullopt;
        }
        // An EXPECT is used because the fatal ASSERT form cannot stand in a function that returns
        // a value.
        EXPECT_EQ(server.requestCount(), 1u);
        return server.requests().front();
    }

    static std::vector<std::string> settingsOf(const qvtest::ReceivedRequest& sent) {
        std::vector<std::string> values;
        for (const auto& name : settingNames) values.push_back(sent.param(name));
        return values;
    }

    LoopbackServer server;
};

TEST_F(StatisticsSnapshotTest, RecordPathSendsTheStartUpDefaultsWithoutAnApplication) {
    // A default-built record already carries the start-up values; no application delegate is
    // created in this test.
    QVStatisServiceHelper::submitConfigInfoToServerWithStatisModel(QVStatisConfigInfo());
    const auto sent = received();
    ASSERT_TRUE(sent);
    EXPECT_EQ(settingsOf(*sent), (std::vector<std::string>{"1", "3", "1", "1", "1", "1", "1", "2", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(sent->param("openudid"), QVAccount::sharedInstance().udid());
    EXPECT_EQ(sent->param("type"), "2");
    EXPECT_EQ(sent->param("platform"), "ios");
    // The snapshot leaves out the fields that describe a page view.
    EXPECT_FALSE(sent->params.count("url") || sent->params.count("name") || sent->params.count("match_id"));
}

TEST_F(StatisticsSnapshotTest, PromisePathReflectsTheHeldSettingsChoiceAndTheme) {
    // The file must be written before getDefaultSetting() below, which loads it into the delegate.
    Common::plistWriteDicToFile({{"com.quorvex.client.quorvex", "4"}, {"com.quorvex.client.news", "2"},
                                 {"com.quorvex.client.audio", "1"}, {"com.quorvex.client.notificationTime", "5"},
                                 {"com.quorvex.client.bifeng", "1"}, {"com.quorvex.client.topline", "0"},
                                 {"com.quorvex.client.https", "1"}, {"com.quorvex.client.rotate", "1"},
                                 {"com.quorvex.client.showImg", "1"}, {"com.quorvex.client.danmuType", "1"}},
                                "com.quorvex.client.setting");
    const auto app = AppDelegate::create();
    ui::Application::sharedApplication().setDelegate(app);
    app->getDefaultSetting();
    // This choice is kept in the user defaults and the theme in the theme manager, so the snapshot
    // draws on three sources.
    fnd::UserDefaults::standard().setString("2", KRTOnlyCara::kSelectedKey);
    ASSERT_TRUE(ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT"));

    QVAnalyticsManager::logPreferences();
    const auto sent = received();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->path, "/api/statis/config");
    // Apart from match_ring, each value differs from the start-up list in the test above, so a
    // setting that fell back to its default would show.
    EXPECT_EQ(settingsOf(*sent), (std::vector<std::string>{"3", "5", "3", "2", "1", "6", "2", "0", "2", "2", "2", "2", "2"}));
    EXPECT_EQ(sent->param("openudid"), QVAccount::sharedInstance().udid());
    EXPECT_EQ(sent->param("type"), "2");
    EXPECT_EQ(sent->param("platform"), "ios");
}

}  // namespace
