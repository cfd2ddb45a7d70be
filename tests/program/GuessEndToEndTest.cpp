// Guessing as a user goes through it from the discovery tab: the guess home with the user's
// coins, a bet of 100 through the stake pop-up, the bet among "我的竞猜" and the day boards; and
// the login bar of a user not signed in.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The discovery tab's "竞猜" entry, then the guess home once it has loaded.
std::string toGuessHome() { return e2e::scheduleReady() + e2e::tapTab(e2e::kDiscoveryTab) + "tap \"竞猜\"\n"; }

TEST(GuessEndToEndTest, ASignedInUserBetsAndFindsTheBetAndTheBoards) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("guess-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto guess = qvtest::appHome() / "guess.txt";
    const auto mine = qvtest::appHome() / "mine.txt";
    const auto boards = qvtest::appHome() / "boards.txt";
    // The stake pop-up's one text field takes the stake.
    const std::string script =
        toGuessHome() + e2e::waitFor({"球迷小王", "1000", "今晚焦点战谁能取胜？", "主队胜(1.85)"}) + "dump " +
        guess.string() + "\ntap \"主队胜(1.85)\"\n" + e2e::waitFor({"  请输入金币数量(当前可用金币1000)"}) +
        "tapview \"UITextField \"\ntype \"100\"\n" + e2e::waitFor({"最少投注10,最多投注1000,预计猜中收入:185$"}) +
        "tap \"投注\"\n" + e2e::waitFor({"投注成功", "900"}) + "tap \"我的竞猜\"\n" +
        e2e::waitFor({"已压:主队胜(赔率1.85)100金币", "金币:900"}) + "dump " + mine.string() + "\nkey back\n" +
        e2e::waitFor({"竞猜排行"}) + "tap \"竞猜排行\"\n" + e2e::waitFor({"日排行", "次数排行", "金币排行", "看台老张"}) +
        "dump " + boards.string() + "\n";
    const auto run = e2e::runScript(site, home, "guess-script.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    EXPECT_TRUE(e2e::loggedFormField(site, "/guess/ajax/guessOrderSave.php", "credit", "100"));
    EXPECT_TRUE(e2e::loggedFormField(site, "/guess/ajax/guessOrderSave.php", "answer_id", "90011"));
    const std::string shown = qvtest::readTextFile(guess);
    EXPECT_NE(shown.find("截止时间:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("流盘"), std::string::npos) << shown;
    EXPECT_NE(qvtest::readTextFile(mine).find("本次竞猜赢得金币185.0"), std::string::npos);
    EXPECT_NE(qvtest::readTextFile(boards).find("01"), std::string::npos);
    EXPECT_EQ(site.stop(), 0);
}

TEST(GuessEndToEndTest, WithoutASignInTheGuessHomeAsksForALogin) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("guess-signed-out");
    const std::string script = toGuessHome() + e2e::waitFor({"未使用QQ或者微博登录不能竞猜", "今晚焦点战谁能取胜？"});
    const auto run = e2e::runScript(site, home, "guess-signed-out-script.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
