/*
 * Drives CommentTool's requests against a loopback server with canned replies and checks the
 * lists, states, page numbers and blocks that result. Live, highlight and replay comments each
 * have their own fields on the tool, and the version set in AppConfig decides whether pages come
 * from cached .htm files or from a PHP script. Answers arrive after the call returns, so a test
 * registers its routes, starts the request and then runs the loop until a block has set a flag.
 * Posting a reply and voting are covered the same way, with the changes they make to the comment
 * object.
 */
#include "comments/CommentTool.h"
#include "core/AppConfig.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "tests/comments/CommentTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using qvtest::LoopbackServer;
using qvtest::ReceivedRequest;
using qvtest::Reply;

namespace {

// A page file of `count` comments whose ids start at `firstId`.
std::string commentPage(int firstId, int count) {
    fnd::Json page = fnd::Json::array();
    for (int i = 0; i < count; ++i) page.push_back({{"id", std::to_string(firstId + i)}, {"content", "评论"}});
    return fnd::dumpJson(page);
}

class CommentToolTest : public ::testing::Test {
protected:
    // The file names decide the paths asked for, with each dash turned into a slash: "m-1" leads
    // to /json/m/1_0.htm and "m-1-luxiang" to /json/m/1/luxiang_0.htm. The routes in the tests
    // rely on this.
    void SetUp() override {
        fnd::Reachability::simulateStatus(fnd::NetworkStatus::ReachableViaWiFi);
        tool->commentFilenameJijin = "m-1";
        tool->commentFilenameLuxiang = "m-1-luxiang";
    }
    // Version 2 loads the .htm page files and version 1 goes through /json_cache.php. The value
    // lives in a shared manager rather than in the fixture, so tests that load pages or hot lists
    // set it first.
    void useVersion(long long version) { AppConfig::sharedManager().commentVersion = version; }

    // Runs one newest-page request and waits for its success or failure block.
    struct Outcome {
        int begins = 0, feedbacks = 0, successes = 0, failures = 0;
    };
    // The blocks are counted, not just flagged, so one that runs twice shows up. The flag is
    // checked after the call, which also covers a success block that runs before the call returns.
    // EXPECT is used because the ASSERT macros need a function returning void.
    Outcome newestPage(bool first, int type) {
        Outcome outcome;
        bool done = false;
        tool->requestNewestCommentWithState(
            first, type, [&] { ++outcome.begins; }, [&] { ++outcome.feedbacks; },
            [&] { ++outcome.successes, done = true; }, [&](const auto&) { ++outcome.failures, done = true; });
        EXPECT_TRUE(qvtest::runUntil([&] { return done; }));
        return outcome;
    }
    // A path that was never asked yields an empty string, which matches no page number.
    std::string lastPageAsked(const std::string& path) {
        const auto request = server.lastRequest(path);
        return request ? request->param("pageno") : "";
    }

    // The order matters: members are built from top to bottom, and routing takes the server. On
    // teardown the tool goes first and the server last.
    LoopbackServer server;
    commenttest::SiteRouting routing{server};
    std::shared_ptr<CommentTool> tool = CommentTool::create();
};

TEST_F(CommentToolTest, StartsEmptyWithHighlightAndReplayNotAsked) {
    EXPECT_EQ(tool->commentStateJijin, CommentTool::kStateNotAsked);
    EXPECT_EQ(tool->commentStateLuxiang, CommentTool::kStateNotAsked);
    EXPECT_EQ(tool->commentStateQuorvex, 0);
    // Without a count request the page stays 0, so the first cached page asked for is 0;
    // KindsKeepTheirOwnStates relies on that.
    EXPECT_EQ(tool->commentPageJijin, 0);
    EXPECT_TRUE(tool->commentJijing.empty());
}

TEST_F(CommentToolTest, CacheFilesPageDownFromTheCountedStartPage) {
    useVersion(2);
    server.route("GET", "/json/m/1_count.htm", [](const auto&) { return Reply::json(R"({"all_num":260,"root_num":250})"); });
    for (int page = 0; page <= 2; ++page) {
        server.route("GET", "/json/m/1_" + std::to_string(page) + ".htm",
                     [page](const auto&) { return Reply::json(commentPage(page * 100, 3)); });
    }
    std::optional<std::string> count;
    bool counted = false;
    // This has to finish before the first page is requested, because its answer moves the start
    // page from 0 to 2. The block receives all_num, 260, and not root_num.
    tool->requestCommentNewsNumFeedback([&](const auto& c) { count = c, counted = true; }, CommentTool::kCommentTypeJijin);
    ASSERT_TRUE(qvtest::runUntil([&] { return counted; }));
    EXPECT_EQ(count, "260");
    EXPECT_EQ(tool->commentPageJijin, 2);

    // Each success steps the page down by one: page 2 is loaded and leaves 1, then pages 1 and 0
    // follow and leave -1. The three pages of 3 comments are appended in that order, so the list
    // runs from id 200 to id 2.
    EXPECT_EQ(newestPage(true, CommentTool::kCommentTypeJijin).successes, 1);
    EXPECT_EQ(tool->commentPageJijin, 1);
    EXPECT_EQ(tool->commentStateJijin, CommentTool::kStateLoaded);
    EXPECT_EQ(newestPage(false, CommentTool::kCommentTypeJijin).successes, 1);
    EXPECT_EQ(newestPage(false, CommentTool::kCommentTypeJijin).successes, 1);
    EXPECT_EQ(tool->commentPageJijin, -1);
    ASSERT_EQ(tool->commentJijing.size(), 9u);
    EXPECT_EQ(tool->commentJijing.front()->commentID, "200");
    EXPECT_EQ(tool->commentJijing.back()->commentID, "2");
    for (const char* path : {"/json/m/1_2.htm", "/json/m/1_1.htm", "/json/m/1_0.htm"}) EXPECT_TRUE(server.lastRequest(path)) << path;

    // Below page 0 nothing is asked: the success block runs at once and the state stays.
    const auto requests = server.requestCount();
    // A state other than loaded is planted here, so that a stray update by the call below would be
    // noticed.
    tool->commentStateJijin = CommentTool::kStateFailed;
    const Outcome past = newestPage(false, CommentTool::kCommentTypeJijin);
    EXPECT_EQ(past.successes, 1);
    EXPECT_EQ(past.begins, 0);
    EXPECT_EQ(past.feedbacks, 0);
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_EQ(tool->commentStateJijin, CommentTool::kStateFailed);
}

TEST_F(CommentToolTest, PhpPagesStartAtMinusOneThenFollowTheServedPage) {
    useVersion(1);
    server.route("GET", "/json_cache.php", [](const ReceivedRequest& request) {
        const std::string asked = request.param("pageno");
        // The server answers -1 with its latest page, 7, and any other number with that same page.
        // The tool must take its position from info.pageno, not from what it asked.
        const int served = asked == "-1" ? 7 : std::stoi(asked);
        return Reply::json(fnd::dumpJson(fnd::Json{{"list", *fnd::parseJson(commentPage(served * 10, 2))},
                                                   {"info", {{"pageno", served}, {"all_num", "712"}}}}));
    });
    tool->commentPageJump = 3;
    tool->scrollToAssignCommentPosition = true;
    newestPage(true, CommentTool::kCommentTypeJijin);
    EXPECT_EQ(lastPageAsked("/json_cache.php"), "-1");  // even with a jump page
    EXPECT_EQ(tool->commentPageJijin, 7);
    EXPECT_EQ(tool->commentCountJiJing, "712");

    tool->scrollToAssignCommentPosition = false;
    newestPage(false, CommentTool::kCommentTypeJijin);
    EXPECT_EQ(lastPageAsked("/json_cache.php"), "6");
    EXPECT_EQ(tool->commentPageJijin, 6);

    // With the jump flag up the next page restarts from the jump page.
    tool->scrollToAssignCommentPosition = true;
    // Jump page 3 is asked for as 3 - 1 = 2, the same step down that led from 7 to 6. The result
    // is appended, which makes 3 loads of 2 comments.
    newestPage(false, CommentTool::kCommentTypeJijin);
    EXPECT_EQ(lastPageAsked("/json_cache.php"), "2");
    EXPECT_EQ(tool->commentJijing.size(), 6u);
}

TEST_F(CommentToolTest, KindsKeepTheirOwnStates) {
    useVersion(2);
    server.route("GET", "/json/m/1/luxiang_0.htm", [](const auto&) { return Reply::json(commentPage(1, 2)); });
    server.route("GET", "/json/m/1_0.htm", [](const auto&) { return Reply::text("oops", 500); });
    // Set by hand so that a highlight failure written to the live state would be seen.
    tool->commentStateQuorvex = CommentTool::kStateLoaded;
    const Outcome failed = newestPage(true, CommentTool::kCommentTypeJijin);
    EXPECT_EQ(failed.failures, 1);
    // The feedback block runs for a failed request too, not only for a successful one.
    EXPECT_EQ(failed.feedbacks, 1);
    EXPECT_EQ(tool->commentStateJijin, CommentTool::kStateFailed);
    EXPECT_EQ(tool->commentStateQuorvex, CommentTool::kStateLoaded);
    EXPECT_EQ(tool->commentStateLuxiang, CommentTool::kStateNotAsked);

    EXPECT_EQ(newestPage(true, CommentTool::kCommentTypeLuxiang).successes, 1);
    EXPECT_EQ(tool->commentStateLuxiang, CommentTool::kStateLoaded);
    EXPECT_EQ(tool->commentLuxiang.size(), 2u);
    EXPECT_EQ(tool->commentPageLuxiang, -1);
    EXPECT_EQ(tool->commentStateJijin, CommentTool::kStateFailed);

    // Cleaning empties the list but does not return the state to its starting value; it becomes
    // waiting for a tap.
    tool->cleanLuxiangCommentData();
    EXPECT_TRUE(tool->commentLuxiang.empty());
    EXPECT_EQ(tool->commentStateLuxiang, CommentTool::kStateWaitingForTap);
}

TEST_F(CommentToolTest, HotListsPerKind) {
    useVersion(2);
    server.route("GET", "/json/m/1_hot.htm", [](const auto&) { return Reply::json(commentPage(1, 4)); });
    server.route("GET", "/json/m/1/luxiang_hot.htm", [](const auto&) { return Reply::json(commentPage(50, 1)); });
    int done = 0;
    // Live and highlight read the same hot file, so both end up with 4 comments, but in separate
    // lists: the live one goes to commentQuorvex, which has no hot and newest pair.
    for (int type : {CommentTool::kCommentTypeLive, CommentTool::kCommentTypeJijin, CommentTool::kCommentTypeLuxiang}) {
        tool->requestHotCommentWithCommentType(type, nullptr, nullptr, [&] { ++done; }, nullptr);
    }
    ASSERT_TRUE(qvtest::runUntil([&] { return done == 3; }));
    EXPECT_EQ(tool->commentQuorvex.size(), 4u);
    EXPECT_EQ(tool->commentJijingHot.size(), 4u);
    EXPECT_EQ(tool->commentLuxiangHot.size(), 1u);
    EXPECT_EQ(tool->commentStateQuorvex, CommentTool::kStateLoaded);
    // The lookups return the address of the tool's own list, not a copy. The live option has no
    // newest list and gives null, so callers must check before dereferencing.
    EXPECT_EQ(tool->currentHotCommentWithOpention(CommentTool::kOptionReplayComment), &tool->commentLuxiangHot);
    EXPECT_EQ(tool->currentNewestCommentWithOpention(CommentTool::kOptionReport), &tool->commentJijing);
    EXPECT_EQ(tool->currentNewestCommentWithOpention(CommentTool::kOptionLive), nullptr);
}

TEST_F(CommentToolTest, OtherKindsDoNothing) {
    int calls = 0;
    const auto count = [&] { ++calls; };
    // Hot kind 3 and newest kind 1 are dropped without running even the failure block, so a caller
    // waiting for an outcome would get none. The short wait gives a late block or request time to
    // appear.
    tool->requestHotCommentWithCommentType(3, count, count, count, [&](const auto&) { ++calls; });
    tool->requestNewestCommentWithState(true, 1, count, count, count, [&](const auto&) { ++calls; });
    qvtest::advance(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CommentToolTest, AnswersAfterTheEngineIsGoneStillRunTheBlocks) {
    useVersion(2);
    server.route("GET", "/json/m/1_hot.htm", [](const auto&) { return Reply::json(commentPage(1, 1)); });
    bool succeeded = false;
    tool->requestHotCommentWithCommentType(CommentTool::kCommentTypeJijin, nullptr, nullptr, [&] { succeeded = true; },
                                           nullptr);
    // The fixture's reference is given up while the request is still under way; the success block
    // must not depend on the tool being alive.
    tool.reset();
    EXPECT_TRUE(qvtest::runUntil([&] { return succeeded; }));
}

TEST_F(CommentToolTest, AReplyIsAppendedLocally) {
    server.route("POST", "/mobile/post.php", [](const auto&) {
        return Reply::json(R"({"status":"success","info":"回复成功","id":"555"})");
    });
    auto answered = BaseObject::create<NeiyeCommentObj>(fnd::Json{{"id", "1"}});
    std::optional<std::string> message;
    bool ok = false, begun = false;
    // The local reply is put together from three places: file and username from the parameters,
    // the id from the server's answer, and the text from the last argument. The time label and the
    // zero votes are filled in locally.
    tool->requestSendWithPostParameter({{"file", "m-1"}, {"username", "球迷甲"}}, answered, [&] { begun = true; },
                                       [&](const auto& info, bool success, const auto&, const auto&) {
                                           message = info, ok = success;
                                       },
                                       nullptr, "说得对");
    // Checked without waiting: the begin block runs before the call returns.
    EXPECT_TRUE(begun);
    ASSERT_TRUE(qvtest::runUntil([&] { return message.has_value(); }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(message, "回复成功");
    ASSERT_TRUE(answered->commentChildlist);
    ASSERT_EQ(answered->commentChildlist->size(), 1u);
    const auto& reply = *answered->commentChildlist->front();
    EXPECT_EQ(reply.commentShowTime, "刚刚");
    EXPECT_EQ(reply.commentID, "555");
    EXPECT_EQ(reply.commentContent, "说得对");
    EXPECT_EQ(reply.commentUsername, "球迷甲");
    EXPECT_EQ(reply.commentFilename, "m-1");
    EXPECT_EQ(reply.commentUp, "0");
    EXPECT_EQ(reply.commentDown, "0");
    EXPECT_EQ(kit::Analytics::shared().events().back().eventId, "neiye_comment_send");
}

TEST_F(CommentToolTest, ARefusedPostReportsTheMessageAndATransportFailureTheError) {
    server.route("POST", "/mobile/post.php", [](const auto&) { return Reply::json(R"({"status":"fail","info":"太快了"})"); });
    std::optional<std::string> message;
    bool failedBlock = false;
    // A readable refusal counts as an answer: it reaches the feedback block with success false,
    // and the failure block stays silent. Empty parameters, no answered comment and no begin block
    // are accepted.
    tool->requestSendWithPostParameter({}, nullptr, nullptr,
                                       [&](const auto& info, bool success, const auto&, const auto&) {
                                           EXPECT_FALSE(success);
                                           message = info;
                                       },
                                       [&](const auto&) { failedBlock = true; }, "x");
    ASSERT_TRUE(qvtest::runUntil([&] { return message.has_value(); }));
    EXPECT_EQ(message, "太快了");
    EXPECT_FALSE(failedBlock);

    // Here a reply does arrive, but its body is not JSON, so the failure block runs instead of the
    // feedback block.
    server.route("POST", "/mobile/post.php", [](const auto&) { return Reply::text("<html>"); });
    bool feedback = false;
    tool->requestSendWithPostParameter({}, nullptr, nullptr, [&](const auto&, bool, const auto&, const auto&) { feedback = true; },
                                       [&](const auto&) { failedBlock = true; }, "x");
    ASSERT_TRUE(qvtest::runUntil([&] { return failedBlock; }));
    EXPECT_FALSE(feedback);
}

TEST_F(CommentToolTest, VotesAreSentOncePerButton) {
    server.route("GET", "/code/up.php", [](const auto&) { return Reply::text("8"); });
    server.route("GET", "/code/down.php", [](const auto&) { return Reply::text("0"); });
    auto record = BaseObject::create<NeiyeCommentObj>(fnd::Json{{"id", "42"}, {"up", "7"}, {"down", "2"}});
    auto upButton = ui::Button::create(gfx::Rect(0, 0, 40, 20));
    tool->requestCommentUpEventRequestWithTopBtn(upButton, record);
    // The bounce runs as an anonymous animation on the image view's layer.
    EXPECT_TRUE(upButton->imageView()->layer()->hasAnimations());
    EXPECT_TRUE(upButton->imageView()->layer()->animationKeys().empty());
    // The button is selected at once, before the server answers; commentDingState is only waited
    // for afterwards.
    EXPECT_TRUE(upButton->isSelected());
    ASSERT_TRUE(qvtest::runUntil([&] { return record->commentDingState; }));
    EXPECT_EQ(record->commentUp, "8");
    EXPECT_EQ(upButton->titleForState(ui::ControlStates::Normal), "8");

    // A second tap sends nothing.
    const auto requests = server.requestCount();
    tool->requestCommentUpEventRequestWithTopBtn(upButton, record);
    qvtest::advance(0.5);
    EXPECT_EQ(server.requestCount(), requests);

    // A repeated vote keeps the button selected and the count as it was.
    auto downButton = ui::Button::create(gfx::Rect(0, 0, 40, 20));
    // The earlier up vote does not block a down vote on the same comment. The server's "0" is not
    // taken as the new count, so it stays at 2, yet commentCaiState is still set and marks the
    // vote as done.
    tool->requestCommentDownEventRequestWithTopBtn(downButton, record);
    ASSERT_TRUE(qvtest::runUntil([&] { return record->commentCaiState; }));
    EXPECT_TRUE(downButton->isSelected());
    EXPECT_EQ(record->commentDown, "2");
    EXPECT_EQ(server.lastRequest("/code/down.php")->param("cid"), "42");
}

}  // namespace
