// Posting from the comment page: the thirteen fields as the comment server decodes them, the
// guards before a send, and what the page does with the answer.

#include "tests/comments/CommentPageFixture.h"

#include "account/QVLoginOpenID.h"
#include "account/UserLoginViewController.h"
#include "comments/CommentPostFields.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextView.h"

namespace {

using commentpage::comment;
using qvtest::Reply;

// Adds a signed-in user and two newest comments per answer to the page fixture. Tests set the
// text, call the send handler directly and wait for the post in the server's log.
class CommentPostingTest : public commentpage::CommentPageTest {
protected:
    void SetUp() override {
        CommentPageTest::SetUp();
        serveNewestPages(2, 0);
        commentpage::signIn();
    }
    // Registers the answer for the posts that follow; calling it again replaces the earlier
    // answer, which the two-step reply test relies on. A delay keeps a send in flight.
    void answerPosts(const std::string& answer, double delay = 0) {
        server.route("POST", "/mobile/post.php", [answer, delay](const auto&) {
            Reply reply = Reply::json(answer);
            reply.delaySeconds = delay;
            return reply;
        });
    }
    std::shared_ptr<KRTCommentViewController> loadedPage() {
        auto page = openPage(CommentTool::kOptionReport);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a page can't do.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        return page;
    }
    void type(KRTCommentViewController& page, const std::string& text) { page.inputBox->textView->setText(text); }
    void send(KRTCommentViewController& page) { page.btnSendCommentEvent(page.inputBox->sendButton); }
    // The count is the total since the test began, not the number of new posts, so a test with
    // several sends passes 1, 2, 3 and so on. Waiting for all loads also covers the refresh that
    // follows an accepted comment.
    bool postArrives(std::size_t count) {
        return qvtest::runUntil([&] { return postCount() >= count && qvtest::loadsHaveEnded(); });
    }
    std::size_t postCount() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == "/mobile/post.php";
        return count;
    }
    // Reads the latest post and may be called only once one has arrived, since the result of
    // lastRequest is used unchecked.
    std::string field(const std::string& name) const { return server.lastRequest("/mobile/post.php")->param(name); }

    static constexpr const char* kAccepted = R"({"status":"success","info":"发表成功","id":"901"})";
};

TEST_F(CommentPostingTest, TheContentArrivesAsTyped) {
    answerPosts(kAccepted);
    auto page = loadedPage();
    // Each text has something that form encoding could damage: "&", "=" and "%" could split or
    // garble the field, "+" could turn into a space, and the line break and emoji need escaping.
    // Three spaces count as content and are sent untrimmed.
    const char* texts[] = {"abc-._~/?", "好 球", "a&b=c+d%", "第一行\n第二行", "好球👍", "   "};
    std::size_t sent = 0;
    for (const char* text : texts) {
        type(*page, text);
        send(*page);
        // Waits for each answer before the next text, since a send in flight refuses another.
        ASSERT_TRUE(postArrives(++sent)) << text;
        EXPECT_EQ(field("content"), text);
    }
}

TEST_F(CommentPostingTest, TheThirteenFieldsSignedByTheSaltOrCarryingTheOpenId) {
    answerPosts(kAccepted);
    auto page = loadedPage();
    for (const bool withOpenId : {false, true}) {
        // The open id is a process-wide value read for the post: the first round sends without one
        // and is signed, the second carries it and has an empty key.
        setQVLoginOpenID(withOpenId ? std::optional<std::string>("QQ-OPEN-1") : std::nullopt);
        type(*page, "好球");
        send(*page);
        ASSERT_TRUE(postArrives(withOpenId ? 2 : 1));
        const auto request = server.lastRequest("/mobile/post.php");
        for (const char* name : {"content", "file", "udid", "username", "device", "userinfo", "sysver", "appver", "openid",
                                 "parentid", "key", "t", "room_id"}) {
            // Looks for the name itself, so a field with an empty value, like parentid here, still
            // has to be in the request.
            EXPECT_EQ(request->params.count(name), 1u) << name;
        }
        EXPECT_EQ(field("file"), "m-1");
        EXPECT_EQ(field("userinfo"), "来自IOS苹果客户端");
        EXPECT_EQ(field("parentid"), "");
        EXPECT_EQ(field("room_id"), "");
        EXPECT_EQ(field("openid"), withOpenId ? "QQ-OPEN-1" : "");
        const std::int64_t t = std::stoll(field("t"));
        // The key is worked out again from the time the post carried, so the clock doesn't matter
        // to the test.
        EXPECT_EQ(field("key"), withOpenId ? std::string() : commentPostKey(t));
        if (!withOpenId) EXPECT_EQ(field("key").size(), 32u);
    }
    setQVLoginOpenID(std::nullopt);
    // The MD5 of the time's decimal text followed by the built-in salt setting.
    EXPECT_EQ(commentPostKey(1797127200), "798e6acb2410998cf8d8ebb4dc3f67fe");
}

TEST_F(CommentPostingTest, GuardsBeforeASend) {
    answerPosts(kAccepted);
    auto page = loadedPage();
    type(*page, "");
    send(*page);
    EXPECT_EQ(toast(), "你还未输入评论内容\n不能发表空评论");

    // Removing the cookies signs the user out, so the next send must lead to the login page and
    // not to a post.
    for (const auto& cookie : fnd::CookieStore::shared().cookies()) fnd::CookieStore::shared().deleteCookie(cookie);
    type(*page, "好球");
    send(*page);
    const auto login = std::dynamic_pointer_cast<UserLoginViewController>(nav->topViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->title(), "昵称创建");
    EXPECT_EQ(page->inputBox->typedText(), "好球") << "the text stays";
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // Checked after the loads have ended, so a post that was merely slow would still be counted.
    // It covers both refused sends.
    EXPECT_EQ(postCount(), 0u);
}

TEST_F(CommentPostingTest, ASendInFlightRefusesTheButtonAndTheReturnKey) {
    // Half a second keeps the first send unanswered while the second text is tried.
    answerPosts(kAccepted, 0.5);
    auto page = loadedPage();
    type(*page, "第一条");
    send(*page);
    EXPECT_TRUE(page->inputBox->sendButton->isSelected());
    type(*page, "第二条");
    // A line break as the replacement text is how the return key reaches the bar; the button is
    // tried right after it, so both ways to send are covered.
    page->inputBox->textViewShouldChangeTextInRangeReplacementText(*page->inputBox->textView, {}, "\n");
    EXPECT_EQ(toast(), "评论正在发送中...");
    send(*page);
    ASSERT_TRUE(postArrives(1));
    // Only the first text went out: the refused ones are dropped and not queued for later.
    EXPECT_EQ(postCount(), 1u);
    EXPECT_FALSE(page->inputBox->sendButton->isSelected());
}

TEST_F(CommentPostingTest, ANewCommentRefreshesAndEmptiesTheBar) {
    answerPosts(kAccepted);
    auto page = loadedPage();
    // Counted after the page has loaded, so that only the refresh after the post can raise it.
    const std::size_t pagesBefore = newestRequests();
    type(*page, "好球");
    send(*page);
    ASSERT_TRUE(postArrives(1));
    EXPECT_GT(newestRequests(), pagesBefore) << "the page refreshes";
    EXPECT_EQ(page->inputBox->typedText(), "");
    EXPECT_EQ(page->inputBox->placeholder(), "发表评论");
    EXPECT_EQ(toast(), "发表成功");
}

TEST_F(CommentPostingTest, AReplyShowsInItsCommentAndIsForgottenOnlyOnceAccepted) {
    auto page = loadedPage();
    ASSERT_FALSE(tool->commentJijing.empty());
    // Holding the comment here keeps it alive if the refresh replaces the engine's list; the reply
    // is looked up in this object at the end.
    const auto target = tool->commentJijing.front();
    const std::string id = target->commentID.value_or("");
    struct Step {
        const char* answer;
        const char* toast;
        bool targetKept;
    } steps[] = {
        {R"({"status":"error","info":"请文明发言"})", "请文明发言", true},
        {R"({"status":"success","info":"发表成功","id":"902"})", "发表成功", false},
    };
    // Set once, before both steps: the second post can carry the parent id only if the refusal
    // left the target in place.
    page->commentsMenuDidReplyComment = target;
    std::size_t sent = 0;
    for (const auto& step : steps) {
        ui::Toast::resetForTesting();
        answerPosts(step.answer);
        type(*page, "说得对");
        send(*page);
        ASSERT_TRUE(postArrives(++sent));
        EXPECT_EQ(field("parentid"), id) << "a refused reply goes again as a reply";
        EXPECT_EQ(toast(), step.toast);
        // After the refusal target and text both stay, ready for another send; after the
        // acceptance both are gone.
        EXPECT_EQ(page->commentsMenuDidReplyComment != nullptr, step.targetKept);
        EXPECT_EQ(page->inputBox->typedText(), step.targetKept ? "说得对" : "");
    }
    ASSERT_TRUE(target->commentChildlist);
    // The new reply is expected last among the children, with the text as it was typed.
    EXPECT_EQ(target->commentChildlist->back()->commentContent, "说得对");
}

TEST_F(CommentPostingTest, EndingAnEmptyEditForgetsTheReplyTarget) {
    auto page = loadedPage();
    page->commentsMenuDidReplyComment = comment("5", "老李说球");
    // Calls the bar's edit callback with false, the end of an edit, while nothing has been typed.
    // The reply target must go, or the next comment would be sent as a reply.
    page->inputBox->editState()(false);
    EXPECT_FALSE(page->commentsMenuDidReplyComment);
    EXPECT_EQ(page->inputBox->placeholder(), "说点什么吧");
}

TEST_F(CommentPostingTest, ATransportFailureSaysSoAndFreesTheButton) {
    // The answer is an error status and not JSON either, so there is no server message to show and
    // the page uses its own.
    server.route("POST", "/mobile/post.php", [](const auto&) { return Reply::text("not json", 502); });
    auto page = loadedPage();
    type(*page, "好球");
    send(*page);
    ASSERT_TRUE(postArrives(1));
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "评论发送请求失败"; }));
    EXPECT_FALSE(page->inputBox->sendButton->isSelected());
    // The text stays in the bar, so the user can send it again without retyping.
    EXPECT_EQ(page->inputBox->typedText(), "好球");
}

}  // namespace
