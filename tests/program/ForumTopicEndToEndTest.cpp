// A signed-in user reads a forum topic, keeps it among the favourites and replies: from the home
// page's "论坛" to 篮球讨论区 and its post-match topic; the head shows the title and the author,
// "收藏" turns into "已收藏", the typed reply is answered "回复成功" and shows on top of "最新跟帖".
// A finger on the head post's picture opens it full screen, and on its link the linked board.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace {

// The top of the first dumped view showing `text` (its frame's y), none when no line shows it.
std::optional<double> shownTopOf(const std::string& dump, const std::string& text) {
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(e2e::quoted(text)) == std::string::npos) continue;
        std::istringstream words(line);
        std::string kind, frame;
        words >> kind >> frame;
        const auto comma = frame.find(',');
        if (comma != std::string::npos) return std::strtod(frame.c_str() + comma + 1, nullptr);
    }
    return std::nullopt;
}

constexpr const char* kTopic = "【赛后讨论】飞鹰加时险胜熊猫，张远航关键时刻太稳了";

TEST(ForumTopicEndToEndTest, ReadFavourAndReply) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("forum-topic-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto head = qvtest::appHome() / "topic-head.txt";
    const auto replied = qvtest::appHome() / "topic-replied.txt";
    const std::string drags = "drag 187 500 187 200 0.3\ndrag 187 500 187 200 0.3\n";
    const auto run = e2e::runScript(
        site, home, "forum-topic-script.txt",
        e2e::scheduleReady() + "tap \"论坛\"\n" + e2e::waitFor({"篮球讨论区"}) +
            "tap \"篮球讨论区\"\n" + e2e::waitFor({kTopic}) + "tap " + e2e::quoted(kTopic) + "\n" +
            e2e::waitFor({"蓝湾老球迷", "收藏", "飞鹰加时险胜熊猫！"}) + "dump " + head.string() + "\ntap \"收藏\"\n" +
            e2e::waitFor({"已收藏"}) + "tap \"请输入回复内容\"\ntype \"加时赛太精彩了\"\ntap \"发送\"\n" +
            e2e::waitFor({"回复成功"}) + drags + e2e::waitFor({"热门跟帖"}) + drags +
            e2e::waitFor({"最新跟帖", "加时赛太精彩了"}) + "waitstill " + std::to_string(e2e::kScreenSeconds) + "\ndump " +
            replied.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const auto shown = qvtest::readTextFile(head);
    EXPECT_NE(shown.find(kTopic), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"蓝湾老球迷\""), std::string::npos);
    EXPECT_TRUE(e2e::loggedFormField(site, "/forum/comment", "tid", "5001"));
    EXPECT_TRUE(e2e::loggedFormField(site, "/forum/comment", "content", "加时赛太精彩了"));
    // The new reply is the first row of "最新跟帖", just under its header.
    const auto after = qvtest::readTextFile(replied);
    const auto header = shownTopOf(after, "最新跟帖");
    const auto reply = shownTopOf(after, "加时赛太精彩了");
    ASSERT_TRUE(header && reply) << after;
    EXPECT_GT(*reply, *header);
    EXPECT_LT(*reply - *header, 120) << after;
    EXPECT_EQ(site.stop(), 0);
}

// The head post's first picture has loaded once the paragraph under it stands at its final place:
// under the loaded picture (323 points high), not under the placeholder shown before it (180).
constexpr const char* kUnderFirstPicture = "WebText 8,608.3,76,15 \"第四节的追分：\"";
// A point inside that picture (it spans the lines between the second paragraph and that one).
constexpr const char* kTapFirstPicture = "tap 100 355\n";
// A topic of the board the head post's link names.
constexpr const char* kBoardTopic = "今晚这场的裁判尺度大家怎么看？";

TEST(ForumTopicEndToEndTest, TheHeadPostsPictureAndLinkOpen) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("forum-head-taps-home");
    const std::string seconds = " " + std::to_string(e2e::kScreenSeconds) + "\n";
    const auto run = e2e::runScript(
        site, home, "forum-head-taps-script.txt",
        e2e::scheduleReady() + "tap \"论坛\"\n" + e2e::waitFor({"篮球讨论区"}) + "tap \"篮球讨论区\"\n" +
            e2e::waitFor({kTopic}) + "tap " + e2e::quoted(kTopic) + "\n" + "waitview " + e2e::quoted(kUnderFirstPicture) +
            seconds + "waitstill" + seconds + kTapFirstPicture + e2e::waitFor({"Save", "Share"}) + "key back\nwaitgone \"Save\"" +
            seconds + "drag 187 500 187 300 0.3\nwaitstill" + seconds + "tap \"篮球讨论区\"\n" + e2e::waitFor({kBoardTopic}));
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
