// The inside page as a user meets it: on an app folder past its first run, a tap on a match of
// the home list opens the match's page with its title and tab titles over the schedule, and the
// back key returns to the schedule.

#include "tests/app/main/EndToEnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(MatchPageEndToEndTest, ATapOnAMatchOpensItsPageAndBackReturns) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("program-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto page = qvtest::appHome() / "page.txt";
    const auto back = qvtest::appHome() / "back.txt";
    const auto script = qvtest::appHome() / "page-script.txt";
    // Every day of the live day has an important match of this league on the "重要" page.
    // The page's first-run guide lies over the window until a tap takes it away.
    std::ofstream(script) << "wait 8\ntap 187.5 10\nwait 1\ntap \"重要\"\nwait 3\ntap \"银河超级联赛\"\nwait 4\ndump "
                          << page.string() << "\ntap 187.5 400\nwait 0.5\nkey back\nwait 1\ndump " << back.string() << "\n";
    const auto environment = e2e::programEnvironment(site, home);
    const auto run = qvtest::runProgram(QV_PROGRAM_PATH, {"--headless", "--script", script.string()}, environment);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string opened = qvtest::readTextFile(page);
    for (const char* text : {"\"Quorvex\"", "\"直播\"", "\"评论\""}) {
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
