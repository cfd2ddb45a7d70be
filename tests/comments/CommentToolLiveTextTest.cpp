/*
 * Checks how the live text of a match gets into a CommentTool's list, newest entry first, by two
 * ways: messages pushed over a WebSocket and files fetched by polling. The socket tests lead the
 * feed's host to a local peer, wait for the first request, then push messages and compare the list
 * with what the handlers recorded. The polling tests serve a maximum sequence number and files of
 * entries, and check which files are asked for and in what order. In both, the ends of the list
 * decide what is requested next. Answers arrive while the main loop runs, so the tests wait before
 * they check.
 */
#include "comments/CommentHttpHalper.h"
#include "comments/CommentTool.h"
#include "core/AppConfig.h"
#include "match/LiveTextElement.h"
#include "match/SocketManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/ui/app/Application.h"
#include "tests/comments/CommentTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/WebSocketPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

using qvtest::LoopbackServer;
using qvtest::ReceivedRequest;
using qvtest::Reply;
using Frame = qvtest::WebSocketPeer::Frame;

namespace {

// The live_pid of an entry is what the tool passes on as the match state, so a test sets it where
// it wants to see which entry was reported.
fnd::Json liveEntry(std::int64_t sid, std::int32_t pid = 0) {
    return {{"live_sid", sid}, {"live_pid", pid}, {"live_text", "第" + std::to_string(sid) + "条直播"},
            {"live_time", "2026-12-13 20:00:00"}};
}

// Entries from..to in ascending order, as files and messages carry them.
fnd::Json ascending(std::int64_t from, std::int64_t to) {
    fnd::Json list = fnd::Json::array();
    for (std::int64_t sid = from; sid <= to; ++sid) list.push_back(liveEntry(sid));
    return list;
}

std::vector<std::int64_t> sidsOf(const LiveTextElementList& list) {
    std::vector<std::int64_t> sids;
    for (const auto& entry : list) sids.push_back(entry->infoLive_SID);
    return sids;
}

// The list is written directly, without any handler being called. It runs from newest to oldest,
// and the arguments follow that order, the reverse of ascending().
void fillList(CommentTool& tool, std::int64_t newest, std::int64_t oldest) {
    tool.commentLiveTextNBA.clear();
    for (std::int64_t sid = newest; sid >= oldest; --sid) {
        tool.commentLiveTextNBA.push_back(BaseObject::create<LiveTextElement>(liveEntry(sid)));
    }
}

TEST(LiveTextFileNumbers, NewestAndOlderFiles) {
    // A file is named after its last entry. The newest file is the one that holds the entry after
    // sid: with two per file, 7 leads to entry 8 in file 8, while 8 leads to entry 9 in file 10.
    const std::pair<int, int> newest[] = {{7, 8}, {8, 10}, {0, 2}, {1, 2}};
    for (const auto& [sid, file] : newest) EXPECT_EQ(CommentHttpHalper::liveTextNewestFileNumber(sid, 2), file) << sid;
    // The older file is the one that holds sid itself, so the number is rounded up to a full ten:
    // 30 stays 30 and 31 gives 40. Zero and negative numbers still give the first file, 10.
    const std::pair<int, int> older[] = {{29, 30}, {30, 30}, {31, 40}, {0, 10}, {-1, 10}, {8, 10}};
    for (const auto& [sid, file] : older) EXPECT_EQ(CommentHttpHalper::liveTextOlderFileNumber(sid, 10), file) << sid;
    // A configuration of zero entries per file does not divide by zero.
    EXPECT_EQ(CommentHttpHalper::liveTextNewestFileNumber(7, 0), 8);
    // The results for a size of zero, 8 and 10, are the same as those for two and for ten entries
    // per file.
    EXPECT_EQ(CommentHttpHalper::liveTextOlderFileNumber(7, 0), 10);
}

// ---- The WebSocket feed against a Beast peer ----

class SocketFeedTest : public ::testing::Test {
protected:
    // The entry names the feed's host and port and then the peer's, so the connection goes to the
    // peer. It has to be set before start() makes the tool connect.
    void SetUp() override {
        const std::string entry = "zhibo.qv.quorvex.test:8989:127.0.0.1:" + std::to_string(peer.port());
        setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
        tool->liveTextDataOut = [this](bool out) { dataOut.push_back(out); };
    }
    void TearDown() override {
        // The socket client is shared and outlives the fixture, while the handlers given to it
        // write into the fixture's members. They have to be removed before those members are
        // destroyed.
        tool->socketClean();
        unsetenv("QUORVEX_CONNECT_TO");
    }
    void start() {
        tool->socketInitConnectToGetDataAndReciveDataWithMatchID(
            "2001", [this](const LiveTextElementList& entries, bool newer) { feedback.emplace_back(sidsOf(entries), newer); },
            [this](std::int64_t state) { links.push_back(state); },
            [this](std::int64_t state) { matchStates.push_back(state); });
    }
    // The next request the peer received, parsed.
    fnd::Json request(std::size_t index) {
        // The main loop runs the open handler that writes the first request.
        const bool arrived = qvtest::runUntil([&] { return peer.frames().size() > index; });
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing frame is
        // recorded as a failure and an empty value is returned, before at() is called with an
        // index that does not exist.
        EXPECT_TRUE(arrived);
        if (!arrived) return fnd::Json();
        const auto frame = peer.frames().at(index);
        EXPECT_EQ(frame.kind, Frame::Kind::Binary);
        return fnd::parseJson(frame.payload).value_or(fnd::Json());
    }
    void deliver(const fnd::Json& message) {
        // The deliveries are counted before the message is sent, so the wait ends only with a new
        // one and not with an earlier one. Tests read the list as soon as this returns. A failed
        // wait ends only this helper, not the calling test.
        const auto before = std::count(links.begin(), links.end(), SocketManager::kLinkDelivered);
        peer.sendText(fnd::dumpJson(message));
        ASSERT_TRUE(qvtest::runUntil(
            [&] { return std::count(links.begin(), links.end(), SocketManager::kLinkDelivered) > before; }));
    }

    // Members are destroyed in reverse order, so the peer, declared before the tool, is still
    // there when the tool goes.
    qvtest::WebSocketPeer peer;
    std::shared_ptr<CommentTool> tool = CommentTool::create();
    std::vector<std::pair<std::vector<std::int64_t>, bool>> feedback;
    std::vector<std::int64_t> links;
    std::vector<std::int64_t> matchStates;
    std::vector<bool> dataOut;
};

TEST_F(SocketFeedTest, OpeningAsksForTheNewestTwentyWithSevenStringKeys) {
    tool->commentLiveTextRefresh = true;
    fillList(*tool, 10, 5);
    start();
    // The match state 0 is reported within the call itself, as the main loop has not run yet at
    // this point.
    EXPECT_EQ(matchStates, (std::vector<std::int64_t>{0}));
    const auto first = request(0);
    // The list held entries 10 to 5, yet the request starts from -1 and not from 5: the refresh
    // emptied the list first, and an empty list has no end to continue from.
    EXPECT_EQ(first, (fnd::Json{{"type", "init_data"}, {"room_id", ""}, {"saishi_id", "2001"}, {"username", ""},
                                {"live_sid", "-1"}, {"axis", "before"}, {"num", "20"}}));
    ASSERT_EQ(first.size(), 7u);
    for (const auto& [key, value] : first.items()) EXPECT_TRUE(value.is_string()) << key;
    EXPECT_NE(peer.frames()[0].payload.find("\n  "), std::string::npos);  // pretty-printed
    // The refresh flag emptied the list before the request.
    EXPECT_FALSE(tool->commentLiveTextRefresh);
    EXPECT_EQ(dataOut, (std::vector<bool>{false}));
    // States 3 and 0 of the first connection went to the handler set before; this one sees the opening.
    EXPECT_EQ(links.front(), SocketManager::kLinkOpen);
}

TEST_F(SocketFeedTest, LoaddataGoesOnTopAndAttachdataAtTheEnd) {
    start();
    request(0);
    fnd::Json newer = ascending(58, 60);
    // Element 2 is entry 60, the last real one in the message, and its live_pid of 4 is the state
    // reported below. The string added after it is passed over and does not disturb the entries
    // before it.
    newer[2]["live_pid"] = 4;
    newer.push_back("not an entry");
    deliver({{"type", "loaddata"}, {"data", newer}});
    EXPECT_EQ(sidsOf(tool->commentLiveTextNBA), (std::vector<std::int64_t>{60, 59, 58}));
    ASSERT_EQ(feedback.size(), 1u);
    // For newer entries the feedback keeps the order of the message, 58 to 60, although the list
    // holds them reversed. For older ones below it runs like the list, so 57 comes first.
    EXPECT_EQ(feedback[0], std::make_pair(std::vector<std::int64_t>{58, 59, 60}, true));
    EXPECT_EQ(matchStates, (std::vector<std::int64_t>{0, 4}));
    EXPECT_TRUE(ui::Application::sharedApplication().isIdleTimerDisabled());

    // A loaddata without entries reports the remembered value again.
    deliver({{"type", "loaddata"}, {"data", fnd::Json::array()}});
    EXPECT_EQ(matchStates.back(), 4);

    deliver({{"type", "attachdata"}, {"data", ascending(46, 57)}});
    EXPECT_EQ(tool->commentLiveTextNBA.size(), 15u);
    EXPECT_EQ(tool->commentLiveTextNBA.back()->infoLive_SID, 46);
    EXPECT_EQ(feedback.back().first.front(), 57);
    EXPECT_FALSE(feedback.back().second);
    // Twelve entries came where a page has twenty, which is taken as the end of the older entries
    // although the oldest here is 46 and not 1.
    EXPECT_EQ(dataOut, (std::vector<bool>{true}));  // fewer than 20

    deliver({{"type", "attachdata"}, {"data", ascending(26, 45)}});
    EXPECT_EQ(dataOut.size(), 1u);  // 20 elements: more may exist

    // Anything else adds nothing.
    deliver({{"type", "other"}, {"data", ascending(100, 101)}});
    deliver({{"type", "loaddata"}, {"data", "x"}});
    EXPECT_EQ(tool->commentLiveTextNBA.size(), 35u);
}

TEST_F(SocketFeedTest, EntriesSentAgainAfterAReconnectionAreSkipped) {
    start();
    request(0);
    deliver({{"type", "loaddata"}, {"data", ascending(1, 5)}});
    EXPECT_EQ(dataOut.back(), true);  // the oldest entry (1) is in the list
    // Entries 4 and 5 overlap with the list and are dropped, so the feedback names 6 and 7 only. A
    // page that counted the repeated ones as new would insert them twice.
    deliver({{"type", "loaddata"}, {"data", ascending(4, 7)}});
    EXPECT_EQ(sidsOf(tool->commentLiveTextNBA), (std::vector<std::int64_t>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(feedback.back().first, (std::vector<std::int64_t>{6, 7}));
}

// A message adds at most a page (20) of new entries: those that continue the list, the
// first after its newest for "loaddata", the first before its oldest for "attachdata".
// Entries the list holds already are dropped by their sequence number.
TEST_F(SocketFeedTest, AMessageAddsAtMostAPageOfNewEntries) {
    start();
    request(0);
    fnd::Json many = ascending(1001, 2000);
    // Element 19 is entry 1020, the last one the page takes, and element 20 is the first left out.
    // The state must therefore be 7; an 8 would mean it was read from an entry that never reached
    // the list.
    many[19]["live_pid"] = 7;
    many[20]["live_pid"] = 8;
    deliver({{"type", "loaddata"}, {"data", many}});
    std::vector<std::int64_t> expected;
    for (std::int64_t sid = 1020; sid >= 1001; --sid) expected.push_back(sid);
    EXPECT_EQ(sidsOf(tool->commentLiveTextNBA), expected);
    EXPECT_EQ(feedback.back().first, std::vector<std::int64_t>(expected.rbegin(), expected.rend()));
    EXPECT_EQ(matchStates.back(), 7);  // the last entry taken

    // Known entries first: they are skipped and the page holds new ones only.
    deliver({{"type", "loaddata"}, {"data", ascending(1001, 1100)}});
    // Entries 1001 to 1020 are known and do not use up the page, so 1021 to 1040 are added and the
    // list grows from 20 to 40.
    EXPECT_EQ(tool->commentLiveTextNBA.size(), 40u);
    EXPECT_EQ(tool->commentLiveTextNBA.front()->infoLive_SID, 1040);
    EXPECT_EQ(feedback.back().first.front(), 1021);

    // Older entries are taken from the end of the message, next to the list's oldest: 981 to 1000.
    // Taking them from the start would add 1 to 20 and leave a gap below 1001. Index 40 is the
    // first place after the forty entries held before.
    deliver({{"type", "attachdata"}, {"data", ascending(1, 1000)}});
    EXPECT_EQ(tool->commentLiveTextNBA.size(), 60u);
    EXPECT_EQ(tool->commentLiveTextNBA[40]->infoLive_SID, 1000);
    EXPECT_EQ(tool->commentLiveTextNBA.back()->infoLive_SID, 981);
    EXPECT_EQ(feedback.back().first.size(), 20u);
    EXPECT_TRUE(dataOut.empty());

    // An attachdata of known entries adds nothing, and says nothing of the end either.
    deliver({{"type", "attachdata"}, {"data", ascending(990, 1010)}});
    EXPECT_EQ(tool->commentLiveTextNBA.size(), 60u);
    EXPECT_TRUE(feedback.back().first.empty());
    EXPECT_TRUE(dataOut.empty());
}

// The list keeps the newest 2,000 entries: one more on top drops the oldest, and older entries
// past the limit are not kept.
TEST_F(SocketFeedTest, TheListKeepsTheNewestTwoThousandEntries) {
    start();
    request(0);
    // This gives 1998 entries. Entry 2000 on top makes 1999 and entry 1 at the end makes exactly
    // 2000, so the limit is reached without anything being dropped.
    fillList(*tool, 1999, 2);
    deliver({{"type", "loaddata"}, {"data", ascending(2000, 2000)}});
    ASSERT_EQ(tool->commentLiveTextNBA.size(), 1999u);
    deliver({{"type", "attachdata"}, {"data", ascending(1, 1)}});
    ASSERT_EQ(tool->commentLiveTextNBA.size(), 2000u) << "the limit is kept whole";
    EXPECT_EQ(tool->commentLiveTextNBA.back()->infoLive_SID, 1);
    deliver({{"type", "loaddata"}, {"data", ascending(2001, 2003)}});
    EXPECT_EQ(tool->commentLiveTextNBA.size(), 2000u);
    EXPECT_EQ(tool->commentLiveTextNBA.front()->infoLive_SID, 2003);
    EXPECT_EQ(tool->commentLiveTextNBA.back()->infoLive_SID, 4) << "the three oldest went";
    // Entries 2 and 3 were dropped a moment ago, so they are not known any more, but a full list
    // has no room at its old end. Kept, they would push the list past its limit.
    deliver({{"type", "attachdata"}, {"data", ascending(2, 3)}});
    EXPECT_EQ(tool->commentLiveTextNBA.size(), 2000u);
    EXPECT_EQ(tool->commentLiveTextNBA.back()->infoLive_SID, 4);
}

TEST_F(SocketFeedTest, RequestsAnchorOnTheListEnds) {
    start();
    request(0);
    deliver({{"type", "loaddata"}, {"data", ascending(38, 57)}});
    // Passing true asks for what comes after the newest entry, 57, with "0" as the number. Loading
    // more asks instead for twenty before the oldest, 38.
    tool->socketSendData(true);
    EXPECT_EQ(request(1), (fnd::Json{{"type", "init_data"}, {"room_id", ""}, {"saishi_id", "2001"}, {"username", ""},
                                     {"live_sid", "57"}, {"axis", "after"}, {"num", "0"}}));
    tool->commentLiveTextToLoadMore();
    const auto older = request(2);
    EXPECT_EQ(older["live_sid"], "38");
    EXPECT_EQ(older["axis"], "before");
    EXPECT_EQ(older["num"], "20");

    // At the first entry nothing is sent and the end is reported.
    fillList(*tool, 1, 1);
    dataOut.clear();
    tool->commentLiveTextToLoadMore();
    tool->socketSendData(true);
    EXPECT_EQ(dataOut, (std::vector<bool>{true, true}));
    // A condition that is never met lets the main loop run for the full 0.3 seconds, so a request
    // sent by mistake would have time to arrive. The three frames are those from before.
    qvtest::runUntil([] { return false; }, 0.3);
    EXPECT_EQ(peer.frames().size(), 3u);
}

TEST_F(SocketFeedTest, CleaningRemovesTheHandlersFromTheSharedClient) {
    start();
    request(0);
    tool->socketClean();
    // The client is the one shared instance, so a handler left on it would still be called after
    // the tool that set it had gone. Cleaning also gives the screen light back to the system.
    const auto socket = SocketManager::shareManager();
    EXPECT_FALSE(socket->socketIsConnect());
    EXPECT_FALSE(socket->socketReciveData());
    EXPECT_FALSE(socket->socketPongData());
    EXPECT_FALSE(socket->socketLinkStatus());
    EXPECT_FALSE(ui::Application::sharedApplication().isIdleTimerDisabled());
}

// ---- The polling feed against a loopback server ----

class PollingFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The network status is simulated, so the result does not depend on the connection of the
        // machine that runs the tests.
        fnd::Reachability::simulateStatus(fnd::NetworkStatus::ReachableViaWiFi);
        // The maximum is read from the member for each request, so a test can set maxSid after
        // SetUp and the next poll sees it.
        server.route("GET", "/livetext/data/cache/max_sid/2001/0.htm", [this](const auto&) { return Reply::text(maxSid); });
        tool->liveTextDataOut = [this](bool out) { dataOut.push_back(out); };
    }
    // Serves a file of the given entries, ascending.
    void serve(const std::string& path, fnd::Json entries) {
        server.route("GET", "/livetext/data/cache/livetext/2001/0/" + path,
                     [entries](const auto&) { return Reply::json(fnd::dumpJson(entries)); });
    }
    // One poll; waits until `calls` feedback calls came.
    void poll(bool refresh, std::size_t calls) {
        tool->liveTextTimerTogetDataWithMatchID(
            "2001",
            [this](const std::optional<LiveTextElementList>& entries, bool delivered, bool newer) {
                feedback.push_back({entries ? std::optional(sidsOf(*entries)) : std::nullopt, delivered, newer});
            },
            refresh);
        ASSERT_TRUE(qvtest::runUntil([&] { return feedback.size() >= calls; }));
        qvtest::runUntil([] { return false; }, 0.2);  // nothing more arrives
    }
    std::vector<std::string> filesAsked() {
        std::vector<std::string> files;
        for (const auto& request : server.requests()) {
            // The request for the maximum has a different path and is left out. The first 37
            // characters, "/livetext/data/cache/livetext/2001/0/", are the same for every file,
            // which leaves names such as "lit_page_2/10.htm".
            if (request.path.find("/livetext/2001/") != std::string::npos) files.push_back(request.path.substr(37));
        }
        return files;
    }
    struct Call {
        // A missing list and an empty one mean different things: at the end of a chain there is
        // none, while a file that added nothing or a failed request gives an empty list.
        std::optional<std::vector<std::int64_t>> entries;
        bool delivered, newer;
        bool operator==(const Call&) const = default;
    };

    LoopbackServer server;
    // The routing needs the server's port, so it is declared after the server and is also undone
    // before the server goes.
    commenttest::SiteRouting routing{server};
    std::shared_ptr<CommentTool> tool = CommentTool::create();
    std::string maxSid = "0";
    std::vector<Call> feedback;
    std::vector<bool> dataOut;
};

TEST_F(PollingFeedTest, RefreshCatchesUpOneNewestFileAtATime) {
    fillList(*tool, 8, 1);
    maxSid = "11";
    serve("lit_page_2/10.htm", ascending(9, 10));
    serve("lit_page_2/12.htm", ascending(11, 12));
    // The newest entry 8 leads to file 10, and entry 10 then leads to file 12. With 12 in the list
    // the maximum of 11 is passed, so the chain ends with a third call that carries no entries.
    poll(true, 3);
    EXPECT_EQ(filesAsked(), (std::vector<std::string>{"lit_page_2/10.htm", "lit_page_2/12.htm"}));
    EXPECT_EQ(sidsOf(tool->commentLiveTextNBA).front(), 12);
    EXPECT_EQ(tool->commentLiveTextNBA.size(), 12u);
    ASSERT_EQ(feedback.size(), 3u);
    EXPECT_EQ(feedback[0], (Call{std::vector<std::int64_t>{9, 10}, true, true}));
    EXPECT_EQ(feedback[1], (Call{std::vector<std::int64_t>{11, 12}, true, true}));
    EXPECT_EQ(feedback[2], (Call{std::nullopt, false, true}));
    const auto file = server.lastRequest("/livetext/data/cache/livetext/2001/0/lit_page_2/10.htm");
    EXPECT_EQ(file->header("Host"), "livecache.qvcdn.quorvex.test");
    EXPECT_EQ(file->param("key"), commenttest::testTimeKey());
}

TEST_F(PollingFeedTest, TheChainEndsWhenAFileAddsNothing) {
    fillList(*tool, 8, 1);
    maxSid = "11";
    serve("lit_page_2/10.htm", ascending(7, 8));  // a lagging file
    // The file should bring entry 9 but still ends at 8. As the newest entry has not moved, going
    // on would ask for the same file 10 again and again, so the chain has to stop even though the
    // maximum is 11.
    poll(true, 1);
    EXPECT_EQ(feedback, (std::vector<Call>{{std::vector<std::int64_t>{}, true, true}}));
    EXPECT_EQ(filesAsked().size(), 1u);
    // The next tick tries again.
    poll(true, 2);
    EXPECT_EQ(filesAsked().size(), 2u);
}

TEST_F(PollingFeedTest, ATickDoesNotStartASecondChain) {
    fillList(*tool, 8, 1);
    maxSid = "9";
    server.route("GET", "/livetext/data/cache/livetext/2001/0/lit_page_2/10.htm", [](const auto&) {
        Reply reply = Reply::json(fnd::dumpJson(ascending(9, 9)));
        reply.delaySeconds = 0.3;
        return reply;
    });
    tool->liveTextTimerTogetDataWithMatchID("2001", nullptr, true);
    // The first poll is still waiting for its delayed file. The second is answered within the call
    // itself, without entries, which is why the flag can be checked before the main loop runs.
    bool skipped = false;
    tool->liveTextTimerTogetDataWithMatchID("2001", [&](const auto& entries, bool delivered, bool newer) {
        skipped = !entries && !delivered && newer;
    }, true);
    EXPECT_TRUE(skipped);
    ASSERT_TRUE(qvtest::runUntil([&] { return tool->commentLiveTextNBA.size() == 9; }));
    qvtest::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(filesAsked().size(), 1u);
}

TEST_F(PollingFeedTest, AnEmptyListLoadsTheOlderFileOfTheMaximum) {
    maxSid = "8";
    serve("page_10/10.htm", ascending(1, 8));
    // A refresh was asked for, but with no newest entry to continue from, the file that holds the
    // maximum is loaded: 8 rounds up to 10. The entries count as older ones, so newer is false,
    // and entry 1 among them reports the end.
    poll(true, 1);
    EXPECT_EQ(filesAsked(), (std::vector<std::string>{"page_10/10.htm"}));
    EXPECT_EQ(sidsOf(tool->commentLiveTextNBA), (std::vector<std::int64_t>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(feedback[0].delivered, true);
    EXPECT_EQ(feedback[0].newer, false);
    EXPECT_EQ(dataOut, (std::vector<bool>{true}));
}

TEST_F(PollingFeedTest, TheRefreshFlagEmptiesTheListFirst) {
    fillList(*tool, 40, 31);
    tool->commentLiveTextRefresh = true;
    maxSid = "55";
    serve("page_10/60.htm", ascending(51, 55));
    poll(true, 1);
    EXPECT_EQ(dataOut, (std::vector<bool>{false}));
    EXPECT_FALSE(tool->commentLiveTextRefresh);
    // Had the list been kept, its newest entry 40 would have led to lit_page_2/42.htm. Emptied
    // first, it starts afresh from the maximum, where 55 rounds up to file 60.
    EXPECT_EQ(filesAsked(), (std::vector<std::string>{"page_10/60.htm"}));
    EXPECT_EQ(sidsOf(tool->commentLiveTextNBA).front(), 55);
}

TEST_F(PollingFeedTest, LoadingOlderEntries) {
    fillList(*tool, 40, 31);
    serve("page_10/30.htm", ascending(21, 30));
    // The oldest entry is 31, so the one wanted next is 30, which lies in file 30. Using 31 itself
    // would give file 40, whose entries are in the list already.
    poll(false, 1);
    EXPECT_EQ(filesAsked(), (std::vector<std::string>{"page_10/30.htm"}));
    EXPECT_EQ(tool->commentLiveTextNBA.size(), 20u);
    EXPECT_EQ(tool->commentLiveTextNBA.back()->infoLive_SID, 21);
    EXPECT_EQ(feedback[0].entries->front(), 30);

    // Without entries and without a maximum nothing is asked.
    auto empty = CommentTool::create();
    bool called = false;
    empty->liveTextLoadMoreWithMatchID("2001", std::nullopt, [&](const auto& entries, bool delivered, bool newer) {
        called = !entries && !delivered && !newer;
    });
    EXPECT_TRUE(called);
}

TEST_F(PollingFeedTest, FailuresEndThePoll) {
    server.route("GET", "/livetext/data/cache/max_sid/2001/0.htm", [](const auto&) { return Reply::text("", 200); });
    fillList(*tool, 5, 2);
    maxSid = "9";
    // With the server stopped, the request for the maximum gets no answer. The feedback is still
    // called once, with an empty list and delivered as false, so the caller learns that the poll
    // is over.
    server.stop();
    poll(true, 1);
    EXPECT_EQ(feedback[0], (Call{std::vector<std::int64_t>{}, false, true}));
}

TEST_F(PollingFeedTest, AShortListIsToppedUpWhenNothingIsNewer) {
    fillList(*tool, 12, 5);
    maxSid = "12";
    serve("page_10/10.htm", ascending(1, 4));
    // The newest entry equals the maximum, so no newer file is asked for. The eight entries are
    // topped up from the other end: the one before 5 is 4, in file 10, and its four entries bring
    // the list to twelve and to entry 1.
    poll(true, 2);
    EXPECT_EQ(filesAsked(), (std::vector<std::string>{"page_10/10.htm"}));
    EXPECT_EQ(tool->commentLiveTextNBA.size(), 12u);
    EXPECT_EQ(dataOut, (std::vector<bool>{true}));
}

TEST_F(PollingFeedTest, AnswersOfAChainInFlightWhenTheOwnerLeftChangeNothing) {
    struct Case {
        const char* name;
        bool refresh;       // the refresh chain, or the load of older entries
        const char* file;   // the file held until the owner has left
    } cases[] = {{"refresh chain", true, "lit_page_2/10.htm"}, {"older entries", false, "page_10/10.htm"}};
    for (const auto& c : cases) {
        std::promise<void> release;
        // The server's handler keeps its own copy of the shared future and holds the answer back
        // until the test releases it. The limit of 20 seconds keeps the server from waiting for
        // ever if the test ends early.
        const std::shared_future<void> released = release.get_future().share();
        server.route("GET", std::string("/livetext/data/cache/livetext/2001/0/") + c.file, [released](const auto&) {
            released.wait_for(std::chrono::seconds(20));
            return Reply::json(fnd::dumpJson(ascending(9, 10)));
        });
        // File 12 is served as well, so a chain that wrongly went on would find its next file and
        // show up in the count of requests.
        serve("lit_page_2/12.htm", ascending(11, 12));
        // Both lists are chosen so that the next file is the held one: the newest entry 8 leads to
        // lit_page_2/10.htm, and the oldest entry 11 leads through 10 to page_10/10.htm.
        fillList(*tool, c.refresh ? 8 : 20, c.refresh ? 1 : 11);
        maxSid = "11";
        feedback.clear();
        // The server keeps the requests of the case before, so the count is compared with its
        // value at this point.
        const std::size_t askedBefore = filesAsked().size();
        tool->liveTextTimerTogetDataWithMatchID(
            "2001", [this](const auto& entries, bool delivered, bool newer) {
                feedback.push_back({entries ? std::optional(sidsOf(*entries)) : std::nullopt, delivered, newer});
            },
            c.refresh);
        // The request has to have reached the server before the page leaves; only then is its
        // answer really in flight when liveTextDisable is called.
        ASSERT_TRUE(qvtest::runUntil([&] { return filesAsked().size() == askedBefore + 1; })) << c.name;

        tool->liveTextDisable();  // the page left
        release.set_value();
        ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << c.name;
        EXPECT_TRUE(feedback.empty()) << c.name;
        EXPECT_EQ(tool->commentLiveTextNBA.size(), c.refresh ? 8u : 10u) << c.name;
        EXPECT_EQ(filesAsked().size(), askedBefore + 1) << c.name;  // the chain went no further
        EXPECT_FALSE(ui::Application::sharedApplication().isIdleTimerDisabled()) << c.name;
    }
    // The next poll after a return runs a chain of its own.
    fillList(*tool, 8, 1);
    feedback.clear();
    serve("lit_page_2/10.htm", ascending(9, 10));
    // A running chain makes other polls return at once, so leaving must also end the chain's claim
    // to be running. Three calls, for files 10 and 12 and for the end, show that a full chain ran
    // again.
    poll(true, 3);
    EXPECT_EQ(sidsOf(tool->commentLiveTextNBA).front(), 12);
}

TEST(LiveTextScreenLight, ThePendingCallDoesNotKeepTheEngine) {
    auto& application = ui::Application::sharedApplication();
    auto tool = CommentTool::create();
    const std::weak_ptr<CommentTool> weakTool = tool;
    tool->socketAutoDisabledScreen();
    tool.reset();
    // The tool goes at once although its call is due only in 300 seconds, so the pending call
    // holds no owning reference. It must still run without the tool, or the screen would stay lit
    // for good.
    EXPECT_TRUE(weakTool.expired());
    EXPECT_TRUE(application.isIdleTimerDisabled());
    qvtest::advance(300);
    EXPECT_FALSE(application.isIdleTimerDisabled());
}

TEST(LiveTextScreenLight, StaysLitForThreeHundredSecondsAfterTheLastDelivery) {
    auto& application = ui::Application::sharedApplication();
    auto tool = CommentTool::create();
    tool->socketAutoDisabledScreen();
    EXPECT_TRUE(application.isIdleTimerDisabled());
    qvtest::advance(200);
    tool->socketAutoDisabledScreen();
    // By now 499 seconds have passed since the first call and 299 since the second. The light is
    // still on, so the second call replaced the first one's deadline; one more second completes
    // its own 300.
    qvtest::advance(299);
    EXPECT_TRUE(application.isIdleTimerDisabled());
    qvtest::advance(1);
    EXPECT_FALSE(application.isIdleTimerDisabled());

    tool->socketAutoDisabledScreen();
    tool->liveTextDisable();
    EXPECT_FALSE(application.isIdleTimerDisabled());
    // The light is switched on by hand after the tool has let go of it. A call still pending from
    // before would switch it off within the 301 seconds.
    application.setIdleTimerDisabled(true);
    qvtest::advance(301);
    EXPECT_TRUE(application.isIdleTimerDisabled());  // the pending call was cancelled
}

}  // namespace
