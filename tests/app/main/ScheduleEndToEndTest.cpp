// The schedule as a user meets it: a headless run against the sample site opens on the home tab,
// whose schedule page lists the site's matches by day (team names, the match title of a row
// and the day's heading), drawn into a screenshot.

#include "tests/support/ChildProcess.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(ScheduleEndToEndTest, TheHomeTabListsTheSitesMatchesByDay) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = qvtest::appHome() / "program-home";
    const auto tree = qvtest::appHome() / "schedule.txt";
    const auto picture = qvtest::appHome() / "schedule.png";
    const auto script = qvtest::appHome() / "schedule-script.txt";
    // The tap takes away the first-run guide laid over the window.
    std::ofstream(script) << "wait 8\ntap 187.5 10\nwait 1\ndump " << tree.string() << "\nscreenshot " << picture.string() << "\n";
    auto environment = site.environment();
    environment["QUORVEX_HOME"] = home.string();
    environment["ASAN_OPTIONS"] = "detect_leaks=0";
    environment["QUORVEX_VIDEO_PORT"] = "0";
    const auto run = qvtest::runProgram(QV_PROGRAM_PATH, {"--headless", "--script", script.string()}, environment);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string dump = qvtest::readTextFile(tree);
    for (const char* text : {"12月13日 星期日\"", "\"云海超级联赛\"", "\"红星\"", "\"蓝河\"", "\"重要\"", "\"全部\""}) {
        EXPECT_NE(dump.find(text), std::string::npos) << text << "\n" << dump;
    }
    EXPECT_NE(dump.find("KRTMatchViewCell"), std::string::npos) << dump;
    EXPECT_TRUE(std::filesystem::exists(picture));
    if (const char* dir = std::getenv("QV_RENDER_DIR")) {
        std::filesystem::copy_file(picture, std::filesystem::path(dir) / "schedule-e2e.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
