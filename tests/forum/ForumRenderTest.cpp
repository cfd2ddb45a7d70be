// Pictures of the board list and of a board's topic list, by day and by night, with the sample
// site's own pictures.

#include "app/NetworkState.h"
#include "forum/KRTBBSForumDetailViewController.h"
#include "forum/KRTBBSViewController.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/forum/ForumTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using forumtest::Json;

// Found from the resources folder's parent, so the sample site must lie beside that folder in the
// source tree.
const std::filesystem::path kPictures =
    std::filesystem::path(QV_RESOURCES_DIR).parent_path() / "tools/sample-site/content/img.qvcdn.quorvex.test/forum";

// The icon's address follows from the fid: board 12 asks for /forum/board-12.png, a path the
// server can answer only if the sample folder holds a file of that name.
Json board(long fid, const std::string& name, int threads, int posts) {
    return {{"fid", fid},
            {"name", name},
            {"icon", "http://img.qvcdn.quorvex.test/forum/board-" + std::to_string(fid) + ".png"},
            {"threads", threads},
            {"posts", posts}};
}

// Serves the sample site's picture files and fixed answers for the board list and one board, so
// that the rendered screens have the same content on each run. Every screen is rendered by day and
// then by night.
class ForumRenderTest : public forumtest::ForumTest {
protected:
    void SetUp() override {
        ForumTest::SetUp();
        setOnWiFi(true);
        // Recursive, because the topic list's pictures are asked for under small/ and not directly
        // in the folder.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kPictures)) {
            if (!entry.is_regular_file()) continue;
            std::ostringstream bytes;
            bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            // The path below the folder is kept: small/p1.png is served as /forum/small/p1.png,
            // which is how the topic's img_list names it.
            const std::string path = "/forum/" + std::filesystem::relative(entry.path(), kPictures).string();
            // The bytes are copied into the handler, since the stream they come from ends with
            // this turn of the loop while the route is used later.
            plain.route("GET", path, [body = bytes.str()](const auto&) {
                auto reply = qvtest::Reply::text(body);
                reply.contentType = "image/png";
                return reply;
            });
        }
        const Json basketball = Json::array({board(12, "篮球讨论区", 25, 1864), board(13, "国际篮球", 3, 212), board(14, "篮球装备", 3, 95)});
        const Json football = Json::array({board(21, "足球讨论区", 3, 1320), board(22, "星河联赛", 3, 430)});
        // Board 21 appears twice, in its group and among the favourites.
        serveJson("/forum/forum",
                  Json{{"status", 1},
                       {"data",
                        {{"forumlist", Json::array({{{"fid", 1}, {"name", "篮球"}, {"sun_list", basketball}},
                                                    {{"fid", 2}, {"name", "足球"}, {"sun_list", football}}})},
                         {"favList", Json::array({board(21, "足球讨论区", 3, 1320)})}}}});
        auto page = forumtest::topicPage(1, 3, 5001, 4);
        page["data"]["list"][0]["subject"] = "【赛后讨论】飞鹰加时险胜熊猫，张远航关键时刻太稳了";
        // Four pictures on the second topic, while the first gets a long title, so one rendering
        // shows both layouts.
        page["data"]["list"][1]["img_list"] = Json::array({"http://img.qvcdn.quorvex.test/forum/small/p1.png",
                                                           "http://img.qvcdn.quorvex.test/forum/small/p2.png",
                                                           "http://img.qvcdn.quorvex.test/forum/small/p3.png",
                                                           "http://img.qvcdn.quorvex.test/forum/small/p4.png"});
        serveJson("/forum/forum_thread_list", page);
        serveJson("/forum/top_thread",
                  Json{{"status", 1}, {"data", {{"list", Json::array({forumtest::topic(4001, "【版规】篮球讨论区发帖须知")})}}}});
    }
    void TearDown() override {
        // The theme manager is shared between tests, so a night theme left behind would colour
        // those that follow.
        ui::ThemeManager::sharedManager().setCurrentTheme("NORMAL");
        ForumTest::TearDown();
    }
    void renderDayAndNight(const std::string& name) {
        // Pictures have to arrive before the first rendering, or it would show the rows without
        // them.
        qvtest::waitForPictureLoads();
        settleLoads();
        qvtest::advance(1);
        forumtest::renderPicture(shell->window, name + "-day.png");
        ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT");
        // The screen takes on the new theme before it is rendered again.
        settle();
        forumtest::renderPicture(shell->window, name + "-night.png");
        // Back to day, because the next call renders its day picture without setting a theme
        // first.
        ui::ThemeManager::sharedManager().setCurrentTheme("NORMAL");
        settle();
    }
};

TEST_F(ForumRenderTest, TheBoardListAndABoardPage) {
    const auto list = KRTBBSViewController::initWithCollectionViewLayout(ui::CollectionViewFlowLayout::create());
    push(list);
    ASSERT_TRUE(waitForRequests("/forum/forum", 1));
    renderDayAndNight("forum-board-list");
    // Two groups of boards plus the favourites make 3 sections.
    EXPECT_EQ(list->collectionView()->numberOfSections(), 3);

    list->collectionViewDidSelectItemAtIndexPath(*list->collectionView(), ui::IndexPath::forRow(0, 1));
    settle();
    // The board page fills from two answers, topics and pinned topics; both must have been asked
    // for before it is rendered.
    ASSERT_TRUE(waitForRequests("/forum/forum_thread_list", 1));
    ASSERT_TRUE(waitForRequests("/forum/top_thread", 1));
    renderDayAndNight("forum-board-page");
}

}  // namespace
