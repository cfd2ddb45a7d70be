// Coins as a signed-in user meets them: the my-coins page from the drawer with a task claimed,
// the tipping history with a tip's detail in a new run, and a tip on a live match's page from
// the barrage band's reward button, which then heads the history; the panel's extra cell opens
// the top-up centre. With the store selling the site's packages: the unpaid order of the top-up
// history finished from its pay button, a package bought in the centre opened from the panel, and
// a paid top-up whose receipt check failed, finished once from the history after the program was
// killed and started again, and one paid while the preferences could not be opened, finished once
// after a start with them back.

#include "tests/program/EndToEnd.h"
#include "platform/foundation/files/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The drawer's row over the schedule. `firstRun`: the app folder's first run, whose schedule shows
// its guide; a later run, or a return to the schedule in the same run, has none.
std::string fromDrawer(const std::string& row, bool firstRun = true) {
    return e2e::waitFor({"完赛"}) + (firstRun ? e2e::openDrawerFromSchedule() : e2e::openDrawer()) +
           e2e::waitFor({row}) + "tap " + e2e::quoted(row) + "\n";
}

// The dump's labels showing the text.
std::size_t labelsShowing(const std::string& dump, const std::string& text) {
    std::size_t count = 0;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);)
        count += line.find("UILabel ") != std::string::npos && line.find(e2e::quoted(text)) != std::string::npos;
    return count;
}

// The top of the topmost label showing `text`, when one does.
std::optional<double> topmostLabelTop(const std::string& dump, const std::string& text) {
    std::optional<double> top;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("UILabel ");
        double x = 0, y = 0;
        if (at == std::string::npos || line.find(e2e::quoted(text)) == std::string::npos ||
            std::sscanf(line.c_str() + at + 8, "%lf,%lf", &x, &y) != 2)
            continue;
        if (!top || y < *top) top = y;
    }
    return top;
}

// Labels of one row of a list lie less than this apart.
constexpr double kWithinARow = 35;

// Copies a picture of the run next to the test's pictures when asked (QV_E2E_PICTURES).
std::string screenshot(const std::filesystem::path& picture) { return "screenshot " + picture.string() + "\n"; }

// A fresh app folder with `user` signed in and the store selling the site's coin packages.
std::filesystem::path storeHome(const std::string& name, const std::string& user) {
    const auto home = qvtest::appHome() / name;
    const auto seed = qvtest::runProgram(e2e::siteFolder().parent_path() / "seed-app-folder",
                                         {home.string(), "--signed-in", user, "--store"});
    EXPECT_TRUE(seed.status && *seed.status == 0) << seed.errors;
    return home;
}

// The dump's label lines of the row of the label showing `text` (none when no label shows it).
std::vector<std::string> labelsInRowOf(const std::string& dump, const std::string& text) {
    const auto topOf = [](const std::string& line) {
        double x = 0, y = 0;
        const auto at = line.find("UILabel ");
        return at != std::string::npos && std::sscanf(line.c_str() + at + 8, "%lf,%lf", &x, &y) == 2 ? y : -1;
    };
    double rowTop = -1;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);)
        if (line.find("UILabel ") != std::string::npos && line.find(e2e::quoted(text)) != std::string::npos) rowTop = topOf(line);
    std::vector<std::string> row;
    std::istringstream again(dump);
    for (std::string line; std::getline(again, line);) {
        const double top = topOf(line);
        if (rowTop >= 0 && top >= 0 && std::abs(top - rowTop) < 35) row.push_back(line);
    }
    return row;
}

bool anyLineHolds(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.find(e2e::quoted(text)) != std::string::npos) return true;
    return false;
}

TEST(CoinsEndToEndTest, TheUnpaidOrderOfTheTopUpHistoryIsFinishedFromItsPayButton) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = storeHome("top-up-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto historyPicture = qvtest::appHome() / "e2e-top-up-history.png";
    const auto list = qvtest::appHome() / "top-up-list.txt";
    // The list reloads after the top-up: the only unpaid order's state goes.
    const auto run = e2e::runScript(site, home, "top-up-script.txt",
                                    fromDrawer("充值列表") + e2e::waitFor({"QV8801", "未支付", "完成"}) +
                                        screenshot(historyPicture) + "tap \"完成\"\n" +
                                        e2e::waitFor({"正在提交订单数据,请稍等", "充值成功"}) +
                                        "waitgone \"未支付\" 20\ndump " + list.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    e2e::keepPicture(historyPicture);
    const auto row = labelsInRowOf(qvtest::readTextFile(list), "QV8801");
    EXPECT_TRUE(anyLineHolds(row, "已完成")) << qvtest::readTextFile(list);
    EXPECT_FALSE(anyLineHolds(row, "未支付"));
    EXPECT_FALSE(anyLineHolds(row, "完成")) << "no pay button";
    // The order keeps the receipt the store wrote, which the site was sent to check.
    const auto defaults = fnd::PropertyList::readDictionary(home / "Library" / "Preferences" / "com.quorvex.client.plist");
    ASSERT_TRUE(defaults);
    const fnd::Json receipt = (*defaults)["com.quorvex.client.payment_product"].value("QV8801", fnd::Json());
    ASSERT_TRUE(receipt.is_string() && !receipt.get<std::string>().empty()) << defaults->dump();
    EXPECT_TRUE(e2e::loggedQuery(site, "/api/order/changepay", "order_no=QV8801"));
    EXPECT_TRUE(e2e::loggedFormField(site, "/api/alipay/checksign", "sign", receipt.get<std::string>()));
    EXPECT_EQ(site.stop(), 0);
}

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
            "tap \"领取\"\n" + e2e::waitFor({"领取成功", "球迷小王\n金币1010"}) + "dump " + coins.string() + "\n" +
            screenshot(coinsPicture));
    ASSERT_TRUE(claim.status && *claim.status == 0) << claim.errors;
    e2e::keepPicture(coinsPicture);
    EXPECT_EQ(labelsShowing(qvtest::readTextFile(coins), "已领取"), 2u) << qvtest::readTextFile(coins);
    EXPECT_TRUE(e2e::loggedFormField(site, "/guess/ajax/doEncourage.php", "name", "daily_sign"));

    const auto historyPicture = qvtest::appHome() / "e2e-tip-history.png";
    const auto detailPicture = qvtest::appHome() / "e2e-tip-detail.png";
    // The first row, the newest tip, is the one of that day.
    const auto history = e2e::runScript(
        site, home, "history-script.txt",
        fromDrawer("打赏列表", false) + e2e::waitFor({"打赏了主播：解说阿杰", "2026-12-14 21:05"}) +
            screenshot(historyPicture) + "tap \"2026-12-14 21:05\"\n" +
            e2e::waitFor({"-50", "打赏主播：解说阿杰", "比赛：江城竞技 vs 东港联"}) + screenshot(detailPicture));
    ASSERT_TRUE(history.status && *history.status == 0) << history.errors;
    e2e::keepPicture(historyPicture);
    e2e::keepPicture(detailPicture);
    EXPECT_EQ(site.stop(), 0);
}

// The running match's page from its row of the schedule, on the app folder's first run. The page
// has loaded once its text live shows the presenter (as in the barrage run); its comment list
// loads under a cover for a moment, which a tap waits for; the first-run guide goes with a tap.
const std::string kLiveMatchPage = e2e::tapRowOf("江东流星") + e2e::waitFor({"江东流星球迷房", "主播小林"}) +
                                   e2e::tapAwayMatchGuide() + "tap \"江东流星球迷房\"\n" +
                                   e2e::waitFor({"收到球迷打赏10金币"});

// The barrage band's reward button.
const std::string kRewardButton = "tapimage \"btn_reward\"\n";

TEST(CoinsEndToEndTest, ATipOnALiveMatchHeadsTheHistoryAndTheExtraCellOpensTheTopUpCentre) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:57", "--speed", "30"});
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("tip-home", "球迷小王");
    ASSERT_TRUE(fnd::PropertyList::write(home / "Documents" / "com.quorvex.client.setting",
                                         fnd::Json{{"com.quorvex.client.quorvex", "3"}}));
    const auto panelPicture = qvtest::appHome() / "e2e-tip-panel.png";
    const auto list = qvtest::appHome() / "tip-list.txt";
    // Back from the top-up centre to the match page and from there to the schedule, whose guide
    // has gone.
    const std::string script =
        kLiveMatchPage + kRewardButton +
        e2e::waitFor({"10金币", "50金币", "100金币", "200金币", "500金币", "充值", "剩余金币：", "1000"}) +
        "tap \"50金币\"\n" + screenshot(panelPicture) + "tap \"打赏\"\n" + e2e::waitFor({"打赏成功，谢谢支持", "950"}) +
        "tap \"充值\"\n" + e2e::waitFor({"充值账号：", "球迷小王", "950金币", "60金币", "立即支付"}) +
        "key back\nkey back\n" + fromDrawer("打赏列表", false) + e2e::waitFor({"打赏了主播：解说阿杰"}) + "dump " +
        list.string() + "\n";
    const auto run = e2e::runScript(site, home, "tip-script.txt", script, {"--clock", "19:57"});
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    e2e::keepPicture(panelPicture);
    EXPECT_TRUE(e2e::loggedFormField(site, "/api/user/reward", "reward_sum", "50"));
    EXPECT_TRUE(e2e::loggedFormField(site, "/api/user/reward", "product_id", "qv.reward.50"));
    // The run's tip comes before the tips of earlier days: the newest of those, to the same
    // presenter, lies in a row below the topmost tip to him.
    const std::string shown = qvtest::readTextFile(list);
    const auto earlier = topmostLabelTop(shown, "2026-12-14 21:05");
    const auto first = topmostLabelTop(shown, "打赏了主播：解说阿杰");
    ASSERT_TRUE(earlier && first) << shown;
    EXPECT_GT(*earlier, *first + kWithinARow) << shown;
    EXPECT_EQ(labelsShowing(shown, "50"), 2u) << shown;
    EXPECT_EQ(site.stop(), 0);
}

// From the live match's tipping panel to the top-up centre with the 300-coin package chosen (the
// schedule opens on the page of the running matches); `picture` is taken there.
std::string choosePackageInTheTopUpCentre(const std::filesystem::path& picture) {
    return kLiveMatchPage + kRewardButton + e2e::waitFor({"充值", "剩余金币：", "1000"}) + "tap \"充值\"\n" +
           e2e::waitFor({"充值账号：", "球迷小王", "1000金币", "300金币", "立即支付"}) + "tap \"300金币\"\n" +
           screenshot(picture);
}

// A fresh app folder with the store and 球迷小王, whose schedule opens on the running matches.
std::filesystem::path liveMatchStoreHome(const std::string& name) {
    const auto home = storeHome(name, "球迷小王");
    EXPECT_TRUE(fnd::PropertyList::write(home / "Documents" / "com.quorvex.client.setting",
                                         fnd::Json{{"com.quorvex.client.quorvex", "3"}}));
    return home;
}

TEST(CoinsEndToEndTest, APackageIsBoughtInTheTopUpCentreOpenedFromTheTippingPanel) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:57", "--speed", "30"});
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = liveMatchStoreHome("buy-home");
    const auto centrePicture = qvtest::appHome() / "e2e-top-up-centre.png";
    const std::string script =
        choosePackageInTheTopUpCentre(centrePicture) + "tap \"立即支付\"\n" + e2e::waitFor({"充值成功", "1300金币"});
    const auto run = e2e::runScript(site, home, "buy-script.txt", script, {"--clock", "19:57"});
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    e2e::keepPicture(centrePicture);
    EXPECT_TRUE(e2e::loggedQuery(site, "/api/order/add", "product_id=2"));
    EXPECT_EQ(site.stop(), 0);
}

// A temporary overlay under which the site answers the receipt check with an error, until the
// file is removed.
std::filesystem::path failingCheckOverlay() {
    const auto folder = qvtest::appHome() / "failing-check-overlay";
    const auto check = folder / "coin.qv.quorvex.test" / "api" / "alipay" / "checksign";
    std::filesystem::create_directories(check);
    std::ofstream(check / "index.json") << R"({"status": false, "code": 1, "msg": "校验服务繁忙，请稍后再试", "data": null})";
    return folder;
}

TEST(CoinsEndToEndTest, APaidTopUpWhoseCheckFailedIsCompletedOnceAfterTheProgramWasKilled) {
    const auto overlay = failingCheckOverlay();
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:57", "--speed", "30", "--overlay", overlay.string()});
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = liveMatchStoreHome("paid-check-home");
    const auto failed = qvtest::appHome() / "check-failed.txt";
    const std::string buy = choosePackageInTheTopUpCentre(qvtest::appHome() / "e2e-top-up-check.png") +
                            "tap \"立即支付\"\n" + e2e::waitFor({"校验服务繁忙，请稍后再试"}) + "dump " +
                            failed.string() +
                            // Kept running until the test kills it.
                            "\nwait 600\n";
    auto program = e2e::startScript(site, home, "paid-check-script.txt", buy, {"--clock", "19:57"});
    ASSERT_TRUE(e2e::writtenWhileRunning(*program, failed));
    program->stop(SIGKILL);
    EXPECT_TRUE(e2e::loggedQuery(site, "/api/order/add", "product_id=2"));
    // The new order's number, from its change-pay request.
    std::string orderNo;
    site.waitForLog([&](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            const auto entry = fnd::Json::parse(line, nullptr, false);
            const std::string query = entry.is_object() ? entry.value("query", "") : "";
            if (entry.is_object() && entry.value("path", "") == "/api/order/changepay" && query.rfind("order_no=", 0) == 0)
                orderNo = query.substr(9, query.find('&') == std::string::npos ? std::string::npos : query.find('&') - 9);
        }
        return !orderNo.empty();
    });
    ASSERT_FALSE(orderNo.empty());

    // The check answers again; the order, paid and kept with its receipt, is finished from the
    // history by its pay button, the topmost (the first row's; the older unpaid order has one
    // too). The schedule's guide went in the first run.
    std::filesystem::remove_all(overlay / "coin.qv.quorvex.test");
    const auto list = qvtest::appHome() / "paid-check-list.txt";
    const auto finish =
        e2e::runScript(site, home, "paid-check-finish.txt",
                       fromDrawer("充值列表", false) + e2e::waitFor({orderNo, "待确认", "完成"}) + "taptop \"完成\"\n" +
                           e2e::waitFor({"充值成功"}) + "waitgone \"待确认\" 20\ndump " + list.string() + "\n");
    ASSERT_TRUE(finish.status && *finish.status == 0) << finish.errors;
    const std::string history = qvtest::readTextFile(list);
    EXPECT_TRUE(anyLineHolds(labelsInRowOf(history, orderNo), "已完成")) << orderNo << "\n" << history;

    // A third start credits nothing more: the balance holds the package's coins once.
    const auto coins = e2e::runScript(site, home, "paid-check-coins.txt",
                                      fromDrawer("我的金币", false) + e2e::waitFor({"球迷小王\n金币:1300"}));
    ASSERT_TRUE(coins.status && *coins.status == 0) << coins.errors;
    EXPECT_EQ(site.stop(), 0);
}

// A run on preferences that cannot be opened (a link to where the file is not) keeps what it
// writes there in memory: the receipt of the top-up paid then was never kept with its order, whose
// check failed. The store kept the purchase unfinished: at the next start, with the preferences
// back, the order's pay button completes it with that purchase, once, without a new payment.
TEST(CoinsEndToEndTest, ATopUpPaidWhileThePreferencesCouldNotBeOpenedIsCompletedOnceAfterARestart) {
    const auto overlay = failingCheckOverlay();
    // No launch ad, and no home-screen pop-up over the schedule: the preferences that count it as
    // shown are away.
    std::filesystem::copy(e2e::siteFolder() / "overlays" / "no-launch-ad", overlay,
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(overlay / "ad.qv.quorvex.test" / "list");
    std::ofstream(overlay / "ad.qv.quorvex.test" / "list" / "pop-home.htm") << "[]";
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--overlay", overlay.string()});
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = storeHome("held-preferences-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto preferences = home / "Library" / "Preferences" / "com.quorvex.client.plist";
    const auto away = home / "Library" / "Preferences" / "away.plist";
    std::filesystem::rename(preferences, away);
    std::filesystem::create_symlink(home / "Library" / "Preferences" / "back.plist", preferences);

    // Without the preferences the start asks for the favourite sport first.
    const auto paid = e2e::runScript(site, home, "held-preferences-pay.txt",
                                     e2e::waitFor({"全部都看"}) + "tap \"全部都看\"\ntap \"完 成\"\n" +
                                         fromDrawer("充值列表") + e2e::waitFor({"QV8801", "未支付", "完成"}) +
                                         "tap \"完成\"\n" + e2e::waitFor({"校验服务繁忙，请稍后再试"}));
    ASSERT_TRUE(paid.status && *paid.status == 0) << paid.errors;
    const std::string receipt = qvtest::readTextFile(home / "StoreKit" / "receipt");
    ASSERT_FALSE(receipt.empty());
    const auto kept = fnd::Json::parse(qvtest::readTextFile(home / "StoreKit" / "transactions.json"), nullptr, false);
    ASSERT_TRUE(kept.is_array() && kept.size() == 1) << kept.dump() << paid.errors;
    EXPECT_EQ(kept[0].value("state", ""), "purchased");

    // The preferences are back and the check answers again; the guide of the schedule shows once
    // more, as the run that saw it could not write so.
    std::filesystem::remove(preferences);
    std::filesystem::rename(away, preferences);
    std::filesystem::remove_all(overlay / "coin.qv.quorvex.test");
    const auto finish = e2e::runScript(site, home, "held-preferences-finish.txt",
                                       fromDrawer("充值列表") + e2e::waitFor({"QV8801", "待确认", "完成"}) +
                                           "tap \"完成\"\n" + e2e::waitFor({"充值成功"}) + "waitgone \"待确认\" 20\n");
    ASSERT_TRUE(finish.status && *finish.status == 0) << finish.errors;
    const auto coins = e2e::runScript(site, home, "held-preferences-coins.txt",
                                      fromDrawer("我的金币", false) + e2e::waitFor({"球迷小王\n金币:1060"}));
    ASSERT_TRUE(coins.status && *coins.status == 0) << coins.errors;

    EXPECT_EQ(qvtest::readTextFile(home / "StoreKit" / "receipt"), receipt) << "no second purchase";
    EXPECT_EQ(fnd::Json::parse(qvtest::readTextFile(home / "StoreKit" / "transactions.json"), nullptr, false),
              fnd::Json::array());
    const auto defaults = fnd::PropertyList::readDictionary(preferences);
    ASSERT_TRUE(defaults);
    EXPECT_TRUE((*defaults)["com.quorvex.client.payment_product"].value("QV8801", "").size() > 0) << defaults->dump();
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
