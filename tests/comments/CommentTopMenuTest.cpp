// The comment page's top menu: its items by page option, the web text size steps and the
// favourites, read back from the file.

#include "tests/comments/CommentPageFixture.h"

#include "news/CollectFile.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "ui/PopItem.h"
#include "tests/support/ScopedFailingDocumentWrites.h"
#include "ui/PopupMenuView.h"

#include <functional>

namespace {

// The tests open a page through pageWithMenu, tap through tapItem, and then check three places:
// the page's own flag, the toast, and the file or defaults on disk. tapItem needs popView to be
// set, so the menu must have been opened first.
class CommentTopMenuTest : public commentpage::CommentPageTest {
protected:
    void SetUp() override {
        CommentPageTest::SetUp();
        serveNewestPages(1, 0);
    }
    std::shared_ptr<KRTCommentViewController> pageWithMenu(std::int64_t option) {
        auto page = openPage(option);
        // EXPECT is used here because gtest's ASSERT macros return without a value and so work
        // only in void functions. The page's loads end before the menu is asked for, and the test
        // clock then moves on half a second before a test reads the menu.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        page->moreAction();
        qvtest::advance(0.5);
        return page;
    }
    static std::vector<std::string> titles(const PopupMenuView& menu) {
        std::vector<std::string> list;
        for (const auto& item : menu.items()) list.push_back(item->itemTitle);
        return list;
    }
    // Taps the menu's item with the title, as its button does (the strip lies over the page).
    static void tapItem(KRTCommentViewController& page, const std::string& title) {
        PopupMenuView& menu = *page.popView;
        // The type is spelled out as std::function because a lambda stored in an auto variable
        // cannot name itself, and this one calls itself for each subview. The search is depth
        // first and stops at the first button with the title.
        std::function<std::shared_ptr<ui::Button>(const std::shared_ptr<ui::View>&)> find =
            [&](const std::shared_ptr<ui::View>& view) -> std::shared_ptr<ui::Button> {
            if (const auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->currentTitle() == title)
                return button;
            for (const auto& sub : view->subviews()) {
                if (auto found = find(sub)) return found;
            }
            return nullptr;
        };
        const auto button = find(page.view());
        // A failed ASSERT returns from tapItem only; the calling test runs on, so its later checks
        // may fail as well.
        ASSERT_TRUE(button) << title;
        menu.itemBtnClick(button);
    }
    static fnd::Json favourites() {
        // The file is read again on each call, so a test sees what was written and not what the
        // page holds in memory. A file that cannot be read counts as an empty object.
        return fnd::PropertyList::read(fnd::AppFolders::documents() / collect_file::kFileName).value_or(fnd::Json::object());
    }
};

TEST_F(CommentTopMenuTest, ArticlesAlsoOfferTheTextSize) {
    struct Case {
        std::int64_t option;
        std::vector<std::string> items;
    } cases[] = {
        {CommentTool::kOptionReport, {"收藏", "分享", "缩小", "加大"}},
        {CommentTool::kOptionJijin, {"收藏", "分享"}},
        {CommentTool::kOptionReplay, {"收藏", "分享"}},
    };
    for (const auto& c : cases) {
        auto page = pageWithMenu(c.option);
        ASSERT_TRUE(page->popView);
        // The vectors are compared whole, so a changed order fails just like a missing or an extra
        // item.
        EXPECT_EQ(titles(*page->popView), c.items) << c.option;
        // Each case starts again from the root screen, so the pages do not pile up on the stack.
        nav->popToRootViewControllerAnimated(false);
    }
}

TEST_F(CommentTopMenuTest, TheTextSizeStepsByTenWithinItsBounds) {
    auto page = pageWithMenu(CommentTool::kOptionReport);
    // A stored 0 counts as 100, so one step gives 110 or 90. The bounds are 50 and 210: from 200 a
    // step reaches 210 silently, and only a further tap at 210 leaves the value alone and shows
    // the toast. The same holds downwards, with 60 going to 50 and 50 staying.
    struct Case {
        float stored;
        const char* item;
        float after;
        const char* toast;
    } cases[] = {
        {0, "加大", 110, ""},      {0, "缩小", 90, ""},
        {200, "加大", 210, ""},    {210, "加大", 210, "无法继续放大"},
        {60, "缩小", 50, ""},      {50, "缩小", 50, "无法继续缩小"},
    };
    auto& defaults = fnd::UserDefaults::standard();
    for (const auto& c : cases) {
        // Four of the six cases expect no toast, so one left from the case before would make them
        // fail.
        ui::Toast::resetForTesting();
        // The size is stored behind the back of the open page, which serves all the cases. This
        // works only as long as the page reads the stored value at each tap.
        defaults.setFloat(c.stored, "GetWebFontSizeConstants");
        tapItem(*page, c.item);
        EXPECT_EQ(defaults.floatForKey("GetWebFontSizeConstants"), c.after) << c.stored << c.item;
        EXPECT_EQ(toast(), c.toast) << c.stored << c.item;
        // The next turn taps the same menu again, so this is also what the loop itself relies on.
        // The favourite item differs: its tap drops popView.
        EXPECT_TRUE(page->popView->isNotAutoHiddenTopBar()) << "the menu stays open";
    }
}

TEST_F(CommentTopMenuTest, TheFavouriteToggleWritesTheFileAndSaysWhatItDid) {
    // The page option decides which list of the file takes the entry: an article goes to the news
    // list, a replay to the video list.
    struct Case {
        std::int64_t option;
        const char* list;
    } cases[] = {{CommentTool::kOptionReport, collect_file::kNewsListKey}, {CommentTool::kOptionReplay, collect_file::kVideoListKey}};
    for (const auto& c : cases) {
        auto page = pageWithMenu(c.option);
        EXPECT_FALSE(page->thisMessCollected);
        ui::Toast::resetForTesting();
        tapItem(*page, "收藏");
        EXPECT_TRUE(page->thisMessCollected);
        EXPECT_EQ(toast(), "青山联客场取胜\n收藏成功");
        EXPECT_FALSE(page->popView) << "rebuilt with the new state on the next tap";
        const fnd::Json entry = favourites()[c.list][0];
        // The whole entry is compared, so a key added to or dropped from the stored form fails
        // here. Fields without a value are stored as empty strings, not left out.
        EXPECT_EQ(entry, (fnd::Json{{"url", page->shareCurrentURL}, {"title", "青山联客场取胜"}, {"pingLun", page->filename},
                                    {"stitle", "青山联客场取胜"}, {"labels", "足球,青山联"}, {"luxiangURL", ""}, {"matchID", ""}}));

        // The tap has cleared popView, so the menu must be built again before its items can be
        // read or tapped.
        page->moreAction();
        qvtest::advance(0.5);
        EXPECT_TRUE(page->popView->items().front()->itemSelectState) << "shown as a favourite";
        ui::Toast::resetForTesting();
        tapItem(*page, "收藏");
        EXPECT_FALSE(page->thisMessCollected);
        EXPECT_EQ(toast(), "青山联客场取胜\n取消成功");
        // The second tap removes the entry it added, so the toggle leaves nothing behind in the
        // list.
        EXPECT_TRUE(favourites()[c.list].empty());
        nav->popToRootViewControllerAnimated(false);
    }
}

TEST_F(CommentTopMenuTest, AFailedFavouriteWriteSaysSoAndChangesNothing) {
    auto page = pageWithMenu(CommentTool::kOptionReport);
    ui::Toast::resetForTesting();
    {
        // Writes fail only inside this block. The guard is gone before the checks below look at
        // the folder.
        const qvtest::ScopedFailingDocumentWrites failing;
        tapItem(*page, "收藏");
    }
    EXPECT_FALSE(page->thisMessCollected);
    EXPECT_EQ(toast(), "青山联客场取胜\n收藏失败");
    // No favourite was stored earlier in this test, so the file's absence shows that the failed
    // write left nothing behind, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(fnd::AppFolders::documents() / collect_file::kFileName));
}

TEST_F(CommentTopMenuTest, AnotherItemWithTheSameTitleIsAFavouriteOfItsOwn) {
    // This entry shares the title of the page's article but has another comment path. The pair of
    // title and path given to toggleItem tells the two apart.
    const fnd::Json other = {{"url", "u"}, {"title", "青山联客场取胜"}, {"pingLun", "/news/2026-12-13/7.htm"}};
    // The entry has to be in the file before the page opens; otherwise the check that the page
    // does not take it for its own would prove nothing.
    ASSERT_EQ(collect_file::toggleItem(collect_file::kNewsListKey, {"青山联客场取胜", "/news/2026-12-13/7.htm"}, other),
              collect_file::ToggleResult::Added);
    auto page = pageWithMenu(CommentTool::kOptionReport);
    EXPECT_FALSE(page->thisMessCollected);
    tapItem(*page, "收藏");
    EXPECT_TRUE(page->thisMessCollected);
    EXPECT_EQ(favourites()[collect_file::kNewsListKey].size(), 2u) << "the other item's entry stays";
}

}  // namespace
