// Posting to the forum as a user does: on 篮球讨论区 the write button opens the composer, the
// user types the content, adds the album's one picture through the picker and posts; the new
// topic heads the board's topics after the sticky ones and the site holds the picture part.
// In the post-match topic the user replies with a picture through the reply bar; the user
// centre's "论坛" page then lists that reply among the user's replies, and it opens its floor.

#include "tests/program/EndToEnd.h"

#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The home page past its guide, on its forum page.
std::string forumOfHome() { return e2e::scheduleReady() + "tap \"论坛\"\n"; }

// The add tile of a composer's pictures, which opens the album's picker.
constexpr const char* kAddPicture = "tapimage \"btn_add_photo_s.png\"\n";

// The picker's first photo: the cell at the top left under its bar (a photo of the album, no
// picture of the program's own).
constexpr const char* kFirstPhoto = "tapview \"UIImageView 0,64,92,92\"\n";

// A "waitgone" line: the text has left the screen.
std::string waitGone(const std::string& text) {
    return "waitgone " + e2e::quoted(text) + " " + std::to_string(e2e::kScreenSeconds) + "\n";
}

// The line of the dump that shows `text`, its top ("y" of "x,y,w,h"); -1 when none.
double topOf(const std::string& dump, const std::string& text) {
    const auto at = dump.find("\"" + text + "\"");
    if (at == std::string::npos) return -1;
    const auto lineStart = dump.rfind('\n', at) + 1;
    const auto numbers = dump.find_first_of("0123456789", dump.find("UILabel ", lineStart));
    double x = 0, y = -1;
    std::sscanf(dump.c_str() + numbers, "%lf,%lf", &x, &y);
    return y;
}

TEST(ForumPostingEndToEndTest, ATopicWithAPictureFromTheBoardPage) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("forum-post-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    std::filesystem::create_directories(home / "SavedPhotos");
    ASSERT_TRUE(gfx::Image::filled(gfx::Color::rgb255(200, 100, 40), {120, 90}).writePng(home / "SavedPhotos/IMG_1.png"));
    const auto board = qvtest::appHome() / "board-after-post.txt";
    // Three controls show only a picture: the board page's write button floats above its refresh
    // button at the bottom right once the banner ("关注") is built; the composer's add tile lies
    // under the content box; the picker's first cell under its bar. Every touch waits for the
    // screen it starts.
    const auto run = e2e::runScript(
        site, home, "forum-post-script.txt",
        forumOfHome() + e2e::waitFor({"篮球讨论区"}) + "tap \"篮球讨论区\"\n" +
            e2e::waitFor({"关注", "【版规】篮球讨论区发帖须知"}) + "tapimage \"bbs_bianji\"\n" +
            e2e::waitFor({"内容", "最多支持5张图片，点击图片删除"}) + "tap \"内容\"\ntype \"今晚的比赛太精彩了\"\n" +
            kAddPicture + e2e::waitFor({"完成"}) + kFirstPhoto + "tap \"完成\"\n" + waitGone("完成") + "tap \"发帖\"\n" +
            e2e::waitFor({"发帖成功", "球迷小王", "【公告】周末线下观赛活动报名"}) + "dump " + board.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const auto shown = qvtest::readTextFile(board);
    const double sticky = topOf(shown, "【公告】周末线下观赛活动报名");
    const double posted = topOf(shown, "今晚的比赛太精彩了");
    const double former = topOf(shown, "【赛后讨论】飞鹰加时险胜熊猫，张远航关键时刻太稳了");
    EXPECT_GT(posted, sticky) << shown;
    EXPECT_LT(posted, former) << shown;
    EXPECT_TRUE(e2e::loggedFormField(site, "/forum/post", "content", "今晚的比赛太精彩了"));
    EXPECT_TRUE(e2e::loggedFormField(site, "/forum/post", "special", "0"));
    EXPECT_TRUE(site.waitForLog([](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            const auto entry = fnd::Json::parse(line, nullptr, false);
            if (!entry.is_object() || entry.value("path", "") != "/forum/post") continue;
            const auto picture = entry.value("form", fnd::Json::object()).value("post_pic[]", "");
            if (picture.rfind("<file imgS0.jpg, ", 0) == 0) return true;
        }
        return false;
    }));
    EXPECT_EQ(site.stop(), 0);
}

TEST(ForumPostingEndToEndTest, AReplyWithAPictureIsAmongMyRepliesAndOpensItsFloor) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome("forum-replies-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    std::filesystem::create_directories(home / "SavedPhotos");
    ASSERT_TRUE(gfx::Image::filled(gfx::Color::rgb255(40, 120, 200), {120, 90}).writePng(home / "SavedPhotos/IMG_2.png"));
    const auto replies = qvtest::appHome() / "my-replies.txt";
    const std::string topic = "【赛后讨论】飞鹰加时险胜熊猫，张远航关键时刻太稳了";
    const std::string reply = "带图说说这场比赛";
    // The reply bar lies along the bottom, its photo button (a picture) at the left; the button
    // opens the picture area under the bar's row (the bar slides upwards by 80 points; the finger
    // waits for it to rest), whose add tile opens the picker, whose first cell lies under its bar.
    // The text is typed after the picture, into the text view that shows the bar's hint. The
    // reply, opened from the user's replies, shows its floor.
    const auto run = e2e::runScript(
        site, home, "forum-replies-script.txt",
        forumOfHome() + e2e::waitFor({"篮球讨论区"}) + "tap \"篮球讨论区\"\n" + e2e::waitFor({topic}) + "tap " +
            e2e::quoted(topic) + "\n" + e2e::waitFor({"蓝湾老球迷", "发送"}) + "tapimage \"choice_pic_icon\"\n" + kAddPicture +
            e2e::waitFor({"完成"}) + kFirstPhoto + "tap \"完成\"\n" + waitGone("完成") + "tap \"请输入回复内容\"\ntype " +
            e2e::quoted(reply) + "\ntap \"发送\"\n" +
            e2e::waitFor({"回复成功"}) + "key back\n" + e2e::waitFor({"篮球讨论区"}) + "key back\n" +
            e2e::openDrawer() + e2e::waitFor({"个人中心"}) + "tap \"个人中心\"\n" +
            e2e::waitFor({"论坛"}) + "tap \"论坛\"\n" + e2e::waitFor({"我的主题", "我的收藏", "我的回帖", "我的消息"}) +
            "tap \"我的回帖\"\n" + e2e::waitFor({"我的回复", reply, "回复主题:" + topic, "来自篮球讨论区"}) + "dump " +
            replies.string() + "\ntap " + e2e::quoted(reply) + "\n" + e2e::waitFor({"篮球讨论区 · 主题帖"}) +
            waitGone("我的回复") + e2e::waitFor({reply}));
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    // The reply carried the picture as its first part.
    EXPECT_TRUE(e2e::loggedFormField(site, "/forum/comment", "content", reply));
    EXPECT_TRUE(site.waitForLog([](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            const auto entry = fnd::Json::parse(line, nullptr, false);
            if (!entry.is_object() || entry.value("path", "") != "/forum/comment") continue;
            if (entry.value("form", fnd::Json::object()).value("post_pic[]", "").rfind("<file imgS0.jpg, ", 0) == 0) return true;
        }
        return false;
    }));
    EXPECT_TRUE(e2e::loggedQuery(site, "/user/user_post", "page=1"));
    // Topic 5001 has 34 replies after its head post: the new reply is floor 36, which the topic
    // page asks for.
    EXPECT_TRUE(e2e::loggedQuery(site, "/forum/post_list", "post_position=36"));
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
