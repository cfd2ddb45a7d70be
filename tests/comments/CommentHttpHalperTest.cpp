/*
 * Checks the requests that CommentHttpHalper sends and how it reads the answers, using a loopback
 * server in place of the comment hosts. A test registers a route, makes the call and runs the
 * event loop until the callback has set a local flag or counter, so those locals must live until
 * the wait ends. Where the address depends on it, the test first sets the shared commentVersion: 2
 * reads cached files, 1 calls PHP pages. Posting has a fixture of its own, because an answer can
 * push a page and that needs an application window.
 */
#include "account/QVPhoneValidViewController.h"
#include "app/AppDelegate.h"
#include "comments/CommentHttpHalper.h"
#include "core/AppConfig.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "tests/comments/CommentTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using qvtest::LoopbackServer;
using qvtest::Reply;

namespace {

class CommentHttpHalperTest : public ::testing::Test {
protected:
    // The simulated status keeps the result independent of the real network of the machine that
    // runs the tests.
    void SetUp() override { fnd::Reachability::simulateStatus(fnd::NetworkStatus::ReachableViaWiFi); }
    // The setting lives on the shared AppConfig and SetUp does not set it, so a test whose
    // addresses depend on it calls this before its first request.
    void useVersion(long long version) { AppConfig::sharedManager().commentVersion = version; }
    // done is taken by reference because the callback changes it during the wait; a copy would
    // stay false and the wait would run out.
    static bool waitFor(const bool& done) { return qvtest::runUntil([&] { return done; }); }

    LoopbackServer server;
    // Declared after server because it is built from it; members are destroyed in reverse order,
    // so the routing also goes first.
    commenttest::SiteRouting routing{server};
};

// With version 2 each dash becomes a folder: 2026-zq-1001 turns into /json/2026/zq/1001, and _hot,
// _3 (the page) or _count with .htm completes the path.
TEST_F(CommentHttpHalperTest, CacheFileAddressesTurnDashesIntoFolders) {
    useVersion(2);
    server.route("GET", "/json/2026/zq/1001_hot.htm", [](const auto&) { return Reply::json("[]"); });
    server.route("GET", "/json/2026/zq/1001_3.htm", [](const auto&) { return Reply::json("[]"); });
    server.route("GET", "/json/2026/zq/1001_count.htm", [](const auto&) { return Reply::json("{}"); });
    int answers = 0;
    CommentHttpHalper::getHotCommentWithFilename("2026-zq-1001", [&](auto, bool, auto) { ++answers; });
    CommentHttpHalper::getNewestCommentWithFilename("2026-zq-1001", "3", [&](auto, auto, auto, bool, auto) { ++answers; });
    CommentHttpHalper::commentGetCommentNumWithFilename("2026-zq-1001", [&](auto, auto, bool) { ++answers; });
    ASSERT_TRUE(qvtest::runUntil([&] { return answers == 3; }));
    for (const char* path : {"/json/2026/zq/1001_hot.htm", "/json/2026/zq/1001_3.htm", "/json/2026/zq/1001_count.htm"}) {
        const auto request = server.lastRequest(path);
        ASSERT_TRUE(request) << path;
        // Every request lands on the loopback server, so the Host header is what shows which site
        // the helper meant to reach.
        EXPECT_EQ(request->header("Host"), "comment.qvcdn.quorvex.test");
        EXPECT_EQ(request->param("key"), commenttest::testTimeKey());
    }
}

// With version 1 the name travels as a query value. The "&x=1" in it must be escaped, otherwise
// the server would see a shorter file and a separate parameter x.
TEST_F(CommentHttpHalperTest, PhpAddressesCarryTheFileNameAsAQueryValue) {
    useVersion(1);
    int answers = 0;
    const std::string file = "2026-zq-1001&x=1";
    CommentHttpHalper::getHotCommentWithFilename(file, [&](auto, bool, auto) { ++answers; });
    CommentHttpHalper::getNewestCommentWithFilename(file, "-1", [&](auto, auto, auto, bool, auto) { ++answers; });
    CommentHttpHalper::commentGetCommentNumWithFilename(file, [&](auto, auto, bool) { ++answers; });
    ASSERT_TRUE(qvtest::runUntil([&] { return answers == 3; }));

    const auto hot = server.lastRequest("/mobile/hot.php");
    ASSERT_TRUE(hot);
    EXPECT_EQ(hot->header("Host"), "comment.qv.quorvex.test");
    EXPECT_EQ(hot->param("file"), file);
    EXPECT_FALSE(hot->params.count("x"));
    // The hot list is asked for without the time key, while the page request further down must
    // carry it.
    EXPECT_FALSE(hot->params.count("key"));

    // The page and the count share /json_cache.php, so lastRequest would show only one of them.
    // The loop goes through all requests and tells the two apart by count_only.
    const auto requests = server.requests();
    int cachePages = 0;
    for (const auto& request : requests) {
        if (request.path != "/json_cache.php") continue;
        ++cachePages;
        EXPECT_EQ(request.param("file"), file);
        if (request.params.count("count_only")) {
            EXPECT_EQ(request.param("count_only"), "YES");
        } else {
            EXPECT_EQ(request.param("pageno"), "-1");
            EXPECT_EQ(request.param("key"), commenttest::testTimeKey());
        }
    }
    // Makes sure the loop really met both requests, since its checks would pass unnoticed if none
    // had matched.
    EXPECT_EQ(cachePages, 2);
}

// Dashes turn into folders, so "qv-..-x" would become qv/../x and climb out of its folder; it is
// refused like names with slashes, query marks, percent signs, spaces, line breaks or non-ASCII
// letters. A refused name yields no path, and the caller still gets its callback, with an error
// and no list.
TEST_F(CommentHttpHalperTest, UnsafeFileNamesAreRefusedWithoutARequest) {
    useVersion(2);
    for (const char* name : {"../etc-passwd", "a-b?c", "a#b", "a b", "%2e%2e-etc-passwd", "a%b", "..\\etc",
                             "a\\b", "a/b", "qv-..-x", "足球-77", "a\nb"}) {
        EXPECT_FALSE(CommentHttpHalper::commentFilePath(name)) << name;
        bool answered = false;
        // Starts as true so that the check below passes only if the callback reported the failure.
        bool succeeded = true;
        CommentHttpHalper::getHotCommentWithFilename(name, [&](auto list, bool success, auto error) {
            answered = true;
            succeeded = success;
            EXPECT_FALSE(list);
            EXPECT_TRUE(error);
        });
        ASSERT_TRUE(waitFor(answered));
        EXPECT_FALSE(succeeded);
    }
    // Counted over the whole list of names: not one of them reached the server.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(CommentHttpHalper::commentFilePath("2026-12-13-zq"), "2026/12/13/zq");
    // A dot inside a part is accepted, as are underscores; only the dash separates folders.
    EXPECT_EQ(CommentHttpHalper::commentFilePath("qv_77.v2-luxiang"), "qv_77.v2/luxiang");
}

// Pages count from 0 and the result is the last one. The values fit dividing by the page size,
// rounding up and taking 1 off: 101 / 100 rounds up to 2, so page 1, and 21 / 10 gives page 2. 0
// comments stay on page 0, while a negative count is not clamped: -5 gives -1.
TEST_F(CommentHttpHalperTest, StartPageFromTopLevelComments) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 0}, {1, 0}, {100, 0}, {101, 1}, {250, 2}, {-5, -1}};
    for (const auto& [roots, page] : cases) {
        EXPECT_EQ(CommentHttpHalper::startPageForRootCount(roots, 100.0), page) << roots;
    }
    EXPECT_EQ(CommentHttpHalper::startPageForRootCount(21, 10.0), 2);
}

// The counts come from info when it is a dictionary, even if the top level has its own: all_num is
// 5 there, not 1. An info that is an array is passed over for the top level. root_num, as text or
// number, gives the start page, so 101 means page 1 and 250 page 2. Anything but a dictionary
// fails without a count.
TEST_F(CommentHttpHalperTest, CountAnswers) {
    useVersion(2);
    struct Case {
        std::string body;
        std::optional<std::string> count;
        std::int64_t page;
        bool success;
    } cases[] = {
        {R"({"all_num":12,"root_num":0})", "12", 0, true},
        {R"({"info":{"all_num":"5","root_num":"101"},"all_num":1})", "5", 1, true},
        {R"({"info":[],"all_num":"250","root_num":250})", "250", 2, true},
        {R"([1,2])", std::nullopt, 0, false},
        {"not json", std::nullopt, 0, false},
    };
    for (const auto& c : cases) {
        // The body is copied into the handler because the server, a fixture member, outlives the
        // cases array of this test.
        server.route("GET", "/json/m/1_count.htm", [body = c.body](const auto&) { return Reply::json(body); });
        bool answered = false;
        CommentHttpHalper::commentGetCommentNumWithFilename("m-1", [&](auto count, std::int64_t page, bool success) {
            answered = true;
            EXPECT_EQ(count, c.count) << c.body;
            EXPECT_EQ(page, c.page) << c.body;
            EXPECT_EQ(success, c.success) << c.body;
        });
        ASSERT_TRUE(waitFor(answered));
    }
}

// Entries that are not objects are dropped, so the list with a 3 in it yields two records. An
// answer with info but no list is an empty page, not a failure, and its missing all_num becomes an
// empty text. A bare array counts as the list itself, with page 0 and no total.
TEST_F(CommentHttpHalperTest, NewestPageAnswerShapes) {
    useVersion(1);
    struct Case {
        std::string body;
        std::optional<std::size_t> records;
        std::int64_t served;
        std::optional<std::string> total;
        bool success;
    } cases[] = {
        {R"({"list":[{"id":"1"},{"id":"2"},3],"info":{"pageno":"7","all_num":321}})", 2, 7, "321", true},
        {R"({"info":{"pageno":2}})", 0, 2, "", true},
        {R"([{"id":"1"}])", 1, 0, std::nullopt, true},
        {R"("busy")", std::nullopt, 0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        server.route("GET", "/json_cache.php", [body = c.body](const auto&) { return Reply::json(body); });
        bool answered = false;
        CommentHttpHalper::getNewestCommentWithFilename(
            "m-1", "-1", [&](auto list, std::int64_t served, auto total, bool success, auto) {
                answered = true;
                EXPECT_EQ(list.has_value(), c.records.has_value()) << c.body;
                // Sizes are compared only when both sides have a list; the line above has already
                // reported a mismatch.
                if (list && c.records) {
                    EXPECT_EQ(list->size(), *c.records) << c.body;
                }
                EXPECT_EQ(served, c.served) << c.body;
                EXPECT_EQ(total, c.total) << c.body;
                EXPECT_EQ(success, c.success) << c.body;
            });
        ASSERT_TRUE(waitFor(answered));
    }
}

// The hot list must be a bare array. An object is a failure here even with a list inside, unlike
// the newest page, which accepts both shapes.
TEST_F(CommentHttpHalperTest, HotCommentsNeedAnArray) {
    useVersion(2);
    server.route("GET", "/json/m/1_hot.htm", [](const auto&) { return Reply::json(R"([{"id":"5","content":"好"}])"); });
    server.route("GET", "/json/m/2_hot.htm", [](const auto&) { return Reply::json(R"({"list":[]})"); });
    std::optional<NeiyeCommentList> first, second;
    // Each flag starts at the opposite of what is expected, so a callback that leaves it alone
    // fails the test.
    bool firstOk = false, secondOk = true;
    int answers = 0;
    CommentHttpHalper::getHotCommentWithFilename("m-1", [&](auto list, bool ok, auto) { first = list, firstOk = ok, ++answers; });
    CommentHttpHalper::getHotCommentWithFilename("m-2", [&](auto list, bool ok, auto) { second = list, secondOk = ok, ++answers; });
    ASSERT_TRUE(qvtest::runUntil([&] { return answers == 2; }));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 1u);
    EXPECT_EQ(first->front()->commentContent, "好");
    EXPECT_TRUE(firstOk);
    EXPECT_FALSE(second);
    EXPECT_FALSE(secondOk);
}

// The answer is plain text holding the new count. "0" means the vote was already cast: the call
// succeeds but passes no count, so the caller has no number to show. An empty body is a failure.
// Up and down votes follow the same rules with their own messages.
TEST_F(CommentHttpHalperTest, VoteAnswers) {
    struct Case {
        bool up;
        std::string body;
        std::string message;
        std::optional<std::string> count;
        bool success;
    } cases[] = {
        {true, "15", "点赞成功", "15", true},  {true, "0", "请勿重复顶", std::nullopt, true},
        {true, "", "点赞失败", std::nullopt, false}, {false, "3", "点踩成功", "3", true},
        {false, "0", "请勿重复踩", std::nullopt, true}, {false, "", "点踩失败", std::nullopt, false},
    };
    for (const auto& c : cases) {
        server.route("GET", c.up ? "/code/up.php" : "/code/down.php", [body = c.body](const auto&) { return Reply::text(body); });
        bool answered = false;
        // Both vote calls take the same callback shape, so one set of checks serves them.
        auto check = [&](std::string message, std::optional<std::string> count, bool success) {
            answered = true;
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(count, c.count);
            EXPECT_EQ(success, c.success);
        };
        if (c.up) {
            CommentHttpHalper::commentsSupportActionWithCommentID("c 1", check);
        } else {
            CommentHttpHalper::commentTreadActionWithCommentID("c 1", check);
        }
        ASSERT_TRUE(waitFor(answered));
        const auto request = server.lastRequest(c.up ? "/code/up.php" : "/code/down.php");
        // The id contains a space, which comes back intact only if the helper escapes it in the
        // address.
        EXPECT_EQ(request->param("cid"), "c 1");
        EXPECT_EQ(request->param("appname"), "quorvex");
        EXPECT_EQ(request->param("platform"), "ios");
    }
}

TEST_F(CommentHttpHalperTest, VoteTransportFailure) {
    // Points the sites at a port where nobody listens, so the connection itself fails. The caller
    // gets the same message as for an empty answer.
    commenttest::SiteRouting closed{commenttest::closedLoopbackPort()};
    bool answered = false;
    CommentHttpHalper::commentsSupportActionWithCommentID("9", [&](std::string message, auto count, bool success) {
        answered = true;
        EXPECT_EQ(message, "点赞失败");
        EXPECT_FALSE(count);
        EXPECT_FALSE(success);
    });
    ASSERT_TRUE(waitFor(answered));
}

// Gives the helper an application delegate with a visible window and a navigation stack to push
// on. The stack starts with one plain page, so a size of 1 means nothing was opened and 2 means
// one page was.
class CommentPostTest : public CommentHttpHalperTest {
protected:
    void SetUp() override {
        // The base SetUp has to be called by hand, since this override replaces it and the
        // simulated network would be lost.
        CommentHttpHalperTest::SetUp();
        ui::Application::sharedApplication().setDelegate(delegate);
        delegate->window = ui::Window::create({0, 0, 375, 667});
        delegate->window->setRootViewController(navigation);
        delegate->window->makeKeyAndVisible();
    }
    std::shared_ptr<AppDelegate> delegate = AppDelegate::create();
    std::shared_ptr<ui::NavigationController> navigation =
        ui::NavigationController::create(ui::ViewController::create<ui::ViewController>());
};

// The id and room arrive as numbers and are passed on as text. _platform is not among the caller's
// fields, so it must come from the helper.
TEST_F(CommentPostTest, PostAddsTheClientFieldsAndReadsTheAnswer) {
    server.route("POST", "/mobile/post.php", [](const auto&) {
        return Reply::json(R"({"status":"success","info":"发表成功","id":901,"room_id":2})");
    });
    bool answered = false;
    CommentHttpHalper::commentSendWithDicParameter(
        {{"file", "m-1"}, {"content", "好球 & 漂亮"}, {"appname", "other"}},
        [&](auto info, bool success, auto error, auto act, auto roomId, std::string id) {
            answered = true;
            EXPECT_EQ(info, "发表成功");
            EXPECT_TRUE(success);
            EXPECT_FALSE(error);
            EXPECT_FALSE(act);
            EXPECT_EQ(roomId, "2");
            EXPECT_EQ(id, "901");
        });
    ASSERT_TRUE(waitFor(answered));
    const auto request = server.lastRequest("/mobile/post.php");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header("Host"), "comment.qv.quorvex.test");
    EXPECT_EQ(request->param("_platform"), "ios");
    EXPECT_EQ(request->param("file"), "m-1");
    // Without an act in the answer no page is pushed.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// The act alone decides whether the phone page opens; the fail status is still reported to the
// caller.
TEST_F(CommentPostTest, BindPhoneOpensThePhonePageWhateverTheStatus) {
    server.route("POST", "/mobile/post.php", [](const auto&) {
        return Reply::json(R"({"status":"fail","info":"请先绑定手机","id":"77","act":"bind_phone"})");
    });
    bool answered = false;
    CommentHttpHalper::commentSendWithDicParameter({{"file", "m-1"}}, [&](auto info, bool success, auto, auto act,
                                                                          auto, std::string id) {
        answered = true;
        EXPECT_EQ(info, "请先绑定手机");
        EXPECT_FALSE(success);
        EXPECT_EQ(act, "bind_phone");
        // The answer carries id 77, but the caller of this failed post gets an empty one.
        EXPECT_EQ(id, "");
    });
    ASSERT_TRUE(waitFor(answered));
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPhoneValidViewController>(navigation->viewControllers().back()));
}

// Text that is no dictionary leaves info, act and room unset. The id is a plain string rather than
// an optional, so for it "nothing" is the empty text.
TEST_F(CommentPostTest, NonDictionaryAnswerFails) {
    server.route("POST", "/mobile/post.php", [](const auto&) { return Reply::text("error"); });
    bool answered = false;
    CommentHttpHalper::commentSendWithDicParameter({}, [&](auto info, bool success, auto, auto act, auto roomId,
                                                           std::string id) {
        answered = true;
        EXPECT_FALSE(info);
        EXPECT_FALSE(success);
        EXPECT_FALSE(act);
        EXPECT_FALSE(roomId);
        EXPECT_EQ(id, "");
    });
    ASSERT_TRUE(waitFor(answered));
}

}  // namespace
