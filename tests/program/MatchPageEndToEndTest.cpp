// The inside page as a user meets it: on an app folder past its first run, a tap on a match of
// the home list opens the match's page with its title and tab titles over the schedule, and the
// back key returns to the schedule.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(MatchPageEndToEndTest, ATapOnAMatchOpensItsPageAndBackReturns) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("program-home", "重要");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto page = qvtest::appHome() / "page.txt";
    const auto back = qvtest::appHome() / "back.txt";
    const auto script = qvtest::appHome() / "page-script.txt";
    // Every day of the live day has an important match of this league on the "重要" page. The
    // page's first-run guide, laid over the window a moment after it opened, goes with a tap; a
    // dump waits for the page's slide to end. The back key slides the page out: the dump after it
    // waits for the schedule's texts and for the slide to end.
    std::ofstream(script) << e2e::scheduleReady() << e2e::waitFor({e2e::kImportantPageBanner, "银河超级联赛"})
                          << "tap \"银河超级联赛\"\n"
                          << e2e::waitFor({"评论"}) << e2e::tapAwayMatchGuide() << "dump " << page.string()
                          << "\nkey back\n" << e2e::waitFor({"完赛", "主页"}) << "waitgone \"评论\" 30\ndump "
                          << back.string() << "\n";
    const auto environment = e2e::programEnvironment(site, home);
    const auto run = qvtest::runProgram(QV_PROGRAM_PATH, {"--headless", "--script", script.string()}, environment);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string opened = qvtest::readTextFile(page);
    // Six tabs do not fit the bar: a match about to start opens on its guess tab, which scrolls
    // the first tab ("直播") out of sight; "评论" and "竞猜" show either way.
    for (const char* text : {"\"Quorvex\"", "\"评论\"", "\"竞猜\""}) {
        EXPECT_NE(opened.find(text), std::string::npos) << text << "\n" << opened;
    }
    EXPECT_EQ(opened.find("\"完赛\""), std::string::npos) << "the schedule is covered by the page\n" << opened;

    const std::string returned = qvtest::readTextFile(back);
    for (const char* text : {"\"完赛\"", "\"银河超级联赛\"", "\"主页\""}) {
        EXPECT_NE(returned.find(text), std::string::npos) << text << "\n" << returned;
    }
    EXPECT_EQ(returned.find("\"评论\""), std::string::npos) << "the page is gone\n" << returned;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
