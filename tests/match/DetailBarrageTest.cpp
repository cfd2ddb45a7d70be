/*
 * Checks the rolling comment strip of a live match page from its data to its pixels.
 * BarrageDataManager asks a count file, works out which comment page to read and hands new
 * comments on; the page filters them by room and queues them in KRTMelangeMaster, which moves them
 * across the screen frame by frame. The cases cover when strip and source run together, where the
 * page puts its controls, how rooms are switched and how items enter and leave. Most cases build a
 * stopped strip first and then trigger single steps, so that a running state can be traced to the
 * call under test. Shared settings changed on the way are put back.
 */
#include "comments/CommentTool.h"
#include "comments/InputTextView.h"
#include "match/BarrageDataManager.h"
#include "match/KRTMelangeMaster.h"
#include "match/PXNSubtitleView.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/animation/DisplayLink.h"
#include "platform/ui/core/TextLayer.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "tests/match/DetailPageFixture.h"
#include "net/QVAccount.h"
#include "ui/DWBtnSelectView.h"

#include <climits>
#include <filesystem>
#include <map>
#include <set>

namespace {

using detailtest::DetailPageTest;
using fnd::Json;

// The last id is a number and the others are strings, so the cases pass rooms to the page in both
// forms.
const Json kBarrageRooms = Json::array({{{"id", "1"}, {"name", "红星球迷房"}}, {{"id", "2"}, {"name", "蓝河球迷房"}},
                                        {{"id", 3}, {"name", "中立观赛房"}}});

// Returns the text of the first label on the table's background, or an empty string when there is
// no background or no label, so "no notice" can be compared like any other text.
std::string barrageNoticeText(ui::TableView& table) {
    const auto background = table.backgroundView();
    if (!background) return "";
    for (const auto& sub : background->subviews()) {
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(sub)) return label->text();
    }
    return "";
}

// Fixture for pages with a strip and for data sources on their own. The source's files come from
// the test server, and each delivery is recorded, so a case can compare both what was asked for
// and what was handed out.
class DetailBarrageTest : public DetailPageTest {
protected:
    // A live page in the window, 320 × 480, with `roomCount` rooms (the first chosen when asked),
    // its barrage strip built and stopped, and a data source.
    std::shared_ptr<QVDetailViewController> barragePage(std::size_t roomCount, bool chosen) {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        page->commentHostBase = server.origin();
        page->view()->setFrame({0, 0, 320, 480});
        window->addSubview(page->view());
        page->rooms = Json::array();
        // The room count must not go beyond the three entries of kBarrageRooms.
        for (std::size_t i = 0; i < roomCount; ++i) page->rooms.push_back(kBarrageRooms[i]);
        // Choosing a room takes the first entry, so a case that asks for it needs at least one
        // room.
        page->selectRoom = chosen ? page->rooms[0] : Json();
        // Building the strip may set it going, so it is stopped here; a case that later finds it
        // running knows that its own call did it.
        page->lazyMelangeMaster()->stopActivity();
        page->barrageDataManager = BarrageDataManager::initWithFilename("quorvex-2026-qv-77.htm");
        page->barrageDataManager->hostBase = server.origin();
        return page;
    }
    // Counts as running only when strip and data source both run. It follows both pointers, so it
    // is meant for pages that have them, as barragePage builds.
    static bool barrageRuns(const QVDetailViewController& page) {
        return page.melangeMaster->isRunning() && page.barrageDataManager->isRunning();
    }
    static long roomButtons(QVDetailViewController& page) {
        long count = 0;
        // The room buttons carry the tags 8888 to 8890, in the order of the rooms.
        for (long tag = 8888; tag < 8888 + 3; ++tag) count += page.view()->viewWithTag(tag) ? 1 : 0;
        return count;
    }
    void TearDown() override {
        // Cookies and theme are shared by the whole process; a sign-in or night theme left behind
        // would change the cases that run later.
        fnd::CookieStore::shared().deleteAllCookies();
        ui::ThemeManager::sharedManager().setCurrentTheme("NORMAL");
        DetailPageTest::TearDown();
    }

    // The barrage files of "quorvex-2026-77": the count answer and the pages, each a list of
    // (order id, room) with the content "c<order id>".
    void serveCount(long long num, long long perPage) {
        // Here num is the number of comments in all and per_page how many one page file holds.
        // With 57 and 20 the newest comment, order id 56, is on page 2.
        serveJson("/data/quorvex/2026/77_count.htm", Json{{"num", num}, {"per_page", perPage}});
    }
    void servePage(long long page, const std::vector<std::pair<long long, long long>>& comments) {
        Json list = Json::array();
        for (const auto& [order, room] : comments) {
            list.push_back({{"order_id", order}, {"room", room}, {"content", "c" + std::to_string(order)}});
        }
        serveJson("/data/quorvex/2026/77_" + std::to_string(page) + ".htm", list);
    }
    // The file name "quorvex-2026-77.htm" stands for files under /data/quorvex/2026/ whose names
    // begin with 77_, which is what serveCount and servePage provide.
    std::shared_ptr<BarrageDataManager> manager(const std::string& file = "quorvex-2026-77.htm") {
        auto made = BarrageDataManager::initWithFilename(file);
        made->hostBase = server.origin();
        // The block keeps a pointer to the fixture, so a manager must not deliver after its test
        // has ended. Only the order ids are noted, one list per delivery.
        made->resultBlock = [this](const NeiyeCommentList& comments) {
            std::vector<long long> orders;
            for (const auto& comment : comments) orders.push_back(comment->order_id);
            delivered.push_back(orders);
        };
        return made;
    }
    // Runs one count step and everything it leads to.
    void countStep(BarrageDataManager& source) {
        source.fetchBarrageCountWithFilename(source.filename);
        // The page reads follow from the count answer, so the step waits for the flag first and
        // for the remaining loads after it. A failed ASSERT ends only this helper, not the test
        // that called it.
        ASSERT_TRUE(qvtest::runUntil([&] { return source.flag; }));
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    }
    // The barrage pages asked for, in order, from the request numbered `from` on.
    std::vector<long long> pagesAsked(std::size_t from = 0) const {
        std::vector<long long> pages;
        const auto all = paths();
        for (std::size_t index = from; index < all.size(); ++index) {
            const std::string& path = all[index];
            const auto at = path.rfind('_');
            // Lets through only paths that begin with /data/, are not the count file and contain
            // an underscore; the other requests of a page are skipped.
            if (path.rfind("/data/", 0) != 0 || path.find("_count") != std::string::npos || at == std::string::npos) continue;
            // For "/data/quorvex/2026/77_6.htm" the text after the last underscore is "6.htm", and
            // stoll reads 6 and stops at the dot.
            pages.push_back(std::stoll(path.substr(at + 1)));
        }
        return pages;
    }
    static void chooseStoredRoom(long long id) {
        // Stores the choice in the user defaults with the id as a string. The defaults stand in
        // for a room picked earlier, which a data source without a page can look up.
        fnd::UserDefaults::standard().setObject(Json{{"id", std::to_string(id)}}, "kKRTCommentOnRoomLocalName");
    }

    // One inner list per delivery, in the order of arrival. Empty deliveries would show up too, so
    // its size tells how often the block was called.
    std::vector<std::vector<long long>> delivered;
};

// Order ids of `count` comments from `first` on, all in `room`.
std::vector<std::pair<long long, long long>> run(long long first, long long count, long long room) {
    std::vector<std::pair<long long, long long>> comments;
    for (long long order = first; order < first + count; ++order) comments.emplace_back(order, room);
    return comments;
}

TEST_F(DetailBarrageTest, TheStripRunsWithThePageOnlyOnceARoomIsChosenOrThereIsNoChoice) {
    struct Case {
        std::size_t rooms;
        bool chosen;
        bool runs;
    } cases[] = {{3, false, false}, {3, true, true}, {2, false, false}, {1, false, true}, {0, false, true}};
    // The strip runs when a room is chosen or when there are fewer than two to choose from. Two
    // rooms without a choice already hold it back, while one room or none lets it go.
    for (const auto& c : cases) {
        const auto label = ::testing::Message() << c.rooms << " rooms, chosen " << c.chosen;
        auto page = barragePage(c.rooms, c.chosen);
        page->viewWillAppear(false);
        EXPECT_EQ(barrageRuns(*page), c.runs) << label;

        // Back from the background: strip and data source start over, under the same condition.
        page->enterBackground();
        EXPECT_FALSE(page->melangeMaster->isRunning()) << label;
        EXPECT_FALSE(page->barrageDataManager->isRunning()) << label;
        page->enterForeground();
        // The foreground step also sets the page's update timer going; it is stopped so that it
        // does not join in when time is advanced below.
        page->stopUpdateTimer();
        // Where the condition fails there is no reset at all, not just a reset without a start, so
        // the count stays at 0.
        EXPECT_EQ(page->melangeMaster->resetCount(), c.runs ? 1 : 0) << label;
        EXPECT_EQ(page->barrageDataManager->resetCount(), c.runs ? 1 : 0) << label;
        EXPECT_EQ(page->barrageDataManager->isRunning(), c.runs) << label;
        // The strip itself rolls again a second after its reset.
        qvtest::advance(1.1);
        EXPECT_EQ(page->melangeMaster->isRunning(), c.runs) << label;

        // Leaving the page stops both.
        page->viewDidDisappear(false);
        EXPECT_FALSE(page->melangeMaster->isRunning()) << label;
        EXPECT_FALSE(page->barrageDataManager->isRunning()) << label;
        // The fixture's window is used by each pass, so the page's view is taken out before the
        // next one puts its own there.
        page->view()->removeFromSuperview();
    }
}

// Goes through the same calls as the cases above on a page that never built a strip. None of them
// may fail on the missing objects, and none may create them as a side effect.
TEST_F(DetailBarrageTest, EveryStepIsSafeWithoutAStrip) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
    page->rooms = Json::array();
    page->viewWillAppear(false);
    page->enterBackground();
    page->enterForeground();
    page->stopUpdateTimer();
    page->closeAction();
    page->openAction();
    page->postRoomInfoToServiceWithRoom(kBarrageRooms[0]);
    page->viewDidDisappear(false);
    EXPECT_FALSE(page->melangeMaster);
    EXPECT_FALSE(page->barrageDataManager);
}

TEST_F(DetailBarrageTest, TheStripsFrameOnThePage) {
    auto page = barragePage(3, false);
    // The band is 70 high and sits at the bottom, 480 - 70 = 410. The strip takes the lower 60 of
    // it, starting at 420.
    EXPECT_EQ(page->barrageBGV->frame(), (gfx::Rect{0, 410, 320, 70}));
    EXPECT_EQ(page->melangeMaster->frame(), (gfx::Rect{0, 420, 320, 60}));
    EXPECT_EQ(page->openBarrageBtn->frame(), (gfx::Rect{250, 370, 60, 60}));
    EXPECT_TRUE(page->openBarrageBtn->isHidden());
    // One room button per room across the strip, each a third of it less 15.
    ASSERT_EQ(roomButtons(*page), 3);
    const auto second = std::dynamic_pointer_cast<ui::Button>(page->view()->viewWithTag(8889));
    ASSERT_TRUE(second);
    // The first button starts at 10 and is 320 / 3 - 15, about 91.67, wide; after a gap of 10 the
    // second begins near 111.67. Thirds are not exact in binary, so the comparison allows a tiny
    // difference.
    EXPECT_NEAR(second->frame().origin.x, 10 + (320.0 / 3 - 15) + 10, 1e-9);
    EXPECT_EQ(second->frame().origin.y, 430);
    EXPECT_EQ(second->frame().size.height, 40);
    EXPECT_EQ(second->titleForState(ui::ControlStates::Normal), std::optional<std::string>("蓝河球迷房"));
    // Built once.
    EXPECT_EQ(page->lazyMelangeMaster(), page->melangeMaster);
    EXPECT_EQ(roomButtons(*page), 3);
    // With a room chosen there are no room buttons.
    auto chosen = barragePage(3, true);
    EXPECT_EQ(roomButtons(*chosen), 0);
}

TEST_F(DetailBarrageTest, ClosingAndOpeningSlideTheStripAndPlaceTheInputBar) {
    // With a single room there is nothing to choose, so no room buttons get in the way of the
    // positions checked here.
    auto page = barragePage(1, false);
    page->switchBtn = DWBtnSelectView::create({0, 0, 320, 36});
    page->switchBtn->btnNameDataWithArr({"评论"});
    // Tabs are selected by numbers that start at 1, so this picks the only one, the comments.
    page->switchBtn->btnSelectOrigionAtIndex(1);
    // The table starts 300 high, which is neither of the heights expected below, so a change can
    // be told from the starting state.
    page->pullV = PullTableView::create({0, 36, 320, 300});
    page->inputBox = InputTextView::create({0, 480, 320, 44});
    page->view()->addSubview(page->inputBox);

    // Each step starts where the last one ended. Closed, the table gets 480 less the bar's 44 and
    // the tabs' 36, that is 400. Open, it gets 480 less 36, that is 444, and a bottom inset of 110
    // keeps its last rows clear of the strip.
    struct Step {
        const char* name;
        void (QVDetailViewController::*action)();
        double bandTop;
        double stripTop;
        bool openButtonShown;
        bool barShown;
        bool followsKeyboard;
        double tableHeight;
        double tableInset;
    } steps[] = {
        // Out of sight 110 pt below the view: the bar takes the bottom and the keyboard.
        {"closed", &QVDetailViewController::closeAction, 480 + 110 - 70, 480 + 110 - 60, true, true, true, 480 - 44 - 36, 0},
        // Back at the bottom: the bar hides and the table leaves room for the strip.
        {"opened", &QVDetailViewController::openAction, 410, 420, false, false, false, 480 - 36, 110},
    };
    for (const auto& step : steps) {
        ((*page).*step.action)();
        // Stops in the middle of the animation. The height is 300 before the first step and 400
        // before the second, so comparing with the targets 400 and 444 does show that nothing was
        // placed early.
        qvtest::advance(0.2);
        // Nothing is placed before the animation has ended.
        EXPECT_NE(page->pullV->frame().size.height, step.tableHeight) << step.name;
        // Together with the first 0.2 this makes 0.6 seconds, by which time the animation and what
        // follows it must be done.
        qvtest::advance(0.4);
        EXPECT_EQ(page->barrageBGV->frame().origin.y, step.bandTop) << step.name;
        EXPECT_EQ(page->melangeMaster->frame().origin.y, step.stripTop) << step.name;
        EXPECT_EQ(!page->openBarrageBtn->isHidden(), step.openButtonShown) << step.name;
        EXPECT_EQ(!page->inputBox->isHidden(), step.barShown) << step.name;
        EXPECT_EQ(page->inputBox->followsKeyboard(), step.followsKeyboard) << step.name;
        EXPECT_EQ(page->pullV->frame().size.height, step.tableHeight) << step.name;
        EXPECT_EQ(page->pullV->contentInset().bottom, step.tableInset) << step.name;
    }
    // The open button brings the strip back as its action.
    page->closeAction();
    qvtest::advance(0.6);
    page->openBarrageBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    qvtest::advance(0.6);
    EXPECT_EQ(page->melangeMaster->frame().origin.y, 420);
}

TEST_F(DetailBarrageTest, ARoomButtonSwitchesRoomsResetsTheStripAndTakesTheButtonsAway) {
    auto page = barragePage(3, false);
    ASSERT_EQ(roomButtons(*page), 3);
    // Signed out: the room is taken at once.
    std::dynamic_pointer_cast<ui::Button>(page->view()->viewWithTag(8889))
        ->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Choosing the room takes effect within the button's action: the checks follow with no waiting
    // in between, and both resets must have been counted by then.
    EXPECT_EQ(page->selectRoom, kBarrageRooms[1]);
    EXPECT_EQ(roomButtons(*page), 0);
    EXPECT_EQ(page->melangeMaster->resetCount(), 1);
    EXPECT_EQ(page->barrageDataManager->resetCount(), 1);

    // Signed in: after the server's yes.
    fnd::Cookie cookie;
    // The sign-in is nothing but this cookie. Setting it changes the path of the next room switch
    // from an immediate one to one that asks the server.
    cookie.name = QVAccount::kAuthCookieName;
    cookie.value = "a1";
    cookie.domain = ".qv.quorvex.test";
    fnd::CookieStore::shared().setCookie(cookie);
    // The route is in place before the room is posted, as the switch now depends on its answer.
    server.route("GET", "/room/index.php", [](const auto&) { return qvtest::Reply::json(R"({"status":"success","info":""})"); });
    page->postRoomInfoToServiceWithRoom(kBarrageRooms[2]);
    // The count was 1 after the signed-out switch, so 2 means that the server's answer has led to
    // exactly one more reset.
    ASSERT_TRUE(qvtest::runUntil([&] { return page->melangeMaster->resetCount() == 2; }));
    EXPECT_EQ(page->barrageDataManager->resetCount(), 2);
    EXPECT_EQ(page->selectRoom, kBarrageRooms[2]);
}

TEST_F(DetailBarrageTest, ApplyingTheRoomStartsTheStripOnAShownPage) {
    struct Case {
        std::size_t rooms;
        long long danmuVersion;
        bool inWindow;
        bool starts;
    } cases[] = {{1, 0, true, true}, {1, 0, false, false}, {3, 1, true, true}, {3, 2, true, false}, {3, 1, false, false}};
    // Each case has a room chosen, so what decides is the rest: a page outside the window does not
    // start, one room starts at version 0, and with three rooms version 1 starts but version 2
    // does not.
    for (const auto& c : cases) {
        const auto label = ::testing::Message() << c.rooms << " rooms, version " << c.danmuVersion << ", shown " << c.inWindow;
        AppConfig::sharedManager().danmu_version = c.danmuVersion;
        auto page = barragePage(c.rooms, true);
        // barragePage puts its view in the window, so a page that is not shown is made by taking
        // it out again.
        if (!c.inWindow) page->view()->removeFromSuperview();
        page->getRoomCommentData();
        EXPECT_EQ(barrageRuns(*page), c.starts) << label;
        page->view()->removeFromSuperview();
    }
    // The version is shared configuration, so it goes back to 0 for the cases that follow.
    AppConfig::sharedManager().danmu_version = 0;
}

TEST_F(DetailBarrageTest, TheCommentTableAsksForARoomWhileTheStripWaitsForOne) {
    struct Case {
        std::size_t rooms;
        bool chosen;
        bool strip;
        const char* notice;
    } cases[] = {{3, false, true, "请在底部选择房间"}, {3, true, true, ""}, {1, false, true, ""}, {3, false, false, ""}};
    // The notice needs three things at once: more than one room, none chosen, and a strip on the
    // page. Each of the other cases takes away just one of them and expects an empty text.
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        page->view()->setFrame({0, 0, 320, 480});
        page->rooms = Json::array();
        for (std::size_t i = 0; i < c.rooms; ++i) page->rooms.push_back(kBarrageRooms[i]);
        page->selectRoom = c.chosen ? page->rooms[0] : Json();
        // The strip has to exist before the tabs are built in the next line, because the notice is
        // decided while the comment page is made.
        if (c.strip) page->lazyMelangeMaster();
        page->createSignalScrollVWithDic({{"match_id", 77}, {"title", "青山联 vs 白河队"}});
        // This index counts from 0 and goes unchanged into viewInScrollVIndex; a negative one
        // would mean that the tab is missing.
        const long commentTab = page->switchBtn->titleIndexInBtnV("评论");
        ASSERT_GE(commentTab, 0);
        const auto table = std::dynamic_pointer_cast<ui::TableView>(page->viewInScrollVIndex(commentTab));
        ASSERT_TRUE(table);
        // On the new comment page, and again when the count arrives.
        EXPECT_EQ(barrageNoticeText(*table), c.notice) << c.rooms << " " << c.chosen << " " << c.strip;
        // Taking the background away first means that a notice found afterwards was put there by
        // the arriving count and is not left over.
        table->setBackgroundView(nullptr);
        page->setSwitchBtnCommentBtnNumSmallSizeWithValue(std::string("12"), false);
        EXPECT_EQ(barrageNoticeText(*table), c.notice) << c.rooms << " " << c.chosen << " " << c.strip;
    }
}

TEST_F(DetailBarrageTest, TheCountAnswerChoosesThePageToRead) {
    struct Case {
        bool handedOut;
        long long maxOrderId;
        long long num;
        long long perPage;
        long long page;  // -1: none asked
    } cases[] = {{false, 0, 57, 20, 2}, {true, 56, 57, 20, -1}, {true, 56, 63, 20, 2}, {false, 0, 40, 20, 1},
                 {false, 0, 57, 0, 0},  {false, 0, 1, 20, 0},   {false, 0, 0, 20, -1},
                 // Counts below 1 are refused, the smallest integer too (num - 1 would overflow).
                 {true, 56, 0, 20, -1}, {true, 56, -3, 20, -1}, {true, 56, LLONG_MIN, 20, -1},
                 {false, 0, LLONG_MIN, 20, -1}};
    // For a first load the page is (num - 1) / per_page: 57 and 20 give 2, 40 and 20 give 1. A
    // page size of 0 leads to page 0 instead of a division. Once comments were handed out up to
    // 56, a count of 57 brings nothing new, while 63 reads page 2, which holds 57, the first new
    // one, and not page 3, where the newest are.
    for (const auto& c : cases) {
        const auto label = ::testing::Message() << c.handedOut << "/" << c.maxOrderId << "/" << c.num << " per " << c.perPage;
        // Marks how many requests came before, so that only those of this case are looked at.
        const std::size_t mark = server.requests().size();
        // Only the count is served: the case looks at which page is asked for, not at what is in
        // it.
        serveCount(c.num, c.perPage);
        auto source = manager();
        // The two fields are set directly to put the source in the state after an earlier
        // delivery, without running one.
        source->handedOut = c.handedOut;
        source->maxOrderId = c.maxOrderId;
        countStep(*source);
        EXPECT_EQ(pagesAsked(mark), c.page < 0 ? std::vector<long long>{} : std::vector<long long>{c.page}) << label;
        if (c.page >= 0) EXPECT_EQ(source->currentPageNumber, c.page) << label;
    }
    // A name a comment file may not have asks for nothing.
    const std::size_t before = server.requests().size();
    // The three names have a part made of dots, slashes in place of the dashes, and a percent
    // escape.
    for (const char* refused : {"quorvex-..-77.htm", "quorvex/2026/77.htm", "quorvex-2026-77%2e.htm"}) {
        auto source = manager(refused);
        source->timerAction();
        // The page read is called directly as well, since it must refuse the name by itself and
        // not rely on the count step before it.
        source->fetchBarrageWithFileName(refused, 1);
        // The flag must stay up after a refusal, as countStep above takes a raised flag as the
        // sign that a step is finished.
        EXPECT_TRUE(source->flag) << refused;
    }
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(server.requests().size(), before);
}

// Order ids start at 0, so a highest id of 0 can mean that nothing was handed out or that comment
// 0 was. handedOut tells the two apart; without it the only comment would come never or again on
// each tick.
TEST_F(DetailBarrageTest, ASingleCommentWithOrderIdZeroIsHandedOutOnce) {
    chooseStoredRoom(1);
    serveCount(1, 20);
    servePage(0, {{0, 1}});
    auto source = manager();
    countStep(*source);
    ASSERT_EQ(delivered, (std::vector<std::vector<long long>>{{0}}));
    EXPECT_TRUE(source->handedOut);
    // The next tick finds nothing new.
    const std::size_t mark = server.requests().size();
    countStep(*source);
    EXPECT_TRUE(pagesAsked(mark).empty());
    EXPECT_EQ(delivered.size(), 1u);
    // Once the file grows, only the newer comments come.
    serveCount(3, 20);
    servePage(0, {{0, 1}, {1, 1}, {2, 2}});
    countStep(*source);
    // Page 0 is read again as a whole, but comment 0 is left out because it was handed out before.
    // Comment 2 belongs to another room than the stored one and still comes: the source does not
    // filter by room, the page does that later.
    EXPECT_EQ(delivered.back(), (std::vector<long long>{1, 2}));
    EXPECT_EQ(source->maxOrderId, 2);
    // After a reset everything is handed out again.
    source->reset();
    // No count step is called here, so the reset itself has to start the new load. It also forgets
    // the highest id, which brings comment 0 back.
    ASSERT_TRUE(qvtest::runUntil([&] { return delivered.size() == 3; }));
    EXPECT_EQ(delivered.back(), (std::vector<long long>{0, 1, 2}));
    // The reset has set the source working on its own, so it is closed before the test ends and
    // the fixture its block writes to goes away.
    source->close();
}

TEST_F(DetailBarrageTest, AFirstLoadReadsBackAtMostThreePagesAndNeverBelowPageOne) {
    chooseStoredRoom(1);
    struct Case {
        long long num;
        long long roomComments;  // comments of the stored room on each page
        std::vector<long long> pages;
    } cases[] = {{140, 1, {6, 5, 4, 3}}, {140, 2, {6, 5}}, {140, 4, {6}}, {60, 0, {2, 1}}, {40, 0, {1}}};
    for (const auto& c : cases) {
        const auto label = ::testing::Message() << c.num << " with " << c.roomComments << " a page";
        const std::size_t mark = server.requests().size();
        delivered.clear();
        serveCount(c.num, 20);
        // Pages 0 to 6 are all served, more than any case should ask for, so reading too far back
        // would show in the list of pages and not end at a missing file.
        for (long long page = 0; page < 7; ++page) {
            auto comments = run(page * 20, c.roomComments, 1);
            // Each page also has two comments of room 2, such as 130 and 131 on page 6. They are
            // handed out with the rest but do not count towards the four of the stored room.
            for (const auto& other : run(page * 20 + 10, 2, 2)) comments.push_back(other);
            servePage(page, comments);
        }
        auto source = manager();
        countStep(*source);
        EXPECT_EQ(pagesAsked(mark), c.pages) << label;
        // The pages of a first load are gathered and come in one delivery, not one per page.
        ASSERT_EQ(delivered.size(), 1u) << label;
        const auto& orders = delivered.front();
        // With two comments a page this is 2 pages times 2 + 2 comments, so 8 in all.
        EXPECT_EQ(orders.size(), c.pages.size() * static_cast<std::size_t>(c.roomComments + 2)) << label;
        // The pages are read from the newest back, so the comments have to be put in ascending
        // order before they are handed out.
        EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end())) << label;
        EXPECT_EQ(source->maxOrderId, orders.back()) << label;
    }
}

TEST_F(DetailBarrageTest, TwoManagersKeepTheirFirstLoadsApart) {
    chooseStoredRoom(1);
    serveCount(140, 20);
    // All of these belong to room 2 while room 1 is stored, so the first manager never finds
    // enough and reads back as far as it may, over pages 6, 5, 4 and 3.
    for (long long page = 3; page < 7; ++page) servePage(page, {{page * 20, 2}});
    // The second file has 5 comments, so its load is one read of page 0 and can end while the
    // first is still under way.
    serveJson("/data/quorvex/2026/88_count.htm", Json{{"num", 5}, {"per_page", 20}});
    serveJson("/data/quorvex/2026/88_0.htm", Json::parse(R"([{"order_id": 3, "room": 1, "content": "b"}])"));
    auto first = manager();
    auto second = manager("quorvex-2026-88.htm");
    // The first manager's load is still reading back while the second one delivers.
    first->fetchBarrageCountWithFilename(first->filename);
    second->fetchBarrageCountWithFilename(second->filename);
    ASSERT_TRUE(qvtest::runUntil([&] { return delivered.size() == 2; }));
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    // Which manager delivers first is open, so the deliveries are compared as a set. Pages kept in
    // a place shared by both managers would mix the two lists.
    const std::set<std::vector<long long>> loads(delivered.begin(), delivered.end());
    EXPECT_EQ(loads, (std::set<std::vector<long long>>{{3}, {60, 80, 100, 120}}));
}

TEST_F(DetailBarrageTest, TheStripRollsTheCommentsOfTheChosenRoomAndTips) {
    struct Case {
        std::size_t rooms;
        int chosen;  // index of the chosen room, -1 for none
        std::vector<long long> rolling;
    } cases[] = {{3, 0, {1, 0, 3}}, {3, 1, {2, 3}}, {3, -1, {}}, {1, 0, {1, 0, 2, 3, 7}}, {1, -1, {1, 0, 2, 3, 7}},
                 {0, -1, {1, 0, 2, 3, 7}}};
    // With several rooms, room 1 shows its own comments and those of room 0, room 2 shows only its
    // own, and those of room 3 roll in both. Without a choice nothing rolls. With one room or none
    // there is no filter, so even room 7, which is in no list, gets through.
    for (const auto& c : cases) {
        const auto label = ::testing::Message() << c.rooms << " rooms, chosen " << c.chosen;
        auto page = barragePage(c.rooms, c.chosen >= 0);
        if (c.chosen >= 0) page->selectRoom = page->rooms[static_cast<std::size_t>(c.chosen)];
        NeiyeCommentList comments;
        // Rooms come in an order that is not sorted, so the expected lists also show that the
        // strip keeps the order of arrival.
        for (const long long room : {1, 0, 2, 3, 7}) {
            auto comment = std::make_shared<NeiyeCommentObj>();
            comment->room = room;
            comment->commentContent = "r" + std::to_string(room);
            comments.push_back(comment);
        }
        page->rollBarrageComments(comments);
        std::vector<long long> rolling;
        // The strip is stopped, so the items are still waiting in dataStorage and can be read
        // there.
        for (const auto& item : page->melangeMaster->dataStorage) {
            rolling.push_back(item.room);
            EXPECT_EQ(item.text, "r" + std::to_string(item.room)) << label;
        }
        EXPECT_EQ(rolling, c.rolling) << label;
        page->view()->removeFromSuperview();
    }
}

// The speed is worked out anew on each call and moves towards a target by 0.001 at a time, so the
// strip speeds up and slows down without a jump. The number of calls therefore matters as much as
// the backlog.
TEST_F(DetailBarrageTest, TheSpeedFollowsTheBacklog) {
    auto strip = KRTMelangeMaster::create({0, 0, 320, 60});
    strip->dataStorage.assign(7, KRTMelange{"好", 1, {}});
    double speed = 0;
    // 400 calls of 0.001 from a speed of 1 come to 1.4, still short of the target for seven
    // waiting items.
    for (int frame = 0; frame < 400; ++frame) speed = strip->speed();
    EXPECT_NEAR(speed, 1.4, 1e-6);
    // 700 calls would reach 1.7, but the speed settles at 1.5 after 500. The tolerance of just
    // over one step allows for it moving around the target.
    for (int frame = 0; frame < 300; ++frame) speed = strip->speed();
    EXPECT_NEAR(speed, 1.5, 0.0011);

    // A long backlog: up to 3 and no further.
    strip->dataStorage.assign(40, KRTMelange{"好", 1, {}});
    double highest = 0;
    // From 1.5 it takes about 1500 calls to reach 3, so 3000 leave plenty in which going too far
    // would show. The highest value is kept because the last one alone could hide it.
    for (int frame = 0; frame < 3000; ++frame) highest = std::max(highest, strip->speed());
    EXPECT_NEAR(strip->oldSpeed, 3, 0.0011);
    EXPECT_LE(highest, 3.0011);
    // Easing back when the backlog is gone.
    strip->dataStorage.clear();
    const double before = strip->oldSpeed;
    // One call takes off one step only, even though the backlog went from 40 to none.
    EXPECT_NEAR(strip->speed(), before - 0.001, 1e-9);
}

TEST_F(DetailBarrageTest, ItemsEnterOnePerFrameInFreeLinesAndLeaveOnceOutOfSight) {
    auto strip = KRTMelangeMaster::create({0, 0, 320, 60});
    window->addSubview(strip);
    // The lines are worked out during layout, so the strip must be laid out before rowNumbers can
    // be read or items can enter.
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->rowNumbers, (std::vector<double>{8, 36}));
    strip->addKRTMelange({"第一条", 1, {}});
    // An item of room 3 is shown as a bubble with an icon, the other two as plain text layers.
    strip->addKRTMelange({"打赏了10金币", 3, {}});
    strip->addKRTMelange({"第三条", 2, {}});

    // Frames are stepped by hand, with no display link, so that the state after each single frame
    // can be checked.
    strip->runMainFrequencyAction();
    ASSERT_EQ(strip->layer()->sublayers().size(), 1u);
    const auto first = std::dynamic_pointer_cast<ui::TextLayer>(strip->layer()->sublayers()[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->string(), "第一条");
    // Entered 10 pt right of the strip's right edge, in the first line, after the first move.
    EXPECT_EQ(first->frame().origin, (gfx::Point{320 + 1 + 10, 8}));
    EXPECT_EQ(first->frame().size, first->preferredFrameSize());

    // The second frame brings in the second item, on the second line at 36, because the first is
    // still taken. One item enters per frame even when more lines are free.
    strip->runMainFrequencyAction();
    ASSERT_EQ(strip->layer()->sublayers().size(), 2u);
    const auto bubble = std::dynamic_pointer_cast<PXNSubtitleView>(strip->layer()->sublayers()[1]);
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->frame().origin.y, 36);
    EXPECT_EQ(bubble->frame().size.height, 20);
    EXPECT_EQ(bubble->textLabel()->string(), "打赏了10金币");
    // The bubble is as wide as its text needs: it ends 8 points after the label.
    EXPECT_EQ(bubble->frame().size.width, bubble->textLabel()->frame().maxX() + 8);
    EXPECT_EQ(bubble->iconImageView()->frame(), (gfx::Rect{0, 0, 20, 20}));
    EXPECT_FALSE(bubble->iconImageView()->contents().isNull());

    // Both lines are busy until an item has fully come into view.
    strip->runMainFrequencyAction();
    EXPECT_EQ(strip->dataStorage.size(), 1u);
    // Three frames were run above. The limit of 1000 ends the loop if a line never comes free, and
    // the ASSERT after it then reports that.
    std::size_t frames = 3;
    while (!strip->dataStorage.empty() && frames < 1000) {
        strip->runMainFrequencyAction();
        ++frames;
    }
    ASSERT_TRUE(strip->dataStorage.empty());
    // The offset plus the width of 320 is the strip's right edge in the coordinates of its items.
    // It may be less than 2 points past the end of the first item, so the third entered almost as
    // soon as the line was free.
    EXPECT_LT(strip->animatedOffset.x + 320, first->frame().maxX() + 2) << "the first line came free when its item was in view";

    // Layers leave once scrolled out on the left, one per frame.
    for (int frame = 0; frame < 1000 && !strip->layer()->sublayers().empty(); ++frame) strip->runMainFrequencyAction();
    EXPECT_TRUE(strip->layer()->sublayers().empty());
    EXPECT_EQ(strip->contentOffset().x, strip->animatedOffset.x);
}

// Frames a busy machine did not draw still move the strip: a step for each frame due since the
// display link's last call, at most ten after a long stall.
TEST_F(DetailBarrageTest, AStripThatMissedFramesTakesAStepForEachFrameDue) {
    // Makes two equal strips with the same 30 items, so that one can be driven by time stamps and
    // the other by single steps. If the steps are counted right, the two stay alike in offset,
    // queue and layers.
    const auto makeStrip = [this] {
        auto strip = KRTMelangeMaster::create({0, 0, 320, 60});
        window->addSubview(strip);
        strip->layoutIfNeeded();
        for (int item = 0; item < 30; ++item) strip->addKRTMelange({"第" + std::to_string(item) + "条", 1, {}});
        return strip;
    };
    auto late = makeStrip();
    auto steady = makeStrip();
    const double frame = ui::DisplayLink::kFrameDuration;
    // The first call has no earlier one to measure from and takes one step. The second comes five
    // frame lengths later and takes five, which makes the six steps of the other strip.
    late->runFramesDue(100);
    late->runFramesDue(100 + 5 * frame);
    for (int step = 0; step < 6; ++step) steady->runMainFrequencyAction();
    EXPECT_DOUBLE_EQ(late->animatedOffset.x, steady->animatedOffset.x);
    EXPECT_EQ(late->dataStorage.size(), steady->dataStorage.size());
    EXPECT_EQ(late->layer()->sublayers().size(), steady->layer()->sublayers().size());

    // Two seconds are far more than ten frames, but a stall counts for ten steps at most, so the
    // strip does not leap ahead when drawing resumes.
    late->runFramesDue(100 + 5 * frame + 2.0);
    for (int step = 0; step < 10; ++step) steady->runMainFrequencyAction();
    EXPECT_DOUBLE_EQ(late->animatedOffset.x, steady->animatedOffset.x);
    // A stopped strip starts counting afresh.
    late->stopActivity();
    // Measured from the last call this would be a stall of nearly 400 seconds and worth ten steps.
    // Stopping has dropped that time, so the call counts as a first one and takes a single step.
    late->runFramesDue(500);
    steady->runMainFrequencyAction();
    EXPECT_DOUBLE_EQ(late->animatedOffset.x, steady->animatedOffset.x);
}

TEST_F(DetailBarrageTest, AResetEmptiesTheStripWhichRollsAgainASecondLater) {
    auto strip = KRTMelangeMaster::create({0, 0, 320, 60});
    window->addSubview(strip);
    strip->layoutIfNeeded();
    strip->runActivity();
    strip->addKRTMelange({"一", 1, {}});
    strip->addKRTMelange({"二", 1, {}});
    qvtest::advance(0.1);
    EXPECT_FALSE(strip->layer()->sublayers().empty());
    // Added right before the reset, with no frame in between, so there is still something waiting
    // for the reset to drop.
    strip->addKRTMelange({"三", 1, {}});
    const double offset = strip->animatedOffset.x;
    EXPECT_GT(offset, 0);
    strip->reset();
    EXPECT_TRUE(strip->layer()->sublayers().empty());
    EXPECT_TRUE(strip->dataStorage.empty());
    EXPECT_EQ(strip->oldSpeed, 0);
    // Still short of the full second, so the offset must not have moved at all. The 0.2 that
    // follow take it past the second.
    qvtest::advance(0.9);
    EXPECT_EQ(strip->animatedOffset.x, offset);
    qvtest::advance(0.2);
    EXPECT_GT(strip->animatedOffset.x, offset) << "rolling again, from where it was";
    strip->stopActivity();
}

TEST_F(DetailBarrageTest, TheStripsFrameOnAPhonePage) {
    // The reward button exists only with this setting, so it must be in place before the strip and
    // its buttons are built.
    AppConfig::sharedManager().encourage = Json{{"enable", "enable"}};
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
    page->view()->setFrame({0, 0, 375, 667});
    window->addSubview(page->view());
    page->rooms = Json::array({kBarrageRooms[0], kBarrageRooms[1]});
    page->lazyMelangeMaster()->stopActivity();
    // The band again takes the bottom 70, from 667 - 70 = 597. The shadow, 15 high from 583, ends
    // at 598 and overlaps the band by one point.
    EXPECT_EQ(page->barrageBGV->frame(), (gfx::Rect{0, 597, 375, 70}));
    EXPECT_EQ(page->barrageShadowV->frame(), (gfx::Rect{0, 583, 375, 15}));
    EXPECT_EQ(page->openBarrageBtn->frame(), (gfx::Rect{305, 557, 60, 60}));
    EXPECT_EQ(page->bubbleMenuButton->frame(), (gfx::Rect{4, 572, 40, 40}));
    EXPECT_EQ(page->barrageWriteBtn->frame(), (gfx::Rect{330, 572, 40, 40}));
    ASSERT_TRUE(page->rewardButton);
    EXPECT_EQ(page->rewardButton->frame(), (gfx::Rect{265, 572, 40, 40}));
    EXPECT_EQ(page->melangeMaster->frame(), (gfx::Rect{0, 607, 375, 60}));
    for (const long tag : {8888L, 8889L}) {
        const auto room = std::dynamic_pointer_cast<ui::Button>(page->view()->viewWithTag(tag));
        ASSERT_TRUE(room);
        // Two rooms share the width: 375 / 2 - 15 = 172.5 each, the first at 10 and the second at
        // 10 + 172.5 + 10 = 192.5.
        EXPECT_EQ(room->frame(), (gfx::Rect{tag == 8888 ? 10 : 10 + 172.5 + 10, 617, 172.5, 40}));
        EXPECT_FALSE(room->imageForState(ui::ControlStates::Normal).isNull());
    }
    // The order on the page: band, shadow, open button, close, write, reward, strip, rooms.
    const auto& subviews = page->view()->subviews();
    // Gives a view's place among the page's subviews, where a later place is drawn above an
    // earlier one. A view that is not there gets the place after the last.
    const auto at = [&](const std::shared_ptr<ui::View>& view) {
        return std::find(subviews.begin(), subviews.end(), view) - subviews.begin();
    };
    EXPECT_LT(at(page->barrageBGV), at(page->barrageShadowV));
    EXPECT_LT(at(page->barrageShadowV), at(page->openBarrageBtn));
    EXPECT_LT(at(page->openBarrageBtn), at(page->bubbleMenuButton));
    EXPECT_LT(at(page->rewardButton), at(page->melangeMaster));
    EXPECT_LT(at(page->melangeMaster), at(page->view()->viewWithTag(8888)));

    // The close button takes the band's buttons out of sight with it.
    page->bubbleMenuButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    qvtest::advance(0.6);
    // Everything on the band moves down by the same 110 points, more than its height of 70, so the
    // buttons that rise above the band leave the view too.
    EXPECT_EQ(page->barrageBGV->frame().origin.y, 597 + 110);
    EXPECT_EQ(page->barrageShadowV->frame().origin.y, 583 + 110);
    EXPECT_EQ(page->barrageWriteBtn->frame().origin.y, 572 + 110);
    EXPECT_EQ(page->rewardButton->frame().origin.y, 572 + 110);
    page->openAction();
    qvtest::advance(0.6);
    EXPECT_EQ(page->bubbleMenuButton->frame().origin.y, 572);
    AppConfig::sharedManager().encourage = Json();
}

TEST_F(DetailBarrageTest, TheBarrageStartsWithTheItemAndRollsItsComments) {
    chooseStoredRoom(1);
    serveCount(3, 20);
    servePage(0, {{0, 1}, {1, 2}, {2, 3}});
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
    page->view()->setFrame({0, 0, 320, 480});
    window->addSubview(page->view());
    // With a single room nothing is filtered, so all three comments reach the strip although they
    // belong to three rooms.
    page->rooms = Json::array({kBarrageRooms[0]});
    // The page makes the data source itself here, so the test server's address has to be given to
    // the page before the barrage starts.
    page->barrageHostBase = server.origin();
    AppConfig::sharedManager().danmu_version = 1;
    // The item's barrage file comes from its "filename".
    page->startBarrageWithDic(Json{{"filename", "quorvex-2026-77.htm"}});
    ASSERT_TRUE(page->barrageDataManager);
    EXPECT_EQ(page->barrageDataManager->filename, "quorvex-2026-77.htm");
    // The comments arrive through the count file and then page 0, so the case waits until all
    // three are queued in the strip.
    ASSERT_TRUE(qvtest::runUntil([&] { return page->melangeMaster->dataStorage.size() == 3; }));
    // The strip needs its lines from the layout before the first item can enter during the short
    // advance that follows.
    page->view()->layoutIfNeeded();
    qvtest::advance(0.05);
    ASSERT_FALSE(page->melangeMaster->layer()->sublayers().empty());
    const auto first = std::dynamic_pointer_cast<ui::TextLayer>(page->melangeMaster->layer()->sublayers()[0]);
    ASSERT_TRUE(first);
    // Comment 0 comes first, as the oldest one handed out is also the first to enter.
    EXPECT_EQ(first->string(), "c0");
    page->stopBarrage();
    AppConfig::sharedManager().danmu_version = 0;
}

TEST_F(DetailBarrageTest, TheBandRendersByDayAndNight) {
    AppConfig::sharedManager().encourage = Json{{"enable", "enable"}};
    for (const bool night : {false, true}) {
        // The theme is set before the page is made, so that the views pick up their colours and
        // images for this pass while they are built.
        ui::ThemeManager::sharedManager().setCurrentTheme(night ? "NIGHT" : "NORMAL");
        for (const std::size_t roomCount : {1, 3}) {
            auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
            page->view()->setFrame({0, 0, 375, 667});
            window->addSubview(page->view());
            page->rooms = Json::array();
            for (std::size_t i = 0; i < roomCount; ++i) page->rooms.push_back(kBarrageRooms[i]);
            // One room, chosen, gives a strip with rolling items; three rooms without a choice
            // give the room buttons instead. Both pictures are made by day and by night, four in
            // all.
            page->selectRoom = roomCount == 1 ? page->rooms[0] : Json();
            page->lazyMelangeMaster()->stopActivity();
            page->view()->setBackgroundColor(night ? gfx::Color::fromHex(0x222633) : gfx::Color::white());
            if (roomCount == 1) {
                for (const auto& [text, room] : std::vector<std::pair<std::string, long long>>{
                         {"好球 100%", 1}, {"球迷小王 打赏了江东流星 10金币", 3}, {"加油！", 0}}) {
                    page->melangeMaster->addKRTMelange({text, room, {}});
                }
                page->melangeMaster->layoutIfNeeded();
                // Runs 200 frames by hand, so that the items have moved well into view when the
                // picture is taken.
                for (int frame = 0; frame < 200; ++frame) page->melangeMaster->runMainFrequencyAction();
            }
            const std::string name = std::string("barrage-") + (roomCount == 1 ? "rolling" : "rooms") + "-" +
                                     (night ? "night" : "day") + ".png";
            const auto path = qvtest::appHome() / name;
            EXPECT_TRUE(ui::renderToPNG(page->view(), path, 1));
            // The size only shows that something was written. How the picture looks is left to a
            // person, which is what the copies below are for.
            EXPECT_GT(std::filesystem::file_size(path), 1000u);
            // With this variable set, the pictures are also copied to the directory it names. It
            // has to exist already, as copy_file throws otherwise; pictures from an earlier run
            // are replaced.
            if (const char* keep = std::getenv("QV_TEST_PNG_DIR")) {
                std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                           std::filesystem::copy_options::overwrite_existing);
            }
            page->view()->removeFromSuperview();
        }
    }
    AppConfig::sharedManager().encourage = Json();
}

}  // namespace

// Names and plain addresses go through the same call, and an address comes back unchanged. A name
// that cannot be resolved and an empty one both give no value. The top-level domain "invalid" is
// reserved and never assigned, so that lookup does not depend on the network.
TEST(BarrageHostTest, AHostNameResolvesToItsFirstIPv4Address) {
    EXPECT_EQ(BarrageDataManager::getIPWithHostName("localhost"), "127.0.0.1");
    EXPECT_EQ(BarrageDataManager::getIPWithHostName("127.0.0.1"), "127.0.0.1");
    EXPECT_FALSE(BarrageDataManager::getIPWithHostName("nothing.invalid"));
    EXPECT_FALSE(BarrageDataManager::getIPWithHostName(""));
}
