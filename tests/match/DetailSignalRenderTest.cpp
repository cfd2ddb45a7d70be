// Pictures of the inside page's signal rows and menu, drawn as a user sees them
// (day and night, phone and iPad), for looking at.
#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "news/CollectFile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/WebView.h"
#include "tests/match/DetailPageFixture.h"
#include "ui/PopupMenuView.h"

using detailtest::DetailPageTest;

namespace {

// One entry for each part of the head: a channel whose name carries a colour style, a link with a
// picture, and a note with bold text and a line break.
const fnd::Json kHighlights = fnd::Json::parse(R"({
    "title": "江东流星 vs 松原铁卫 集锦", "createtime": "2001-12-13 19:30:00", "match_time": "19:30",
    "channel": [{"name": "<span style=\"color:#e60012;\">全场回放</span>", "url": "http://live.signals.quorvex.test/auto/1"}],
    "link": [{"name": "江东流星vs松原铁卫 精彩瞬间", "url": "http://web.qv.quorvex.test/video/1-1.html",
              "img": "http://img.qvcdn.quorvex.test/uploads/match/1.jpg"}],
    "info": [{"content": "集锦由<strong>Quorvex</strong>编辑整理<br>回放信号来自站外"}]})");

// Sets up two banners, one picture and one video. The second starts as a copy of the first, so it
// keeps the image and differs in text and video address.
void setBannerSlot() {
    auto slot = std::make_shared<KRTBannerItem>();
    slot->enable = true;
    KRTBannerContent picture;
    picture.img = "http://img.qvcdn.quorvex.test/ad-1.jpg";
    picture.content = "寒风杯决赛门票今日开售";
    KRTBannerContent video = picture;
    video.content = "新赛季球衣视频";
    video.videoUrl = "http://ad.quorvex.test/v.mp4";
    slot->content = {picture, video};
    AppConfig::sharedManager().bannerVideoZuqiuNeiye = slot;
}

}  // namespace

// Draws each of the four looks twice: the rows alone, then the whole highlights head built from
// the same data.
TEST_F(DetailPageTest, SignalRowsAreDrawnOnPhoneAndIPadByDayAndNight) {
    const struct {
        const char* name;
        ui::UserInterfaceIdiom idiom;
        double width;
        const char* theme;
    } looks[] = {
        {"phone-day", ui::UserInterfaceIdiom::Phone, 375, "NORMAL"},
        {"phone-night", ui::UserInterfaceIdiom::Phone, 375, "NIGHT"},
        {"ipad-day", ui::UserInterfaceIdiom::Pad, 768, "NORMAL"},
        {"ipad-night", ui::UserInterfaceIdiom::Pad, 768, "NIGHT"},
    };
    for (const auto& look : looks) {
        // Device kind, theme and banners are shared state and are set before the page is loaded,
        // so its views are built for the look being drawn.
        ui::Device::currentDevice().setUserInterfaceIdiom(look.idiom);
        ui::ThemeManager::sharedManager().setCurrentTheme(look.theme);
        setBannerSlot();
        auto page = loadedPage(QVDetailViewController::kVideo, "/zuqiu/v/1.htm");
        // The width follows the look, 375 or 768, and the row container below takes the same one.
        page->view()->setFrame({0, 0, look.width, 667});
        auto head = ui::View::create({0, 0, look.width, 100});
        // Starts as an empty array, not null, before the rows are built; the entries in it are
        // counted further down.
        page->listLinkArr = fnd::Json::array();
        // Builds the rows straight into a bare view, so this picture shows them without title,
        // banners or the rest of the head.
        const double height = page->creatSignalCellWithDict({{"dealArr", kHighlights["channel"]},
                                                             {"infoArr", kHighlights["info"]},
                                                             {"height", 20}},
                                                            head, false);
        EXPECT_GT(height, 0) << look.name;
        EXPECT_TRUE(ui::renderToPNG(head, qvtest::appHome() / (std::string("signal-rows-") + look.name + ".png"), 1))
            << look.name;
        page->createVideoSignalWithDict(kHighlights);
        EXPECT_EQ(page->listLinkArr.size(), 4u) << look.name;
        // The whole highlights head: title, time line, rows, banners and the note.
        ASSERT_TRUE(page->dictJijinSignalView) << look.name;
        EXPECT_TRUE(ui::renderToPNG(page->dictJijinSignalView,
                                    qvtest::appHome() / (std::string("highlights-head-") + look.name + ".png"), 1))
            << look.name;
    }
    fnd::RunLoop::main().advance(1);
}

// Draws the head of the report tab after the page has been pushed and the report has arrived.
TEST_F(DetailPageTest, TheReportHeadIsDrawn) {
    // All three replies are in place before the page is pushed, so no request can come before its
    // answer. The report is asked for as /zhanbao/77.htm but served under /news/ios/json.
    serveJson("/m/ios/json/quorvex/2026/qv-77.htm", detailtest::liveItem());
    serveJson("/json/match/77.htm", detailtest::liveMatchFile());
    serveJson("/news/ios/json/zhanbao/77.htm", {{"title", "江东流星 3:1 松原铁卫"}, {"match_title", "战报：江东流星 3:1 松原铁卫"},
                                                {"createtime", "2001-12-13 21:30"}, {"from_name", "Quorvex体育"},
                                                {"content", "<p>江东流星主场取胜。</p>"}});
    auto page = makePage("/quorvex/2026/qv-77.htm");
    // Declared here and filled by the helper, so the navigation controller lives until the test
    // ends.
    std::shared_ptr<ui::NavigationController> nav;
    ASSERT_TRUE(detailtest::pushServedPage(window, page, nav));
    page->requestNeiyeZhanbaoWithURL("/zhanbao/77.htm");
    // The web view may not exist until the report arrives, so the pointer is tested before its
    // content. Empty content means the body has not been set yet.
    ASSERT_TRUE(qvtest::runUntil([&] { return page->webViewNews && !page->webViewNews->pageContent().empty(); }));
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // The head is the header of the report tab's table: title, time line and the body below.
    const auto table = std::dynamic_pointer_cast<ui::TableView>(page->viewInScrollVIndex(page->switchBtn->titleIndexInBtnV("战报")));
    // The cast gives null when the tab holds no table, and this stops the test before the header
    // is used.
    ASSERT_TRUE(table && table->tableHeaderView());
    // The body sits inside the header, so drawing the header takes in the report text as well.
    EXPECT_EQ(page->webViewNews->superview(), table->tableHeaderView());
    EXPECT_TRUE(ui::renderToPNG(table->tableHeaderView(), qvtest::appHome() / "report-head.png", 1));
    fnd::RunLoop::main().advance(1);
}

// Makes the page a favourite first and then opens the menu, so the picture shows the entry in its
// selected state.
TEST_F(DetailPageTest, TheMenuOfAFavouriteIsDrawnWithItsEntrySelected) {
    serveJson("/news/ios/json/zhanbao/1.htm", {{"title", "江东流星 3:1 松原铁卫"}, {"match_title", "战报：江东流星 3:1 松原铁卫"},
                                               {"createtime", "2001-12-13 21:30"}, {"from_name", "Quorvex体育"},
                                               {"content", "<p>江东流星主场取胜。</p>"}});
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    // The page was loaded outside the window, and the picture at the end is taken of the window.
    window->addSubview(page->view());
    page->requestNeiyeZhanbaoWithURL("/zhanbao/1.htm");
    ASSERT_TRUE(qvtest::runUntil([&] { return page->webViewNews && !page->webViewNews->pageContent().empty(); }));
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());

    // Set just before collecting, so the record is stored under this title.
    page->stitle = "江东流星 vs 松原铁卫";
    page->collectEvent();
    // Gives the toast of the new favourite time to go, so it does not cover the picture.
    fnd::RunLoop::main().advance(5);
    page->rightMenu();
    // Gives the menu a second to open before it is checked and drawn.
    fnd::RunLoop::main().advance(1);
    ASSERT_TRUE(page->popView);
    EXPECT_TRUE(page->thisMessCollected);
    // The window is drawn and not the page's view, so a menu lying over the page is in the picture
    // too.
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "menu-collected.png", 1));
}
