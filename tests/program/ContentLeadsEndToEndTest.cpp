// A link that the feed's writers put in a news body, as a user meets it: the sample site's
// football report links to a name that resolves to this machine (QUORVEX_RESOLVE, set by the
// test; the site's --leads-here). The tap opens a page whose load is refused where it dials, and
// the server the test runs at that address is asked nothing.

#include "tests/program/EndToEnd.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr const char* kLeadsHost = "leads.quorvex.test";
// The report with its link (tools/sample-site/NewsRoutes.cpp) and the link's text.
const std::string kReport = "江东流星主场3比1击败松原铁卫";
const std::string kNewsBodyLink = "赛后数据延伸阅读";

// The report from the news tab's football segment, its link tapped; once the screen stands
// still, back to the report.
std::string tapTheReportsLink() {
    const std::string still = "waitstill " + std::to_string(e2e::kScreenSeconds) + "\n";
    return e2e::scheduleReady() + e2e::tapTab(e2e::kNewsTab) + e2e::waitFor({"未关注球队"}) + "tap \"足球新闻\"\n" +
           e2e::waitFor({kReport}) + still + "tap " + e2e::quoted(kReport) + "\n" + e2e::waitFor({kNewsBodyLink}) +
           still + "tap " + e2e::quoted(kNewsBodyLink) + "\n" + still + "key back\n" + e2e::waitFor({kNewsBodyLink});
}

TEST(ContentLeadsEndToEndTest, ANewsBodyLinkToThisMachineReachesNothing) {
    qvtest::LoopbackServer here;
    const std::string leads = "http://" + std::string(kLeadsHost) + ":" + std::to_string(here.port());
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--leads-here", leads});
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("content-leads-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto script = qvtest::appHome() / "content-leads-script.txt";
    std::ofstream(script) << tapTheReportsLink();
    auto environment = e2e::programEnvironment(site, home);
    environment["QUORVEX_RESOLVE"] = std::string(kLeadsHost) + ":" + std::to_string(here.port()) + ":127.0.0.1";
    const auto run = qvtest::runProgram(QV_PROGRAM_PATH, {"--headless", "--script", script.string()}, environment);
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 0) << run.errors;
    // The tap opened its page, whose load was refused where it dialled.
    EXPECT_NE(run.errors.find("outside content may not reach the local network: " + leads + "/news-body-link"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(here.requestCount(), 0u);
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
