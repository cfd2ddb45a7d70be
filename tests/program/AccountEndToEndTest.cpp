// Signing in and out as a user does it: the drawer's "个人中心" opens the login page, QQ signs
// in through the QQ web login on the sample site, and in the alternative-host mode a signed-in
// user finds the nickname editor and logs out.

#include "tests/program/EndToEnd.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/PropertyList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// To the drawer over the schedule and its "个人中心" row (the tap waits for the drawer to have
// slid open).
std::string toUserCentre() {
    return e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({"个人中心"}) + "tap \"个人中心\"\n";
}

TEST(AccountEndToEndTest, QQWebLoginFromTheDrawerSignsTheUserIn) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("program-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto login = qvtest::appHome() / "login.txt";
    const auto menu = qvtest::appHome() / "menu.txt";
    // The QQ button is the first platform button, 30 points below the bar; no WeChat app, so
    // two buttons only. The page shows no text to wait for: the run waits for the QQ button's
    // view. Back from the sign-in, the drawer, still open, lists the signed-in user's rows.
    const auto run = e2e::runScript(
        site, home, "login-script.txt",
        toUserCentre() + "waitview \"UIButton 37.5,94,300,57\" " + std::to_string(e2e::kScreenSeconds) + "\ndump " +
            login.string() + "\ntapimage \"login_qq\"\n" +
            e2e::waitFor({"绑定成功,点击可以修改昵称", "我的竞猜", "我的金币"}) + "dump " + menu.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    const auto page = qvtest::readTextFile(login);
    std::size_t buttons = 0;
    for (std::size_t at = page.find("UIButton 37.5,"); at != std::string::npos;
         at = page.find("UIButton 37.5,", at + 1))
        ++buttons;
    EXPECT_EQ(buttons, 2u) << page;

    EXPECT_TRUE(site.waitForLog([](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            const auto entry = fnd::Json::parse(line, nullptr, false);
            return entry.is_object() && entry.value("path", "") == "/usercenter/oauth/index.php" &&
                   entry.value("query", "").find("udid=") != std::string::npos &&
                   entry.value("query", "").find("code=") != std::string::npos;
        });
    }));
    const auto store = fnd::PropertyList::readDictionary(home / "Documents" / "com.quorvex.client.userInfo");
    ASSERT_TRUE(store);
    EXPECT_EQ((*store)["com.quorvex.client.shortTimeName"], "看台老张");
    EXPECT_EQ((*store)["com.quorvex.client.openID"], "9F3B2C7A1E5D4B8A0C6F2E9D1A7B3C5E");
    EXPECT_EQ((*store)["com.quorvex.client.opentype"], "qq");
    EXPECT_EQ(site.stop(), 0);
}

TEST(AccountEndToEndTest, SignedInUserLogsOutInTheAlternativeHostMode) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("alternative-host"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("program-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto after = qvtest::appHome() / "after.txt";
    const auto run =
        e2e::runScript(site, home, "logout-script.txt",
                       toUserCentre() + e2e::waitFor({"球迷小王", "退 出 绑 定"}) + "tap \"退 出 绑 定\"\n" +
                           e2e::waitFor({"退出成功"}) + "dump " + after.string() + "\n",
                       {"--language", "en"});
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    const auto shown = qvtest::readTextFile(after);
    EXPECT_EQ(shown.find("退 出 绑 定"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"确 定\""), std::string::npos) << shown;
    const auto store = fnd::PropertyList::readDictionary(home / "Documents" / "com.quorvex.client.userInfo");
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->contains("com.quorvex.client.shortTimeName"));
    EXPECT_EQ(qvtest::readTextFile(home / "Library" / "Cookies" / "Cookies.json").find("Example_auth"),
              std::string::npos);
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
