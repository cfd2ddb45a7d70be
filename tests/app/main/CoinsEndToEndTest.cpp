// Coins as a signed-in user meets them: the my-coins page from the drawer with a task claimed,
// the tipping history with a tip's detail in a new run, and a tip on a live match's page from
// the barrage band's reward button, which then heads the history; the panel's extra cell opens
// the top-up centre.

#include "tests/app/main/EndToEnd.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string fromDrawer(const std::string& row) {
    return e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({row}) + "wait 0.5\ntap " + e2e::quoted(row) + "\n";
}

// The dump's labels showing the text.
std::size_t labelsShowing(const std::string& dump, const std::string& text) {
    std::size_t count = 0;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);)
        count += line.find("UILabel ") != std::string::npos && line.find(e2e::quoted(text)) != std::string::npos;
    return count;
}

// The history's first row: under the navigation bar, 60 high.
const std::string kFirstRow = "tap 187.5 94\n";
constexpr double kFirstRowBottom = 124;

// Copies a picture of the run next to the test's pictures when asked (QV_E2E_PICTURES).
std::string screenshot(const std::filesystem::path& picture) { return "screenshot " + picture.string() + "\n"; }

TEST(CoinsEndToEndTest, ATaskIsClaimedAndTheTippingHistoryOpensATip) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("coins-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto coins = qvtest::appHome() / "coins.txt";
    const auto coinsPicture = qvtest::appHome() / "e2e-coins.png";
    const auto claim = e2e::runScript(
        site, home, "coins-script.txt",
        fromDrawer("我的金币") + e2e::waitFor({"球迷小王\n金币:1000", "每日签到", "完成一次竞猜", "分享一场比赛"}) +
            "wait 0.5\ntap \"领取\"\n" + e2e::waitFor({"领取成功", "球迷小王\n金币1010"}) + "dump " + coins.string() + "\n" +
            screenshot(coinsPicture));
    ASSERT_TRUE(claim.status && *claim.status == 0) << claim.errors;
    e2e::keepPicture(coinsPicture);
    EXPECT_EQ(labelsShowing(qvtest::readTextFile(coins), "已领取"), 2u) << qvtest::readTextFile(coins);
    EXPECT_TRUE(e2e::loggedFormField(site, "/guess/ajax/doEncourage.php", "name", "daily_sign"));

    const auto historyPicture = qvtest::appHome() / "e2e-tip-history.png";
    const auto detailPicture = qvtest::appHome() / "e2e-tip-detail.png";
    const auto history = e2e::runScript(
        site, home, "history-script.txt",
        fromDrawer("打赏列表") + e2e::waitFor({"打赏了主播：解说阿杰", "2026-12-14 21:05"}) + screenshot(historyPicture) +
            "wait 0.5\n" + kFirstRow + e2e::waitFor({"-50", "打赏主播：解说阿杰", "比赛：江城竞技 vs 东港联"}) +
            screenshot(detailPicture));
    ASSERT_TRUE(history.status && *history.status == 0) << history.errors;
    e2e::keepPicture(historyPicture);
    e2e::keepPicture(detailPicture);
    EXPECT_EQ(site.stop(), 0);
}

// The page has loaded once its text live shows the presenter (as in the barrage run); its
// comment list loads under a cover for a moment; the first-run guide goes with a tap.
const std::string kLiveMatchPage = "tap \"江东流星\"\n" + e2e::waitFor({"江东流星球迷房", "主播小林"}) +
                                   "wait 2\ntap 187.5 400\nwait 0.5\ntap \"江东流星球迷房\"\n" +
                                   e2e::waitFor({"收到球迷打赏10金币"});

// The band's reward button: left of its write button, 25 apart.
const std::string kRewardButton = "tap 285 543\n";

TEST(CoinsEndToEndTest, ATipOnALiveMatchHeadsTheHistoryAndTheExtraCellOpensTheTopUpCentre) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:57", "--speed", "30"});
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("tip-home", "球迷小王");
    ASSERT_TRUE(fnd::PropertyList::write(home / "Documents" / "com.quorvex.client.setting",
                                         fnd::Json{{"com.quorvex.client.quorvex", "3"}}));
    const auto panelPicture = qvtest::appHome() / "e2e-tip-panel.png";
    const auto list = qvtest::appHome() / "tip-list.txt";
    const std::string script =
        e2e::scheduleReady() + e2e::waitFor({"江东流星"}) + e2e::scheduleTakesTouches() + kLiveMatchPage + kRewardButton +
        e2e::waitFor({"10金币", "50金币", "100金币", "200金币", "500金币", "充值", "剩余金币：", "1000"}) +
        "wait 1\ntap \"50金币\"\n" + screenshot(panelPicture) + "tap \"打赏\"\n" +
        e2e::waitFor({"打赏成功，谢谢支持", "950"}) + "wait 0.6\ntap \"充值\"\n" + e2e::waitFor({"充值账号：", "球迷小王", "950金币", "60金币", "立即支付"}) +
        "wait 0.5\nkey back\nwait 1\nkey back\n" + fromDrawer("打赏列表") + e2e::waitFor({"打赏了主播：解说阿杰"}) +
        "dump " + list.string() + "\n";
    const auto run = e2e::runScript(site, home, "tip-script.txt", script, {"--clock", "19:57"});
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    e2e::keepPicture(panelPicture);
    EXPECT_TRUE(e2e::loggedFormField(site, "/api/user/reward", "reward_sum", "50"));
    EXPECT_TRUE(e2e::loggedFormField(site, "/api/user/reward", "product_id", "qv.reward.50"));
    // The run's tip comes before the tips of earlier days, the newest of which lies below the
    // first row.
    const std::string shown = qvtest::readTextFile(list);
    const std::string earlier = e2e::topmostLabelCentre(shown, "2026-12-14 21:05");
    ASSERT_FALSE(earlier.empty()) << shown;
    EXPECT_GT(std::stod(earlier.substr(earlier.find(' ') + 1)), kFirstRowBottom) << shown;
    EXPECT_EQ(labelsShowing(shown, "50"), 2u) << shown;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
