/*
 * Exercises the menus and buttons of a comment row on a live match page, from the tap to its
 * effect on the pasteboard, share service, speech, input bar or navigation stack. The fixture puts
 * one known comment in row 0 of section 1, and the tests open a menu either by selecting that row
 * or by passing a tap on a quoted reply to the cell's handler. Both menus go through the shared
 * menu controller and one handler stored on the page, so the menu opened last decides which
 * comment an action works on. Several services used here are shared objects, so their state has to
 * be set or waited for before it is checked.
 */
#include "account/QVUserViewController.h"
#include "comments/CommentTool.h"
#include "comments/IFlyMSCManager.h"
#include "comments/InputTextView.h"
#include "comments/NeiyeCommentObj.h"
#include "comments/QVCommentsTableViewCell.h"
#include "comments/QVCommentsView.h"
#include "comments/ReportViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/SpeechKit.h"
#include "platform/kits/ShareService.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/alert/MenuController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "tests/match/DetailPageFixture.h"
#include "tests/support/net/LoadHelpers.h"

#include <algorithm>
#include <functional>

namespace {

using detailtest::DetailPageTest;
using fnd::Json;

std::shared_ptr<NeiyeCommentObj> menuCommentOf(const Json& dic) { return BaseObject::create<NeiyeCommentObj>(dic); }

// Returns the titles in menu order, so tests can compare whole menus or pick an item by position.
std::vector<std::string> menuTitles() {
    std::vector<std::string> titles;
    for (const auto& item : ui::MenuController::sharedMenuController().menuItems()) titles.push_back(item.title);
    return titles;
}

// Looks through the whole event record, so it shows that an event was sent at some time, not how
// often or when.
bool recordedEvent(const std::string& id) {
    const auto events = kit::Analytics::shared().events();
    return std::any_of(events.begin(), events.end(), [&](const auto& event) { return event.eventId == id; });
}

// Builds the signed-in live page that the tests share and keeps its comment at hand for
// comparison.
class DetailCommentMenuTest : public DetailPageTest {
protected:
    // A live match page on a navigation stack, its comment tab showing one hot comment.
    std::shared_ptr<QVDetailViewController> commentPage() {
        // Replies are written by a signed-in user.
        detailtest::signInForComments();
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        page->matchID = "77";
        page->commentHostBase = server.origin();
        page->stitle = "青山联 vs 白河队";
        // The page is the root of the stack, so it stays the top controller until an action pushes
        // another one.
        nav = ui::NavigationController::create(page);
        window->setRootViewController(nav);
        page->createSignalScrollVWithDic({{"match_id", 77}, {"title", "青山联 vs 白河队"}});
        page->inputBox = InputTextView::create({0, 480, 320, 44});
        page->inputBox->setHidden(true);
        page->view()->addSubview(page->inputBox);
        // The userid "0" stands for no forum account, so the avatar rules tested below would fall
        // back to m_uid for this author.
        comment = menuCommentOf({{"id", "9"}, {"content", "这球踢得漂亮"}, {"username", "青山老球迷"}, {"userid", "0"}, {"m_uid", "m42"}});
        // The table receives this very object, which lets tests compare pointers to prove that an
        // action kept the tapped comment and not a copy.
        page->commentTool->commentJijingHot = {comment};
        page->currentOpention = 2048;
        // The reload and the layout pass come after the comment is in place, so that its row
        // exists when a test asks the table for the cell.
        page->pullV->reloadData();
        page->pullV->layoutIfNeeded();
        // The page shows in the window (the input bar's text view can take the keyboard).
        nav->view()->layoutIfNeeded();
        EXPECT_TRUE(page->view()->window() != nullptr);
        return page;
    }

    // A quoted reply inside the row, with the tap recogniser the row's handler receives.
    static std::pair<std::shared_ptr<QVCommentsView>, std::shared_ptr<ui::TapGestureRecognizer>> quotedReplyIn(
        QVCommentsTableViewCell& cell) {
        auto replyView = QVCommentsView::create({0, 0, 200, 40});
        replyView->commentsObj = menuCommentOf({{"id", "10"}, {"content", "同意楼上"}, {"username", "河边人"}});
        cell.contentView()->addSubview(replyView);
        // The cell's handler is given only the recogniser, so it must reach the quoted comment
        // through the view the recogniser is attached to. Without addGestureRecognizer there would
        // be no way from the tap to the reply.
        auto tap = ui::TapGestureRecognizer::create();
        replyView->addGestureRecognizer(tap);
        return {replyView, tap};
    }

public:
    using DetailPageTest::window;
    // Public, like the window above, because the checks in the case table reach these members
    // through a DetailCommentMenuTest reference from inside a derived test class, where protected
    // access would not compile.
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<NeiyeCommentObj> comment;
};

// Checks the full menu of a row and how its reading item changes title with the state of the
// speech manager.
TEST_F(DetailCommentMenuTest, ARowTapOpensTheSevenItemMenu) {
    auto page = commentPage();
    page->tableViewDidSelectRowAtIndexPath(*page->pullV, ui::IndexPath::forRow(0, 1));
    EXPECT_TRUE(ui::MenuController::sharedMenuController().isMenuVisible());
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"顶", "踩", "复制", "回复", "分享", "语音播放", "举报"}));

    // Position 5, counted from zero, is the reading item, the one whose title changes below.
    EXPECT_EQ(ui::MenuController::sharedMenuController().menuItems()[5].action, "commentItemSpeed:");
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "comment-row-menu.png"));

    // While reading aloud the item offers to stop; once the reading ends, to read again.
    const auto speech = IFlyMSCManager::sharedManager();
    speech->setupSpeech();
    // The text being read is not the tapped comment, which shows that the title depends on whether
    // anything is being read, not on whose comment it is.
    speech->onStartWithSpeedText("别的评论");
    fnd::RunLoop::main().runUntilIdle();
    // The row is selected again before each title check, because the title is chosen when the menu
    // opens.
    page->tableViewDidSelectRowAtIndexPath(*page->pullV, ui::IndexPath::forRow(0, 1));
    EXPECT_EQ(menuTitles()[5], "停止播放");
    // The reading ends with an error here, and the item still has to go back to offering playback.
    kit::SpeechSynthesizer::shared().finishSpeakingForTesting({10114, "网络超时"});
    fnd::RunLoop::main().runUntilIdle();
    page->tableViewDidSelectRowAtIndexPath(*page->pullV, ui::IndexPath::forRow(0, 1));
    EXPECT_EQ(menuTitles()[5], "语音播放");
}

// Runs each of the seven items against a new page: open the menu, tap the title, then check the
// event, the effect and that the menu is empty again.
TEST_F(DetailCommentMenuTest, EachMenuItemActsOnTheTappedComment) {
    struct Case {
        std::string title;
        std::string event;  // "" when the item sends none
        // Receives the fixture and the page as arguments, since the table is built before the page
        // of any case exists.
        std::function<void(DetailCommentMenuTest&, QVDetailViewController&)> check;
    };
    const std::vector<Case> cases = {
        {"复制", "neiye_comment_menu_copy",
         [](auto& test, auto&) {
             EXPECT_EQ(svc::Pasteboard::generalPasteboard().string(), std::optional<std::string>("这球踢得漂亮"));
             EXPECT_EQ(detailtest::toastText(*test.nav->view()), "复制成功");
         }},
        {"分享", "neiye_comment_menu_share",
         [](auto&, auto&) {
             // The menu item only brings up the choice of platforms. The share call is recorded
             // once a platform is picked, so the test picks one before counting.
             auto& service = kit::ShareService::shared();
             EXPECT_TRUE(service.isPlatformMenuShown());
             ASSERT_TRUE(service.selectPlatformForTesting(kit::kSharePlatformWeibo));
             EXPECT_EQ(service.shareCalls().size(), 1u);
         }},
        {"回复", "",
         [](auto& test, auto& page) {
             // The hint names the author of the tapped comment, and the pointer check below ties
             // the pending reply to that same object.
             EXPECT_EQ(page.inputBox->placeHolderLabel->text(), "对青山老球迷进行回复");
             EXPECT_TRUE(page.inputBox->textView->isFirstResponder());
             EXPECT_EQ(page.commentsMenuDidReplyComment, test.comment);
         }},
        {"举报", "",
         [](auto& test, auto& page) {
             const auto report = std::dynamic_pointer_cast<ReportViewController>(test.nav->topViewController());
             ASSERT_TRUE(report);
             EXPECT_EQ(report->reportComment(), test.comment);
             EXPECT_TRUE(page.isPushing);
         }},
        {"语音播放", "neiye_comment_menu_yuyin",
         [](auto&, auto&) {
             // Speech starts through the main run loop, so the loop is drained before the state
             // and the spoken text are read.
             fnd::RunLoop::main().runUntilIdle();
             EXPECT_TRUE(IFlyMSCManager::sharedManager()->currentSpeedState());
             EXPECT_EQ(kit::SpeechSynthesizer::shared().spokenTexts(), std::vector<std::string>{"这球踢得漂亮"});
         }},
        // The row's buttons were voted already, so the engine refuses without a request.
        {"顶", "neiye_comment_menu_ding",
         [](auto& test, auto&) { EXPECT_EQ(detailtest::toastText(*test.window), "请勿重复顶!"); }},
        {"踩", "neiye_comment_menu_cai",
         [](auto& test, auto&) { EXPECT_EQ(detailtest::toastText(*test.window), "请勿重复踩!"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The framework has already called SetUp once before the test body. This call repeats it
        // for each case with no TearDown in between, so SetUp has to bear being run several times
        // on one fixture.
        SetUp();
        auto page = commentPage();
        const auto cell = std::dynamic_pointer_cast<QVCommentsTableViewCell>(
            page->pullV->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1)));
        ASSERT_TRUE(cell);
        // Both buttons are marked as voted in every case, though only the up and down items depend
        // on it. This must happen before the menu item is tapped, or those two would not be
        // refused as repeats.
        cell->supportButton->setSelected(true);
        cell->treadButton->setSelected(true);
        page->tableViewDidSelectRowAtIndexPath(*page->pullV, ui::IndexPath::forRow(0, 1));
        ASSERT_TRUE(ui::MenuController::sharedMenuController().tapItemWithTitle(c.title));
        // An empty event only skips the check; it does not prove that nothing was sent.
        if (!c.event.empty()) {
            EXPECT_TRUE(recordedEvent(c.event));
        }
        c.check(*this, *page);
        EXPECT_TRUE(ui::MenuController::sharedMenuController().menuItems().empty());
        // Loads started by this case must end before the next one replaces the page and the server
        // state.
        ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << c.title;
    }
}

// With the text live option selected, the same row tap must neither show a menu nor leave a
// handler on the page.
TEST_F(DetailCommentMenuTest, TextLiveRowsOpenNoMenu) {
    auto page = commentPage();
    page->currentOpention = CommentTool::kOptionTextLive;
    page->tableViewDidSelectRowAtIndexPath(*page->pullV, ui::IndexPath::forRow(0, 1));
    EXPECT_FALSE(ui::MenuController::sharedMenuController().isMenuVisible());
    EXPECT_FALSE(page->commentsMenuDidSelectBlock);
}

// Checks how the address of the loaded data is turned into the public page address for sharing.
TEST_F(DetailCommentMenuTest, TheSharedAddressFollowsThePageKind) {
    auto page = commentPage();
    // The addresses in the table end in this extension, and the shared form ends in htm instead.
    AppConfig::sharedManager().urlHtm = "json";
    struct Case {
        std::int32_t kind;
        std::string address;
        std::string shared;
    };
    // News swaps the "/ios/" part for "/web/", so /ios/news/5.json becomes /web/news/5.htm. A live
    // page drops "/m/ios" altogether, so /m/ios/quorvex/77.json becomes /quorvex/77.htm.
    const std::vector<Case> cases = {
        {QVDetailViewController::kNews, "http://www.qv.quorvex.test/ios/news/5.json", "http://www.qv.quorvex.test/web/news/5.htm"},
        {QVDetailViewController::kLive, "http://www.qv.quorvex.test/m/ios/quorvex/77.json", "http://www.qv.quorvex.test/quorvex/77.htm"},
        {QVDetailViewController::kVideo, "", ""},
    };
    for (const auto& c : cases) {
        page->viewCtrlType = c.kind;
        page->shareCurrentURL = c.address;
        EXPECT_EQ(page->commentShareURL(), c.shared) << c.address;
    }
    // The configuration is shared by the whole process, so the setting is put back before other
    // tests run.
    AppConfig::sharedManager().urlHtm = "";
}

// Checks which account an avatar tap opens, and that the M245 setting keeps the page from opening
// at all.
TEST_F(DetailCommentMenuTest, TheAvatarOpensTheUserCentreOfTheForumOrMobileUser) {
    struct Case {
        Json dic;
        bool m245;
        std::string userId;  // "" when no page opens
        std::string platform;
    };
    // A userid other than "0" wins and opens the forum user, so 1207 is chosen although m42 is
    // present. With "0" or no userid the m_uid is used on the mobile platform.
    const std::vector<Case> cases = {
        {{{"userid", "1207"}, {"m_uid", "m42"}}, false, "1207", "bbs"},
        {{{"userid", "0"}, {"m_uid", "m42"}}, false, "m42", "mobile"},
        {{{"m_uid", "m43"}}, false, "m43", "mobile"},
        {{{"userid", "1207"}}, true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dic.dump());
        auto page = commentPage();
        // Set anew for every case after the page is built, so the value in force at the tap is the
        // one from the table.
        AppConfig::sharedManager().urlIsM245 = c.m245;
        const auto cell = std::dynamic_pointer_cast<QVCommentsTableViewCell>(
            page->tableViewCellForRowAtIndexPath(*page->pullV, ui::IndexPath::forRow(0, 1)));
        ASSERT_TRUE(cell && cell->iconTapBlock);
        // The block gets a comment made from the case, so the result depends on its argument and
        // not on the comment shown in the row.
        cell->iconTapBlock(menuCommentOf(c.dic));
        const auto centre = std::dynamic_pointer_cast<QVUserViewController>(nav->topViewController());
        // When nothing is pushed the top controller is still the match page, and the cast to the
        // user centre gives null.
        if (c.userId.empty()) {
            EXPECT_FALSE(centre);
            continue;
        }
        ASSERT_TRUE(centre);
        EXPECT_EQ(centre->userId(), c.userId);
        EXPECT_EQ(centre->platform(), c.platform);
        EXPECT_FALSE(centre->isOwner());
        EXPECT_TRUE(page->isPushing);
    }
}

// The button in the row has to lead to the same state as the reply item of the menu: the bar ready
// for typing and the comment remembered.
TEST_F(DetailCommentMenuTest, TheReplyButtonStartsAReply) {
    auto page = commentPage();
    const auto cell = std::dynamic_pointer_cast<QVCommentsTableViewCell>(
        page->tableViewCellForRowAtIndexPath(*page->pullV, ui::IndexPath::forRow(0, 1)));
    ASSERT_TRUE(cell && cell->replyTouchBlock);
    // The input bar was hidden by the fixture, so its being visible afterwards is the work of this
    // block.
    cell->replyTouchBlock(comment);
    // The bar shows, follows the keyboard and takes it, naming whom the reply answers.
    EXPECT_FALSE(page->inputBox->isHidden());
    EXPECT_TRUE(page->inputBox->followsKeyboard());
    EXPECT_TRUE(page->inputBox->textView->isFirstResponder());
    EXPECT_EQ(page->inputBox->placeHolderLabel->text(), "对青山老球迷进行回复");
    EXPECT_EQ(page->commentsMenuDidReplyComment, comment);
}

// Checks that the menu of a quoted reply acts on that reply, even though it is opened through the
// cell of the comment around it.
TEST_F(DetailCommentMenuTest, ANestedReplyOpensTheShortMenuOnTheReply) {
    auto page = commentPage();
    const auto cell = std::dynamic_pointer_cast<QVCommentsTableViewCell>(
        page->tableViewCellForRowAtIndexPath(*page->pullV, ui::IndexPath::forRow(0, 1)));
    ASSERT_TRUE(cell && cell->qvNewsTapViews);
    const auto [replyView, tap] = quotedReplyIn(*cell);
    cell->qvNewsTapViews(*tap);
    // The short menu has no up or down item and puts sharing before replying, so positions in it
    // differ from those in the row menu.
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"复制", "分享", "回复", "语音播放", "举报"}));
    ASSERT_TRUE(ui::MenuController::sharedMenuController().tapItemWithTitle("复制"));
    EXPECT_EQ(svc::Pasteboard::generalPasteboard().string(), std::optional<std::string>("同意楼上"));
    EXPECT_TRUE(ui::MenuController::sharedMenuController().menuItems().empty());

    // Up and down only close the short menu.
    cell->qvNewsTapViews(*tap);
    // The handler is called directly because the short menu has no item that would send this
    // choice. The unselected button below shows that no vote reached the row.
    page->commentsMenuDidSelectBlock(6);
    EXPECT_TRUE(ui::MenuController::sharedMenuController().menuItems().empty());
    EXPECT_FALSE(cell->treadButton->isSelected());

    // A reply from it answers the quoted reply, not the row's comment.
    cell->qvNewsTapViews(*tap);
    // The menu is opened again before each choice, since a choice empties the items and there
    // would be nothing left to tap.
    ASSERT_TRUE(ui::MenuController::sharedMenuController().tapItemWithTitle("回复"));
    EXPECT_EQ(page->commentsMenuDidReplyComment, replyView->commentsObj);
    EXPECT_EQ(page->inputBox->placeHolderLabel->text(), "对河边人进行回复");

    // Sharing from it draws the whole row.
    cell->qvNewsTapViews(*tap);
    ASSERT_TRUE(ui::MenuController::sharedMenuController().tapItemWithTitle("分享"));
    EXPECT_TRUE(kit::ShareService::shared().isPlatformMenuShown());
}

// Checks both orders, a reply menu after a row menu and the reverse, as the two share one handler
// on the page.
TEST_F(DetailCommentMenuTest, EachMenuReplacesTheHandlerOfTheOneBefore) {
    auto page = commentPage();
    const auto cell = std::dynamic_pointer_cast<QVCommentsTableViewCell>(
        page->tableViewCellForRowAtIndexPath(*page->pullV, ui::IndexPath::forRow(0, 1)));
    ASSERT_TRUE(cell && cell->qvNewsTapViews);
    const auto [replyView, tap] = quotedReplyIn(*cell);

    page->tableViewDidSelectRowAtIndexPath(*page->pullV, ui::IndexPath::forRow(0, 1));
    cell->qvNewsTapViews(*tap);
    // The copy action carries no comment of its own, so the text that lands on the pasteboard
    // shows whose handler is installed.
    page->commentItemCopy();
    EXPECT_EQ(svc::Pasteboard::generalPasteboard().string(), std::optional<std::string>("同意楼上"));
    // Choosing keeps the handler until the next menu.
    ASSERT_TRUE(page->commentsMenuDidSelectBlock);
    // Opening the row menu must replace the kept reply handler; otherwise the next copy would give
    // the reply's text again.
    page->tableViewDidSelectRowAtIndexPath(*page->pullV, ui::IndexPath::forRow(0, 1));
    page->commentItemCopy();
    EXPECT_EQ(svc::Pasteboard::generalPasteboard().string(), std::optional<std::string>("这球踢得漂亮"));
}

}  // namespace
