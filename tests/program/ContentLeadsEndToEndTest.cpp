// Links that the feed's writers put in a news body and in a text-live line, as a user meets them:
// the sample site's football report and its text live's welcome line link to a name that resolves
// to this machine (QUORVEX_RESOLVE, set by the test; the site's --leads-here). The tap opens a
// page whose load is refused where it dials, and the server the test runs at that address is
// asked nothing.

#include "tests/program/EndToEnd.h"

#include "LiveDay.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kLeadsHost = "leads.quorvex.test";
// The report with its link (tools/sample-site/NewsRoutes.cpp) and the link's text.
const std::string kReport = "江东流星主场3比1击败松原铁卫";
const std::string kNewsBodyLink = "赛后数据延伸阅读";
// The text live's presenter (tools/sample-site/LiveText.cpp).
const std::string kPresenter = "主播小林";

// The text live's welcome line of today's match of 江东流星, as the site writes it.
std::string welcomeLineOfToday() {
    for (const auto& match : site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)))) {
        if (match.home == "江东流星" || match.visit == "江东流星")
            return "欢迎来到" + match.league + "的文字直播：" + match.home + "对阵" + match.visit;
    }
    ADD_FAILURE() << "江东流星 plays no match today";
    return {};
}

// The report from the news tab's football segment, its link tapped; once the screen stands
// still, back to the report.
std::string tapTheReportsLink() {
    const std::string still = "waitstill " + std::to_string(e2e::kScreenSeconds) + "\n";
    return e2e::scheduleReady() + e2e::tapTab(e2e::kNewsTab) + e2e::waitFor({"未关注球队"}) + "tap \"足球新闻\"\n" +
           e2e::waitFor({kReport}) + still + "tap " + e2e::quoted(kReport) + "\n" + e2e::waitFor({kNewsBodyLink}) +
           still + "tap " + e2e::quoted(kNewsBodyLink) + "\n" + still + "key back\n" + e2e::waitFor({kNewsBodyLink});
}

// Today's running match of 江东流星 (kick-off 19:30, the site's clock stopped at 19:50), its
// match guide tapped away and the text live's welcome line tapped; once the screen stands still,
// back to the text live.
std::string tapTheTextLiveLink() {
    const std::string still = "waitstill " + std::to_string(e2e::kScreenSeconds) + "\n";
    const std::string welcome = welcomeLineOfToday();
    return e2e::tapRowOf("江东流星") + e2e::waitFor({kPresenter}) + e2e::tapAwayMatchGuide() + still + "tap " +
           e2e::quoted(welcome) + "\n" + still + "key back\n" + e2e::waitFor({welcome});
}

// Runs `script` against a sample site whose links lead to a server of the test's at a name that
// resolves here, and checks that the tap's page was refused where it dialled `path` and the
// server was asked nothing.
void expectTheLinkReachesNothing(const std::string& script, const std::string& path, std::vector<std::string> siteArguments) {
    qvtest::LoopbackServer here;
    const std::string leads = "http://" + std::string(kLeadsHost) + ":" + std::to_string(here.port());
    siteArguments.insert(siteArguments.end(), {"--leads-here", leads});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, siteArguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("content-leads-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto scriptFile = qvtest::appHome() / "content-leads-script.txt";
    std::ofstream(scriptFile) << script;
    auto environment = e2e::programEnvironment(site, home);
    environment["QUORVEX_RESOLVE"] = std::string(kLeadsHost) + ":" + std::to_string(here.port()) + ":127.0.0.1";
    const auto run = qvtest::runProgram(QV_PROGRAM_PATH, {"--headless", "--script", scriptFile.string()}, environment);
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 0) << run.errors;
    // The tap opened its page, whose load was refused where it dialled.
    EXPECT_NE(run.errors.find("outside content may not reach the local network: " + leads + path), std::string::npos)
        << run.errors;
    EXPECT_EQ(here.requestCount(), 0u);
    EXPECT_EQ(site.stop(), 0);
}

TEST(ContentLeadsEndToEndTest, ANewsBodyLinkToThisMachineReachesNothing) {
    expectTheLinkReachesNothing(tapTheReportsLink(), "/news-body-link", {});
}

TEST(ContentLeadsEndToEndTest, ATextLiveLinkToThisMachineReachesNothing) {
    expectTheLinkReachesNothing(tapTheTextLiveLink(), "/text-live-link", {"--start", "19:50", "--speed", "0"});
}

}  // namespace
