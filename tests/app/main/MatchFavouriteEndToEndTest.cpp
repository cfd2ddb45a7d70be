// The inside page's menu and report as a user meets them: on an app folder past its first run, the
// navigation bar's menu button opens the menu, whose "收藏" keeps the running match among the
// favourites (and a second "收藏" takes it out again); a finished match's "战报" tab shows the
// report's head.

#include "tests/app/main/EndToEnd.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

constexpr const char* kTeam = "江东流星";

// The page's first-run guide goes with a tap half a second after its tab titles show.
std::string openMatchPage(const std::string& row) {
    return e2e::tapRowOf(kTeam, row) + e2e::waitFor({"评论"}) + "wait 0.5\ntap 187.5 400\nwait 0.5\n";
}

// The menu button at the bar's right, then the menu's favourite entry.
// The menu takes taps once it has slid in.
std::string toggleFavourite() { return "tap 355 44\n" + e2e::waitFor({"收藏"}) + "wait 0.5\ntap \"收藏\"\nwait 0.3\n"; }

// Today's date of the local clock as the report's time line writes it ("12-14").
std::string todayMonthDay() {
    const std::time_t now = std::time(nullptr);
    char text[16] = {};
    std::strftime(text, sizeof text, "%m-%d", std::localtime(&now));
    return text;
}

TEST(MatchFavouriteEndToEndTest, TheMenuKeepsTheMatchAmongTheFavouritesAndTakesItOut) {
    auto arguments = e2e::overlay("no-launch-ad");
    arguments.insert(arguments.end(), {"--start", "19:57", "--speed", "30"});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, arguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("favourite-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto added = qvtest::appHome() / "favourite-added.txt";
    const auto removed = qvtest::appHome() / "favourite-removed.txt";
    const auto row = e2e::topmostRowOf(site, home, "favourite", kTeam);
    ASSERT_FALSE(row.empty());
    // The first run keeps the match, the second takes it out again.
    auto run = e2e::runScript(site, home, "favourite-add.txt",
                              openMatchPage(row) + toggleFavourite() + "dump " + added.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    const auto shownAdded = qvtest::readTextFile(added);
    EXPECT_NE(shownAdded.find("\\n收藏成功\""), std::string::npos) << shownAdded;
    const auto path = home / "Documents" / "com.quorvex.client.collectType";
    auto file = fnd::PropertyList::read(path);
    ASSERT_TRUE(file && file->is_object());
    const auto kept = file->value("com.quorvex.client.collectQuorvex", fnd::Json());
    ASSERT_TRUE(kept.is_array() && kept.size() == 1u) << file->dump();
    EXPECT_FALSE(kept[0].value("matchID", "").empty()) << file->dump();
    EXPECT_NE(kept[0].value("pingLun", "").find("/quorvex/"), std::string::npos) << file->dump();

    run = e2e::runScript(site, home, "favourite-remove.txt",
                         openMatchPage(row) + toggleFavourite() + "dump " + removed.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    EXPECT_NE(qvtest::readTextFile(removed).find("\\n取消成功\""), std::string::npos) << qvtest::readTextFile(removed);
    file = fnd::PropertyList::read(path);
    ASSERT_TRUE(file && file->is_object());
    EXPECT_TRUE(file->value("com.quorvex.client.collectQuorvex", fnd::Json()).empty()) << file->dump();
    EXPECT_EQ(site.stop(), 0);
}

TEST(MatchFavouriteEndToEndTest, AFinishedMatchShowsItsReport) {
    auto arguments = e2e::overlay("no-launch-ad");
    arguments.insert(arguments.end(), {"--start", "23:50", "--speed", "0"});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, arguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("report-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto report = qvtest::appHome() / "report.txt";
    const auto row = e2e::topmostRowOf(site, home, "report", kTeam);
    ASSERT_FALSE(row.empty());
    // The report's time line: the day of the match without this year, and the time it came out.
    const std::string timeLine = todayMonthDay() + " 23:30";
    // Six tabs do not fit the bar: a swipe brings "战报" into sight.
    const auto run = e2e::runScript(site, home, "report-script.txt",
                                    openMatchPage(row) + "drag 360 192 20 192 0.5\nwait 0.5\ntap \"战报\"\n" +
                                        e2e::waitFor({timeLine}) + "dump " + report.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    const auto shown = qvtest::readTextFile(report);
    EXPECT_NE(shown.find("\"战报：江东流星"), std::string::npos) << shown;
    EXPECT_TRUE(site.waitForLog([](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            if (line.find("/news/ios/json/zhanbao/") != std::string::npos) return true;
        }
        return false;
    }));
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
