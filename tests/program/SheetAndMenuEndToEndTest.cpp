// Action sheets and the edit menu as a user meets them on a running match's page: the video
// signal sheet opens from its button over the page, lists its buttons last in the dump, a tap on a
// signal opens it and the sheet goes, the back key cancels it; the comment tab lists the site's
// comments of the match, and a tap on a comment row shows the comment menu, whose "复制" copies
// the comment and says so.

#include "LiveDay.h"
#include "tests/program/EndToEnd.h"
#include "tests/program/RoomComments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

namespace {

// The running football match of the live day, the site's clock stopped in its first half.
constexpr const char* kMenuTeam = "江东流星";
constexpr const char* kSheetTitle = "选择要打开得信号";

// The dump's part from its last window on: what lies over the page.
std::string lastWindow(const std::string& dump) {
    const auto at = dump.rfind("UIWindow ");
    return at == std::string::npos ? std::string() : dump.substr(at);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

class SheetAndMenuEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        home = e2e::seededHome(std::string(name()) + "-home", "全部");
        ASSERT_FALSE(HasFailure());
    }

    static const char* name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    // From the schedule (past its first-run guide) to the match's page, its first-run guide taken
    // away.
    std::string openPage() const {
        return e2e::tapRowOf(kMenuTeam) + e2e::waitFor({"评论"}) + e2e::tapAwayMatchGuide() + e2e::waitFor({"上半场 21'"});
    }

    std::filesystem::path file(const std::string& suffix) const { return qvtest::appHome() / (std::string(name()) + suffix); }

    // The live comment rooms of the PHP comment pages.
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, [] {
                                       auto arguments = e2e::overlay("comment-php-pages");
                                       arguments.insert(arguments.end(), {"--start", "19:50", "--speed", "0"});
                                       return arguments;
                                   }()};
    std::filesystem::path home;
};

}  // namespace

TEST_F(SheetAndMenuEndToEndTest, TheSignalSheetOpensListsItsButtonsActsAndCancelsByBack) {
    const auto shown = file("-sheet.txt");
    const auto opened = file("-opened.txt");
    const auto cancelled = file("-cancelled.txt");
    const std::string openSheet = "tap \"视频直播\"\n" + e2e::waitFor({kSheetTitle});
    const auto run = e2e::runScript(
        site, home, std::string(name()) + "-script.txt",
        openPage() + openSheet + "dump " + shown.string() + "\ntap \"高清直播\"\n" + e2e::waitFor({"分享"}) + "dump " +
            opened.string() + "\nkey back\n" + e2e::waitFor({"视频直播"}) + openSheet +
            "key back\nwaitstill 30\ndump " + cancelled.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;

    const std::string sheet = lastWindow(qvtest::readTextFile(shown));
    for (const char* text : {kSheetTitle, "高清直播", "刷新", "取消"}) {
        EXPECT_NE(sheet.find(quoted(text)), std::string::npos) << text << "\n" << sheet;
    }
    EXPECT_EQ(sheet.find(quoted(kMenuTeam)), std::string::npos) << "the sheet's window holds the sheet only\n" << sheet;

    // "高清直播" opened its page on the site, and the sheet went.
    EXPECT_EQ(qvtest::readTextFile(opened).find(quoted(kSheetTitle)), std::string::npos);
    EXPECT_TRUE(site.waitForLog([](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            if (line.find("\"path\":\"/live/") != std::string::npos && line.find(".html\"") != std::string::npos) return true;
        }
        return false;
    }));

    const std::string back = qvtest::readTextFile(cancelled);
    EXPECT_EQ(back.find(quoted(kSheetTitle)), std::string::npos) << back;
    EXPECT_NE(back.find(quoted(kMenuTeam)), std::string::npos) << "the page stays\n" << back;
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(SheetAndMenuEndToEndTest, ATapOnACommentShowsItsMenuAndCopyCopiesIt) {
    const auto matches = site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)));
    const auto running = std::find_if(matches.begin(), matches.end(), [](const auto& m) { return m.home == kMenuTeam; });
    ASSERT_NE(running, matches.end());
    const std::string comment = e2e::newestHomeRoomComment(site, running->commentKey());
    ASSERT_FALSE(comment.empty());
    // The tab's page slides in for a moment after its header shows; a tap lands once it is still.
    const std::string kTabSlides = "waitstill 30\n";
    const auto menu = file("-menu.txt");
    const auto copied = file("-copied.txt");
    const auto run = e2e::runScript(site, home, std::string(name()) + "-script.txt",
                                    openPage() + "tap \"评论\"\n" + e2e::waitFor({"请选择房间"}) + kTabSlides + "tap \"请选择房间\"\n" +
                                        e2e::waitFor({"江东流星球迷房"}) + "tap \"江东流星球迷房\"\n" +
                                        e2e::waitFor({comment}) + "tap " + fnd::Json(comment).dump() + "\n" +
                                        e2e::waitFor({"复制"}) + "dump " + menu.string() + "\ntap \"复制\"\n" +
                                        e2e::waitFor({"复制成功"}) + "dump " + copied.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;

    const std::string items = lastWindow(qvtest::readTextFile(menu));
    for (const char* text : {"顶", "踩", "复制", "回复", "分享", "举报"}) {
        EXPECT_NE(items.find(quoted(text)), std::string::npos) << text << "\n" << items;
    }
    const std::string after = qvtest::readTextFile(copied);
    EXPECT_EQ(after.find(quoted("举报")), std::string::npos) << "the menu went\n" << after;
    EXPECT_NE(after.find(quoted(comment)), std::string::npos) << after;
    EXPECT_EQ(site.stop(), 0);
}
