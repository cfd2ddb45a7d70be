// Messages and feedback as a user meets them: a message pushed while the drawer is open lights
// the red dot of "个人中心", "查看" opens the message and clears the dot; the drawer's "意见反馈"
// reports the device, opens the chat and talks with the service.

#include "tests/app/main/EndToEnd.h"

#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

bool siteLogged(const qvtest::SampleSiteProcess& site, const std::string& path) {
    return site.waitForLog([&](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            const auto entry = fnd::Json::parse(line, nullptr, false);
            return entry.is_object() && entry.value("path", "") == path;
        });
    });
}

// The drawer's red dot: the 7-point view after the "个人中心" row's label and line.
bool hasRedDot(const std::string& dump) {
    const auto row = dump.find("\"个人中心\"");
    if (row == std::string::npos) return false;
    std::size_t at = dump.find('\n', row);
    for (int line = 0; line < 2 && at != std::string::npos; ++line) {
        const auto end = dump.find('\n', at + 1);
        if (dump.substr(at, end - at).find(",7,7") != std::string::npos) return true;
        at = end;
    }
    return false;
}

// The drawer over the schedule.
std::string drawerOverSchedule() { return e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({"个人中心"}); }

TEST(MessagesEndToEndTest, PushedMessageOpensAndTheFeedbackChatAnswers) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("program-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto lit = qvtest::appHome() / "lit.txt";
    const auto detail = qvtest::appHome() / "detail.txt";
    const auto back = qvtest::appHome() / "back.txt";
    const auto chat = qvtest::appHome() / "chat.txt";
    const auto push = e2e::siteFolder() / "pushes" / "message.json";
    const auto run = e2e::runScript(
        site, home, "messages-script.txt",
        drawerOverSchedule() + "push " + push.string() + "\n" + e2e::waitFor({"推送", "您的反馈已处理：比分推送延迟已修复"}) +
            "dump " + lit.string() + "\ntap \"查看\"\n" + e2e::waitFor({"您的反馈已处理：比分推送延迟已修复"}) + "dump " +
            detail.string() + "\nkey back\n" + e2e::waitFor({"意见反馈"}) + "wait 0.5\ndump " + back.string() +
            "\ntap \"意见反馈\"\n" + e2e::waitFor({"您好，这里是看台客服，请问有什么可以帮您？"}) +
            "wait 0.5\ntap 179.5 645\ntype \"客户端很好用\"\ntap \"发送\"\n" +
            e2e::waitFor({"客户端很好用", "收到您的反馈，我们会尽快处理，感谢支持！"}) + "dump " + chat.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    EXPECT_TRUE(hasRedDot(qvtest::readTextFile(lit)));
    EXPECT_TRUE(siteLogged(site, "/message/single/14"));
    EXPECT_FALSE(hasRedDot(qvtest::readTextFile(back)));
    EXPECT_TRUE(siteLogged(site, "/api/feedback/userinfo"));
    EXPECT_TRUE(siteLogged(site, "/api/feedback/add"));
    const auto shown = qvtest::readTextFile(chat);
    EXPECT_EQ(shown.find("客户端很好用"), shown.rfind("客户端很好用")) << "each message once: " << shown;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
