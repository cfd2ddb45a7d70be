// Writing on a live match page as a signed-in user: a reply to a comment of the chosen room and
// a new comment reach the comment host with their fields (the host checks the signature), and the
// guess tab shows the guess view.

#include "tests/program/EndToEnd.h"
#include "tests/program/RoomComments.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using nlohmann::ordered_json;

// The form of every comment post in the site's log.
std::vector<ordered_json> postedForms(const qvtest::SampleSiteProcess& site) {
    std::vector<ordered_json> forms;
    for (const auto& line : site.logLines()) {
        const auto entry = ordered_json::parse(line, nullptr, false);
        if (entry.is_object() && entry.value("path", "") == "/mobile/post.php") forms.push_back(entry["form"]);
    }
    return forms;
}

bool isLowerHex32(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(CommentWritingEndToEndTest, AReplyAndANewCommentArePostedAndTheGuessTabShowsItsView) {
    // The site's clock stands still, so the room's comments stay where the taps expect them; the
    // live comment rooms are those of the PHP comment pages.
    auto arguments = e2e::overlay("comment-php-pages");
    arguments.insert(arguments.end(), {"--start", "19:57", "--speed", "0"});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, arguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = qvtest::appHome() / "writing-home";
    const auto seed = qvtest::runProgram(e2e::siteFolder().parent_path() / "seed-app-folder",
                                         {"--signed-in", "球迷小王", home.string()});
    ASSERT_TRUE(seed.status && *seed.status == 0) << seed.errors;
    // The schedule opens on "重要", as a user sets it.
    ASSERT_TRUE(fnd::PropertyList::write(home / "Documents" / "com.quorvex.client.setting",
                                         fnd::Json{{"com.quorvex.client.quorvex", "3"}}));
    const auto dump = qvtest::appHome() / "guess.txt";
    // Today's match of 江东流星 is on the schedule; on the "评论" page the room is chosen from the
    // alert, then a comment of the room is answered from its menu (the rows have reply buttons of
    // their own: the menu's lies in front); the barrage band's write button opens the bar for the
    // new comment, and the guess tab opens once both posts were answered.
    const std::string comment = e2e::newestHomeRoomCommentOfTeam(site, "江东流星");
    ASSERT_FALSE(comment.empty());
    const std::string script = e2e::tapRowOf("江东流星") + e2e::waitFor({"评论"}) + e2e::tapAwayMatchGuide() +
                               "tap \"评论\"\n" + e2e::waitFor({"请选择房间"}) + "tap \"请选择房间\"\n" +
                               e2e::waitFor({"江东流星球迷房"}) + "tap \"江东流星球迷房\"\n" +
                               e2e::waitFor({"已进入房间", comment}) + "tap " + e2e::quoted(comment) + "\n" +
                               e2e::waitFor({"语音播放"}) + "tap \"回复\"\ntype \"说得好，稳住\"\n" +
                               "tap \"发送\"\n" + e2e::waitFor({"发表成功"}) +
                               "tapimage \"barrage_discuss_write\"\ntype \"好球 100%&a=b\"\n" +
                               "tap \"发送\"\nwaitlog \"/mobile/post.php\" 2 30\ntap \"竞猜\"\n" + e2e::waitFor({"我的竞猜"}) +
                               "dump " + dump.string() + "\n";
    const auto run = e2e::runScript(site, home, "writing-script.txt", script, {"--clock", "19:57"});
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    ASSERT_TRUE(site.waitForLog([&site](const auto&) { return postedForms(site).size() >= 2; }));
    const auto forms = postedForms(site);
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[0].value("content", ""), "说得好，稳住");
    EXPECT_FALSE(forms[0].value("parentid", "").empty()) << forms[0].dump();
    EXPECT_FALSE(forms[0].value("room_id", "").empty());
    EXPECT_EQ(forms[1].value("content", ""), "好球 100%&a=b");
    EXPECT_EQ(forms[1].value("parentid", "x"), "");
    EXPECT_TRUE(isLowerHex32(forms[1].value("key", ""))) << forms[1].dump();
    EXPECT_NE(qvtest::readTextFile(dump).find("NeiyeGuessView"), std::string::npos);
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
