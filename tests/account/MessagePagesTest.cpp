/*
 * Walks through the message list and the detail page in the shell, with a loopback server as the
 * message server. Tests queue replies in the order they will be needed, open a page or pull the
 * list, wait for a total number of requests and then compare paths, entries, toasts and web
 * content. The list part covers paging and the filter by followed league; the detail part covers
 * read marks, error texts, theme styling, links and the cleaning of foreign HTML. Since the queue
 * is shared by the routed paths, a reply must be queued before the action that asks for it.
 */
#include "account/KRTMessageHelper.h"
#include "account/QVUserMessageDetailViewController.h"
#include "account/QVUserMessageViewController.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "net/QVAccount.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/RefreshHeader.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/WebView.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/net/NameResolvingHere.h"
#include "ui/QVLabel.h"
#include "web/WebViewController.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

namespace {

using qvtest::Reply;

// Ids run downwards, newest first: entries(20, 3) gives 20, 19 and 18. A label turns the entries
// into notices, with messageType 1; without one they are private messages.
fnd::Json entries(int from, int count, const char* label = nullptr) {
    fnd::Json list = fnd::Json::array();
    for (int id = from; id > from - count; --id) {
        fnd::Json entry{{"id", id}, {"title", "消息" + std::to_string(id)}, {"createtime", "2026-12-01"}};
        if (label) {
            entry["label"] = label;
            entry["messageType"] = 1;
        }
        list.push_back(entry);
    }
    return list;
}

fnd::Json page(const fnd::Json& privates, const fnd::Json& notices) {
    return {{"status", "success"}, {"data", {{"msg", {{"list", privates}}}, {"notice", {{"list", notices}}}}}};
}

// Adds one followed league to the shell and a queue of replies that serves the message paths in
// turn, whichever path is asked.
class MessagePagesTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The shell's own loads (the team catalogue among them) end before the followed team is set.
        qvtest::waitForLoadsToEnd();
        settle();
        QVAccount::sharedInstance().setUserName("球迷小王");
        auto team = std::make_shared<TeamItem>();
        team->infoLeague = "星河联赛";
        AttentionTeamManager::sharedManager().teamCustomItem.push_back(team);
        for (const char* path : {"/message/list/0", "/message/list/27", "/message/single/7", "/notice/single/6",
                                 "/message/single/3", "/notice/single/3"}) {
            plain.route("GET", path, [this](const qvtest::ReceivedRequest&) {
                std::lock_guard lock(mutex);
                // An unplanned request gets an empty object, so it ends without data instead of
                // hanging or taking down the test.
                if (replies.empty()) return Reply::json("{}");
                auto reply = replies.front();
                replies.pop_front();
                return reply;
            });
        }
    }
    void TearDown() override {
        QVAccount::sharedInstance().setUserName(std::nullopt);
        ShellTest::TearDown();
    }
    void answerNext(const fnd::Json& reply) {
        // The route handlers take from the same queue while the test adds to it, hence the lock on
        // both sides.
        std::lock_guard lock(mutex);
        replies.push_back(Reply::json(reply.dump()));
    }
    void answerNextFailure() {
        std::lock_guard lock(mutex);
        replies.push_back(Reply::text("oops", 500));
    }
    // The requests to the message server, in order.
    std::vector<std::string> messagePaths() const {
        std::vector<std::string> paths;
        // The prefixes end in a slash, so the summary request to "/message" is left out and the
        // shell's own traffic does not disturb the counts.
        for (const auto& request : plain.requests())
            if (request.path.rfind("/message/", 0) == 0 || request.path.rfind("/notice/", 0) == 0)
                paths.push_back(request.path);
        return paths;
    }
    // The number is a total since the start of the test, not the number of new requests. Once they
    // have arrived, the answers and the resulting page changes are still waited for.
    void waitForRequests(std::size_t count) {
        ASSERT_TRUE(qvtest::runUntil([&] { return messagePaths().size() >= count; }));
        qvtest::waitForLoadsToEnd();
        settle();
    }
    std::shared_ptr<QVUserMessageViewController> openList() {
        auto list = ui::ViewController::create<QVUserMessageViewController>();
        push(list);
        return list;
    }
    static std::vector<std::int64_t> ids(const QVUserMessageViewController& list) {
        std::vector<std::int64_t> shown;
        for (const auto& message : list.messageList) shown.push_back(message.noticeMessageID);
        return shown;
    }
    static bool noMoreData(QVUserMessageViewController& list) {
        return ui::refreshFooter(*list.tableView())->state() == ui::RefreshState::NoMoreData;
    }

    std::mutex mutex;
    std::deque<Reply> replies;
};

// Goes through a first load, a pull, a load of older entries and two failures on one list, so each
// step builds on the entries left by the one before.
TEST_F(MessagePagesTest, ListPagesBackwardsAndKeepsOnlyFollowedNotices) {
    answerNext(page(entries(20, 3), entries(10, 1, "环湖篮球联赛")));
    const auto list = openList();
    waitForRequests(1);
    EXPECT_EQ(messagePaths()[0], "/message/list/0");
    EXPECT_EQ(ids(*list), (std::vector<std::int64_t>{20, 19, 18})) << "the unfollowed notice is not listed";
    EXPECT_TRUE(noMoreData(*list)) << "4 objects: the last page";
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);

    // A pull clears the footer's end state and replaces the list.
    answerNext(page(entries(30, 2), entries(29, 3, "星河联赛 第18轮")));
    // The label "星河联赛 第18轮" is more than the league's name and still counts as followed. Id 29
    // appears twice because a private message and a notice may share a number, and both are kept.
    ui::refreshHeader(*list->tableView())->beginRefreshing();
    waitForRequests(2);
    EXPECT_EQ(messagePaths()[1], "/message/list/0");
    EXPECT_EQ(ids(*list), (std::vector<std::int64_t>{30, 29, 29, 28, 27}));
    EXPECT_FALSE(noMoreData(*list)) << "5 objects: more may come";

    // Loading more asks for what is older than the last entry and appends it.
    answerNext(page(entries(26, 2), fnd::Json::array()));
    // The last entry shown has id 27, which becomes the end of the path. The two older ones make 7
    // entries, and a page of 2 marks the end.
    ui::refreshFooter(*list->tableView())->beginRefreshing();
    waitForRequests(3);
    EXPECT_EQ(messagePaths()[2], "/message/list/27");
    EXPECT_EQ(ids(*list).size(), 7u);
    EXPECT_TRUE(noMoreData(*list));

    // Failures and replies without data keep the list.
    answerNextFailure();
    answerNext(fnd::Json{{"status", "error"}, {"info", "x"}});
    // Two replies are waiting: this pull gets the server error, the next one the refusal without
    // data.
    ui::refreshHeader(*list->tableView())->beginRefreshing();
    waitForRequests(4);
    ui::refreshHeader(*list->tableView())->beginRefreshing();
    waitForRequests(5);
    EXPECT_EQ(ids(*list).size(), 7u);
    // The header has to stop after a failure as well, or the list could not be pulled again.
    EXPECT_FALSE(ui::refreshHeader(*list->tableView())->isRefreshing());
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "message-list-day.png"));
    ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT");
    settle();
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "message-list-night.png"));
}

// Opens a private message and a notice from the same list. The kind of entry selects the path, and
// both end up marked as read.
TEST_F(MessagePagesTest, TappingAnEntryOpensItsDetailWhichMarksItReadAndShowsItStyled) {
    answerNext(page(entries(7, 1), entries(6, 1, "星河联赛")));
    const auto list = openList();
    waitForRequests(1);
    const struct {
        long row;
        const char* path;
    } cases[] = {{0, "/message/single/7"}, {1, "/notice/single/6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The reply says id 1 for both, while the read marks checked at the end are 7 and 6. The
        // mark therefore comes from the tapped entry and not from the answer.
        answerNext({{"status", "success"},
                    {"data", {{"id", 1}, {"title", "标题" + std::to_string(c.row)}, {"content", "<p>正文</p>"}}}});
        const auto before = messagePaths().size();
        list->tableViewDidSelectRowAtIndexPath(*list->tableView(), ui::IndexPath{0, c.row});
        settle();
        waitForRequests(before + 1);
        const auto detail = std::dynamic_pointer_cast<QVUserMessageDetailViewController>(top());
        ASSERT_TRUE(detail);
        EXPECT_EQ(messagePaths().back(), c.path);
        EXPECT_EQ(detail->headerLabelView()->text(), "标题" + std::to_string(c.row));
        // The content is preceded by a style with the colours of the day theme; the HTML of the
        // message follows unchanged.
        EXPECT_EQ(detail->contentWebView()->pageContent(),
                  "<style>*{background:#ffffff;color:#000000;}</style><p>正文</p>");
        if (c.row == 1) {
            EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "message-detail.png"));
        }
        shell->rootNAVC->popViewControllerAnimated(false);
        settle();
    }
    // Marks are recorded on the centre's queue, so it has to be idle before they are looked up.
    KRTMessageHelper::sharedInstacetype().waitUntilIdle();
    KRTNoticeMessage seven;
    seven.noticeMessageID = 7;
    KRTNoticeMessage six;
    six.noticeMessageID = 6;
    EXPECT_TRUE(KRTMessageHelper::sharedInstacetype().readFromMessage(seven));
    EXPECT_TRUE(KRTMessageHelper::sharedInstacetype().readFromMessage(six));
}

// A failed request shows a fixed text that depends on the kind of message. A refusal shows the
// server's info, or nothing if it has none. In none of the cases does the page get a message.
TEST_F(MessagePagesTest, DetailRepliesAndFailuresAsToasts) {
    const struct {
        const char* name;
        int messageType;
        bool fails;
        fnd::Json reply;
        const char* toast;
    } cases[] = {
        {"private message fails", 0, true, nullptr, "获取消息失败"},
        {"notice fails", 1, true, nullptr, "获取公告消息失败"},
        {"server says why", 0, false, {{"status", "error"}, {"info", "消息不存在或已删除"}}, "消息不存在或已删除"},
        {"nothing to say", 1, false, {{"status", "error"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply of a failing row is not used; a server error is queued in its place.
        if (c.fails) {
            answerNextFailure();
        } else {
            answerNext(c.reply);
        }
        const auto before = messagePaths().size();
        auto detail = ui::ViewController::create<QVUserMessageDetailViewController>();
        QVUserMessage message;
        message.noticeMessageID = 3;
        message.messageType = c.messageType;
        detail->setReceiveMessage(message);
        push(detail);
        waitForRequests(before + 1);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(detail->message());
        shell->rootNAVC->popViewControllerAnimated(false);
        settle();
        // Lets the toast of this row run out. The last row expects an empty one and would
        // otherwise still find the text of the row before.
        qvtest::advance(4);
    }
}

TEST_F(MessagePagesTest, NightThemeStylesTheContentAndLinksGoThroughTheRouter) {
    // Set before the page is created, so the content is styled for the night from the start.
    ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT");
    answerNext({{"status", "success"}, {"data", {{"id", 3}, {"title", "夜间"}, {"content", "<a href=\"x\">y</a>"}}}});
    auto detail = ui::ViewController::create<QVUserMessageDetailViewController>();
    QVUserMessage entry;
    entry.noticeMessageID = 3;
    detail->setReceiveMessage(entry);
    push(detail);
    waitForRequests(1);
    EXPECT_EQ(detail->contentWebView()->pageContent(),
              "<style>*{background:#18202E;color:#999999;}</style><a href=\"x\">y</a>");
    const auto depth = this->depth();
    const fnd::UrlRequest link(*fnd::Url::parse("http://www.qv.quorvex.test/news/1.html"));
    // The same address is answered differently by type: a clicked link is refused to the web view
    // and opened as a page of its own, while another load goes ahead, as showing the content
    // itself needs.
    EXPECT_FALSE(detail->webViewShouldStartLoadWithRequestNavigationType(*detail->contentWebView(), link,
                                                                         ui::WebViewNavigationType::LinkClicked));
    EXPECT_TRUE(detail->webViewShouldStartLoadWithRequestNavigationType(*detail->contentWebView(), link,
                                                                        ui::WebViewNavigationType::Other));
    settle();
    EXPECT_EQ(this->depth(), depth + 1) << "the link opened a page of its own";
}

// A message is another user's HTML: its scripts go, and neither its pictures nor the pages of its
// links reach this machine (here by a name that resolves to it).
TEST_F(MessagePagesTest, TheMessageIsCleanedOutsideContent) {
    // Stands for a server on this machine. It would answer both the picture and the link, so its
    // request count shows whether either was fetched.
    qvtest::LoopbackServer target;
    target.route("GET", "/pic.png", [](const auto&) { return Reply::text("not a picture"); });
    target.route("GET", "/link", [](const auto&) { return Reply::text("<p>本机</p>"); });
    const qvtest::NameResolvingHere here("msg.here.example", target.port());
    // Combines the three things to be dealt with: a script, a picture that would load by itself
    // and a link that needs a click.
    const std::string content = "<p>你好</p><script>document.title='x'</script><img src=\"" + here.url("/pic.png") +
                                "\"><a href=\"" + here.url("/link") + "\">链接</a>";
    answerNext({{"status", "success"}, {"data", {{"id", 3}, {"title", "私信"}, {"content", content}}}});
    auto detail = ui::ViewController::create<QVUserMessageDetailViewController>();
    QVUserMessage entry;
    entry.noticeMessageID = 3;
    detail->setReceiveMessage(entry);
    push(detail);
    waitForRequests(1);
    // The answer being in does not yet mean that the web view is filled, so the content is waited
    // for separately.
    ASSERT_TRUE(qvtest::runUntil([&] { return !detail->contentWebView()->pageContent().empty(); }));
    EXPECT_TRUE(detail->contentWebView()->showsOutsideContent());
    EXPECT_EQ(detail->contentWebView()->pageContent().find("<script"), std::string::npos);
    EXPECT_NE(detail->contentWebView()->pageContent().find("你好"), std::string::npos);
    const auto depth = this->depth();
    const fnd::UrlRequest link(*fnd::Url::parse(here.url("/link")));
    EXPECT_FALSE(detail->webViewShouldStartLoadWithRequestNavigationType(*detail->contentWebView(), link,
                                                                         ui::WebViewNavigationType::LinkClicked));
    settle();
    ASSERT_EQ(this->depth(), depth + 1);
    const auto opened = std::dynamic_pointer_cast<WebViewController>(top());
    ASSERT_TRUE(opened);
    // The mark for outside content has to pass on to the page opened by the link, because that
    // page comes from the same foreign HTML.
    EXPECT_TRUE(opened->showsOutsideContent);
    // The count is final once the loads have ended; checked earlier, zero could just mean that a
    // request was still on its way.
    qvtest::waitForLoadsToEnd();
    settle();
    EXPECT_EQ(target.requestCount(), 0u);
}

}  // namespace
