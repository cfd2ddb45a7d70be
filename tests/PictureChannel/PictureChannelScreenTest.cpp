// The picture channel screen on a window's navigation stack against a loopback picture host:
// the home lists in the three tables, the pages of each category, the messages, the page names
// of the statistics and the opening of an album.

#include "PictureChannel/PictureChannelDetailViewController.h"
#include "PictureChannel/PictureChannelModule.h"
#include "PictureChannel/PictureChannelTableViewCell.h"
#include "PictureChannel/PictureChannelViewController.h"
#include "comments/CommentHttpHalper.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/PictureChannel/PictureTestSupport.h"
#include "ui/BaseNAViewController.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

namespace {

using picturetest::PictureServerTest;

// Drives the picture channel screen through its buttons, scroll ends and row selections, and reads
// back its lists, tables, toasts and page names. The fixture's set-up serves a cover picture and a
// home answer and shows a navigation stack; a test replaces routes where it needs other answers,
// and open() pushes the screen. Answers and covers arrive later, so settle() has to run before
// results are read. The builder below makes one album whose cover is the picture that the set-up
// serves.
fnd::Json album(long id, const std::string& title, const std::string& time = "2026-12-12") {
    return {{"id", id}, {"title", title}, {"createtime", time}, {"coverfile", "pic/c.png"}, {"category", "篮球"}};
}

// Titles are derived from the ids, so the album 3 is titled "图集3"; the cell test relies on this.
fnd::Json albums(std::initializer_list<long> ids) {
    fnd::Json list = fnd::Json::array();
    for (const long id : ids) list.push_back(album(id, "图集" + std::to_string(id)));
    return list;
}

// The ids are grouped by category: 1 to 5 for basketball, 11 to 13 for football, 21 and 22 for the
// rest. An album that lands in the wrong list can be told by its number, and the list lengths give
// the row counts expected of the tables.
const fnd::Json kHome = {{"data",
                          {{"nba_jiaodian", albums({1, 2})},
                           {"zuqiu_jiaodian", albums({11, 12})},
                           {"nba_list", albums({3, 4, 5})},
                           {"zuqiu_list", albums({13})},
                           {"qita_list", albums({21, 22})}}}};

std::vector<std::int64_t> idsOf(const PictureChannelViewController::AlbumList& list) {
    std::vector<std::int64_t> ids;
    for (const auto& item : list) ids.push_back(item->pic_id);
    return ids;
}

class PictureChannelScreenTest : public PictureServerTest {
protected:
    void SetUp() override {
        PictureServerTest::SetUp();
        serveBytes("/pic/c.png", pngBytes(gfx::Color::rgb255(40, 120, 200), 40, 30));
        serveJson("/", kHome);
        // A plain controller is the root, so the screen under test sits above it and can be popped
        // again.
        nav = BaseNAViewController::create(ui::ViewController::create<ui::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<PictureChannelViewController> open() {
        // The push is not animated and only work that is already due is run. The home answer may
        // still be on its way when this returns, which the test with the delayed home answer
        // depends on.
        auto page = ui::ViewController::create<PictureChannelViewController>();
        nav->pushViewController(page, false);
        fnd::RunLoop::main().runUntilIdle();
        return page;
    }
    // Pictures are waited for only if the loads have ended, since && stops at the first failure;
    // the clock moves on in both cases. Half a second is short enough for a toast to be still up
    // when a test reads it after this call.
    static bool settle() {
        const bool ended = qvtest::waitForLoadsToEnd() && qvtest::waitForPictureLoads();
        qvtest::advance(0.5);
        return ended;
    }
    // Toasts are looked up on the navigation controller's view, not on the page's. No toast gives
    // empty text, so "" in an expectation means that no message may be showing.
    std::string stackToast() const {
        const auto toast = ui::Toast::currentToast(*nav->view());
        return toast ? toast->text() : "";
    }
    // The body is an empty array, which would count as a success by itself; cutting the reply at
    // zero bytes is what turns it into a failed request.
    void failNext(const std::string& path) {
        server.route("GET", path, [](const qvtest::ReceivedRequest&) {
            qvtest::Reply reply;
            reply.body = "[]";
            reply.truncateAfter = 0;
            return reply;
        });
    }

    // The width of 320 is the unit of the horizontal positions checked in the tests: the tables
    // start at 0, 320 and 640.
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<BaseNAViewController> nav;
};

TEST_F(PictureChannelScreenTest, TheHomeListsFillTheSectionsOfTheThreeTables) {
    const auto page = open();
    ASSERT_TRUE(settle());
    EXPECT_EQ(page->title(), "图片频道");
    EXPECT_EQ(page->statisName(), "图片-篮球");
    EXPECT_EQ(page->dwBtnSelect->currentTitle(), "篮球");
    // The counts follow from kHome: the football table, for example, has the albums 11 and 12 in
    // its first section and 13 in its second. The table of other albums has a single section
    // because the home answer holds no "jiaodian" list for it.
    const struct {
        std::shared_ptr<QVTableView> table;
        std::vector<std::string> headers;
        std::vector<long> rows;
    } cases[] = {
        {page->basketballTableView, {"焦点", "篮球"}, {2, 3}},
        {page->footballTableView, {"焦点", "足球"}, {2, 1}},
        {page->otherTableView, {"其他"}, {2}},
    };
    for (const auto& row : cases) {
        ASSERT_EQ(page->numberOfSectionsInTableView(*row.table), static_cast<long>(row.headers.size()));
        for (std::size_t section = 0; section < row.headers.size(); ++section) {
            const auto index = static_cast<long>(section);
            EXPECT_EQ(page->tableViewTitleForHeaderInSection(*row.table, index), row.headers[section]);
            EXPECT_EQ(row.table->numberOfRowsInSection(index), row.rows[section]);
        }
    }
    EXPECT_EQ(page->basketballTableView->frame().origin.x, 0);
    EXPECT_EQ(page->footballTableView->frame().origin.x, 320);
    EXPECT_EQ(page->otherTableView->frame().origin.x, 640);
    EXPECT_EQ(page->scrollViewPic->frame().origin.y, page->dwBtnSelect->frame().maxY());
    // Section 1, row 0 is the first album of "nba_list", which has the id 3; the albums 1 and 2
    // are in section 0.
    const auto cell = std::dynamic_pointer_cast<PictureChannelTableViewCell>(
        page->basketballTableView->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel.lock()->text(), "图集3");
    EXPECT_EQ(cell->addTimeLabel.lock()->text(), "发布时间2026-12-12");
    // The cover is there only because settle() also waited for the picture loads.
    EXPECT_TRUE(cell->iconImageView.lock()->image());
    EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(*page->basketballTableView, {1, 0}), 80);
}

TEST_F(PictureChannelScreenTest, AHomeAnswerAfterAPageGoesAfterItsAlbums) {
    // The delay of half a second makes the answer for "/nba" arrive before the home answer,
    // although the home request was started first.
    server.route("GET", "/", [](const qvtest::ReceivedRequest&) {
        auto reply = qvtest::Reply::json(kHome.dump());
        reply.delaySeconds = 0.5;
        return reply;
    });
    serveJson("/nba", albums({31, 32}));
    const auto page = open();
    page->basketballDataLoadMore();
    ASSERT_TRUE(settle());
    // The home albums 3, 4 and 5 go behind the page's 31 and 32; they neither replace them nor go
    // in front. The page leaves the section of focus albums alone, so that holds just the home
    // answer's 1 and 2.
    EXPECT_EQ(idsOf(page->basketballDataList), (std::vector<std::int64_t>{31, 32, 3, 4, 5}));
    EXPECT_EQ(idsOf(page->basketballAttentionList), (std::vector<std::int64_t>{1, 2}));
    // The request asked for page 1 and its success moved the counter on to 2, the page to be asked
    // for next.
    EXPECT_EQ(page->indexBasketballPage, 2);
    EXPECT_EQ(server.lastRequest("/nba")->param("num"), "1");
}

TEST_F(PictureChannelScreenTest, PagesAdvanceTheirCounterOnlyOnSuccessAndMessagesFollowTheFlag) {
    const auto page = open();
    ASSERT_TRUE(settle());
    // The rows build on each other, so their order matters. The counter starts at 1 and the list
    // holds only album 13. An empty array still counts as a success and moves the counter to 2,
    // the object and the failed request leave it there, and the last page moves it to 3 and brings
    // the list to 1 + 2 = 3 albums.
    const struct {
        const char* name;
        std::function<void()> serve;
        std::int64_t counter;
        std::size_t listed;
        const char* toast;
    } cases[] = {
        {"empty page", [&] { serveJson("/zuqiu", fnd::Json::array()); }, 2, 1, ""},
        {"object", [&] { serveJson("/zuqiu", {{"id", 1}}); }, 2, 1, "没有数据"},
        {"failed", [&] { failNext("/zuqiu"); }, 2, 1, "请求出错"},
        {"a page", [&] { serveJson("/zuqiu", albums({14, 15})); }, 3, 3, ""},
    };
    for (const auto& row : cases) {
        row.serve();
        page->footballDataLoadMore();
        ASSERT_TRUE(settle()) << row.name;
        EXPECT_EQ(page->indexFootballPage, row.counter) << row.name;
        EXPECT_EQ(page->footballDataList.size(), row.listed) << row.name;
        EXPECT_EQ(stackToast(), row.toast) << row.name;
        EXPECT_EQ(page->footballTableView->numberOfRowsInSection(1), static_cast<long>(row.listed)) << row.name;
        // Lets the toast of this row go away; otherwise it would be read again in the last row,
        // which expects none.
        qvtest::advance(4);
    }
    // Loading football pages must not move the counters of the other two categories.
    EXPECT_EQ(page->indexBasketballPage, 1);
    EXPECT_EQ(page->indexOtherPage, 1);
}

TEST_F(PictureChannelScreenTest, AFailedOrMisshapenHomeAnswerIsToldAndListsNothing) {
    for (const bool failed : {true, false}) {
        if (failed) {
            failNext("/");
        } else {
            // The array holds a well-formed album, so it is the shape of the answer and not its
            // content that leads to the message.
            serveJson("/", fnd::Json::array({album(1, "a")}));
        }
        const auto page = open();
        ASSERT_TRUE(settle());
        EXPECT_EQ(stackToast(), failed ? "请求失败" : "没有数据");
        EXPECT_TRUE(page->basketballDataList.empty());
        // The next round needs a new screen, as open() is what starts the home request. The toast
        // sits on the stack's view, which outlives the popped page, so the clock is moved on as
        // well.
        nav->popViewControllerAnimated(false);
        qvtest::advance(4);
    }
}

TEST_F(PictureChannelScreenTest, PageNamesFollowTheCategoryAfterATabTapAndAnyScrollEnd) {
    const auto page = open();
    ASSERT_TRUE(settle());
    // Buttons are counted from 1 but the category from 0: button 2 gives the type 1 and the offset
    // (2 - 1) * 320 = 320.
    window->tap(page->dwBtnSelect->getBtnIndex(2));
    qvtest::advance(1);
    EXPECT_EQ(page->statisName(), "图片-足球");
    EXPECT_EQ(page->scrollViewPic->contentOffset().x, 320);
    EXPECT_EQ(page->currentTypeInPC(), 1);
    // Setting the offset in code does not stand for a finished drag, so the end of the scroll is
    // reported by hand. The offset 640 is two widths of 320, which selects button 3.
    page->scrollViewPic->setContentOffset({640, 0});
    page->scrollViewDidEndDecelerating(*page->scrollViewPic);
    EXPECT_EQ(page->dwBtnSelect->selectIndex, 3);
    EXPECT_EQ(page->statisName(), "图片-其他");
    // The category goes back to basketball, and then a different table reports the end of its
    // scroll. The name must follow the selected button and not the table that is passed in.
    page->dwBtnSelect->btnSelectOrigionAtIndex(1);
    page->scrollViewDidEndDecelerating(*page->otherTableView);
    EXPECT_EQ(page->statisName(), "图片-篮球") << "a table's scroll end names the current category";
}

TEST_F(PictureChannelScreenTest, AlbumsOpenFromTheirSectionWithTheirCommentFileName) {
    fnd::Json home = kHome;
    // One date has a time of day and the other has not. The file name takes the date without its
    // hyphens, so "2017-03-05" gives "album_20170305_1234". With a time, the space and the colons
    // stay in the name, and no comment path exists for it.
    home["data"]["zuqiu_jiaodian"] = fnd::Json::array({album(1234, "焦点一", "2017-03-05"), album(99, "焦点二", "2017-03-05 10:20:00")});
    serveJson("/", home);
    serveJson("/1234", fnd::Json::array());
    serveJson("/99", fnd::Json::array());
    const auto page = open();
    ASSERT_TRUE(settle());
    page->setStatisReferer("首页");
    const struct {
        long row;
        std::int64_t id;
        std::string filename;
        bool commentPath;
    } cases[] = {
        {0, 1234, "album_20170305_1234", true},
        {1, 99, "album_20170305 10:20:00_99", false},
    };
    for (const auto& row : cases) {
        // Section 0 of the football table holds the focus albums replaced above, so the rows 0 and
        // 1 are the ids 1234 and 99.
        page->tableViewDidSelectRowAtIndexPath(*page->footballTableView, {0, row.row});
        qvtest::advance(1);
        const auto detail = std::dynamic_pointer_cast<PictureChannelDetailViewController>(nav->topViewController());
        ASSERT_TRUE(detail) << row.id;
        EXPECT_EQ(detail->channelDetailID, row.id);
        EXPECT_EQ(detail->filename, row.filename);
        // The comment engine asks for comment files only under names of its allow-list.
        EXPECT_EQ(CommentHttpHalper::commentFilePath(detail->filename).has_value(), row.commentPath);
        // The referer is made of the page's own referer and its current name, each followed by a
        // hyphen. The name is still the basketball one, because calling the table's delegate
        // directly does not change the category.
        EXPECT_EQ(detail->statisReferer(), "首页-图片-篮球-");
        // Lets the album's own loads end before its screen is popped, so that none of them runs on
        // into the next row.
        ASSERT_TRUE(settle());
        nav->popViewControllerAnimated(false);
    }
    // Row 1 of the only section is the second album of "qita_list", with the id 22.
    page->tableViewDidSelectRowAtIndexPath(*page->otherTableView, {0, 1});
    qvtest::advance(1);
    const auto other = std::dynamic_pointer_cast<PictureChannelDetailViewController>(nav->topViewController());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->channelDetailID, 22);
    ASSERT_TRUE(settle());
}

TEST_F(PictureChannelScreenTest, TheBasketballPageIsDrawnByDayAndNight) {
    const auto page = open();
    ASSERT_TRUE(settle());
    for (const char* theme : {ui::kThemeNormal, ui::kThemeNight}) {
        ui::ThemeManager::sharedManager().setCurrentTheme(theme);
        // The layout is brought up to date after the change of theme, before the window is drawn
        // to the file.
        window->layoutIfNeeded();
        const auto path = qvtest::appHome() / (std::string("picture-channel-") + theme + ".png");
        ASSERT_TRUE(ui::renderToPNG(*window, path));
        picturetest::keepPicture(path);
        // Only a least file size is checked; the pixels are not compared with anything.
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    }
    // The theme manager is shared by the whole process, so the normal theme is put back for the
    // tests that run afterwards.
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNormal);
}

}  // namespace
