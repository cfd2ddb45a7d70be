// A forum topic whose head post and replies carry hostile content (overlays/hostile-forum-topic):
// scripts hidden in a comment or an svg style, a <base> pointing elsewhere, pictures with encoded
// dots and of /dev/zero, file: and loopback links and pictures, and a reply naming 2,000 pictures.
// Opened as a user would, the post's text shows at once, nothing is asked of the payloads' host or
// of this machine's addresses, at most the limit of the flood's pictures is fetched, the page
// still answers a tap, and scrolled down to the replies the screen still goes back.

#include "forum/ForumPictureCopies.h"
#include "tests/app/main/EndToEnd.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr const char* kHostileTopic = "【测试】满是陷阱的帖子，正文照常显示";
constexpr const char* kHostileHeadText = "正文照常显示。";
// The author of the reply that names 2,000 pictures.
constexpr const char* kFloodAuthor = "橙子不甜";

std::string waitForHostileText(const std::string& text, int seconds) {
    return "waitfor " + e2e::quoted(text) + " " + std::to_string(seconds) + "\n";
}

TEST(ForumHostileTopicEndToEndTest, TheTopicShowsItsTextLoadsNoPayloadAndStillAnswers) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("hostile-forum-topic"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("forum-hostile-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto run = e2e::runScript(
        site, home, "forum-hostile-script.txt",
        e2e::scheduleReady() + "tap \"论坛\"\n" + e2e::waitFor({"篮球讨论区"}) +
            "tap \"篮球讨论区\"\n" + e2e::waitFor({kHostileTopic}) + "tap " + e2e::quoted(kHostileTopic) + "\n" +
            // A post that stalls the page (a picture read without end) fails here.
            waitForHostileText(kHostileHeadText, 5) + "tap \"收藏\"\n" + e2e::waitFor({"请先登录"}) +
            // Back from the login screen and down to the replies (slow drags, so the list stops
            // where the finger leaves it), the flood of pictures among them: the screen still
            // shows its replies and goes back to the board.
            "key back\n" + e2e::waitFor({kHostileHeadText}) + "waitgone \"请先登录\" " +
            std::to_string(e2e::kScreenSeconds) + "\ndrag 187 600 187 100 2\ndrag 187 600 187 100 2\n" +
            e2e::waitFor({"熊猫不哭", kFloodAuthor}) + "key back\nwaitgone " + e2e::quoted(kFloodAuthor) + " " +
            std::to_string(e2e::kScreenSeconds) + "\n" + e2e::waitFor({kHostileTopic}));
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    std::set<std::string> hostsAsked;
    std::size_t floodAsked = 0;
    for (const auto& line : site.logLines()) {
        const auto entry = fnd::Json::parse(line, nullptr, false);
        if (!entry.is_object()) continue;
        hostsAsked.insert(entry.value("host", ""));
        floodAsked += entry.value("path", "").rfind("/forum/flood/", 0) == 0;
    }
    for (const char* host : {"payload.quorvex.test", "127.0.0.1", "localhost", "[::1]", "::1", "192.168.1.1"})
        EXPECT_EQ(hostsAsked.count(host), 0u) << host << " was asked";
    EXPECT_LE(floodAsked, forum_pictures::kMostPicturesPerMessage);
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
