// Messages and feedback as a user meets them: a message pushed while the drawer is open lights
// the red dot of "个人中心", "查看" opens the message and clears the dot, and the centre's "消息"
// lists it as read; the drawer's "意见反馈" reports the device, opens the chat and talks with the
// service.

#include "tests/program/EndToEnd.h"

#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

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

// Whether the row (the dumped view holding the line with `title`, and what lies below it) also
// shows `mark`.
bool rowShows(const std::string& dump, const std::string& title, const std::string& mark) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < dump.size();) {
        const auto end = dump.find('\n', at);
        lines.push_back(dump.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? dump.size() : end + 1;
    }
    const auto indent = [](const std::string& line) { return line.find_first_not_of(' '); };
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("\"" + title + "\"") != std::string::npos;
    });
    if (found == lines.end()) return false;
    // Up to the row's own view (the title's parent), then through its subtree.
    auto row = found;
    while (row != lines.begin() && indent(*row) >= indent(*found)) --row;
    for (auto line = std::next(row); line != lines.end() && indent(*line) > indent(*row); ++line)
        if (line->find("\"" + mark + "\"") != std::string::npos) return true;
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
    const auto list = qvtest::appHome() / "list.txt";
    const auto push = e2e::siteFolder() / "pushes" / "message.json";
    // The detail page takes the read mark as it loads, before it has slid in: back in the drawer,
    // once nothing moves, the dot is gone. The chat's text field is its only text view.
    const auto run = e2e::runScript(
        site, home, "messages-script.txt",
        drawerOverSchedule() + "push " + push.string() + "\n" + e2e::waitFor({"推送", "您的反馈已处理：比分推送延迟已修复"}) +
            "dump " + lit.string() + "\ntap \"查看\"\n" + e2e::waitFor({"您的反馈已处理：比分推送延迟已修复"}) + "dump " +
            detail.string() + "\nkey back\n" + e2e::waitFor({"意见反馈"}) + "waitstill 30\ndump " + back.string() +
            "\ntap \"个人中心\"\n" + e2e::waitFor({"消息"}) + "tap \"消息\"\n" +
            e2e::waitFor({"您的反馈已处理：比分推送延迟已修复", "[已读]"}) + "dump " + list.string() + "\nkey back\n" +
            e2e::waitFor({"意见反馈"}) + "tap \"意见反馈\"\n" + e2e::waitFor({"您好，这里是看台客服，请问有什么可以帮您？"}) +
            "tapview \"UITextView \"\ntype \"客户端很好用\"\ntap \"发送\"\n" +
            e2e::waitFor({"客户端很好用", "收到您的反馈，我们会尽快处理，感谢支持！"}) + "dump " + chat.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    EXPECT_TRUE(hasRedDot(qvtest::readTextFile(lit)));
    EXPECT_TRUE(siteLogged(site, "/message/single/14"));
    EXPECT_FALSE(hasRedDot(qvtest::readTextFile(back)));
    const auto messages = qvtest::readTextFile(list);
    EXPECT_TRUE(rowShows(messages, "您的反馈已处理：比分推送延迟已修复", "[已读]")) << messages;
    EXPECT_TRUE(siteLogged(site, "/api/feedback/userinfo"));
    EXPECT_TRUE(siteLogged(site, "/api/feedback/add"));
    const auto shown = qvtest::readTextFile(chat);
    EXPECT_EQ(shown.find("客户端很好用"), shown.rfind("客户端很好用")) << "each message once: " << shown;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
