/*
 * Runs the score helper against a loopback server and records what reaches its delegate. The
 * helper first asks for a small code file; when that code differs from the one it holds, it loads
 * the data file, delivers the result and keeps the code. A match id selects the files of one
 * match, no id the whole list. Tests move time forward to reach the next poll, then settle before
 * checking that nothing more arrived. A helper is ended with destructive(), after which late
 * replies must have no effect.
 */
#include "schedule/PXNMatchScoreHelper.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "schedule/MatchLinkInfo.h"
#include "tests/schedule/ScoreServer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using scheduletest::ScoreServer;

// Keeps each delivery in order, so tests can check both the number of calls and their content.
class RecordingDelegate : public PXNMatchScoreHelperDelegate {
public:
    explicit RecordingDelegate(bool listToo) : listToo_(listToo) {}
    // The match callback is always offered; the list callback depends on listToo, which lets a
    // test play a delegate that wants single matches only.
    bool responds(Op op) const override { return op == Op::ScoreDidFinishedWithMatchEntity || listToo_; }
    void scoreDidFinishedWithMatches(const std::vector<std::shared_ptr<MatchLinkInfo>>& matches) override {
        lists.push_back(matches);
    }
    void scoreDidFinishedWithMatchEntity(const std::shared_ptr<MatchLinkInfo>& match) override {
        entities.push_back(match);
    }
    std::vector<std::vector<std::shared_ptr<MatchLinkInfo>>> lists;
    std::vector<std::shared_ptr<MatchLinkInfo>> entities;

private:
    bool listToo_;
};

class MatchScoreHelperTest : public ::testing::Test {
protected:
    // An id of 0 makes a list mode helper, any other id a match mode one whose date becomes a
    // folder in the request path. Each call replaces the fixture's delegate, so later checks see
    // the newest helper's deliveries.
    std::shared_ptr<PXNMatchScoreHelper> makeHelper(std::int64_t id, bool listToo) {
        auto helper = id ? PXNMatchScoreHelper::initForMatchId(id, "2026-12-13") : PXNMatchScoreHelper::create();
        helper->scoreHostBase = server.origin();
        delegate = std::make_shared<RecordingDelegate>(listToo);
        helper->setDelegate(delegate);
        return helper;
    }
    // Loads end here while the server, a member of the fixture, still exists.
    void TearDown() override { ASSERT_TRUE(scheduletest::settle()); }
    ScoreServer server;
    std::shared_ptr<RecordingDelegate> delegate;
};

// The id 3000000000 does not fit in 32 signed bits, so the paths also prove that it is carried
// whole.
TEST_F(MatchScoreHelperTest, MatchModeDeliversOncePerCodeAndRetriesFailedData) {
    server.setFile("/json/2026-12-13/3000000000_code.htm", R"({"code":5})");
    server.setFile("/json/2026-12-13/3000000000.htm", "busy", 500);
    auto helper = makeHelper(3000000000LL, false);
    helper->connection();
    ASSERT_TRUE(qvtest::runUntil([&] { return server.count("/json/2026-12-13/3000000000.htm") == 1; }));
    ASSERT_TRUE(scheduletest::settle());
    // The code 5 was read but its data failed, so it is not kept. The next poll therefore still
    // sees a change, 5 against 0, and tries again.
    EXPECT_EQ(helper->code(), 0);

    server.setFile("/json/2026-12-13/3000000000.htm", R"({"id":"3000000000","home_score":"1"})");
    qvtest::advance(2);
    ASSERT_TRUE(qvtest::runUntil([&] { return delegate->entities.size() == 1; }));
    EXPECT_EQ(helper->code(), 5);
    EXPECT_EQ(delegate->entities[0]->home_score(), "1");

    qvtest::advance(2);
    // The third code request follows the first connection and the retry. Its answer is still 5, so
    // no data is delivered.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.count("/json/2026-12-13/3000000000_code.htm") == 3; }));
    ASSERT_TRUE(scheduletest::settle());
    EXPECT_EQ(delegate->entities.size(), 1u);

    helper->connection();  // a return to the page asks for the data again
    // The second delivery comes although the server's code has not changed, so connection() must
    // not be held back by the code already kept.
    ASSERT_TRUE(qvtest::runUntil([&] { return delegate->entities.size() == 2; }));
    helper->destructive();
    EXPECT_FALSE(helper->hasTimer());
}

TEST_F(MatchScoreHelperTest, ListModeDeliversTheWholeListOnlyToADelegateThatWantsIt) {
    server.setFile("/json/list_code.htm", R"({"code":8})");
    server.setFile("/json/list.htm", R"({"code":9,"list":[{"id":1},{"id":2}]})");
    auto helper = makeHelper(0, true);
    helper->connection();
    ASSERT_TRUE(qvtest::runUntil([&] { return delegate->lists.size() == 1; }));
    EXPECT_EQ(delegate->lists[0].size(), 2u);
    // The two files disagree on purpose: the code inside the list, 9, is the one kept, not the 8
    // that prompted the load.
    EXPECT_EQ(helper->code(), 9);
    EXPECT_EQ(server.count("/json/2026-12-13/0.htm"), 0u);

    auto entityOnly = makeHelper(0, false);
    entityOnly->connection();
    // The count covers both helpers, one list load each. The second helper does load the list, but
    // its delegate declines the list callback.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.count("/json/list.htm") == 2; }));
    ASSERT_TRUE(scheduletest::settle());
    EXPECT_TRUE(delegate->lists.empty());
    helper->destructive();
    entityOnly->destructive();
}

// Each round delays one reply and ends the helper in between, covering the code and the data
// request in both modes.
TEST_F(MatchScoreHelperTest, RepliesOnTheirWayWhenThePageLeavesReachNothing) {
    const std::map<std::string, std::string> files = {
        {"/json/2026-12-13/42_code.htm", R"({"code":1})"},
        {"/json/2026-12-13/42.htm", R"({"id":42})"},
        {"/json/list_code.htm", R"({"code":1})"},
        {"/json/list.htm", R"({"code":1,"list":[{"id":42}]})"},
    };
    struct Case {
        std::int64_t matchId;
        const char* slowPath;  // answered late: the page leaves while it is on its way
        const char* nextPath;  // what its answer would have asked for next
    } cases[] = {
        {42, "/json/2026-12-13/42_code.htm", "/json/2026-12-13/42.htm"},
        {42, "/json/2026-12-13/42.htm", nullptr},
        {0, "/json/list_code.htm", "/json/list.htm"},
        {0, "/json/list.htm", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slowPath);
        for (const auto& [path, body] : files) server.setFile(path, body);
        // The body is copied into the handler, which is called after this statement is done.
        server.server.route("GET", c.slowPath, [body = files.at(c.slowPath)](const auto&) {
            qvtest::Reply reply = qvtest::Reply::json(body);
            reply.delaySeconds = 0.5;
            return reply;
        });
        // The server and its counts outlive a round, so requests are compared with the numbers
        // from before it.
        const std::size_t nextBefore = c.nextPath ? server.count(c.nextPath) : 0;
        const std::size_t slowBefore = server.count(c.slowPath);
        // The delegate accepts both callbacks, so empty records cannot be put down to a declined
        // one.
        auto helper = makeHelper(c.matchId, true);
        helper->connection();
        // The request must have reached the server before the helper is ended; otherwise no reply
        // would be on its way.
        ASSERT_TRUE(qvtest::runUntil([&] { return server.count(c.slowPath) > slowBefore; }));
        helper->destructive();
        ASSERT_TRUE(scheduletest::settle());
        EXPECT_TRUE(delegate->entities.empty());
        EXPECT_TRUE(delegate->lists.empty());
        if (c.nextPath) EXPECT_EQ(server.count(c.nextPath), nextBefore);
        // Where the data reply was the late one, the code had already been read, yet it must not
        // be kept.
        EXPECT_EQ(helper->code(), 0);
    }
}

TEST_F(MatchScoreHelperTest, PauseParksAndResumeTicksAtOnceWithAFreshCode) {
    server.setFile("/json/2026-12-13/42_code.htm", R"({"code":1})");
    server.setFile("/json/2026-12-13/42.htm", R"({"id":42})");
    auto helper = makeHelper(42, false);
    helper->connection();
    // This subscribes the helper to the background and foreground notifications posted below.
    helper->addNotification();
    ASSERT_TRUE(qvtest::runUntil([&] { return delegate->entities.size() == 1; }));
    fnd::NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackgroundNotification);
    // Going to the background clears the code, so the unchanged server code 1 counts as new after
    // the return.
    EXPECT_EQ(helper->code(), 0);
    // Thirty seconds would hold many polls, as two were enough for one in the first test; the
    // request count must stay at 1.
    qvtest::advance(30);
    ASSERT_TRUE(scheduletest::settle());
    EXPECT_EQ(server.count("/json/2026-12-13/42_code.htm"), 1u);
    fnd::NotificationCenter::defaultCenter().post(ui::kApplicationWillEnterForegroundNotification);
    // A millisecond is enough for the poll after resuming, so it does not wait for a full
    // interval.
    qvtest::advance(0.001);
    ASSERT_TRUE(qvtest::runUntil([&] { return delegate->entities.size() == 2; }));
    helper->destructive();
}

}  // namespace
