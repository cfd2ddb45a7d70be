#include "comments/CommentTool.h"
#include "comments/InputTextView.h"
#include "match/BarrageDataManager.h"
#include "match/KRTMelangeMaster.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "tests/match/DetailPageFixture.h"
#include "net/QVAccount.h"
#include "ui/DWBtnSelectView.h"

namespace {

using detailtest::DetailPageTest;
using fnd::Json;

const Json kBarrageRooms = Json::array({{{"id", "1"}, {"name", "红星球迷房"}}, {{"id", "2"}, {"name", "蓝河球迷房"}},
                                        {{"id", 3}, {"name", "中立观赛房"}}});

std::string barrageNoticeText(ui::TableView& table) {
    const auto background = table.backgroundView();
    if (!background) return "";
    for (const auto& sub : background->subviews()) {
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(sub)) return label->text();
    }
    return "";
}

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
        for (std::size_t i = 0; i < roomCount; ++i) page->rooms.push_back(kBarrageRooms[i]);
        page->selectRoom = chosen ? page->rooms[0] : Json();
        page->lazyMelangeMaster()->stopActivity();
        page->barrageDataManager = BarrageDataManager::initWithFilename("quorvex-2026-qv-77.htm");
        return page;
    }
    static bool barrageRuns(const QVDetailViewController& page) {
        return page.melangeMaster->isRunning() && page.barrageDataManager->isRunning();
    }
    static long roomButtons(QVDetailViewController& page) {
        long count = 0;
        for (long tag = 8888; tag < 8888 + 3; ++tag) count += page.view()->viewWithTag(tag) ? 1 : 0;
        return count;
    }
    void TearDown() override {
        fnd::CookieStore::shared().deleteAllCookies();
        DetailPageTest::TearDown();
    }
};

TEST_F(DetailBarrageTest, TheStripRunsWithThePageOnlyOnceARoomIsChosenOrThereIsNoChoice) {
    struct Case {
        std::size_t rooms;
        bool chosen;
        bool runs;
    } cases[] = {{3, false, false}, {3, true, true}, {2, false, false}, {1, false, true}, {0, false, true}};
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
        page->stopUpdateTimer();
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
        page->view()->removeFromSuperview();
    }
}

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
    EXPECT_EQ(page->barrageBGV->frame(), (gfx::Rect{0, 410, 320, 70}));
    EXPECT_EQ(page->melangeMaster->frame(), (gfx::Rect{0, 420, 320, 60}));
    EXPECT_EQ(page->openBarrageBtn->frame(), (gfx::Rect{250, 370, 60, 60}));
    EXPECT_TRUE(page->openBarrageBtn->isHidden());
    // One room button per room across the strip, each a third of it less 15.
    ASSERT_EQ(roomButtons(*page), 3);
    const auto second = std::dynamic_pointer_cast<ui::Button>(page->view()->viewWithTag(8889));
    ASSERT_TRUE(second);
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
    auto page = barragePage(1, false);
    page->switchBtn = DWBtnSelectView::create({0, 0, 320, 36});
    page->switchBtn->btnNameDataWithArr({"评论"});
    page->switchBtn->btnSelectOrigionAtIndex(1);
    page->pullV = PullTableView::create({0, 36, 320, 300});
    page->inputBox = InputTextView::create({0, 480, 320, 44});
    page->view()->addSubview(page->inputBox);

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
        qvtest::advance(0.2);
        // Nothing is placed before the animation has ended.
        EXPECT_NE(page->pullV->frame().size.height, step.tableHeight) << step.name;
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
    EXPECT_EQ(page->selectRoom, kBarrageRooms[1]);
    EXPECT_EQ(roomButtons(*page), 0);
    EXPECT_EQ(page->melangeMaster->resetCount(), 1);
    EXPECT_EQ(page->barrageDataManager->resetCount(), 1);

    // Signed in: after the server's yes.
    fnd::Cookie cookie;
    cookie.name = QVAccount::kAuthCookieName;
    cookie.value = "a1";
    cookie.domain = ".qv.quorvex.test";
    fnd::CookieStore::shared().setCookie(cookie);
    server.route("GET", "/room/index.php", [](const auto&) { return qvtest::Reply::json(R"({"status":"success","info":""})"); });
    page->postRoomInfoToServiceWithRoom(kBarrageRooms[2]);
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
    for (const auto& c : cases) {
        const auto label = ::testing::Message() << c.rooms << " rooms, version " << c.danmuVersion << ", shown " << c.inWindow;
        AppConfig::sharedManager().danmu_version = c.danmuVersion;
        auto page = barragePage(c.rooms, true);
        if (!c.inWindow) page->view()->removeFromSuperview();
        page->getRoomCommentData();
        EXPECT_EQ(barrageRuns(*page), c.starts) << label;
        page->view()->removeFromSuperview();
    }
    AppConfig::sharedManager().danmu_version = 0;
}

TEST_F(DetailBarrageTest, TheCommentTableAsksForARoomWhileTheStripWaitsForOne) {
    struct Case {
        std::size_t rooms;
        bool chosen;
        bool strip;
        const char* notice;
    } cases[] = {{3, false, true, "请在底部选择房间"}, {3, true, true, ""}, {1, false, true, ""}, {3, false, false, ""}};
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        page->view()->setFrame({0, 0, 320, 480});
        page->rooms = Json::array();
        for (std::size_t i = 0; i < c.rooms; ++i) page->rooms.push_back(kBarrageRooms[i]);
        page->selectRoom = c.chosen ? page->rooms[0] : Json();
        if (c.strip) page->lazyMelangeMaster();
        page->createSignalScrollVWithDic({{"match_id", 77}, {"title", "青山联 vs 白河队"}});
        const long commentTab = page->switchBtn->titleIndexInBtnV("评论");
        ASSERT_GE(commentTab, 0);
        const auto table = std::dynamic_pointer_cast<ui::TableView>(page->viewInScrollVIndex(commentTab));
        ASSERT_TRUE(table);
        // On the new comment page, and again when the count arrives.
        EXPECT_EQ(barrageNoticeText(*table), c.notice) << c.rooms << " " << c.chosen << " " << c.strip;
        table->setBackgroundView(nullptr);
        page->setSwitchBtnCommentBtnNumSmallSizeWithValue(std::string("12"), false);
        EXPECT_EQ(barrageNoticeText(*table), c.notice) << c.rooms << " " << c.chosen << " " << c.strip;
    }
}

}  // namespace
