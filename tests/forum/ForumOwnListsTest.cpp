/*
 * Drives the user's own forum lists of topics, favourites, messages and replies, the menu that
 * opens them, and the colouring and height of their rows. The list cases push a controller, wait
 * for its requests by count, let the loads settle, and then read rows, page number, footer and
 * hints. The fixture's topic route reads `rowsOnFirst`, `failingPage` and `gatedPage` at request
 * time, so a test changes them before it asks for the next page. The gate holds back one page's
 * reply so that a refresh can overtake it; such a late page must not join the list. The message
 * and reply cases set up routes of their own.
 */
#include "core/ColorExtensions.h"
#include "core/Common.h"
#include "forum/KRTBBSMyNoticeUITableViewCell.h"
#include "forum/KRTBBSMyNoticeViewController.h"
#include "forum/KRTBBSMyReplyTableViewCell.h"
#include "forum/KRTBBSMyReplyViewController.h"
#include "forum/KRTBBSMyTopicAndCollectViewController.h"
#include "forum/KRTBBSMyTopicUITableViewCell.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "forum/LabelBBS.h"
#include "forum/QVUserCenterForumViewController.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "tests/forum/ForumTestSupport.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {

using forumtest::Json;

Json myTopic(long tid, const std::string& subject) {
    return {{"tid", tid}, {"subject", subject}, {"forum_name", "篮球讨论区"}, {"dateline", ""}, {"replies", "4"}};
}

Json favourite(long tid) {
    return {{"id", std::to_string(tid)}, {"title", "收藏 " + std::to_string(tid)}, {"author", "北看台"},
            {"forum_name", "篮球讨论区"}};
}

// A page of `count` rows (tids from `first` down) of `make` in the forum's envelope.
template <class Make>
Json listPage(long first, int count, long maxPage, Make make, long page = 1) {
    Json list = Json::array();
    for (int index = 0; index < count; ++index) list.push_back(make(first - index));
    return {{"status", 1}, {"mesg", ""}, {"data", {{"cur_page", page}, {"max_page", maxPage}, {"list", list}}}};
}

Json topicPageOf(long page, int count, long maxPage) {
    // Pages are ten tids apart: page 1 starts at 5000 and page 2 at 4990, so their rows do not
    // overlap.
    return listPage(5000 - (page - 1) * 10, count, maxPage, [](long tid) { return myTopic(tid, "主题 " + std::to_string(tid)); }, page);
}

class ForumOwnListsTest : public forumtest::ForumTest {
protected:
    void SetUp() override {
        ForumTest::SetUp();
        plain.route("GET", "/forum/thread_list", [this](const qvtest::ReceivedRequest& request) {
            const long page = std::atol(request.param("page").c_str());
            // A failing page is checked first, so it answers 500 at once even if it is the gated
            // one too.
            if (page == failingPage) return qvtest::Reply::text("down", 500);
            // Page 1 has `rowsOnFirst` rows, page 2 has three and later pages have none, with
            // max_page fixed at 2. With the default, both pages together make 10 + 3 = 13 rows.
            auto reply = qvtest::Reply::json(topicPageOf(page, page <= 2 ? (page == 2 ? 3 : rowsOnFirst) : 0, 2).dump());
            return page == gatedPage ? gate.pass(reply) : reply;
        });
    }
    // Every request a case started ends inside it: the client queue's places are shared.
    void TearDown() override {
        // Opened first, since a held reply would otherwise keep its load unfinished while the next
        // line waits for it.
        gate.open();
        settleLoads();
        ForumTest::TearDown();
    }
    std::shared_ptr<KRTBBSMyTopicAndCollectViewController> openList(std::uint64_t type) {
        auto list = ui::ViewController::create<KRTBBSMyTopicAndCollectViewController>();
        // The type chooses the list, 0 for topics and 1 for favourites. It is set before the push
        // because the first request depends on it.
        list->setType(type);
        push(list);
        return list;
    }
    static ui::RefreshState footerState(const ui::ScrollView& table) { return ui::refreshFooter(table)->state(); }
    static bool footerHidden(const ui::ScrollView& table) { return ui::refreshFooter(table)->isHidden(); }
    template <class Row>
    static std::vector<long> tids(const std::vector<Row>& rows) {
        std::vector<long> found;
        for (const auto& row : rows) {
            // A row is a variant, and one that holds no topic is skipped, so the result can be
            // shorter than the list.
            if (const auto* topic = std::get_if<KRTBBSTopicModel>(&row)) found.push_back(static_cast<long>(topic->tid));
        }
        return found;
    }

    int rowsOnFirst = 10;
    // 0 means that no page fails, since the lists number their pages from 1; `gatedPage` works the
    // same way.
    long failingPage = 0;
    long gatedPage = 0;
    qvtest::ReplyGate gate;
};

TEST_F(ForumOwnListsTest, TopicsPageOnlyWhenAPageArrives) {
    const auto list = openList(0);
    ASSERT_TRUE(waitForRequests("/forum/thread_list", 1));
    settleLoads();
    const auto first = requestsTo("/forum/thread_list").front();
    EXPECT_EQ(first.param("page"), "1");
    EXPECT_EQ(first.param("per_page_num"), "10");
    // The user's own list sends uid 0 and leaves the platform out; a member's list sends that
    // member's uid and platform.
    EXPECT_EQ(first.param("uid"), "0");
    EXPECT_EQ(first.param("fid"), "");
    EXPECT_EQ(first.params.count("platform"), 0u);
    EXPECT_EQ(list->title(), "我的主题");
    EXPECT_EQ(list->currentDatas().size(), 10u);

    // The page number must stay at 1 when page 2 fails. Had it moved on, the next load would ask
    // for page 3 and the three rows of page 2 would be missed.
    failingPage = 2;
    list->loadMoreAction();
    ASSERT_TRUE(waitForRequests("/forum/thread_list", 2));
    settleLoads();
    EXPECT_EQ(list->currentPage(), 1) << "a failed page is asked for again";
    failingPage = 0;
    list->loadMoreAction();
    ASSERT_TRUE(waitForRequests("/forum/thread_list", 3));
    settleLoads();
    EXPECT_EQ(requestsTo("/forum/thread_list").back().param("page"), "2");
    EXPECT_EQ(list->currentDatas().size(), 13u);
    EXPECT_EQ(footerState(*list->tableView()), ui::RefreshState::NoMoreData);
}

TEST_F(ForumOwnListsTest, AnswersOfRequestsBeforeARefreshAreDropped) {
    const auto list = openList(0);
    ASSERT_TRUE(waitForRequests("/forum/thread_list", 1));
    settleLoads();
    // The second page is held; the refresh asked for after it fails: the late second page
    // must not join the list of the refresh.
    gatedPage = 2;
    list->loadMoreAction();
    // Makes sure that page 2 has been asked for before the refresh; otherwise there would be no
    // older request to drop.
    ASSERT_TRUE(qvtest::runUntil([&] { return gate.held() == 1; }));
    // With the refresh failing, the ten old rows stay and nothing replaces the list. A late page 2
    // that joined them would show up as 13 rows.
    failingPage = 1;
    list->refreshAction();
    gate.open();
    ASSERT_TRUE(waitForRequests("/forum/thread_list", 3));
    settleLoads();
    EXPECT_EQ(tids(list->currentDatas()).size(), 10u) << "the late second page was dropped";
    EXPECT_EQ(list->currentPage(), 1);
}

TEST_F(ForumOwnListsTest, EmptyFirstPagesAndAMemberList) {
    rowsOnFirst = 0;
    const auto topics = openList(0);
    ASSERT_TRUE(waitForRequests("/forum/thread_list", 1));
    settleLoads();
    EXPECT_TRUE(forumtest::showsText(*topics->tableView(), "暂无主题"));
    EXPECT_TRUE(footerHidden(*topics->tableView()));
    // The refresh has to undo both signs of an empty list: the hint goes and the footer comes
    // back.
    rowsOnFirst = 10;
    topics->refreshAction();
    ASSERT_TRUE(waitForRequests("/forum/thread_list", 2));
    settleLoads();
    EXPECT_FALSE(forumtest::showsText(*topics->tableView(), "暂无主题"));
    EXPECT_FALSE(footerHidden(*topics->tableView()));

    serveJson("/favorite/list", listPage(0, 0, 0, favourite));
    const auto favourites = openList(1);
    ASSERT_TRUE(waitForRequests("/favorite/list", 1));
    settleLoads();
    EXPECT_TRUE(forumtest::showsText(*favourites->tableView(), "暂无收藏"));
    EXPECT_EQ(favourites->title(), "我的收藏");
    EXPECT_EQ(requestsTo("/favorite/list").front().param("idtype"), "tid");

    auto member = ui::ViewController::create<KRTBBSMyTopicAndCollectViewController>();
    // These are set before the push so that the first request and the title can use them. That
    // request is the third for topics, after the two of the list above.
    member->setMemberId(123);
    member->setPlatform("qq");
    member->setIsOherMember(true);
    push(member);
    ASSERT_TRUE(waitForRequests("/forum/thread_list", 3));
    EXPECT_EQ(requestsTo("/forum/thread_list").back().param("uid"), "123");
    EXPECT_EQ(requestsTo("/forum/thread_list").back().param("platform"), "qq");
    EXPECT_EQ(member->title(), "他的主题");
}

TEST_F(ForumOwnListsTest, DeletingAFavourite) {
    serveJson("/favorite/list", listPage(7003, 3, 1, favourite));
    Json answer;
    // The route reads the local `answer` through a reference at each request, and a null one gives
    // a 500. Each delete must therefore finish inside the loop, before the next row changes
    // `answer`.
    plain.route("GET", "/favorite/del", [&answer](const auto&) {
        return answer.is_null() ? qvtest::Reply::text("down", 500) : qvtest::Reply::json(answer.dump());
    });
    const auto list = openList(1);
    ASSERT_TRUE(waitForRequests("/favorite/list", 1));
    settleLoads();
    EXPECT_EQ(footerState(*list->tableView()), ui::RefreshState::NoMoreData) << "max_page 1";
    struct Case {
        Json answer;
        std::size_t rowsAfter;
        std::string toast;
    };
    // The accepted delete comes last: the two failures must leave all three rows, so row 0 is
    // still 7003 when the delete goes through and two rows remain. The failed request brings no
    // `mesg`, so the toast falls back to a general text.
    const std::vector<Case> cases = {{{{"status", 0}, {"mesg", "删除失败"}}, 3, "删除失败"},
                                     {nullptr, 3, "未知错误"},
                                     {{{"status", 1}, {"mesg", "取消收藏成功"}}, 2, "取消收藏成功"}};
    for (const auto& row : cases) {
        answer = row.answer;
        const std::size_t before = requestsFor("/favorite/del");
        list->tableViewCommitEditingStyleForRowAtIndexPath(*list->tableView(), ui::TableViewCellEditingStyle::Delete,
                                                           ui::IndexPath::forRow(0, 0));
        ASSERT_TRUE(waitForRequests("/favorite/del", before + 1));
        settleLoads();
        EXPECT_EQ(list->currentDatas().size(), row.rowsAfter) << row.toast;
        EXPECT_EQ(stackToast(), row.toast);
        ui::Toast::resetForTesting();
    }
    EXPECT_EQ(requestsTo("/favorite/del").back().param("id"), "7003");
    EXPECT_EQ(requestsTo("/favorite/del").back().param("idtype"), "tid");
    list->toggleEditing();
    EXPECT_TRUE(list->tableView()->isEditing());
    EXPECT_EQ(list->navigationItem().rightBarButtonItem()->title(), std::optional<std::string>("完成"));
    EXPECT_EQ(list->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(0, 0)),
              "删除");
}

TEST_F(ForumOwnListsTest, KeywordColouring) {
    struct Case {
        std::string source;
        std::string keyword;
        std::string shown;
        std::optional<gfx::TextRange> coloured;
    };
    // Ranges count UTF-16 units: "跟帖：" takes three, so the number after it starts at 3. The first
    // match alone is coloured. An empty source leaves the label as it was, while a keyword that is
    // empty or not found gives the plain text without attributes.
    const std::vector<Case> cases = {
        {"跟帖：0", "0", "跟帖：0", gfx::TextRange{3, 1}},
        {"跟帖：10", "10", "跟帖：10", gfx::TextRange{3, 2}},
        {"", "0", "之前的", std::nullopt},
        {"在CBA发帖：", "NBA", "在CBA发帖：", std::nullopt},
        {"NBA迷 在 NBA 发帖", "NBA", "NBA迷 在 NBA 发帖", gfx::TextRange{0, 3}},
        {"来自：系统消息", "", "来自：系统消息", std::nullopt},
    };
    for (const auto& row : cases) {
        auto label = ui::Label::create();
        label->setText("之前的");
        colorKeyWordBySourceStr(*label, row.source, row.keyword, gfx::Color::red());
        EXPECT_EQ(label->text(), row.shown) << row.source;
        if (!row.coloured) {
            EXPECT_FALSE(label->attributedText()) << row.source;
            continue;
        }
        ASSERT_TRUE(label->attributedText()) << row.source;
        // Adds up the run lengths to find where the red run starts. A later red run replaces an
        // earlier one here, so if the second "NBA" were coloured as well, the result would be {7,
        // 3} and the check would fail.
        std::size_t at = 0;
        std::optional<gfx::TextRange> red;
        for (const auto& run : label->attributedText()->runs()) {
            const auto length = gfx::AttributedString::utf16Length(run.text);
            if (run.attributes.color == gfx::Color::red()) red = gfx::TextRange{at, length};
            at += length;
        }
        EXPECT_EQ(red, row.coloured) << row.source;
    }
}

TEST_F(ForumOwnListsTest, TheMenuOpensItsFourLists) {
    auto menu = ui::ViewController::create<QVUserCenterForumViewController>();
    push(menu);
    auto& table = *menu->tableView();
    ASSERT_EQ(menu->tableViewNumberOfRowsInSection(table, 0), 4);
    std::vector<std::string> titles;
    for (long row = 0; row < 4; ++row)
        titles.push_back(menu->tableViewCellForRowAtIndexPath(table, ui::IndexPath::forRow(row, 0))->textLabel()->text());
    EXPECT_EQ(titles, (std::vector<std::string>{"我的主题", "我的收藏", "我的回帖", "我的消息"}));
    // The pass without a user must come first, because the id set in the second pass stays on the
    // menu. No id gives memberId 0, and the text "123" gives 123.
    for (const auto& [userId, member] : std::vector<std::pair<std::optional<std::string>, long>>{{std::nullopt, 0}, {"123", 123}}) {
        if (userId) menu->setUserId(*userId);
        for (long row = 0; row < 2; ++row) {
            menu->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(row, 0));
            settle();
            const auto list = std::dynamic_pointer_cast<KRTBBSMyTopicAndCollectViewController>(top());
            ASSERT_TRUE(list);
            EXPECT_EQ(list->type(), static_cast<std::uint64_t>(row));
            EXPECT_EQ(list->memberId(), member);
            EXPECT_EQ(list->statisReferer(), "论坛-");
            // Popped so that the next selection starts from the menu again and `top()` is the
            // newly opened list.
            shell->rootNAVC->popViewControllerAnimated(false);
            settle();
        }
    }
    menu->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(2, 0));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<KRTBBSMyReplyViewController>(top()));
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    menu->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(3, 0));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<KRTBBSMyNoticeViewController>(top()));
}

TEST_F(ForumOwnListsTest, TheMessageRowAndItsHeight) {
    auto table = QVTableView::create({0, 0, 320, 480});
    table->registerCellClass<KRTBBSMyNoticeUITableViewCell>(KRTBBSMyNoticeUITableViewCell::kReuseIdentifier);
    auto cell = std::dynamic_pointer_cast<KRTBBSMyNoticeUITableViewCell>(
        table->dequeueReusableCellWithIdentifier(KRTBBSMyNoticeUITableViewCell::kReuseIdentifier));
    ASSERT_TRUE(cell);
    KRTBBSNoticeModel system;
    system.type = "system";
    system.author = "系统消息";
    system.note = "欢迎";
    system.avatar_small = "http://img.qvcdn.quorvex.test/a.png";
    // A message of type "system" names its author as the origin; with no date set, the time reads
    // "刚刚".
    cell->setBbsNoticeModel(system);
    EXPECT_EQ(cell->comeFromLabel()->text(), "来自：系统消息");
    EXPECT_TRUE(cell->comeFromLabel()->attributedText());
    EXPECT_EQ(cell->timeLabel()->text(), "刚刚");
    KRTBBSNoticeModel reply;
    reply.author = "球友";
    reply.note = "回复了你";
    // The same cell is filled again, so the origin line of the first message has to be cleared.
    cell->setBbsNoticeModel(reply);
    EXPECT_EQ(cell->comeFromLabel()->text(), "") << "no board: no origin line";
    // Lines of the fixed measurer: 1.2 em; the note wraps within 320 - 64.
    const double expected = std::ceil(15 * 1.2 + 10 + 0 + 5 + 14 * 1.2 + 5 + 35 + 5);
    // The height is worked out from the model, without a cell. The sum is 18 + 10 + 0 + 5 + 16.8 +
    // 5 + 35 + 5 = 94.8, rounded up to 95; the short note takes a single line of 16.8.
    EXPECT_DOUBLE_EQ(KRTBBSMyNoticeUITableViewCell::_configuretionHeightWithTableView(*table, reply), expected);
}

// ---- My messages and my replies ----

TEST_F(ForumOwnListsTest, MessagesPageByTheLastIdAndOpenTheirFloor) {
    // Counts the requests so that the second one can fail whatever page it asks for. The route
    // holds its own copy of the pointer, so the counter lasts as long as the route does.
    auto asks = std::make_shared<std::atomic<int>>(0);
    plain.route("GET", "/message/list", [asks](const qvtest::ReceivedRequest& request) {
        if (++*asks == 2) return qvtest::Reply::text("down", 500);
        const long lastId = std::atol(request.param("last_id").c_str());
        Json list = Json::array();
        // With last_id 0 the page starts at 5120 and runs down to 5111. A last_id of 5111 then
        // starts at 5110 and stops at 5106, so the second page has five rows.
        const long start = lastId > 0 ? lastId - 1 : 5120;
        for (long id = start; id > start - 10 && id > 5105; --id)
            list.push_back({{"id", id}, {"type", id == 5120 ? "system" : "post"}, {"tid", "3345"}, {"position", "12"}});
        return qvtest::Reply::json(Json{{"status", 1}, {"data", {{"max_page", 2}, {"list", list}}}}.dump());
    });
    auto notices = ui::ViewController::create<KRTBBSMyNoticeViewController>();
    push(notices);
    ASSERT_TRUE(waitForRequests("/message/list", 1));
    settleLoads();
    // The first load-more fails: the same page is asked for again.
    notices->loadMoreAction();
    ASSERT_TRUE(waitForRequests("/message/list", 2));
    settleLoads();
    EXPECT_EQ(notices->currentPage(), 1);
    notices->loadMoreAction();
    ASSERT_TRUE(waitForRequests("/message/list", 3));
    settleLoads();
    EXPECT_EQ(notices->currentPage(), 2);
    notices->refreshAction();
    ASSERT_TRUE(waitForRequests("/message/list", 4));
    settleLoads();
    const auto asked = requestsTo("/message/list");
    // The second and third requests are the same because the failed page moved neither the page
    // number nor the last id; 5111 is the id of the tenth row. The refresh starts over with page 1
    // and last_id 0.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"1", "0"}, {"2", "5111"}, {"2", "5111"}, {"1", "0"}};
    for (std::size_t index = 0; index < keys.size(); ++index) {
        EXPECT_EQ(asked[index].param("page"), keys[index].first) << index;
        EXPECT_EQ(asked[index].param("last_id"), keys[index].second) << index;
    }
    EXPECT_EQ(notices->currentDatas().size(), 10u) << "a refresh shows only the new first page";
    // There were 15 rows before the refresh. Now page 1 of 2 is shown again, so the footer must be
    // ready to load more.
    EXPECT_EQ(ui::refreshFooter(*notices->tableView())->state(), ui::RefreshState::Idle);
    auto& table = *notices->tableView();
    EXPECT_FALSE(notices->tableViewCanEditRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)) &&
                 table.showDeleteConfirmationForRow(ui::IndexPath::forRow(0, 0)))
        << "nothing to delete with";
    // Row 0 is id 5120, the one system message. Row 1 is an ordinary one, whose text tid and
    // position reach the topic as numbers.
    notices->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 0));
    settle();
    EXPECT_EQ(top(), notices) << "a system message opens nothing";
    notices->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(1, 0));
    settle();
    const auto topic = std::dynamic_pointer_cast<KRTBBsTopicPostDetailViewController>(top());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->tid(), 3345);
    EXPECT_EQ(topic->jumpToPosition(), std::optional<long>(12));
}

TEST_F(ForumOwnListsTest, AMessagesPageAskedForDuringARefreshJoinsOnlyTheListBeforeIt) {
    plain.route("GET", "/message/list", [this](const qvtest::ReceivedRequest& request) {
        const long page = std::atol(request.param("page").c_str());
        Json list = Json::array();
        for (long id = 5000 - page * 10; id > 5000 - (page + 1) * 10; --id)
            list.push_back({{"id", id}, {"type", "post"}, {"tid", "3345"}, {"position", "12"}});
        auto reply = qvtest::Reply::json(Json{{"status", 1}, {"data", {{"max_page", 5}, {"list", list}}}}.dump());
        return page == gatedPage ? gate.pass(reply) : reply;
    });
    auto notices = ui::ViewController::create<KRTBBSMyNoticeViewController>();
    push(notices);
    ASSERT_TRUE(waitForRequests("/message/list", 1));
    settleLoads();
    notices->loadMoreAction();
    // The second page must be in before the next load, so that this load asks for page 3.
    ASSERT_TRUE(qvtest::runUntil([&] { return notices->currentDatas().size() == 20; }));
    // The third page is asked for before the refresh has answered, and comes after it.
    gatedPage = 3;
    notices->refreshAction();
    // The refresh has not answered yet, so the page number is still 2 and this asks for page 3.
    // The request belongs to the list from before the refresh.
    notices->loadMoreAction();
    // One held reply and ten rows together mean that the refresh is done while page 3 is still
    // waiting. Opening the gate now makes page 3 arrive late; if it joined, there would be 20
    // rows.
    ASSERT_TRUE(qvtest::runUntil([&] { return gate.held() == 1 && notices->currentDatas().size() == 10; }));
    gate.open();
    settleLoads();
    EXPECT_EQ(notices->currentDatas().size(), 10u);
    EXPECT_EQ(notices->currentPage(), 1);
}

TEST_F(ForumOwnListsTest, RepliesPageAndTheirRow) {
    Json reply = {{"tid", 88}, {"position", "7"}, {"message", "说得好"}, {"subject", "主题"}, {"forum_name", "篮坛"}};
    int page = 0;
    plain.route("GET", "/user/user_post", [&](const qvtest::ReceivedRequest&) {
        // Counts requests, not the page asked for: the first two answers give cur_page 1 and 2,
        // and the third is an array where an object is expected.
        ++page;
        if (page == 3) return qvtest::Reply::json("[1, 2]");
        return qvtest::Reply::json(
            Json{{"status", 1}, {"data", {{"cur_page", page == 1 ? 1 : 2}, {"max_page", 3}, {"list", {reply}}}}}.dump());
    });
    auto replies = ui::ViewController::create<KRTBBSMyReplyViewController>();
    // Loads the view without pushing it, so the footer can be read before an answer has come.
    replies->view();
    EXPECT_TRUE(ui::refreshFooter(*replies->tableView())->isHidden()) << "hidden before the first answer";
    push(replies);
    ASSERT_TRUE(waitForRequests("/user/user_post", 1));
    settleLoads();
    replies->loadMoreAction();
    ASSERT_TRUE(waitForRequests("/user/user_post", 2));
    settleLoads();
    replies->loadMoreAction();
    ASSERT_TRUE(waitForRequests("/user/user_post", 3));
    settleLoads();
    const auto asked = requestsTo("/user/user_post");
    EXPECT_EQ(asked[0].param("page"), "1");
    EXPECT_EQ(asked[0].param("per_page_num"), "10");
    EXPECT_EQ(asked[2].param("page"), "3") << "after cur_page 2";
    EXPECT_FALSE(Common::isWaitingAnimating(std::static_pointer_cast<ui::ViewController>(replies)))
        << "an answer that is no dictionary ends the loading too";
    EXPECT_EQ(replies->title(), "我的回复");

    auto& table = *replies->tableView();
    const auto cell = std::dynamic_pointer_cast<KRTBBSMyReplyTableViewCell>(
        replies->tableViewCellForRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->replyFrom()->text(), "来自篮坛");
    EXPECT_EQ(cell->replyTheme()->text(), "回复主题:主题");
    const auto& runs = cell->replyFrom()->attributedText()->runs();
    // The text is split into the lead-in "来自" and the board name in the theme blue. The ASSERT
    // guards the reads of runs[1] below.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, "篮坛");
    EXPECT_EQ(runs[1].attributes.color, brandThemeBlueWithAlpha(1.0));
    replies->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 0));
    settle();
    const auto topic = std::dynamic_pointer_cast<KRTBBsTopicPostDetailViewController>(top());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->tid(), 88);
    EXPECT_EQ(topic->jumpToPosition(), std::optional<long>(7));
}

TEST_F(ForumOwnListsTest, ARepliesPageAskedForBeforeARefreshIsDropped) {
    const Json reply = {{"tid", 88}, {"position", "7"}, {"message", "说得好"}, {"subject", "主题"}, {"forum_name", "篮坛"}};
    // The first page has two rows before the refresh and three after it, so the size of the list
    // tells which answer is showing.
    auto firstCount = std::make_shared<std::atomic<int>>(2);
    plain.route("GET", "/user/user_post", [this, reply, firstCount](const qvtest::ReceivedRequest& request) {
        const long page = std::atol(request.param("page").c_str());
        const Json list(static_cast<std::size_t>(page == 1 ? firstCount->load() : 1), reply);
        auto answer = qvtest::Reply::json(
            Json{{"status", 1}, {"data", {{"cur_page", page}, {"max_page", 3}, {"list", list}}}}.dump());
        return page == 2 ? gate.pass(answer) : answer;
    });
    auto replies = ui::ViewController::create<KRTBBSMyReplyViewController>();
    push(replies);
    ASSERT_TRUE(waitForRequests("/user/user_post", 1));
    settleLoads();
    ASSERT_EQ(replies->mArrayReplyList().size(), 2u);
    replies->loadMoreAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return gate.held() == 1; }));
    *firstCount = 3;
    replies->refreshAction();
    // Three rows mean that the refresh has been answered, so opening the gate makes page 2 arrive
    // after it. If that page were added, there would be four rows, and a model left at cur_page 2
    // would make the next load skip a page.
    ASSERT_TRUE(qvtest::runUntil([&] { return replies->mArrayReplyList().size() == 3; }));
    gate.open();
    settleLoads();
    EXPECT_EQ(replies->mArrayReplyList().size(), 3u) << "the late second page was dropped";
    ASSERT_TRUE(replies->model() && replies->model()->data);
    EXPECT_EQ(replies->model()->data->cur_page, 1);
}

TEST_F(ForumOwnListsTest, FailedRepliesShowAHintOrAToast) {
    // The route answers with an empty array, which brings no replies, so the list is still empty
    // when the errors are passed in by hand below.
    plain.route("GET", "/user/user_post", [](const auto&) { return qvtest::Reply::json(Json::array().dump()); });
    auto replies = ui::ViewController::create<KRTBBSMyReplyViewController>();
    push(replies);
    struct Case {
        std::string error;
        bool timedOut;
        std::string hint;
        std::string sub;
    };
    // The two errors differ in their text alone, so that is what tells a timeout apart. It brings
    // an alert and a hint of its own; the other error gets the general hint and no alert.
    const std::vector<Case> cases = {{"请求超时 The request timed out", true, "请求超时", "点我重新开始加载"},
                                     {"未知错误", false, "暂无数据", "点我刷新试试"}};
    for (const auto& row : cases) {
        replies->requestFailWithError(fnd::Error{.localizedDescription = row.error});
        settle();
        EXPECT_EQ(ui::AlertView::topAlert() != nullptr, row.timedOut) << row.error;
        if (row.timedOut) EXPECT_EQ(ui::AlertView::topAlert()->title(), "您的网络不给力");
        EXPECT_TRUE(forumtest::showsText(*replies->tableView(), row.hint)) << row.error;
        EXPECT_TRUE(forumtest::showsText(*replies->tableView(), row.sub)) << row.error;
        EXPECT_TRUE(ui::refreshFooter(*replies->tableView())->isHidden());
        // Cleared so that the timeout's alert is not still on top when the second case expects
        // none.
        ui::AlertView::cancelAllForTesting();
    }
}

}  // namespace
