// The schedule as a user meets it: a headless run on an app folder past its first run, against
// the sample site's live day without a launch ad, opens on the home tab, whose schedule page
// lists the site's important matches by day (league titles, the day's heading, match rows),
// drawn into a screenshot.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(ScheduleEndToEndTest, TheHomeTabListsTheSitesMatchesByDay) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("program-home", "重要");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto tree = qvtest::appHome() / "schedule.txt";
    const auto picture = qvtest::appHome() / "schedule.png";
    const auto script = qvtest::appHome() / "schedule-script.txt";
    // The app folder's settings open the schedule on its "重要" page, whose banner comes with
    // its own request.
    std::ofstream(script) << e2e::scheduleReady() << e2e::waitFor({e2e::kImportantPageBanner}) << "dump " << tree.string()
                          << "\nscreenshot " << picture.string() << "\n";
    const auto environment = e2e::programEnvironment(site, home);
    const auto run = qvtest::runProgram(QV_PROGRAM_PATH, {"--headless", "--script", script.string()}, environment);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string dump = qvtest::readTextFile(tree);
    for (const char* text : {"日 星期", "\"重要\"", "\"全部\""}) {
        EXPECT_NE(dump.find(text), std::string::npos) << text << "\n" << dump;
    }
    // Each day of the live day has one important football and one important basketball match.
    const bool listsImportantLeague = dump.find("银河超级联赛") != std::string::npos || dump.find("星河联赛") != std::string::npos;
    EXPECT_TRUE(listsImportantLeague) << dump;
    EXPECT_NE(dump.find("KRTMatchViewCell"), std::string::npos) << dump;
    EXPECT_TRUE(std::filesystem::exists(picture));
    if (const char* dir = std::getenv("QV_RENDER_DIR")) {
        std::filesystem::copy_file(picture, std::filesystem::path(dir) / "schedule-e2e.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
