// The comment menus, a report and a user's comment pages as a user meets them. On a running
// match's comment tab a tap on a comment shows its seven actions; reading it aloud says so and
// the next menu offers to stop; "举报" opens the report page with the comment, a reason with
// spaces and "&" goes to the site whole and the page goes. In the signed-in user's centre the
// "评论" and "回复" pages list the user's entries, a pull-up brings the last page, a reply row
// opens its news item; the fans list opens a member's page, whose fans list opens another's.
#include "LiveDay.h"
#include "tests/program/EndToEnd.h"
#include "tests/program/RoomComments.h"
#include "tests/support/HeardSound.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <future>
#include <string>
#include <thread>

namespace {

constexpr const char* kMenuTeam = "江东流星";
// The reason field of the report page (its only text view): the second section's row, below the
// reported comment.
constexpr const char* kReasonField = "tapview \"UITextView \"\n";
constexpr const char* kReason = "广告 & 刷屏 = 骚扰";

std::string lastWindow(const std::string& dump) {
    const auto at = dump.rfind("UIWindow ");
    return at == std::string::npos ? std::string() : dump.substr(at);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

const char* testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

std::filesystem::path file(const std::string& suffix) { return qvtest::appHome() / (std::string(testName()) + suffix); }

// A request to `path` whose query holds `query`.
bool loggedQuery(const qvtest::SampleSiteProcess& site, const std::string& path, const std::string& query) {
    return site.waitForLog([&](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            const auto entry = fnd::Json::parse(line, nullptr, false);
            return entry.is_object() && entry.value("path", "") == path &&
                   entry.value("query", "").find(query) != std::string::npos;
        });
    });
}

// The live comment rooms of the PHP comment pages, the day's clock stopped in the first half.
std::vector<std::string> commentRoomsSite() {
    auto arguments = e2e::overlay("comment-php-pages");
    arguments.insert(arguments.end(), {"--start", "19:50", "--speed", "0"});
    return arguments;
}

// From the schedule's row to the comment's menu in the home fans' room, reading it aloud, on the
// app folder's first run (the schedule's and the match page's guides show).
std::string readAloudFromRow(const std::string& comment, const std::string& menuDump) {
    return e2e::tapRowOf(kMenuTeam) + e2e::waitFor({"评论"}) + e2e::tapAwayMatchGuide() + e2e::waitFor({"上半场 21'"}) +
           "tap \"评论\"\n" + e2e::waitFor({"请选择房间"}) + "tap \"请选择房间\"\n" + e2e::waitFor({"江东流星球迷房"}) +
           "tap \"江东流星球迷房\"\n" + e2e::waitFor({comment}) + "tap " + fnd::Json(comment).dump() + "\n" +
           e2e::waitFor({"语音播放"}) + (menuDump.empty() ? "" : "dump " + menuDump + "\n") + "tap \"语音播放\"\n" +
           e2e::waitFor({"开始播放"});
}

TEST(CommentMenusEndToEndTest, ACommentIsReadAloudAndReported) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, commentRoomsSite());
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome(std::string(testName()) + "-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::string comment = e2e::newestHomeRoomCommentOfTeam(site, kMenuTeam);
    ASSERT_FALSE(comment.empty());

    const auto menu = file("-menu.txt");
    const auto report = file("-report.txt");
    const std::string tapComment = "tap " + fnd::Json(comment).dump() + "\n";
    const std::string script = readAloudFromRow(comment, menu.string()) + tapComment + e2e::waitFor({"停止播放"}) +
                               "tap \"举报\"\n" + e2e::waitFor({"您要举报的信息", "填写举报的理由"}) + "dump " +
                               report.string() + "\nscreenshot " + file("-report.png").string() + "\n" + kReasonField +
                               "type " + fnd::Json(std::string(kReason)).dump() + "\ntap \"发送\"\n" +
                               e2e::waitFor({"举报成功，我们会尽快处理", "上半场 21'"});
    const auto run = e2e::runScript(site, home, std::string(testName()) + "-script.txt", script);
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;

    const std::string items = lastWindow(qvtest::readTextFile(menu));
    std::size_t at = 0;
    for (const char* text : {"顶", "踩", "复制", "回复", "分享", "语音播放", "举报"}) {
        const auto found = items.find(quoted(text), at);
        EXPECT_NE(found, std::string::npos) << text << " in order\n" << items;
        at = found == std::string::npos ? at : found;
    }
    const std::string page = qvtest::readTextFile(report);
    EXPECT_NE(page.find(comment), std::string::npos) << page;
    EXPECT_TRUE(e2e::loggedFormField(site, "/code/report_new.php", "content", kReason));
    EXPECT_EQ(site.stop(), 0);
}

// The sample site's plain-HTTP port, from its QUORVEX_CONNECT_TO (":80:127.0.0.1:PORT,...").
int readAloudSitePort(const qvtest::SampleSiteProcess& site) {
    const std::string connectTo = site.environment().at("QUORVEX_CONNECT_TO");
    const std::string prefix = ":80:127.0.0.1:";
    return std::stoi(connectTo.substr(connectTo.find(prefix) + prefix.size()));
}

// Waits in real time until the sound the program's device wrote holds more than `seconds` of
// audible sound from its first to its last loud sample, for at most `deadline` seconds or until
// the program has ended.
bool heardForMoreThan(const std::filesystem::path& sound, double seconds, double deadline,
                      const std::future<qvtest::ProgramRun>& run) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadline);
    while (std::chrono::steady_clock::now() < until && run.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        if (qvtest::HeardSound::fromRawFile(sound, 48000, 2).audibleSpan() > seconds) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// In the window with a sound device (SDL's disk output), the comment read aloud is heard for
// longer than a bounded sound stream holds (3 s): the reading is handed to the device whole. The
// run listens until the test has heard that much, then the test asks the site for a page the
// script waits for, and the script quits.
TEST(CommentMenusEndToEndTest, ACommentReadAloudIsHeardWhole) {
    if (!e2e::haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    constexpr double kBoundedStreamSeconds = 3.0;
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, commentRoomsSite());
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome(std::string(testName()) + "-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::string comment = e2e::newestHomeRoomCommentOfTeam(site, kMenuTeam);
    // Fourteen Chinese characters or more take over three seconds to read.
    ASSERT_GE(comment.size(), 14u * 3) << comment;

    const auto sound = file("-sound.raw");
    const std::string script = readAloudFromRow(comment, "") + "waitlog \"/heard-whole\" 1 120\nquit\n";
    auto run = std::async(std::launch::async, [&] {
        return e2e::runInWindowWithDiskSound(site, home, std::string(testName()) + "-script.txt", script, sound);
    });
    const bool heard = heardForMoreThan(sound, kBoundedStreamSeconds, 120, run);
    httplib::Client("127.0.0.1", readAloudSitePort(site)).Get("/heard-whole", {{"Host", "www.quorvex.test"}});
    const auto ended = run.get();
    ASSERT_TRUE(ended.status && *ended.status == 0) << ended.errors;
    EXPECT_TRUE(heard) << qvtest::HeardSound::fromRawFile(sound, 48000, 2).audibleSpan();
    EXPECT_EQ(site.stop(), 0);
}

// A reply row opens its news item, which goes on to the item's comment page to find the reply
// there (its hot comments at the top); each page goes back in turn, the item's by its body.
const std::string kReplyOpensItsItemAndItsComments = e2e::waitFor({"热门评论"}) + "key back\n" +
                                                     e2e::waitFor({"海城飞鲨客场险胜云岭雪豹，终结三连败。"}) + "key back\n";

TEST(CommentMenusEndToEndTest, TheUsersCommentPagesFansAndAMembersPage) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededSignedInHome(std::string(testName()) + "-home", "球迷小王");
    ASSERT_FALSE(::testing::Test::HasFailure());
    // A pull-up that has glided to its end; the list's footer asks for the next page once it shows.
    const std::string pullUp = "drag 187.5 600 187.5 150 0.3\nwaitstill " + std::to_string(e2e::kScreenSeconds) + "\n";
    const std::string script =
        e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({"个人中心"}) + "tap \"个人中心\"\n" +
        e2e::waitFor({"粉丝：8"}) + "tap \"评论\"\n" + e2e::waitFor({"来自手机客户端", "来自Quorvex"}) + pullUp +
        pullUp + pullUp + e2e::waitFor({"门将今天状态爆棚，扑出了三个必进球（8）"}) + "tap \"回复\"\n" +
        e2e::waitFor({"对\"今天这场打得真精彩（1）\"的回复"}) + "tap \"同意楼主的看法，1号说得对\"\n" +
        kReplyOpensItsItemAndItsComments + e2e::waitFor({"粉丝：8"}) + "tap \"粉丝：8\"\n" +
        e2e::waitFor({"江边看球", "老李说球"}) + "tap \"江边看球\"\n" + e2e::waitFor({"粉丝：3"}) +
        "tap \"粉丝：3\"\n" + e2e::waitFor({"老李说球"}) + "tap \"老李说球\"\n" + e2e::waitFor({"粉丝：36"}) +
        "screenshot " + file("-member.png").string() + "\n";
    const auto run = e2e::runScript(site, home, std::string(testName()) + "-script.txt", script);
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    EXPECT_TRUE(loggedQuery(site, "/usercenter/recent.php", "page=2"));
    EXPECT_TRUE(loggedQuery(site, "/usercenter/friend.php", "usercode=20001"));
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
