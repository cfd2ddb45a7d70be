// A signed-in user's own centre as a user goes through it: the header with the site's records
// and the pages, the profile page (a new nickname, a city from the picker, a bound phone) and
// the logout back at the root.

#include "tests/program/EndToEnd.h"

#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// To the drawer over the schedule and its "个人中心" row, which the signed-in user's centre opens
// (the tap waits for the drawer to stand still).
std::string toUserCentre() {
    return e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({"个人中心"}) + "tap \"个人中心\"\n";
}

// The profile page; a touch on it waits for its push to end.
std::string editProfile() { return "tap \"编辑\"\n" + e2e::waitFor({"设置", "绑定手机："}); }

TEST(UserCentreEndToEndTest, SignedInUserEditsTheProfileAndLogsOut) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("program-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto centre = qvtest::appHome() / "centre.txt";
    const auto menu = qvtest::appHome() / "menu.txt";
    // The nickname dialog has one text field; the phone page has the phone's field at the top
    // and the code's beside "获取验证码". The code is bound once the site has sent it.
    const std::string script =
        toUserCentre() + e2e::waitFor({"球迷小王", "关注：12", "粉丝：8", "金币：1000", "排行：36"}) +
        e2e::waitFor({"注册时间：2024-03-02", "消息", "评论", "热门", "回复", "论坛"}) + "dump " + centre.string() +
        "\n" + editProfile() + "tap \"用户名\"\n" + e2e::waitFor({"使用现有用户名"}) +
        "tapview \"UITextField \"\ntype \"球迷大王\"\ntap \"确定\"\n" + e2e::waitFor({"昵称修改成功"}) +
        "key back\n" + e2e::waitFor({"球迷大王"}) + editProfile() + "tap \"城市：\"\n" +
        e2e::waitFor({"选择城市", "热门城市"}) + "tap \"杭州\"\n" + e2e::waitFor({"杭州", "资料已保存"}) +
        "tap \"点击绑定\"\n" + e2e::waitFor({"手机验证", "获取验证码"}) +
        "tapview \"UITextField 20,84,\"\ntype \"13800138000\"\ntap \"获取验证码\"\n"
        "waitlog \"/usercenter/bind_phone/request\" 1 30\ntapview \"UITextField 20,134,\"\ntype \"246810\"\n"
        "tap \"完成\"\n" +
        e2e::waitFor({"13800138000"}) + "tap \"注销登录\"\n" + e2e::waitFor({"菜单", "我的关注"}) +
        "waitstill 30\ndump " + menu.string() + "\n";
    const auto run = e2e::runScript(site, home, "user-centre-script.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    EXPECT_TRUE(e2e::loggedFormField(site, "/usercenter/update_member.php", "name", "球迷大王"));
    EXPECT_TRUE(e2e::loggedFormField(site, "/usercenter/update_member.php", "city", "杭州"));
    const auto shownMenu = qvtest::readTextFile(menu);
    EXPECT_EQ(shownMenu.find("我的竞猜"), std::string::npos) << shownMenu;
    EXPECT_EQ(qvtest::readTextFile(home / "Library" / "Cookies" / "Cookies.json").find("Example_auth"),
              std::string::npos);
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
