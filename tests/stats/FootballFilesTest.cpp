// The football files of the match-data host: their paths, the shape each needs, and the match
// info's refusal.

#include "platform/foundation/Json.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "stats/FootballHttpHelper.h"
#include "stats/FootballItem.h"
#include "stats/FootballLiveUpModule.h"
#include "stats/FootballTimeLineModule.h"
#include "stats/FootballTongjiModule.h"
#include "tests/stats/MatchDataServer.h"

#include <gtest/gtest.h>

namespace {

using statstest::kDay;
using statstest::MatchDataServer;

// The day is a folder and the id ends the file name: "match_event" with id "0" gives
// "/dc/matchs/data/", the day, then "/match_event_0.htm".
std::string footballPath(const std::string& file, const std::string& id = "77") {
    return std::string("/dc/matchs/data/") + kDay + "/" + file + "_" + id + ".htm";
}

// Runs `request` with a block that records what it received; true when a record came.
template <class Record, class Request>
std::optional<bool> received(Request request) {
    // The answer has three states: empty when the block was never called, false when it got null,
    // true when it got a record. It is shared with the block, so a reply that comes after the wait
    // has given up still writes to live memory.
    auto answer = std::make_shared<std::optional<bool>>();
    request([answer](const std::shared_ptr<Record>& record) { *answer = record != nullptr; });
    qvtest::runUntil([&] { return answer->has_value(); });
    return *answer;
}

TEST(FootballFilesTest, EachFileNeedsItsShape) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<bool> records;  // match info, statistics, events, line-up
    };
    // The same body is served for all four files, so a row shows which shape each accepts. The
    // events need `data` to be a list, the other three a dictionary. The keys "101" and "102"
    // match the team ids passed to the line-up request below.
    const Case cases[] = {
        {"dictionaries", R"({"id":1,"code":2,"data":{"101":{},"102":{}}})", {true, true, false, true}},
        {"a list", R"({"id":1,"code":2,"data":[{"time":"3"}]})", {false, false, true, false}},
        {"no data", R"({"id":1,"code":2})", {false, false, false, false}},
        {"not a dictionary", R"([{"data":{}}])", {false, false, false, false}},
        {"not JSON", "<html>", {false, false, false, false}},
    };
    for (const auto& c : cases) {
        // A new server for each case keeps the request count at one case's four requests.
        MatchDataServer server;
        for (const char* file : {"match_high_speed", "match_team_statics", "match_event", "match_lineup"}) {
            server.setFile(footballPath(file), c.body);
        }
        const auto info = received<FootballItem>([](auto block) {
            FootballHttpHelper::footballHttpNetworkRequestMatchInfoWithHostTeam("", "", kDay, block, 77);
        });
        const auto statistics = received<FootballTongjiModule>([](auto block) {
            FootballHttpHelper::footballHttpNetworkRequestTongjiWithHostTeam("甲", "乙", kDay, block, 77);
        });
        const auto events = received<FootballTimeLineModule>([](auto block) {
            FootballHttpHelper::footballHttpNetworkRequestTimeLineWithHostTeam("甲", "乙", kDay, block, 77);
        });
        const auto lineUp = received<FootballLiveUpModule>([](auto block) {
            FootballHttpHelper::footballHttpNetworkRequestShoufaWithHostTeam("甲", "乙", kDay, block, "101", "102", 77);
        });
        // Reading the answers without a check relies on every block having been called. A body
        // that cannot be used must therefore still reach the block, as null, and not end in
        // silence.
        EXPECT_EQ((std::vector<bool>{*info, *statistics, *events, *lineUp}), c.records) << c.name;
        // The files are asked for without a value for "key".
        for (const auto& request : server.server.requests()) EXPECT_EQ(request.param("key"), "") << request.path;
        EXPECT_EQ(server.server.requestCount(), 4u) << c.name;
    }
}

TEST(FootballFilesTest, RecordsCarryTheNamesGiven) {
    MatchDataServer server;
    // The event's text is what picks its picture: "进球" leads to the image name checked below.
    server.setFile(footballPath("match_event", "0"), R"({"id":"5","data":[{"event_code_cn":"进球"}]})");
    // "101" is passed as the host's id and "102" as the visitor's, so player A must land in the
    // host list while the visitor's list is empty.
    server.setFile(footballPath("match_lineup", "0"),
                   R"({"formation":1,"data":{"101":[{"player_name_cn":"A"}],"102":[]}})");
    std::shared_ptr<FootballTimeLineModule> events;
    std::shared_ptr<FootballLiveUpModule> lineUp;
    // A caller without a match id asks for the files of id 0.
    FootballHttpHelper::footballHttpNetworkRequestTimeLineWithHostTeam(
        "甲", "乙", kDay, [&](const auto& record) { events = record; }, 0);
    FootballHttpHelper::footballHttpNetworkRequestShoufaWithHostTeam(
        "甲", "乙", kDay, [&](const auto& record) { lineUp = record; }, "101", "102", 0);
    // The two replies may come in either order, so both are awaited before anything is read. The
    // blocks write to the locals by reference and need them alive until then.
    ASSERT_TRUE(qvtest::runUntil([&] { return events && lineUp; }));
    EXPECT_EQ(events->infoHostName, "甲");
    EXPECT_EQ(events->infoVisitName, "乙");
    // The name is compared letter by letter, so its spelling here must stay the same as in the
    // code that sets it.
    EXPECT_EQ(events->infoDataList->front().infoEventImageString, "football_event_gaol");
    EXPECT_EQ(lineUp->infoHostName, "甲");
    EXPECT_EQ(lineUp->infoHostList->front().itemPlayer_name_cn, "A");
    EXPECT_EQ(lineUp->formation, 1);
}

TEST(FootballFilesTest, ARefusedMatchInfoSaysWhyOnceAndGivesNothing) {
    // The window is made key before the request, because the refusal is shown as a toast and is
    // looked for on this window.
    auto window = ui::Window::create({0, 0, 320, 480});
    window->makeKeyAndVisible();
    MatchDataServer server;
    // `data` is a dictionary, which would give a record in the test of shapes above. The "error"
    // status is what refuses it, and "info" supplies the words shown.
    server.setFile(footballPath("match_high_speed"),
                   R"({"status":"error","info":"比赛信息暂不可用","data":{"Team1":"江东流星"}})");
    const auto info = received<FootballItem>([](auto block) {
        FootballHttpHelper::footballHttpNetworkRequestMatchInfoWithHostTeam("", "", kDay, block, 77);
    });
    // First that the block was called at all, then that it was given null.
    ASSERT_TRUE(info);
    EXPECT_FALSE(*info);
    const auto toast = ui::Toast::currentToast(*window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "比赛信息暂不可用");
    // The toast on show is not counted as queued, so 0 means the message was not put up a second
    // time.
    EXPECT_EQ(ui::Toast::queuedCount(*window), 0u);
}

}  // namespace
