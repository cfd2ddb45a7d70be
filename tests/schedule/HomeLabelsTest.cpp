/*
 * Drives the home screen's channel labels from their stored lists through the label editor to the
 * tab bar, then the news label bar and the sport filter, and last renders the list pages to
 * pictures. The tests share state through singletons: KRTCustomLabelHelper holds the chosen and
 * recommended labels, the user defaults hold their archived form, and KRTOnlyCara holds the
 * current sport filter. Calling resetForTesting and then sharedInstance plays a new start of the
 * app, which must read the lists back from the defaults. Tests that change the filter or the theme
 * set it back before they end.
 */
#include "tests/schedule/HomeScreenTestSupport.h"

#include "core/KRTOnlyCara.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "schedule/KRTCustomLabelHelper.h"
#include "schedule/KRTCustomLabelModel.h"
#include "schedule/KRTCustomLabelViewController.h"
#include "ui/KRTSelectionLabelBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using fnd::Json;
using scheduletest::scheduleMatch;

std::vector<std::string> titlesOf(const std::vector<std::shared_ptr<KRTCustomLabelModel>>& models) {
    std::vector<std::string> titles;
    for (const auto& model : models) titles.push_back(model->title);
    return titles;
}

// The same key goes to the archiver and to the defaults, so the helper finds both under the name
// it looks up at its next start.
void storeLabelList(const char* key, const std::vector<std::shared_ptr<KRTCustomLabelModel>>& models) {
    fnd::UserDefaults::standard().setData(*fnd::KeyedArchive::archiveList(models, key), key);
}

// Keeps a rendered picture where a developer asked for it (QV_RENDER_DIR), besides the app folder.
void renderHomePicture(const std::shared_ptr<ui::View>& view, const std::string& name) {
    // A fatal failure here returns from this helper only; the calling test goes on with its next
    // line.
    ASSERT_TRUE(ui::renderToPNG(view, qvtest::appHome() / name, 1));
    // The result of this second picture is not checked, so a folder that cannot be written does
    // not fail the test.
    if (const char* dir = std::getenv("QV_RENDER_DIR")) ui::renderToPNG(view, std::filesystem::path(dir) / name, 1);
}

TEST(ChannelLabels, DefaultListsAndStoredListsReadBackWithTheForumLabelFixed) {
    auto& fresh = KRTCustomLabelHelper::sharedInstance();
    // With nothing stored the helper offers six labels, and the forum label, always at the front
    // here, is the one that cannot move.
    EXPECT_EQ(fresh.selectedLabelTitles(), (std::vector<std::string>{"论坛", "新闻", "关注", "重要", "全部", "完赛"}));
    EXPECT_FALSE(fresh.selectedLabels.front()->canMove);
    EXPECT_TRUE(fresh.recommendLabels.empty());

    // Five stored labels come back as three: the unmovable first one under an old title becomes
    // "论坛", "直播间" is dropped because it is not among the known labels, and the second "全部" is
    // dropped as a duplicate.
    storeLabelList(KRTCustomLabelHelper::kSelectedKey,
                   {KRTCustomLabelModel::make("旧论坛", false), KRTCustomLabelModel::make("全部", true),
                    KRTCustomLabelModel::make("直播间", true), KRTCustomLabelModel::make("新闻", true),
                    KRTCustomLabelModel::make("全部", true)});
    storeLabelList(KRTCustomLabelHelper::kRecommendKey, {KRTCustomLabelModel::make("重要", true)});
    KRTCustomLabelHelper::resetForTesting();
    auto& restored = KRTCustomLabelHelper::sharedInstance();
    EXPECT_EQ(restored.selectedLabelTitles(), (std::vector<std::string>{"论坛", "全部", "新闻"}));
    EXPECT_FALSE(restored.selectedLabels.front()->canMove);
    // The stored "重要" keeps the first place, and the default labels found in neither stored list,
    // "关注" and "完赛", are added after it. Three chosen and three recommended make up the six
    // defaults again.
    EXPECT_EQ(titlesOf(restored.recommendLabels), (std::vector<std::string>{"重要", "关注", "完赛"}));

    // A damaged stored list leaves the defaults.
    fnd::UserDefaults::standard().setData(fnd::Bytes{1, 2, 3}, KRTCustomLabelHelper::kSelectedKey);
    KRTCustomLabelHelper::resetForTesting();
    EXPECT_EQ(KRTCustomLabelHelper::sharedInstance().selectedLabelTitles().size(), 6u);
}

class ChannelEditorTest : public scheduletest::HomeScreenFixture {
protected:
    // Opens the editor the way the screen does, through the tab bar's action. The result is null
    // when another controller is on top, so callers assert it before use.
    std::shared_ptr<KRTCustomLabelViewController> openEditor() {
        site.setFile("/json/quorvex/saishi.htm", "[]");
        show(4);
        // Tab positions count from 1, so countsTitle() + 1 is one past the last title: with six
        // titles, position 7. That position opens the editor instead of a page.
        root->btnSelectIndexAction(root->switchBtn->countsTitle() + 1);
        fnd::RunLoop::main().runUntilIdle();
        qvtest::advance(0.5);
        // The labels need their final frames, because the tests work out touch points from the
        // layout.
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<KRTCustomLabelViewController>(nav->topViewController());
    }
};

TEST_F(ChannelEditorTest, TapsMoveLabelsAcrossDragsStayAmongTheMovableOnesAndLeavingStoresThem) {
    const auto editor = openEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), "内容定制");
    auto& helper = KRTCustomLabelHelper::sharedInstance();
    auto& grid = *editor->collectionView;
    // Fingers on the window, at the centres of the labels.
    const auto centre = [&](long item, long section) {
        const auto attributes = grid.layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(item, section));
        // An index path without attributes falls back to the grid's origin. The point is computed
        // anew for each gesture, since earlier gestures move the labels.
        return grid.convertPointToView(attributes ? attributes->center() : gfx::Point{}, nullptr);
    };
    // A tap does not call advance, so two taps in a row fall inside the 0.3 s in which the second
    // is ignored. Tests that want both to count must advance the time between them.
    const auto tap = [&](gfx::Point point) {
        window->touchUp(window->touchDown(point));
        fnd::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
    };
    // Holds the label until it lifts, moves it over the other place and lets go.
    const auto drag = [&](gfx::Point from, gfx::Point to) {
        const auto touch = window->touchDown(from);
        // The finger rests for 0.6 s before the first move, so the press counts as a hold and not
        // as a tap.
        qvtest::advance(0.6);
        // One stop halfway makes this a movement and not a jump: from x 40 to x 120 the finger
        // passes x 80.
        window->touchMove(touch, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        window->touchMove(touch, to);
        qvtest::advance(0.3);
        window->touchUp(touch);
        // Lets the drop finish, so that the next gesture reads settled positions.
        qvtest::advance(0.5);
        window->layoutIfNeeded();
    };
    const std::vector<std::string> defaults{"论坛", "新闻", "关注", "重要", "全部", "完赛"};

    // The forum label can be neither tapped away nor dragged, nor can anything land on it.
    tap(centre(0, 0));
    EXPECT_EQ(helper.selectedLabelTitles(), defaults);
    qvtest::advance(0.3);
    drag(centre(0, 0), centre(2, 0));
    EXPECT_EQ(helper.selectedLabelTitles(), defaults);
    drag(centre(4, 0), centre(0, 0));
    EXPECT_EQ(helper.selectedLabelTitles(), defaults);

    // A tap takes "重要" to the end of the recommended labels; a second tap within 0.3 s is ignored.
    tap(centre(3, 0));
    // "重要" at index 3 leaves, while "新闻" at index 1 stays although it was tapped too.
    tap(centre(1, 0));
    EXPECT_EQ(helper.selectedLabelTitles(), (std::vector<std::string>{"论坛", "新闻", "关注", "全部", "完赛"}));
    EXPECT_EQ(titlesOf(helper.recommendLabels), (std::vector<std::string>{"重要"}));
    qvtest::advance(0.3);
    // The recommended section has just received its first label, and centre(0, 1) needs its
    // laid-out position.
    window->layoutIfNeeded();
    // A recommended label cannot be dragged among the chosen ones; a tap brings it back.
    drag(centre(0, 1), centre(1, 0));
    EXPECT_EQ(titlesOf(helper.recommendLabels), (std::vector<std::string>{"重要"}));
    qvtest::advance(0.3);
    tap(centre(0, 1));
    // A label brought back goes to the end of the chosen ones, not to its old index 3.
    EXPECT_EQ(helper.selectedLabelTitles().back(), "重要");

    // Dragging "全部" onto the place of "新闻" puts it second.
    qvtest::advance(0.3);
    // The order before the drag is "论坛", "新闻", "关注", "全部", "完赛", "重要". Taking index 3 to index 1
    // moves "新闻" and "关注" one place to the right and leaves the last two alone.
    drag(centre(3, 0), centre(1, 0));
    EXPECT_EQ(helper.selectedLabelTitles(), (std::vector<std::string>{"论坛", "全部", "新闻", "关注", "完赛", "重要"}));

    qvtest::advance(0.5);
    window->layoutIfNeeded();
    renderHomePicture(window, "label-editor.png");

    int posted = 0;
    // Observing starts after all the edits, so the count covers leaving the editor and nothing
    // before it. The block refers to the local counter, which is why the observer has to be
    // removed before the test returns.
    fnd::NotificationCenter::defaultCenter().addObserver(this, KRTCustomLabelHelper::kDidChangeNotification,
                                                         [&](const auto&) { ++posted; });
    nav->popViewControllerAnimated(false);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(root->switchBtn->btnTitleArr, helper.selectedLabelTitles());
    // The selection follows the label and not the position: "全部" was the fifth tab when the editor
    // opened and is the second now.
    EXPECT_EQ(root->switchBtn->currentTitle(), "全部");
    // The order is stored: a new start reads it back.
    KRTCustomLabelHelper::resetForTesting();
    EXPECT_EQ(KRTCustomLabelHelper::sharedInstance().selectedLabelTitles(),
              (std::vector<std::string>{"论坛", "全部", "新闻", "关注", "完赛", "重要"}));
    EXPECT_EQ(titlesOf(KRTCustomLabelHelper::sharedInstance().recommendLabels), std::vector<std::string>{});
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(ChannelEditorTest, RemovingTheCurrentPageShowsTheFirstPage) {
    const auto editor = openEditor();
    ASSERT_TRUE(editor);
    auto& grid = *editor->collectionView;
    // Calls the delegate method directly. Index 4 counts from 0 in the default order and is the
    // page that show(4) made current.
    editor->collectionViewDidSelectItemAtIndexPath(grid, ui::IndexPath::forItem(4, 0));  // "全部"
    nav->popViewControllerAnimated(false);
    fnd::RunLoop::main().runUntilIdle();
    // The bar counts its tabs from 1 while currentShow holds the kind of page, where the forum is
    // 0, so both lines describe the same page.
    EXPECT_EQ(root->switchBtn->selectIndex, 1);
    EXPECT_EQ(root->switchBtn->currentTitle(), "论坛");
    EXPECT_EQ(root->currentShow, 0);
}

// Gives the news page a configuration of two sections, each with labels in view and labels that
// appear once the bar is unfolded.
class NewsLabelBarTest : public scheduletest::HomeScreenFixture {
protected:
    void SetUp() override {
        HomeScreenFixture::SetUp();
        AppConfig::sharedManager().news = Json::parse(R"({"sections":{
            "all":{"show":["全部","云海超级联赛"],"hide":["东岭篮球"]},
            "nba":{"show":["NBA"],"hide":[]}}})");
        site.setFile("/json/quorvex/saishi.htm", "[]");
    }
};

TEST_F(NewsLabelBarTest, LabelsAndTheChosenLabelFollowTheSportFilter) {
    show(4);
    auto& onlyCara = KRTOnlyCara::sharedInstance();
    const auto bar = root->selectionLabelBar();
    auto grid = ui::View::create();
    onlyCara.currentLiveNavType = 0;
    // The view passed in decides the count: the bar gets the "show" list alone, 2 labels, and
    // another view, here a plain one in place of the unfolded grid, gets "show" and "hide"
    // together, 2 + 1 = 3.
    EXPECT_EQ(root->numberOfItemOnSelectionLabelBar(*bar), 2);
    EXPECT_EQ(root->numberOfItemOnSelectionLabelBar(*grid), 3);
    EXPECT_EQ(root->labelNewsSelectedString(), "全部");
    const auto first = root->selectionLabelBarCellForItemAtIndex(*bar, 0);
    EXPECT_EQ(first->frame().size.height, 25);

    // A label of the unfolded grid's "hide" list becomes the chosen one.
    root->selectionLabelBarDidClickedButtonAtIndex(*bar, 2);
    // The key ends in the filter number, so each sport filter keeps its own chosen label.
    EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("com.home-news.label.selected:0").value_or(""), "东岭篮球");
    EXPECT_EQ(root->labelNewsSelectedString(), "东岭篮球");
    EXPECT_FALSE(root->dictBannerIsClosed["4"]);

    onlyCara.currentLiveNavType = 3;
    EXPECT_EQ(root->labelNewsSelectedString(), "NBA");
    // A stored label the configuration no longer lists gives way to the first, unchanged in store.
    fnd::UserDefaults::standard().setObject("旧标签", "com.home-news.label.selected:3");
    EXPECT_EQ(root->labelNewsSelectedString(), "NBA");
    EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("com.home-news.label.selected:3").value_or(""), "旧标签");
    onlyCara.currentLiveNavType = 7;
    // The configuration has no section for filter 7, which gives no labels and an empty choice
    // instead of a failure.
    EXPECT_EQ(root->numberOfItemOnSelectionLabelBar(*grid), 0);
    EXPECT_EQ(root->labelNewsSelectedString(), "");
    // The filter lives in a shared instance that outlasts this test.
    onlyCara.currentLiveNavType = 0;
}

TEST_F(NewsLabelBarTest, TheSportPopoverTurnsTheArrowAndANewFilterFoldsTheLabelBar) {
    show(4);
    qvtest::advance(0.5);
    const auto button = std::dynamic_pointer_cast<ui::Button>(root->navigationItem().titleView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(ui::ControlStates::Normal).value_or(""), "Quorvex");
    root->btnLiveClassEvent(button);
    EXPECT_TRUE(button->isSelected());
    const auto turned = button->imageView()->transform();
    // atan2(b, a) reads the angle back from the transform. A half turn has a = -1 and b close to
    // 0, which gives pi.
    EXPECT_NEAR(std::atan2(turned.b, turned.a), M_PI, 1e-6);

    const auto bar = root->selectionLabelBar();
    // The bar has to be unfolded first, or the later check that a new filter folds it would prove
    // nothing.
    bar->onMenuButtonClickAction(*bar->menuButton());
    EXPECT_TRUE(bar->isUnfoldMenuItems);
    root->chooseLiveNavType(2);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(bar->isUnfoldMenuItems);
    EXPECT_EQ(button->titleForState(ui::ControlStates::Normal).value_or(""), "足球");
    KRTOnlyCara::sharedInstance().currentLiveNavType = 0;
}

class HomeRenderTest : public scheduletest::HomeScreenFixture {};

// Each page is rendered once per theme. The waits before the pictures make sure that the scores
// and the finished matches have arrived.
TEST_F(HomeRenderTest, AllAndFinishedPagesInDayAndNight) {
    auto live = scheduleMatch(3201, "<b>云海超级联赛 红星-蓝河</b>", "足球,云海超级联赛");
    live["time"] = "09:30";
    auto later = scheduleMatch(3202, "<b>东岭篮球 金鹰-银狐</b>", "篮球", "basketball");
    later["time"] = "19:35";
    auto plain = scheduleMatch(3203, "云海甲级联赛 北城-南港", "足球");
    serveDay(Json::array({live, later, plain}));
    // The small code file and the score list carry the same number, 3, and the score entry refers
    // to match 3201 by its id.
    site.setFile("/json/list_code.htm", R"({"code":"3"})");
    site.setFile("/json/list.htm",
                 R"({"code":3,"list":[{"id":"3201","home_score":"2","visit_score":"1","period_cn":"下半场"}]})");
    site.setFile("/json/record/2026-12-13.htm",
                 Json{{"date", "2026-12-13"},
                      {"list", Json::array({{{"saishi_id", 3001}, {"title", "红星 2-1 蓝河"}, {"home_team", "红星"},
                                             {"visit_team", "蓝河"}, {"sdate", "2026-12-13"}, {"stime", "08:00"},
                                             {"tag", ",集锦,"}}})}}
                     .dump());
    show(4, 375, 667);
    ASSERT_TRUE(qvtest::runUntil([&] { return showsText(" 2 - 1 "); }));
    auto ad = std::make_shared<KRTBannerContent>();
    ad->content = "云海体育用品节 全场八折";
    dayOfListElement(root->listALl.front())->liveALlList.push_back(ad);
    // The ad was put straight into the list's day, so the table has to be told to read its rows
    // again.
    root->pullTablev->reloadData();
    window->layoutIfNeeded();
    renderHomePicture(window, "home-all-day.png");
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight);
    window->layoutIfNeeded();
    renderHomePicture(window, "home-all-night.png");
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNormal);

    // The bar and the screen are both given the same position, looked up by title so that it does
    // not depend on the order of the labels.
    root->switchBtn->btnSelectOrigionAtIndex(root->indexForBtnTitle("完赛"));
    root->btnSelectIndexAction(root->indexForBtnTitle("完赛"));
    ASSERT_TRUE(qvtest::runUntil([&] {
        qvtest::advance(0.1);
        return showsText("红星 2-1 蓝河");
    }));
    window->layoutIfNeeded();
    renderHomePicture(window, "home-finished-day.png");
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight);
    window->layoutIfNeeded();
    renderHomePicture(window, "home-finished-night.png");
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNormal);
}

}  // namespace
