// The sample site's text live for the live day's matches: the lines themselves, the polling
// cache files, and the WebSocket peer met by the program's own text-live socket.

#include "LiveDay.h"
#include "LiveText.h"

#include "match/SocketManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonText.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

using nlohmann::ordered_json;

// Checks text live at three points: the lines computed from a planned match, the same lines sent
// over the WebSocket, and the polling files. The tests work out the expected lines with the site's
// own planning code for today's date, then start a site process at a chosen clock time and compare
// its answers. The socket tests route, listen and open in that order, then ask and wait for
// messages to collect in the fixture. The helper's day must hold a football match on the live
// feed, as the search result is used unchecked.
site::PlannedMatch coveredFootballMatch() {
    const auto matches = site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)));
    return *std::find_if(matches.begin(), matches.end(), [](const auto& match) {
        return match.sport == site::Sport::Football && match.onLiveFeed;
    });
}

std::time_t textLiveTodayAt(int hour, int minute) {
    // The day counts in minutes from midnight, so 20:20 becomes 20 * 60 + 20 = 1220.
    return site::SiteDay::containing(std::time(nullptr)).at(hour * 60 + minute);
}

TEST(TextLiveLinesTest, AMatchIsToldFromTheWelcomeToTheFinalWhistle) {
    for (const auto& match : site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)))) {
        SCOPED_TRACE(match.id);
        const auto lines = site::textLiveOf(match);
        // Also guards the use of the second line further down.
        ASSERT_GE(lines.size(), 5u);
        // The welcome is written 600 seconds, ten minutes, before kick-off: 19:20 for a match at
        // 19:30.
        EXPECT_EQ(lines.front().time, match.kickoff() - 600);
        EXPECT_EQ(lines.front().pid, 0);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Line numbers start at 1 and have no gaps, so the last number is also the count of
            // lines. Times may be equal but never go back.
            EXPECT_EQ(lines[i].sid, static_cast<int>(i) + 1);
            if (i > 0) {
                EXPECT_GE(lines[i].time, lines[i - 1].time);
            }
        }
        // 200 minutes after kick-off the match is over, so this is the final score that the last
        // line must carry.
        const auto final = site::stateAt(match, match.kickoff() + 200 * 60);
        EXPECT_EQ(lines.back().text.rfind("全场比赛结束", 0), 0u);
        EXPECT_EQ(lines.back().home, final.home);
        EXPECT_EQ(lines.back().visit, final.visit);
        if (match.sport == site::Sport::Football) {
            const auto goals = std::count_if(lines.begin(), lines.end(),
                                             [](const auto& line) { return line.text.rfind("进球", 0) == 0; });
            // Each goal has a line of its own: a match that ends 2:1 needs exactly 3.
            EXPECT_EQ(goals, final.home + final.visit);
        }
        EXPECT_EQ(site::liveDayMatchOfId(match.id)->home, match.home);
        // One second before the welcome, nothing has been written yet.
        EXPECT_TRUE(site::textLiveUntil(match, match.kickoff() - 601).empty());
        const auto json = site::textLiveJson(match, lines.front());
        EXPECT_EQ(json["live_sid"], 1);
        EXPECT_EQ(json["live_id"], match.id * 1000 + 1);
        EXPECT_FALSE(json.contains("text_url"));
        // Given an address to lead to (--leads-here), the welcome line links there, no other line.
        const std::string leads = "http://leads.quorvex.test:8088";
        EXPECT_EQ(site::textLiveJson(match, lines.front(), leads)["text_url"], leads + "/text-live-link");
        EXPECT_FALSE(site::textLiveJson(match, lines[1], leads).contains("text_url"));
    }
    // This id belongs to no live-day match; the polling test reads it from the content files
    // instead.
    EXPECT_FALSE(site::liveDayMatchOfId(2001));
}

class TextLiveSiteTest : public ::testing::Test {
protected:
    void route(const qvtest::SampleSiteProcess& site) {
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    // The handlers capture this fixture, and the shared socket manager can outlive it, so the link
    // is cut and both handlers are cleared before the fixture goes.
    void TearDown() override {
        socket->socketCutOffConnect();
        socket->setSocketLinkStatus(nullptr);
        socket->setSocketReciveData(nullptr);
        unsetenv("QUORVEX_CONNECT_TO");
        unsetenv("QUORVEX_CA_FILE");
    }
    // Must come before open(), which waits for a state that only the handler set here records.
    void listen() {
        socket->setSocketLinkStatus([this](std::int64_t state) { states.push_back(state); });
        socket->setSocketReciveData([this](const std::optional<fnd::Json>& object) {
            if (object) received.push_back(*object);
        });
    }
    // Any open state recorded so far satisfies the wait, as the states are not cleared between
    // calls.
    bool open() {
        socket->socketConnect();
        return qvtest::runUntil([&] { return std::count(states.begin(), states.end(), SocketManager::kLinkOpen) > 0; });
    }
    // Asks for lines on one side of the given line number: "before" with a count of 20, "after"
    // with a count of 0. The tests pass "-1" when no line is known yet.
    void ask(const site::PlannedMatch& match, const std::string& sid, const std::string& axis) {
        const fnd::Json request = {{"type", "init_data"}, {"room_id", ""},    {"saishi_id", std::to_string(match.id)},
                                   {"username", ""},      {"live_sid", sid}, {"axis", axis},
                                   {"num", axis == "after" ? "0" : "20"}};
        const std::string text = fnd::dumpJsonPretty(request);
        socket->socketSendData(fnd::Bytes(text.begin(), text.end()));
    }
    static std::vector<int> sidsOf(const fnd::Json& message) {
        std::vector<int> sids;
        for (const auto& line : message["data"]) sids.push_back(line["live_sid"].get<int>());
        return sids;
    }
    // Reads the log anew on each call, so it can be used as the condition of a wait. Lines without
    // an event count as an empty name.
    static bool logHas(const qvtest::SampleSiteProcess& site, const std::string& event) {
        const auto lines = site.logLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return fnd::Json::parse(line, nullptr, false).value("event", "") == event;
        });
    }

    std::shared_ptr<SocketManager> socket = SocketManager::shareManager();
    std::vector<std::int64_t> states;
    std::vector<fnd::Json> received;
};

TEST_F(TextLiveSiteTest, ThePeerAnswersInitDataInAscendingOrderAndSeesItsPingAnswered) {
    // Kick-off 19:30; at 20:20 it is half time on every day, so at least the welcome, the
    // kick-off and the half-time lines are written, whatever the day's goals.
    const auto match = coveredFootballMatch();
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "20:20", "--speed", "0", "--ws-ping-every", "0.2"});
    // With speed 0 the site's clock stands at 20:20, so no new line is pushed and the messages
    // received are just the answers to the requests.
    ASSERT_TRUE(site.ready()) << site.errors();
    ASSERT_NE(site.environment().at("QUORVEX_CONNECT_TO").find(",:8989:127.0.0.1:"), std::string::npos);
    route(site);
    listen();
    ASSERT_TRUE(open());
    std::vector<int> written;
    for (const auto& line : site::textLiveUntil(match, textLiveTodayAt(20, 20))) written.push_back(line.sid);
    // With three lines, the expected lists below still hold two each after one end is dropped.
    ASSERT_GE(written.size(), 3u);

    ask(match, "-1", "before");
    ASSERT_TRUE(qvtest::runUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0]["type"], "loaddata");
    EXPECT_EQ(sidsOf(received[0]), written);
    ask(match, std::to_string(written.back()), "before");
    ASSERT_TRUE(qvtest::runUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1]["type"], "attachdata");
    EXPECT_EQ(sidsOf(received[1]), std::vector<int>(written.begin(), written.end() - 1));
    ask(match, "1", "after");
    ASSERT_TRUE(qvtest::runUntil([&] { return received.size() == 3; }));
    EXPECT_EQ(received[2]["type"], "loaddata");
    EXPECT_EQ(sidsOf(received[2]), std::vector<int>(written.begin() + 1, written.end()));

    // The client answers the peer's ping with a ping frame carrying the pong payload.
    ASSERT_TRUE(qvtest::runUntil([&] { return logHas(site, "ws-pong"); }, 20));
    EXPECT_TRUE(logHas(site, "ws-open"));
    EXPECT_TRUE(logHas(site, "ws-attachdata"));
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(TextLiveSiteTest, NewLinesArePushedUnaskedAsTheSiteClockRuns) {
    const auto match = coveredFootballMatch();
    // A minute of the match per second: the kick-off line follows the welcome within moments.
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:29", "--speed", "60"});
    ASSERT_TRUE(site.ready()) << site.errors();
    route(site);
    listen();
    ASSERT_TRUE(open());
    ask(match, "-1", "before");
    ASSERT_TRUE(qvtest::runUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(sidsOf(received[0]).front(), 1);
    // On a loaded machine the site may pass kick-off before the first answer, which then holds the
    // kick-off line too; the next line may then be half time, so allow for a whole match.
    ASSERT_TRUE(qvtest::runUntil([&] { return received.size() >= 2; }, 150));
    EXPECT_EQ(received[1]["type"], "loaddata");
    // The pushed message starts beyond the last line already received, so no line is sent twice.
    EXPECT_GT(sidsOf(received[1]).front(), sidsOf(received[0]).back());
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(TextLiveSiteTest, ConnectionsAreCutWhenAsked) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--ws-drop-every", "0.3"});
    ASSERT_TRUE(site.ready()) << site.errors();
    route(site);
    listen();
    ASSERT_TRUE(open());
    // Nothing is asked for: the site cuts the link by itself, and the client has to report it as
    // failed.
    ASSERT_TRUE(qvtest::runUntil([&] {
        return std::count(states.begin(), states.end(), SocketManager::kLinkFailed) > 0;
    }, 20));
    EXPECT_TRUE(logHas(site, "ws-drop"));
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(TextLiveSiteTest, ThePollingCacheFilesFollowTheSameLines) {
    const auto match = coveredFootballMatch();
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "20:30", "--speed", "0"});
    ASSERT_TRUE(site.ready()) << site.errors();
    route(site);
    const auto lines = site::textLiveUntil(match, textLiveTodayAt(20, 30));
    ASSERT_GE(lines.size(), 4u);
    const std::string base = "http://livecache.qvcdn.quorvex.test/livetext/data/cache/";
    const std::string id = std::to_string(match.id);
    // This file holds nothing but the highest line number, as plain digits.
    EXPECT_EQ(qvtest::load(base + "max_sid/" + id + "/0.htm?key=1").data, std::to_string(lines.back().sid));
    const auto newest = fnd::Json::parse(qvtest::load(base + "livetext/" + id + "/0/lit_page_2/4.htm?key=1").data);
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0]["live_sid"], 3);
    EXPECT_EQ(newest[1]["live_sid"], 4);
    const auto older = fnd::Json::parse(qvtest::load(base + "livetext/" + id + "/0/page_10/10.htm").data);
    EXPECT_EQ(older.size(), std::min<std::size_t>(10, lines.size()));
    EXPECT_EQ(older[0]["live_text"], lines[0].text);
    // A file of lines not yet written, and the other matches' content files.
    EXPECT_EQ(qvtest::load(base + "livetext/" + id + "/0/lit_page_2/400.htm").response.statusCode, 404);
    EXPECT_EQ(qvtest::load(base + "max_sid/2001/0.htm").data, "24");
    EXPECT_EQ(site.stop(), 0);
}

TEST(TextLiveOptionsTest, BadSocketOptionsExitOne) {
    // Each value is wrong in its own way: no number, a negative interval, and a zero interval. The
    // message must name the option so the user can tell which one was refused.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--ws-port", "x"}, {"--ws-drop-every", "-2"}, {"--ws-ping-every", "0"}}) {
        const auto run = qvtest::runProgram(QV_SAMPLE_SITE_PATH, arguments);
        ASSERT_TRUE(run.status);
        EXPECT_EQ(*run.status, 1) << arguments[0];
        EXPECT_NE(run.errors.find(arguments[0]), std::string::npos) << run.errors;
    }
}

}  // namespace
