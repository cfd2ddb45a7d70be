/*
 * Drives the detail page of a match or news item through its comment features: choosing a comment
 * room, filtering and counting comments, empty texts, footers, banners, day and night rendering
 * and the pull gestures. Tests of pure decisions use a bare page from makePage, while those that
 * touch tabs or tables first load a page and build its tabs with createSignalScrollVWithDic. Most
 * scenarios are tables of cases run through one loop, where inputs are written straight into the
 * page's fields and its comment tool. Network effects are read from the request log of the
 * fixture's server, which keeps growing during a test.
 */
#include "app/KRTBannerItem.h"
#include "comments/CommentTool.h"
#include "comments/KRTCommentViewController.h"
#include "comments/NeiyeCommentObj.h"
#include "match/LiveTextElement.h"
#include "match/QVLiveTextTableVCell.h"
#include "net/QVAccount.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/match/DetailPageFixture.h"
#include "tests/support/net/LoadHelpers.h"

#include <cstdlib>
#include <filesystem>
#include <limits>

namespace {

using detailtest::DetailPageTest;
using detailtest::toastText;
using fnd::Json;

// The third id is a number while the other two are strings, so code that handles a room has to
// accept both forms. A dumped numeric id is also plain 3, without the quotes a string would get.
const Json kThreeRooms = Json::array({{{"id", "1"}, {"name", "红星球迷房"}}, {{"id", "2"}, {"name", "蓝河球迷房"}},
                                      {{"id", 3}, {"name", "中立观赛房"}}});

std::shared_ptr<NeiyeCommentObj> commentOf(const Json& dic) { return BaseObject::create<NeiyeCommentObj>(dic); }

class DetailCommentsTest : public DetailPageTest {
protected:
    // Counts the room switches logged so far in the test, matching the path exactly. The total
    // never starts over between cases, so a loop has to compare it with a count taken earlier.
    long roomRequests() const {
        long count = 0;
        for (const auto& request : server.requests()) count += request.path == "/room/index.php" ? 1 : 0;
        return count;
    }
    // A live match page whose tabs are built, without text live.
    std::shared_ptr<QVDetailViewController> livePage() {
        // The addresses and the match id are set before createSignalScrollVWithDic builds the
        // tabs, so whatever the tabs read or request while being built already points at the test
        // server. The view is in the window by then as well.
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        page->neiyeUrl = server.origin() + "/m/ios/json/quorvex/2026/qv-77.htm";
        page->matchID = "77";
        page->commentHostBase = server.origin();
        window->addSubview(page->view());
        page->createSignalScrollVWithDic({{"match_id", 77}, {"title", "青山联 vs 白河队"}});
        return page;
    }
    // Being signed in amounts to having the authentication cookie in the shared store; no login
    // request is made. Calling this partway through a test therefore changes how the next room
    // choice behaves on a page that already exists.
    void signIn() {
        fnd::Cookie cookie;
        cookie.name = QVAccount::kAuthCookieName;
        cookie.value = "a1";
        cookie.domain = ".qv.quorvex.test";
        fnd::CookieStore::shared().setCookie(cookie);
    }
};

// Each of the last two rows changes one input of the first: a list cut to one room, then an
// address of another kind with all three rooms. Either change alone has to turn room mode off.
TEST_F(DetailCommentsTest, RoomModeNeedsALiveAddressAndTwoRooms) {
    struct Case {
        const char* url;
        Json rooms;
        bool roomMode;
    } cases[] = {{"http://www.qv.quorvex.test/m/ios/json/quorvex/1.htm", kThreeRooms, true},
                 {"http://www.qv.quorvex.test/m/ios/json/quorvex/1.htm", Json::array({kThreeRooms[0]}), false},
                 {"http://www.qv.quorvex.test/m/ios/json/nba/a/1.htm", kThreeRooms, false}};
    for (const auto& c : cases) {
        auto page = makePage("");
        page->neiyeUrl = c.url;
        page->rooms = c.rooms;
        EXPECT_EQ(page->isRoomMode(), c.roomMode) << c.url;
    }
}

// Goes through the chooser twice on one page, first signed out with no room chosen, then signed in
// with the second room chosen. The second pass depends on the choice made in the first.
TEST_F(DetailCommentsTest, TheChooserListsTheRoomsAndOffersCancelOnceOneIsChosen) {
    auto page = livePage();
    page->rooms = kThreeRooms;
    // A null Json stands for no chosen room; the page treats the choice as made once this holds a
    // room object.
    page->selectRoom = Json();
    page->actionAlertRoom();
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "请选择房间");
    // One button per room and no cancel: while nothing is chosen the chooser offers no way out but
    // a room.
    EXPECT_EQ(alert->numberOfButtons(), 3);
    EXPECT_EQ(alert->tag(), -1);  // nothing preselected
    // Signed out: the room is taken at once and stored, without a request.
    ASSERT_TRUE(alert->tapButtonWithTitle("蓝河球迷房"));
    EXPECT_EQ(page->selectRoom["id"], "2");
    // The whole room is stored as a dictionary, not just its id, so the name can be read back from
    // the defaults.
    EXPECT_EQ((*fnd::UserDefaults::standard().dictionaryForKey("kKRTCommentOnRoomLocalName"))["name"], "蓝河球迷房");
    EXPECT_EQ(roomRequests(), 0);

    page->actionAlertRoom();
    alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    // Three rooms plus cancel. Cancel comes last, so button indexes 0 to 2 still match positions
    // in the room list.
    EXPECT_EQ(alert->numberOfButtons(), 4);
    EXPECT_EQ(alert->buttonTitleAtIndex(3), "取消");
    // The tag carries the zero-based position of the chosen room: id 2 sits at index 1. Without a
    // choice it was -1.
    EXPECT_EQ(alert->tag(), 1);
    // Signing in first gives the zero below its meaning. A signed-out choice sends nothing anyway,
    // so it could not show that tapping the current room is ignored.
    signIn();
    ASSERT_TRUE(alert->tapButtonWithTitle("蓝河球迷房"));  // the chosen room: nothing
    // The result is deliberately not checked, because the tap before it may already have closed
    // the alert.
    ASSERT_TRUE(alert->tapButtonWithTitle("取消") || true);
    // A request started by the taps could reach the server late; waiting for loads to end makes
    // sure it would be counted.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(roomRequests(), 0);

    page->rooms = Json::array({kThreeRooms[0]});
    page->actionAlertRoom();
    EXPECT_FALSE(ui::AlertView::topAlert() && ui::AlertView::topAlert()->isVisible() &&
                 ui::AlertView::topAlert()->message() == "请选择房间" && ui::AlertView::topAlert()->numberOfButtons() == 1);
}

TEST_F(DetailCommentsTest, RoomSwitchAnswersAndTheEncodedRoomId) {
    // The id is percent-encoded as a single value. Left raw, the & would start a second parameter
    // x=1 and the # would cut off the rest as a fragment.
    EXPECT_EQ(QVDetailViewController::roomSwitchURL("http://comment.qv.quorvex.test", Json("2&x=1 #")),
              "http://comment.qv.quorvex.test/room/index.php?room_id=2%26x%3D1%20%23");
    EXPECT_EQ(QVDetailViewController::roomSwitchURL("http://c.quorvex.test", Json(7)), "http://c.quorvex.test/room/index.php?room_id=7");

    // The rows cover the possible answers: success takes the room and shows the server's text, an
    // error shows its text and leaves no room chosen, an error with empty text shows nothing, and
    // JSON that is not an object falls back to the page's own failure text.
    struct Case {
        const char* body;
        const char* chosenId;  // "" none
        const char* toast;
    } cases[] = {{R"({"status":"success","info":"已进入房间"})", "3", "已进入房间"},
                 {R"({"status":"error","info":"房间已满"})", "", "房间已满"},
                 {R"({"status":"error","info":""})", "", ""},
                 {R"(["not","a","dictionary"])", "", "获取失败"}};
    signIn();
    for (const auto& c : cases) {
        auto page = livePage();
        page->rooms = kThreeRooms;
        page->selectRoom = Json();
        const std::string body = c.body;
        // The route is set anew for each case, and the handler owns a copy of the body, so it does
        // not depend on the loop's variables.
        server.route("GET", "/room/index.php", [body](const auto&) { return qvtest::Reply::json(body); });
        // Taken before the post, since earlier cases have already logged requests to the same
        // path.
        const auto before = roomRequests();
        page->postRoomInfoToServiceWithRoom(kThreeRooms[2]);
        ASSERT_TRUE(qvtest::runUntil([&] { return roomRequests() > before; }));
        // The answer is applied on a later turn of the loop: wait for its toast, or for the answer to
        // have been handled when it shows none.
        const std::string toast = c.toast;
        ASSERT_TRUE(toast.empty() ? qvtest::waitForLoadsToEnd()
                                  : qvtest::runUntil([&] { return toastText(*page->view()) == toast; }))
            << c.body;
        // One copy of the log is kept so that both reverse iterators belong to the same container.
        // Searching from the back finds this case's request rather than one from an earlier case.
        const auto requests = server.requests();
        const auto room = std::find_if(requests.rbegin(), requests.rend(),
                                       [](const auto& request) { return request.path == "/room/index.php"; });
        ASSERT_NE(room, requests.rend());
        EXPECT_EQ(room->param("room_id"), "3") << c.body;
        // The numeric id dumps as 3 without quotes, which is why it can be compared with the plain
        // text in the table. A selectRoom that is still null is not an object and counts as the
        // empty string.
        EXPECT_EQ(page->selectRoom.is_object() ? page->selectRoom["id"].dump() : "", std::string(c.chosenId).empty() ? "" : c.chosenId) << c.body;
        EXPECT_EQ(toastText(*page->view()), c.toast) << c.body;
        // Every case adds its own page to the shared window, so the finished one is taken out
        // before the next is built.
        page->view()->removeFromSuperview();
    }
}

// Comments marked room 0 belong to no room and are shown in room 1 along with its own, so the
// first room gets ids 1 and 2. Room 2 gets id 3, and room 3 has none.
TEST_F(DetailCommentsTest, TheRoomListFollowsTheChosenRoomAndRoomOneTakesCommentsWithoutARoom) {
    auto page = livePage();
    page->rooms = kThreeRooms;
    page->commentTool->commentJijing = {commentOf({{"id", "1"}, {"room", 0}}), commentOf({{"id", "2"}, {"room", 1}}),
                                        commentOf({{"id", "3"}, {"room", 2}})};
    struct Case {
        Json room;
        std::vector<std::string> ids;
    } cases[] = {{kThreeRooms[0], {"1", "2"}}, {kThreeRooms[1], {"3"}}, {kThreeRooms[2], {}}};
    for (const auto& c : cases) {
        // Assigning the room does not filter anything by itself; getRoomCommentData rebuilds
        // roomCommentList from commentJijing. It replaces the old list, as the second case expects
        // id 3 alone, without the two comments of the first.
        page->selectRoom = c.room;
        page->getRoomCommentData();
        std::vector<std::string> ids;
        for (const auto& comment : page->roomCommentList) ids.push_back(comment->commentID.value_or(""));
        EXPECT_EQ(ids, c.ids) << c.room.dump();
    }
}

// Section 1 holds the hot comments and section 2 those of the chosen room. The test starts without
// a room, chooses one, and finally switches comments off.
TEST_F(DetailCommentsTest, TheCommentTableShowsHotAndRoomListsWithTheirHeaders) {
    auto page = livePage();
    page->rooms = kThreeRooms;
    page->selectRoom = Json();
    page->commentTool->commentJijingHot = {commentOf({{"id", "9"}, {"content", "热评"}, {"username", "甲"}})};
    page->commentTool->commentJijing = {commentOf({{"id", "1"}, {"room", 2}, {"content", "二号房"}})};
    page->currentOpention = 2048;
    auto& table = *page->pullV;
    EXPECT_EQ(page->numberOfSectionsInTableView(table), 3);
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(table, 1), 1);
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(table, 2), 0);  // no room chosen yet
    EXPECT_EQ(page->roomHeaderTitle(), "请选择房间");
    // Until a room is chosen the hot section has neither footer height nor footer view. Both
    // appear together after the choice, and the two answers have to stay in step.
    EXPECT_EQ(page->tableViewHeightForFooterInSection(table, 1), 0);
    EXPECT_FALSE(page->tableViewViewForFooterInSection(table, 1));
    page->selectRoom = kThreeRooms[1];
    // Needed after the assignment above, because the row count of section 2 comes from the
    // filtered list and not from the room itself.
    page->getRoomCommentData();
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(table, 2), 1);
    EXPECT_EQ(page->roomHeaderTitle(), "蓝河球迷房");
    EXPECT_GT(page->tableViewHeightForRowAtIndexPath(table, ui::IndexPath::forRow(0, 2)), 0);
    EXPECT_GT(page->tableViewHeightForFooterInSection(table, 1), 0);
    EXPECT_TRUE(page->tableViewViewForFooterInSection(table, 1));
    // Rows past the lists are empty plain rows.
    EXPECT_TRUE(page->tableViewCellForRowAtIndexPath(table, ui::IndexPath::forRow(5, 2)));
    // The list has one entry, so row 5 is past its end. The table still gets a cell, with height
    // 0, instead of a read out of range.
    EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(table, ui::IndexPath::forRow(5, 2)), 0);

    // The hot list still has its entry; the flag alone brings the row count down to zero.
    page->resultDic = {{"disable_comment", 1}};
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(table, 1), 0);
}

// The scheme is compared without regard to case, and an http address with no host does not count
// as a web address. Other schemes, script addresses and empty text leave the application's list of
// opened addresses unchanged.
TEST_F(DetailCommentsTest, TextLiveRowLinksOpenOnlyWebAddressesOutside) {
    struct Case {
        const char* address;
        bool web;
    } cases[] = {{"http://img.qvcdn.quorvex.test/a.jpg", true}, {"HTTPS://img.qvcdn.quorvex.test/a.jpg", true},
                 {"tel:10086", false}, {"weixin://dl/x", false}, {"javascript:alert(1)", false}, {"", false},
                 {"http://", false}};
    auto page = livePage();
    auto& application = ui::Application::sharedApplication();
    for (const auto& c : cases) {
        EXPECT_EQ(QVDetailViewController::isWebAddress(c.address), c.web) << c.address;
        // The application object is shared and its list of opened addresses keeps growing, so each
        // case checks the increase: one for a web address, none otherwise.
        const auto before = application.openedURLs().size();
        // The last argument selects what happens to the address. With 1 it goes outside the app;
        // the picture tests pass 0 and expect the built-in photo browser.
        page->liveTextRowTapped(std::string(c.address), 2, *page->view(), 1);
        EXPECT_EQ(application.openedURLs().size(), before + (c.web ? 1 : 0)) << c.address;
    }
}

// Covers finding the row for a comment id, collecting ids, and turning a floor number into a page
// number.
TEST_F(DetailCommentsTest, LocatingFindsTheTopCommentOfAReply) {
    auto page = makePage("");
    page->setFloor(250, 4444);
    const NeiyeCommentList comments = {
        commentOf({{"id", "10"}}),
        commentOf({{"id", "11"}, {"children", Json::array({{{"id", "12"}, {"children", Json::array({{{"id", "4444"}}})}}})}}),
        commentOf({{"id", "4444"}})};
    // Id 4444 occurs twice: two levels below comment 11, and as a top comment at index 2. The
    // search goes down into replies and the first match wins, so the answer is 1, the row of the
    // top comment that contains it.
    EXPECT_EQ(page->floorFromArray(comments), 1);
    // Ids are collected depth first, a parent before its replies, and duplicates are kept: 11, 12
    // and 4444 come from one thread, and the last 4444 from the top comment.
    EXPECT_EQ(QVDetailViewController::discussIdsFromArray(comments),
              (std::vector<std::string>{"10", "11", "12", "4444", "4444"}));
    page->setFloor(1, 999);
    EXPECT_EQ(page->floorFromArray(comments), 0);  // not found: the first row
    // Floors count from 1: a lower one (as a link may carry) positions nothing.
    for (const std::int64_t none : {std::int64_t{0}, std::numeric_limits<std::int64_t>::min()}) {
        // The smallest 64-bit value is included because subtracting 1 from it would overflow. Both
        // values leave floor() at 0 and scroll nowhere.
        const auto plain = makePage("");
        plain->setFloor(none, 999);
        EXPECT_FALSE(plain->scrollToAssignCommentPosition()) << none;
        EXPECT_EQ(plain->floor(), 0) << none;
    }

    // Pages count from 0 and floors from 1, so the results match (floor - 1) / section rounded
    // down: 100 gives 99 / 100 = 0, 101 gives 100 / 100 = 1, and 45 with 20 per page gives 44 / 20
    // = 2.
    struct Case {
        std::int64_t floor;
        double section;
        std::int64_t page;
    } cases[] = {{250, 100, 2}, {1, 100, 0}, {100, 100, 0}, {101, 100, 1}, {45, 20, 2}};
    for (const auto& c : cases) EXPECT_EQ(QVDetailViewController::commentPageOfFloor(c.floor, c.section), c.page) << c.floor;
}

TEST_F(DetailCommentsTest, CountsGoOnTheButtonAndTheCommentTab) {
    auto page = livePage();
    page->rightCommentBtn = ui::Button::create({200, 5, 40, 30});
    // A missing count reads as 0 on the button, while the comment tab keeps its plain title, as
    // checked below.
    page->setSwitchBtnCommentBtnNumSmallSizeWithValue(std::nullopt, false);
    EXPECT_EQ(page->rightCommentBtn->titleForState(ui::ControlStates::Normal), std::optional<std::string>("0条评论"));
    // titleIndexInBtnV counts from 0 but getBtnIndex counts from 1, hence the + 1 wherever the
    // tab's button is fetched.
    const long commentTab = page->switchBtn->titleIndexInBtnV("评论");
    ASSERT_GE(commentTab, 0);
    EXPECT_FALSE(page->switchBtn->getBtnIndex(commentTab + 1)->attributedTitleForState(ui::ControlStates::Normal));

    // One call updates three places: the round button's title, the count kept in the comment tool,
    // and the tab's title, where the number directly follows the word.
    page->setSwitchBtnCommentBtnNumSmallSizeWithValue(std::string("128"), false);
    EXPECT_EQ(page->rightCommentBtn->titleForState(ui::ControlStates::Normal), std::optional<std::string>("128条评论"));
    EXPECT_EQ(page->commentTool->commentJijinNum, std::optional<std::string>("128"));
    const auto title = page->switchBtn->getBtnIndex(commentTab + 1)->attributedTitleForState(ui::ControlStates::Normal);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), "评论128");
    // Hidden by hand after the calls above, so it can only come back through delayed work they
    // left pending. That work has to run within 0.4 seconds.
    page->rightCommentBtn->setHidden(true);
    qvtest::advance(0.4);
    EXPECT_FALSE(page->rightCommentBtn->isHidden());
}

TEST_F(DetailCommentsTest, TheReloadSetsEmptyTextsAndFootersByOption) {
    auto page = livePage();
    auto& table = *page->pullV;
    // Comment requests go to a host that does not resolve here, and a failure sets its own empty
    // text whenever it arrives: let the ones the shown tabs started end and their reports run,
    // and keep the footers shown below from asking for more.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    table.setPullDelegate({});
    // Options 16 and 1024 are set up with commentLuxiangNum, option 2048 with commentJijinNum. A
    // count of 0 shows the empty text and hides the footer. With 5 comments under 2048 the footer
    // also waits for a room. The cases share one page, so what an earlier row sets stays in force
    // for later rows unless they overwrite it.
    struct Case {
        std::int64_t option;
        std::function<void(QVDetailViewController&)> setUp;
        const char* empty;  // "" none
        bool footerHidden;
    } cases[] = {
        {4, [](auto&) {}, "暂无集锦", false},
        {16, [](auto& p) { p.commentTool->commentLuxiangNum = "0"; p.commentTool->commentStateLuxiang = 16; }, "暂无评论！", true},
        {1024, [](auto& p) { p.commentTool->commentLuxiangNum = "5"; p.commentTool->commentStateLuxiang = 16; }, "", false},
        {2048, [](auto& p) { p.commentTool->commentJijinNum = "5"; p.selectRoom = Json(); }, "", true},
        {2048, [](auto& p) { p.commentTool->commentJijinNum = "5"; p.selectRoom = kThreeRooms[0]; }, "", false},
        {2048, [](auto& p) { p.commentTool->commentJijinNum = "0"; }, "暂无评论！", true},
    };
    for (const auto& c : cases) {
        // Clears the background and shows the footer again, so that what is read afterwards was
        // set by this reload and not left over from the previous row.
        table.setBackgroundView(nullptr);
        if (table.loadMoreView) table.loadMoreView->setHidden(false);
        page->currentOpention = c.option;
        c.setUp(*page);
        page->reloadTableViewData();
        qvtest::advance(0);
        // The empty text is looked up as a label directly inside the table's background view. No
        // background, or one without a label, gives the empty string, which the table uses for
        // none.
        std::string shown;
        if (const auto background = table.backgroundView()) {
            for (const auto& sub : background->subviews()) {
                if (const auto label = std::dynamic_pointer_cast<ui::Label>(sub)) shown = label->text();
            }
        }
        EXPECT_EQ(shown, c.empty) << c.option;
        if (table.loadMoreView) {
            EXPECT_EQ(table.loadMoreView->isHidden(), c.footerHidden) << c.option;
        }
    }
}

// The first part checks which configured banner a page picks, the second how a list of banner
// entries from the server is filtered and kept.
TEST_F(DetailCommentsTest, BannerSlotsFollowKindAndOption) {
    auto& config = AppConfig::sharedManager();
    config.bannerVideoNBANeiye = std::make_shared<KRTBannerItem>(KRTBannerItem{true, {}, "篮球视频内页", "http://ad/v-nba"});
    config.bannerVideoZuqiuNeiye = std::make_shared<KRTBannerItem>(KRTBannerItem{true, {}, "足球视频内页", "http://ad/v-zq"});
    config.bannerNewsNBANeiye = std::make_shared<KRTBannerItem>(KRTBannerItem{false, {}, "篮球新闻内页", "http://ad/n-nba"});
    config.bannerNewsZuqiuNeiye = std::make_shared<KRTBannerItem>(KRTBannerItem{true, {}, "足球新闻内页", "http://ad/n-zq"});
    // Having nba in the path picks the basketball banner, even below /quorvex/; otherwise the
    // football one is used. Kind 2 takes the news set, 0 and 1 the video set. For kind 0 the
    // option matters too: 4 and 16 have a banner, 8 and 2048 have none.
    struct Case {
        std::int32_t kind;
        std::int64_t option;
        const char* filename;
        std::optional<std::string> url;
    } cases[] = {{1, 2048, "/nba/a/v.htm", "http://ad/v-nba"}, {0, 4, "/quorvex/1.htm", "http://ad/v-zq"},
                 {0, 16, "/quorvex/nba/1.htm", "http://ad/v-nba"}, {2, 2048, "/zuqiu/a-b-c/n.htm", "http://ad/n-zq"},
                 {0, 8, "/quorvex/nba/1.htm", std::nullopt}, {0, 2048, "/quorvex/1.htm", std::nullopt}};
    for (const auto& c : cases) {
        auto page = makePage("");
        page->viewCtrlType = c.kind;
        page->currentOpention = c.option;
        page->filename = c.filename;
        EXPECT_EQ(page->bannerUrl(), c.url) << c.kind << " " << c.option;
    }
    // Entries without an address are dropped; an answer with none keeps the old entries.
    auto page = makePage("");
    page->viewCtrlType = QVDetailViewController::kNews;
    page->filename = "/zuqiu/a-b-c/n.htm";
    page->didGetBanner(Json::array({{{"id", "1"}, {"url", "http://web.qv.quorvex.test/a"}}, {{"id", "2"}, {"url", ""}}}));
    EXPECT_EQ(page->bannerRowCount(), 1);
    // The first answer left one row. An answer whose only entry lacks an address, and then an
    // empty one, must not clear it.
    page->didGetBanner(Json::array({{{"id", "3"}, {"url", ""}}}));
    page->didGetBanner(Json::array());
    EXPECT_EQ(page->bannerRowCount(), 1);
}

// Renders the text-live table and the comment tab once per theme. The pictures are checked for
// being written and not tiny; their pixels are not compared.
TEST_F(DetailCommentsTest, TextLiveAndCommentPagesRenderByDayAndNight) {
    auto& config = AppConfig::sharedManager();
    config.textLiveVersion = 2;
    for (const bool night : {false, true}) {
        // The theme is set before the page is created, so its views are built under it.
        ui::ThemeManager::sharedManager().setCurrentTheme(night ? "NIGHT" : "NORMAL");
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        page->neiyeUrl = server.origin() + "/m/ios/json/quorvex/2026/qv-77.htm";
        // Set before the tabs are built, unlike in livePage, whose page has no text live.
        page->isTextLive = true;
        window->addSubview(page->view());
        page->createSignalScrollVWithDic({{"match_id", 77}, {"title", "青山联 vs 白河队"}});
        // The closing time lies far in the future so that the guess does not expire as the real
        // date moves on.
        Json guess = {{"title", "下一个进球"}, {"status", "normal"}, {"terminaltime", "2099-01-01 00:00:00"},
                      {"items", Json::array({{{"id", "1"}, {"optName", "青山联"}, {"odds", "1.9"}},
                                             {{"id", "2"}, {"optName", "白河队"}, {"odds", "2.1"}}})}};
        // One entry of each shape: plain text, text with a link, and a guess. The guess travels as
        // JSON text inside a string field, hence the dump().
        for (const auto& line : {Json{{"live_text", "比赛开始！"}, {"user_chn", "主播"}, {"live_time", "2026-12-14 20:00:00"}},
                                 Json{{"live_text", "看进球回放"}, {"text_url", "http://web.qv.quorvex.test/v.htm"}, {"user_chn", "主播"}},
                                 Json{{"live_text", "竞猜"}, {"guess_data", guess.dump()}, {"sn_team_name", "竞猜"}}}) {
            // Inserting at the front puts the entry added last at the top, so the guess becomes
            // the first row.
            page->commentTool->commentLiveTextNBA.insert(page->commentTool->commentLiveTextNBA.begin(),
                                                        BaseObject::create<LiveTextElement>(line));
        }
        page->liveTextTable()->reloadData();
        page->view()->layoutIfNeeded();
        const auto path = qvtest::appHome() / (std::string("textlive-") + (night ? "night" : "day") + ".png");
        EXPECT_TRUE(ui::renderToPNG(window, path, 1));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);

        // The comment tab with hot and newest comments.
        page->commentTool->commentJijingHot = {commentOf({{"id", "9"}, {"content", "这球踢得漂亮"}, {"username", "青山老球迷"}})};
        page->commentTool->commentJijing = {commentOf({{"id", "1"}, {"content", "白河加油"}, {"username", "河边人"}})};
        const long commentTab = page->switchBtn->titleIndexInBtnV("评论");
        ASSERT_GE(commentTab, 0);
        // The bar counts its buttons from 1 and the scroll view its pages from 0, so the same tab
        // is commentTab + 1 here and commentTab in the next call.
        page->switchBtn->btnSelectOrigionAtIndex(commentTab + 1);
        page->setScrollViewContetnOffsetNoAnimationIndex(commentTab);
        page->scrollEndUpdateTable();
        page->pullV->reloadData();
        qvtest::advance(1);
        const auto comments = qvtest::appHome() / (std::string("comments-") + (night ? "night" : "day") + ".png");
        EXPECT_TRUE(ui::renderToPNG(window, comments, 1));
        // Keeping the pictures is optional. The directory has to exist already, since copy_file
        // does not create it and throws on failure; existing files are overwritten, so runs can be
        // repeated.
        if (const char* keep = std::getenv("QV_TEST_PNG_DIR")) {
            for (const auto& file : {path, comments}) {
                std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
        page->view()->removeFromSuperview();
    }
}

}  // namespace

namespace {

TEST_F(DetailCommentsTest, TheDelayedEndsOfThePullControlsToastWhatHappened) {
    auto page = loadedPage(QVDetailViewController::kNews, "/zuqiu/2026-12-13/n1.htm");
    window->addSubview(page->view());
    page->createSignalScrollVWithDic({{"title", "新闻"}});
    ASSERT_TRUE(page->pullV);
    // The flag is raised by hand so that finding it lowered afterwards shows that the delayed call
    // itself ended the loading state.
    page->pullV->setPullTableIsLoadingMore(true);
    page->delayToAlertNoMoreComment();
    EXPECT_FALSE(page->pullV->pullTableIsLoadingMore());
    EXPECT_EQ(detailtest::toastText(*page->view()), "已经没有更多的评论了");
    // Clears the first toast, so the next text read cannot be the one still on screen.
    ui::Toast::resetForTesting();
    page->pullV->setPullTableIsRefreshing(true);
    page->delayToHiddenPullRefresh();
    EXPECT_FALSE(page->pullV->pullTableIsRefreshing());
    EXPECT_EQ(detailtest::toastText(*page->view()), "点击显示评论");
    page->view()->removeFromSuperview();
}

// Simulates a real drag on a news page and checks both the movement during it and what opens at
// its end, with comments on and off.
TEST_F(DetailCommentsTest, APullToTheLeftOnANewStylePageAsksForTheComments) {
    struct Case {
        int disableComment;
        bool opened;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kNews, "/zuqiu/2026-12-13/n1.htm");
        page->matchID = "";
        page->resultDic = {{"disable_comment", c.disableComment}};
        // The page is the root of a navigation controller because the comment page is expected on
        // top of that stack.
        const auto nav = ui::NavigationController::create(page);
        window->setRootViewController(nav);
        page->createSignalScrollVWithDic({{"title", "新闻"}});
        window->layoutIfNeeded();
        const auto table = page->liveTextTable();
        ASSERT_TRUE(table);
        ASSERT_TRUE(page->scrollView->bounces());

        // A finger pulls the article to the left: the article stays where it is.
        const gfx::Rect frame = table->convertRectToView(table->bounds(), nullptr);
        // Starts 40 points from the right edge at mid height. Eight steps of 20 then move the
        // finger 160 points to the left.
        gfx::Point finger{frame.origin.x + frame.size.width - 40, frame.origin.y + frame.size.height / 2};
        const auto touch = window->touchDown(finger);
        for (int step = 0; step < 8; ++step) {
            finger.x -= 20;
            qvtest::advance(0.02);
            window->touchMove(touch, finger);
            EXPECT_EQ(table->contentOffset().x, 0) << c.disableComment;
            EXPECT_EQ(page->scrollView->contentOffset().x, 0) << c.disableComment;
        }
        // Bouncing was on before the touch and is switched off during the drag; this happens with
        // comments disabled as well.
        EXPECT_FALSE(page->scrollView->bounces()) << c.disableComment;
        // Lifting it opens the comment page; with comments off nothing opens.
        window->touchUp(touch);
        // Gives the opening page time to arrive before the top of the stack is read.
        qvtest::advance(1);
        EXPECT_EQ(std::dynamic_pointer_cast<KRTCommentViewController>(nav->topViewController()) != nullptr, c.opened)
            << c.disableComment;
        if (!c.opened) EXPECT_EQ(nav->topViewController(), page);
        // Takes the navigation controller off the shared window before the next case installs its
        // own.
        window->setRootViewController(nullptr);
    }
}

}  // namespace
