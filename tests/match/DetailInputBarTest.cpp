/*
 * Checks how the match page shows, places and empties its comment input bar, when it pauses inline
 * videos, and what it posts to the comment host. One fixture hangs a bar, a tab strip and a table
 * on a loaded page by hand, so layout can be read directly. The other puts the page in a
 * navigation stack and lets it build its own bar, so a send can be followed from typed text to
 * form fields, answer, toast and bar state. Config, cookies and the server's request log outlive a
 * single case, so tests clear them or compare with a count taken beforehand.
 */
#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "comments/InputTextView.h"
#include "match/KRTMelangeMaster.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "tests/match/DetailPageFixture.h"
#include "ui/DWBtnSelectView.h"
#include "ui/PopupMenuView.h"
#include "video/InCellVideoPlayerView.h"

namespace {

using detailtest::DetailPageTest;

// The page's switchBtn, pullV and inputBox are assigned directly, so each test controls the
// starting frames and does not depend on the page's own way of building them.
class DetailInputBarTest : public DetailPageTest {
protected:
    // A 320 × 480 page whose one tab has the title given, with an input bar at its shown place.
    std::shared_ptr<QVDetailViewController> barPage(const std::string& title) {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        page->matchID = "77";
        page->view()->setFrame({0, 0, 320, 480});
        page->switchBtn = DWBtnSelectView::create({0, 0, 320, 36});
        // The tab's title is what the cases vary: the same page keeps or drops its bar depending
        // on which title is selected.
        page->switchBtn->btnNameDataWithArr({title});
        page->switchBtn->btnSelectOrigionAtIndex(1);
        // The height of 300 matches none of the heights expected later (400 or 444), so a table
        // left untouched by the layout would show up as a failure.
        page->pullV = PullTableView::create({0, 36, 320, 300});
        // The bar's top edge is 480 - 44 = 436, flush with the bottom of the page.
        page->inputBox = InputTextView::create({0, 480 - 44, 320, 44});
        page->view()->addSubview(page->inputBox);
        return page;
    }
};

TEST_F(DetailInputBarTest, AStripOnScreenTakesTheBarsPlaceOnEveryTab) {
    // With the bar shown the table gets 480 - 44 - 36 = 400 pt, and without it 480 - 36 = 444. A
    // strip adds a bottom inset of 110 so the last rows can scroll clear of it, and moves the
    // bar's top to 480, just below the page.
    struct Case {
        const char* title;
        bool strip;
        bool barShown;
        bool followsKeyboard;
        double barTop;
        double tableHeight;
        double inset;
    } cases[] = {
        {"评论", false, true, true, 480 - 44, 480 - 44 - 36, 0},
        {"新闻", false, true, true, 480 - 44, 480 - 44 - 36, 0},
        {"数据", false, false, false, 480 - 44, 480 - 36, 0},
        // With the strip rolling the bar slides down out of sight and lets go of the keyboard.
        {"评论", true, false, false, 480, 480 - 36, 110},
        {"数据", true, false, false, 480, 480 - 36, 110},
    };
    for (const auto& c : cases) {
        // The label joins title and strip flag, because the same title appears in rows with and
        // without the strip.
        const auto label = ::testing::Message() << c.title << (c.strip ? " with strip" : "");
        auto page = barPage(c.title);
        // Called only for its effect: the first use creates the strip that the layout then has to
        // make room for.
        if (c.strip) page->lazyMelangeMaster();
        // Following is switched on first so that the strip row for 评论 sees a real change from true
        // to false. The 数据 rows start with it off, and there the check is that the layout does not
        // switch it on.
        page->inputBox->addNotifition();
        if (c.title == std::string("数据")) page->inputBox->removeNotifition();
        page->scrollEndUpdateTable();
        // The new places are reached by animation, so time runs past its end before any frame is
        // read.
        qvtest::advance(0.4);
        EXPECT_EQ(!page->inputBox->isHidden(), c.barShown) << label;
        EXPECT_EQ(page->inputBox->followsKeyboard(), c.followsKeyboard) << label;
        EXPECT_EQ(page->inputBox->frame().origin.y, c.barTop) << label;
        EXPECT_EQ(page->pullV->frame().size.height, c.tableHeight) << label;
        EXPECT_EQ(page->pullV->contentInset().bottom, c.inset) << label;
        // Each pass builds a new page, so this one's timer is stopped before the next begins.
        page->stopUpdateTimer();
    }
}

TEST_F(DetailInputBarTest, TheReplyItemShowsTheBarAndFollowsTheKeyboard) {
    auto page = barPage("评论");
    // Hiding the bar first makes the later check meaningful, since barPage leaves it visible.
    page->inputBox->setHidden(true);
    page->commentItemReply();
    EXPECT_FALSE(page->inputBox->isHidden());
    EXPECT_TRUE(page->inputBox->followsKeyboard());
}

TEST_F(DetailInputBarTest, TheBarLetsGoOfTheKeyboardAndTheMenuGoesWhenThePageGoes) {
    auto page = barPage("评论");
    page->inputBox->addNotifition();
    page->popView = PopupMenuView::create(gfx::Rect{0, 0, 100, 100});
    // The menu is held weakly so that the test does not keep alive the object whose release it
    // checks.
    const std::weak_ptr<PopupMenuView> menu = page->popView;
    // The bar is held strongly for the opposite reason: it has to outlive the page so its keyboard
    // state can still be read.
    const auto bar = page->inputBox;
    const std::weak_ptr<QVDetailViewController> weakPage = page;
    page.reset();
    // Resetting drops only the test's own reference. Work still queued may hold the page a little
    // longer, so the test waits for it to expire instead of checking at once.
    qvtest::runUntil([&] { return weakPage.expired(); });
    ASSERT_TRUE(weakPage.expired());
    EXPECT_FALSE(bar->followsKeyboard());
    EXPECT_TRUE(menu.expired());
}

TEST_F(DetailInputBarTest, TheBarsParts) {
    auto bar = InputTextView::create({0, 100, 320, 44});
    ASSERT_TRUE(bar->textView && bar->placeHolderLabel && bar->voiceButton && bar->publishButton);
    // The placeholder sits inside the text view, so it moves and resizes along with it.
    EXPECT_EQ(bar->placeHolderLabel->superview(), bar->textView);
    bar->textView->setText("好球");
    EXPECT_EQ(bar->typedText(), "好球");
    // Back to the bottom of its superview, one bar high.
    auto holder = ui::View::create({0, 0, 320, 480});
    // The bar needs a superview before the reset, because its resting place is worked out from the
    // superview's height: 480 - 44 = 436.
    holder->addSubview(bar);
    // Both the top and the height are wrong on purpose, so the reset has to restore the two of
    // them.
    bar->setFrame({0, 200, 320, 80});
    bar->resetInputTextFrame(0.25);
    // The wait is slightly longer than the 0.25 s animation, so the frame compared is the final
    // one.
    qvtest::advance(0.3);
    EXPECT_EQ(bar->frame(), (gfx::Rect{0, 436, 320, 44}));
}

TEST_F(DetailInputBarTest, TheEditMenuAndTheGesturesAskThePage) {
    auto page = barPage("评论");
    // The names are selector strings, so the trailing colon is part of what is matched.
    for (const char* action : {"commentItemTop:", "commentItemCopy:", "commentItemShare:", "commentItemStamp:",
                               "commentItemSpeed:", "commentItemReply:", "commentItemReport:"}) {
        EXPECT_TRUE(page->canPerformAction(action)) << action;
    }
    // The plain system action is refused although commentItemCopy: is accepted, so the page has to
    // compare whole names. A looser match would let system items into the comment menu.
    EXPECT_FALSE(page->canPerformAction("copy:"));
    auto first = ui::TapGestureRecognizer::create();
    auto second = ui::TapGestureRecognizer::create();
    EXPECT_TRUE(page->responds(ui::GestureRecognizerDelegate::Op::GestureRecognizerShouldBegin));
    EXPECT_TRUE(page->gestureRecognizerShouldBegin(*first));
    EXPECT_TRUE(page->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*first, *second));
}

TEST_F(DetailInputBarTest, ThePlayerPausesWhenTheTableScrollsItOutOfSight) {
    auto page = barPage("评论");
    auto table = PullTableView::create({0, 36, 320, 400});
    // The content is far taller than the 400 pt table, so every offset in the cases is within the
    // scroll range.
    table->setContentSize({320, 2000});
    // The player sits 500 to 660 pt down the table's content.
    auto row = ui::View::create({0, 450, 320, 300});
    table->addSubview(row);
    // The table shows 400 pt from the offset down. At 99 it ends at 499, just above the player; at
    // 101 it ends at 501 and one point of the player shows. At 600 the last 60 pt are still
    // visible, and at 661 the player has passed the top edge.
    struct Case {
        double offset;
        bool plays;
    } cases[] = {{0, false}, {99, false}, {101, true}, {600, true}, {661, false}};
    for (const auto& c : cases) {
        // Each case needs a fresh player: scrolling only pauses, so one paused at offset 0 could
        // not be seen playing at 101.
        page->player = InCellVideoPlayerView::create({0, 50, 320, 160});
        row->addSubview(page->player);
        page->player->setVideoURL("http://video.qv.quorvex.test/ad.mp4");
        table->setContentOffset({0, c.offset});
        // The callback is called by hand after the offset is set, so the page computes visibility
        // from the table's current state.
        page->scrollViewDidScroll(*table);
        EXPECT_EQ(page->player->isPlaying(), c.plays) << c.offset;
        page->player->removeFromSuperview();
    }
    // A paused player stays paused, and no player is nothing.
    page->player->pausePlay();
    // With no player set, the scroll callback must return without using the pointer; reaching the
    // end of the test is the check.
    page->player.reset();
    page->scrollViewDidScroll(*table);
}

TEST_F(DetailInputBarTest, AVideoBannerRowPausesWhenItLeavesTheScreen) {
    auto& config = AppConfig::sharedManager();
    config.bannerNewsZuqiuNeiye = std::make_shared<KRTBannerItem>();
    KRTBannerContent video;
    video.videoUrl = "http://video.qv.quorvex.test/ad.mp4";
    // Only the second entry has a video address, so row 0 and row 1 differ in just that respect.
    config.bannerNewsZuqiuNeiye->content = {KRTBannerContent{}, video};
    // Pausing takes both the right option and a row whose banner has a video: 8 with row 1
    // qualifies, row 0 has no video, and 2048 fails on the option although the row is the same.
    struct Case {
        std::int64_t option;
        long row;
        bool paused;
    } cases[] = {{8, 1, true}, {8, 0, false}, {2048, 1, false}};
    for (const auto& c : cases) {
        auto page = barPage("新闻");
        page->currentOpention = c.option;
        auto cell = QVInformationCommonTableViewCell::create();
        cell->player = InCellVideoPlayerView::create({0, 0, 180, 100});
        cell->contentView()->addSubview(cell->player);
        cell->player->setVideoURL(video.videoUrl);
        // A separate reference is kept because pausing clears cell->player, and the state of the
        // player itself is still to be read.
        const auto player = cell->player;
        page->tableViewDidEndDisplayingCellForRowAtIndexPath(*page->pullV, *cell, ui::IndexPath::forRow(c.row, 0));
        EXPECT_EQ(!player->isPlaying(), c.paused) << c.option << " row " << c.row;
        // A paused player leaves the row.
        EXPECT_EQ(cell->player == nullptr, c.paused) << c.option << " row " << c.row;
    }
    // The config is a shared object, so the banner is removed again to keep it out of later tests.
    config.bannerNewsZuqiuNeiye.reset();
}

}  // namespace

// ---- Writing comments ----

#include "comments/CommentPostFields.h"
#include "comments/CommentTool.h"
#include "comments/KRTCommentViewController.h"
#include "comments/KRTInputTextView.h"
#include "account/QVLoginOpenID.h"
#include "account/UserLoginViewController.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/comments/CommentTestSupport.h"
#include "ui/PopItem.h"

#include <filesystem>
#include <fstream>

namespace {

using Json = fnd::Json;

// Keeps the page inside a navigation controller because toasts are looked up in its view and the
// login and comment pages are found on its stack.
class DetailWritingTest : public DetailPageTest {
protected:
    // A live match page in a navigation stack with its input bar, the comment host on the loopback server.
    std::shared_ptr<QVDetailViewController> writingPage(std::int32_t kind = QVDetailViewController::kLive,
                                                        const std::string& matchId = "77") {
        auto page = loadedPage(kind, "/quorvex/2026/qv-77.htm");
        page->matchID = matchId;
        page->view()->setFrame({0, 0, 320, 480});
        page->currentOpention = CommentTool::kOptionComment;
        // This name comes back as the form's "file" field, which ties a post to its page.
        page->commentTool->setCommentFilenameJijin("quorvex-77");
        nav = ui::NavigationController::create(page);
        window->setRootViewController(nav);
        // The bar is created last, once the kind, match id and option are in place. A news page
        // with match id "0" gets a KRTInputTextView from this call.
        page->creatInputCommentBox();
        return page;
    }
    // The answer is turned into text first and captured by value, since the route runs after this
    // function has returned. Calling it again replaces the earlier answer.
    void answerPosts(const Json& answer) {
        const std::string text = answer.dump();
        server.route("POST", "/mobile/post.php", [text](const auto&) { return qvtest::Reply::json(text); });
    }
    // Counts the posts of the whole test, not of one page, so loops compare it with a value read
    // before the tap.
    std::size_t postCount() const {
        std::size_t count = 0;
        for (const auto& path : paths()) count += path == "/mobile/post.php";
        return count;
    }
    std::string postField(const std::string& name) const {
        const auto request = server.lastRequest("/mobile/post.php");
        if (!request) return "<none>";
        const auto found = request->params.find(name);
        return found == request->params.end() ? "<absent>" : found->second;
    }
    static void setSalt(const std::string& salt) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything reads it.
        std::ofstream(fnd::AppFolders::library() / "service-keys.json", std::ios::trunc)
            << Json{{"commentPostSalt", salt}}.dump();
    }
    static std::shared_ptr<NeiyeCommentObj> comment(const std::string& id, const std::string& name) {
        return BaseObject::create<NeiyeCommentObj>(Json{{"id", id}, {"username", name}, {"content", "好传球"}});
    }
    std::string toast() const { return detailtest::toastText(*nav->view()); }

    // Built from the server, which belongs to the base class and therefore exists before it and is
    // destroyed after it.
    commenttest::SiteRouting routing{server};
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(DetailWritingTest, TheSendGuardsComeInOrder) {
    // Each row breaks one guard while the earlier ones pass. The first row also has empty text and
    // no login, so its toast shows that the room check runs before both.
    struct Case {
        const char* name;
        bool twoRoomsNoneChosen;
        const char* text;
        bool signedIn;
        bool sending;
        const char* toast;
        bool loginPage;
        bool posted;
    } cases[] = {
        {"rooms before all", true, "", false, false, "请选择房间", false, false},
        {"empty text", false, "", true, false, "你还未输入评论内容\n不能发表空评论", false, false},
        {"signed out", false, "好球", false, false, "", true, false},
        {"in progress", false, "好球", true, true, "评论正在发送中...", false, false},
        {"one space is text", false, " ", true, false, "", false, true},
    };
    for (const auto& c : cases) {
        // The login is kept in cookies, so those from an earlier row are removed or the signed-out
        // row would post.
        for (const auto& cookie : fnd::CookieStore::shared().cookies()) fnd::CookieStore::shared().deleteCookie(cookie);
        if (c.signedIn) detailtest::signInForComments();
        answerPosts({{"status", "success"}, {"info", ""}, {"id", "9"}});
        auto page = writingPage();
        // Two rooms are listed but selectRoom stays unset, which is what makes the page ask for a
        // choice.
        if (c.twoRoomsNoneChosen) page->rooms = Json::array({{{"id", 1}}, {{"id", 2}}});
        page->commentSending = c.sending;
        page->inputBox->textView->setText(c.text);
        const std::size_t before = postCount();
        page->btnSendCommentEvent(page->inputBox->publishButton);
        // Waiting for the count and the flag together means the post has both arrived and been
        // answered before the page is replaced.
        if (c.posted) EXPECT_TRUE(qvtest::runUntil([&] { return postCount() > before && !page->commentSending; })) << c.name;
        EXPECT_EQ(postCount() > before, c.posted) << c.name;
        if (*c.toast) EXPECT_EQ(toast(), c.toast) << c.name;
        const bool login = std::dynamic_pointer_cast<UserLoginViewController>(nav->topViewController()) != nullptr;
        EXPECT_EQ(login, c.loginPage) << c.name;
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    }
}

TEST_F(DetailWritingTest, ReturnAndTheButtonShareOneGuard) {
    detailtest::signInForComments();
    // The handler writes to this local by reference, so the test waits for the post to finish
    // before it returns.
    bool answer = false;
    server.route("POST", "/mobile/post.php", [&answer](const auto&) {
        answer = true;
        return qvtest::Reply::json(R"({"status":"success","info":"发表成功","id":"9"})");
    });
    auto page = writingPage(QVDetailViewController::kNews, "0");
    // The page goes into the window because the text view has to become first responder further
    // down.
    window->addSubview(page->view());
    auto bar = std::dynamic_pointer_cast<KRTInputTextView>(page->inputBox);
    ASSERT_TRUE(bar);
    bar->textView->setText("好球");
    page->btnSendCommentEvent(bar->sendButton);
    EXPECT_TRUE(bar->sendButton->isSelected());
    // Return while the button's post is on its way sends nothing more.
    ASSERT_TRUE(bar->textView->becomeFirstResponder());
    // False tells the text view not to insert a line break; on this bar Return is a send, and it
    // meets the same in-progress guard as the button.
    EXPECT_FALSE(bar->textView->pressReturn());
    EXPECT_EQ(toast(), "评论正在发送中...");
    EXPECT_TRUE(qvtest::runUntil([&] { return !page->commentSending; }));
    EXPECT_TRUE(answer);
    EXPECT_EQ(postCount(), 1u);
    EXPECT_FALSE(bar->sendButton->isSelected());
}

TEST_F(DetailWritingTest, TheFormCarriesTheTextAsTypedAndASignature) {
    detailtest::signInForComments();
    setSalt("qv7k2m9x4p1z");
    // With the salt fixed, the key depends only on the time passed in, so one known pair pins the
    // whole calculation.
    EXPECT_EQ(commentPostKey(1700000000), "8749676cafec8d91e2baffaf0072eeb0");
    answerPosts({{"status", "success"}, {"info", "发表成功"}, {"id", "9"}});
    // These texts hold characters with a meaning in form encoding: & separates fields, + can stand
    // for a space and % starts an escape. Left unescaped, "a&b=c+d%" would arrive cut at "a".
    for (const char* text : {"好 球", "a&b=c+d%", "100%", "第一行\n第二行"}) {
        auto page = writingPage();
        page->selectRoom = {{"id", 3}, {"name", "江东流星球迷房"}};
        page->inputBox->textView->setText(text);
        page->btnSendCommentEvent(page->inputBox->publishButton);
        // Waiting for the content as well as the flag avoids reading the previous text's request,
        // since postField returns the latest one.
        ASSERT_TRUE(qvtest::runUntil([&] { return !page->commentSending && postField("content") == text; })) << text;
        EXPECT_EQ(postField("file"), "quorvex-77");
        EXPECT_EQ(postField("userinfo"), "来自IOS苹果客户端");
        EXPECT_EQ(postField("parentid"), "");
        EXPECT_EQ(postField("room_id"), "3");
        EXPECT_EQ(postField("openid"), "");
        EXPECT_EQ(postField("appname"), "quorvex");
        // The key is recomputed from the time that was posted, so the check does not depend on the
        // clock.
        EXPECT_EQ(postField("key"), commentPostKey(std::stoll(postField("t"))));
        EXPECT_EQ(postField("key").size(), 32u);
    }
    // With the open id of an outside login the post is not signed.
    setQVLoginOpenID("9F3B2C7A");
    auto page = writingPage();
    page->inputBox->textView->setText("好球");
    // A null sender is accepted, so sending must not rely on the button being there.
    page->btnSendCommentEvent(nullptr);
    ASSERT_TRUE(qvtest::runUntil([&] { return !page->commentSending && postField("openid") == "9F3B2C7A"; }));
    EXPECT_EQ(postField("key"), "");
    // The open id is global; left set, it would leave later posts unsigned.
    setQVLoginOpenID(std::nullopt);
}

TEST_F(DetailWritingTest, TheAnswersOfTheCommentHost) {
    // Success clears the text and the reply target, while refusal keeps both for another try. A
    // room change is obeyed even on refusal, but only if the room is in the list: "2" is found,
    // and "7" leaves room 1 selected.
    struct Case {
        const char* name;
        Json answer;  // null: the host is not reached
        bool reply;
        const char* toast;
        bool textKept;
        bool replyKept;
        std::int64_t room;
    } cases[] = {
        {"new comment", {{"status", "success"}, {"info", "发表成功"}, {"id", "9"}}, false, "发表成功", false, false, 1},
        {"reply", {{"status", "success"}, {"info", "回复成功"}, {"id", "9"}}, true, "回复成功", false, false, 1},
        // A refused or failed reply keeps its target, so that sending again answers the same comment.
        {"refused reply", {{"status", "fail"}, {"info", "太快了"}}, true, "太快了", true, true, 1},
        {"refused without info", {{"status", "fail"}}, true, "评论发送请求失败", true, true, 1},
        {"moved even when refused", {{"status", "fail"}, {"info", "已换房"}, {"act", "change_room"}, {"room_id", "2"}},
         false, "已换房", true, false, 2},
        {"no such room", {{"status", "fail"}, {"info", "已换房"}, {"act", "change_room"}, {"room_id", "7"}}, false,
         "已换房", true, false, 1},
    };
    detailtest::signInForComments();
    for (const auto& c : cases) {
        answerPosts(c.answer);
        auto page = writingPage();
        // One id is a number and the other a string, so the room lookup has to treat 2 and "2" as
        // the same room.
        page->rooms = Json::array({{{"id", 1}, {"name", "一号房"}}, {{"id", "2"}, {"name", "二号房"}}});
        page->selectRoom = page->rooms[0];
        const auto answered = comment("41", "青山老球迷");
        if (c.reply) page->replyToComment(answered);
        page->inputBox->textView->setText("说得对");
        const std::size_t before = postCount();
        page->btnSendCommentEvent(page->inputBox->publishButton);
        ASSERT_TRUE(qvtest::runUntil([&] { return postCount() > before && !page->commentSending; })) << c.name;
        EXPECT_EQ(postField("parentid"), c.reply ? "41" : "") << c.name;
        EXPECT_EQ(toast(), c.toast) << c.name;
        EXPECT_EQ(page->inputBox->typedText(), c.textKept ? "说得对" : "") << c.name;
        if (!c.textKept) EXPECT_EQ(page->inputBox->placeHolderLabel->text(), "发表评论") << c.name;
        EXPECT_EQ(page->commentsMenuDidReplyComment != nullptr, c.replyKept) << c.name;
        EXPECT_EQ(fnd::jsonInteger(page->selectRoom.value("id", Json())), c.room) << c.name;
        // After a successful reply the page adds it to the answered comment itself, so it can show
        // without a reload. The list is optional, and an absent one counts as empty here.
        if (c.reply && !c.replyKept) EXPECT_EQ(answered->commentChildlist.value_or(NeiyeCommentList{}).size(), 1u);
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    }
}

TEST_F(DetailWritingTest, AnEditEndingEmptyDropsTheReplyTarget) {
    detailtest::signInForComments();
    auto page = writingPage();
    window->addSubview(page->view());
    page->replyToComment(comment("41", "青山老球迷"));
    ASSERT_TRUE(page->inputBox->textView->isFirstResponder());
    // Ending the edit with nothing typed counts as giving up the reply. Otherwise the next text,
    // perhaps meant as a new comment, would go out with parentid 41.
    page->inputBox->textView->resignFirstResponder();
    EXPECT_EQ(page->commentsMenuDidReplyComment, nullptr);
    EXPECT_EQ(page->inputBox->placeHolderLabel->text(), "说点什么吧");
}

// The download button flag is on in every row, so the 下载 entry has to depend on the config and the
// text live state too. The text size entries appear on the news page only.
TEST_F(DetailWritingTest, TheMenuPerPageKind) {
    struct Case {
        const char* name;
        std::int32_t kind;
        bool textLive;
        bool download;
        std::vector<std::string> titles;
    } cases[] = {
        {"live", QVDetailViewController::kLive, false, false, {"收藏", "分享"}},
        {"text live with download", QVDetailViewController::kLive, true, true, {"收藏", "分享", "下载", "反馈"}},
        {"news", QVDetailViewController::kNews, false, false, {"收藏", "分享", "缩小", "加大"}},
    };
    for (const auto& c : cases) {
        AppConfig::sharedManager().haveBarVideo = c.download;
        auto page = writingPage(c.kind);
        page->isTextLive = c.textLive;
        page->havingDownLoadBtn = true;
        std::vector<std::string> titles;
        for (const auto& item : page->popMenuItems()) titles.push_back(item->itemTitle);
        EXPECT_EQ(titles, c.titles) << c.name;
    }
    AppConfig::sharedManager().haveBarVideo = false;
}

// The size is read from and written to user defaults. From 200 one step gives 210; at 210 or 50
// the value stays and a toast explains why.
TEST_F(DetailWritingTest, TheTextSizeMovesInStepsOfTenBetween50And210) {
    struct Case {
        const char* title;
        float from;
        float to;
        const char* toast;
    } cases[] = {{"加大", 200, 210, ""}, {"加大", 210, 210, "无法继续放大"}, {"缩小", 60, 50, ""},
                 {"缩小", 50, 50, "无法继续缩小"}};
    for (const auto& c : cases) {
        auto page = writingPage(QVDetailViewController::kNews, "0");
        fnd::UserDefaults::standard().setFloat(c.from, "GetWebFontSizeConstants");
        page->popView = PopupMenuView::create(gfx::Rect{0, 0, 320, 60});
        auto button = ui::Button::create(gfx::Rect{0, 0, 40, 40});
        // The tapped entry is recognised by its button title, so the title is all that the fake
        // button needs.
        button->setTitle(c.title, ui::ControlStates::Normal);
        page->popMenuItemTapped(*page->popView, button);
        EXPECT_EQ(fnd::UserDefaults::standard().floatForKey("GetWebFontSizeConstants"), c.to) << c.from;
        // The menu stays open after a size change, so the reader can tap several steps in a row.
        EXPECT_TRUE(page->popView->isNotAutoHiddenTopBar());
        if (*c.toast) EXPECT_EQ(toast(), c.toast) << c.from;
    }
}

TEST_F(DetailWritingTest, TheCommentButtonOpensTheCommentPageWithTheEngine) {
    auto page = writingPage();
    page->stitle = "青山联 vs 白河队";
    page->setFloor(3, 88);
    page->popView = PopupMenuView::create(gfx::Rect{0, 0, 320, 60});
    page->rightCommentBtnClick();
    const auto comments = std::dynamic_pointer_cast<KRTCommentViewController>(nav->topViewController());
    ASSERT_TRUE(comments);
    // The two pages share one engine object rather than copies, so the comment page works on the
    // state already loaded here.
    EXPECT_EQ(comments->commentTool, page->commentTool);
    EXPECT_EQ(comments->stitle, "青山联 vs 白河队");
    EXPECT_EQ(comments->segmentOption, CommentTool::kOptionComment);
    EXPECT_EQ(comments->showId(), 88);
    EXPECT_TRUE(comments->hidesBottomBarWhenPushed());
    EXPECT_FALSE(page->popView);
    EXPECT_TRUE(page->isPushing);
}

TEST_F(DetailWritingTest, PictureOfTheBarReplyingWithTheMenuOpen) {
    detailtest::signInForComments();
    auto page = writingPage();
    window->addSubview(page->view());
    page->replyToComment(comment("41", "青山老球迷"));
    // Text is inserted after the reply has started, so the picture shows a reply being typed and
    // not an empty bar.
    page->inputBox->textView->insertText("说得对，好球");
    page->rightMenu();
    qvtest::advance(0.5);
    ASSERT_TRUE(page->popView);
    EXPECT_TRUE(page->popView->isOpen());
    page->view()->layoutIfNeeded();
    const auto path = qvtest::appHome() / "input-bar-replying-menu.png";
    // The picture is for looking at; the test itself only checks that rendering succeeded and the
    // file is larger than 1000 bytes.
    EXPECT_TRUE(ui::renderToPNG(page->view(), path, 1));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
