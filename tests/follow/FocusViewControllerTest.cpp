/*
 * Drives the team chooser through its two modes and checks its layout, questions, saving and the
 * screen that comes next. In normal mode it is pushed over a root screen with the catalogue
 * already loaded; in first-run mode it is the root and waits for the loopback server. Taps change
 * marks in the shared AttentionTeamManager, and leaving or finishing then commits or drops them.
 * The tests compare those marks with the table, the stored file and a count of change
 * notifications. Smaller tests cover the league header, the picture store and the tree nodes.
 */
#include "PictureChannel/ImageManger.h"
#include "app/KRTOnlyCaraViewController.h"
#include "app/SettingValues.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "core/SettingsFile.h"
#include "follow/AttentionTeamManager.h"
#include "follow/FocusTableViewCell.h"
#include "follow/FocusViewController.h"
#include "follow/LeftMenuCell.h"
#include "follow/RADataObject.h"
#include "follow/TeamItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/PushService.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/follow/FollowTestSupport.h"
#include "ui/BaseNAViewController.h"
#include "ui/BtnCustom.h"
#include "ui/QVTableView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using qvtest::Reply;
using followtest::child;
using followtest::store;

// Groups of the small catalogue.
constexpr long kBasketball = 0;
constexpr long kGalaxyLeague = 1;

class TeamChooser : public FollowServerTest {
protected:
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<ui::NavigationController> nav;
    int notifications = 0;
    // Its address identifies the observer, so the value itself is not used.
    int marker = 0;

    void SetUp() override {
        FollowServerTest::SetUp();
        // The handler captures the fixture, so TearDown() has to remove it before the fixture goes
        // away.
        fnd::NotificationCenter::defaultCenter().addObserver(&marker, FocusViewController::kChangeFocusTeamNotification,
                                                             [this](const fnd::Notification&) { ++notifications; });
    }
    void TearDown() override {
        // An alert left open by one test would otherwise be the top alert of the next.
        ui::AlertView::resetForTesting();
        fnd::NotificationCenter::defaultCenter().removeObserver(&marker);
        FollowServerTest::TearDown();
    }

    void settle() {
        // Queued work runs first because it may start animations. The second of clock time then
        // finishes them, and the layout pass makes frames and cells current for the checks.
        fnd::RunLoop::main().runUntilIdle();
        qvtest::advance(1);
        window->layoutIfNeeded();
    }

    // Normal mode: pushed over a plain root screen, as the settings screen and the drawer do.
    std::shared_ptr<FocusViewController> openNormal() {
        // The catalogue is loaded before the chooser exists, so no server route is needed in this
        // mode.
        followtest::loadCatalogue(followtest::smallCatalogue());
        nav = BaseNAViewController::create(ui::ViewController::create<ui::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        auto chooser = ui::ViewController::create<FocusViewController>();
        chooser->barExit = true;
        nav->pushViewController(chooser, false);
        settle();
        return chooser;
    }

    // First-run mode: the root of a fresh stack; the catalogue comes from the loopback server.
    std::shared_ptr<FocusViewController> openFirstRun() {
        server.route("GET", "/json/label/attention.htm",
                     [](const auto&) { return Reply::json(followtest::smallCatalogue().dump()); });
        server.route("GET", "/json/label/hot.php", [](const auto&) {
            return Reply::json(R"([{"name":"篮球","children":[{"name":"海城飞鲨","children":[]}]}])");
        });
        // A test may open the chooser twice, and the calls of the first opening are still
        // recorded. Waiting for more calls than before keeps the second opening from passing at
        // once.
        const auto tagCallsBefore = kit::PushService::shared().tagsCalls().size();
        auto chooser = ui::ViewController::create<FocusViewController>();
        // Called before the chooser has a stack or a window. openNormal() has no such call.
        chooser->isPresentToRedrawView();
        nav = BaseNAViewController::create(chooser);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        EXPECT_TRUE(qvtest::runUntil([] { return store().isCatalogueLoaded(); }));
        // The hot labels follow the catalogue; their answer ends with the push tags.
        EXPECT_TRUE(qvtest::runUntil(
            [tagCallsBefore] { return kit::PushService::shared().tagsCalls().size() > tagCallsBefore; }));
        settle();
        return chooser;
    }

    static void openLeague(FocusViewController& chooser, long section) {
        // Goes through the header's button, as a touch does. A failed assertion here leaves this
        // helper but not the calling test.
        const auto header = std::dynamic_pointer_cast<LeftMenuCell>(
            chooser.currentShowTableV()->headerViewForSection(section));
        ASSERT_TRUE(header);
        header->cellBgBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }
    static void tapRow(FocusViewController& chooser, long section, long row) {
        // Calls the selection handler directly, so it also works for a row of a league that is
        // still closed.
        chooser.tableViewDidSelectRowAtIndexPath(*chooser.currentShowTableV(), ui::IndexPath{section, row});
    }
    static std::shared_ptr<FocusTableViewCell> cellAt(FocusViewController& chooser, long section, long row) {
        // Gives null when there is no cell of this class at the path. Callers use the result
        // unchecked, so the league has to be open first.
        return std::dynamic_pointer_cast<FocusTableViewCell>(
            chooser.currentShowTableV()->cellForRowAtIndexPath(ui::IndexPath{section, row}));
    }
    void showPage(FocusViewController& chooser, long page) {
        chooser.segment()->setSelectedSegmentIndex(page);
        // The index is set first because the handler receives the segment control itself. It is
        // called by hand here.
        chooser.barSegemntClickEvent(*chooser.segment());
        settle();
    }
    static std::string topAlertTitle() {
        const auto alert = ui::AlertView::topAlert();
        // With no alert open this gives an empty text, so a comparison fails cleanly instead of
        // reading through null.
        return alert ? alert->title() : "";
    }
    std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }
};

TEST_F(TeamChooser, NormalModeOpensWithClosedLeaguesAndTheWholeLeagueEntryIsNotCounted) {
    const auto chooser = openNormal();
    EXPECT_FALSE(chooser->isFirstOpenApp());
    EXPECT_EQ(chooser->segment()->titleForSegmentAtIndex(1), "已选球队");
    EXPECT_EQ(chooser->navigationItem().titleView(), chooser->segment());
    const double height = chooser->view()->bounds().size.height;
    // The button takes the bottom 44 points and the scroll view the rest. The content is 640 wide,
    // two pages of 320.
    EXPECT_EQ(chooser->finishButton()->frame(), (gfx::Rect{0, height - 44, 320, 44}));
    EXPECT_EQ(chooser->scrollView->frame(), (gfx::Rect{0, 0, 320, height - 44}));
    EXPECT_EQ(chooser->scrollView->contentSize(), (gfx::Size{640, height - 44}));
    EXPECT_FALSE(chooser->headerLabel());
    auto& table = *chooser->currentShowTableV();
    ASSERT_EQ(table.numberOfSections(), 3);
    // A closed league has no rows. Once open it has two: the "全部" entry and its single team.
    EXPECT_EQ(table.numberOfRowsInSection(kGalaxyLeague), 0);

    openLeague(*chooser, kGalaxyLeague);
    ASSERT_EQ(table.numberOfRowsInSection(kGalaxyLeague), 2);
    const auto header = std::dynamic_pointer_cast<LeftMenuCell>(table.headerViewForSection(kGalaxyLeague));
    EXPECT_TRUE(header->cellArrow->isSelected());
    EXPECT_EQ(header->cellName->titleForState(ui::ControlStates::Normal), "银河超级联赛");
    EXPECT_EQ(cellAt(*chooser, kGalaxyLeague, 1)->cellName->titleForState(ui::ControlStates::Normal), "江东流星");

    tapRow(*chooser, kGalaxyLeague, 0);  // "全部"
    EXPECT_TRUE(chooser->isChange());
    EXPECT_TRUE(child(kGalaxyLeague, 1)->infoSelectState);
    EXPECT_TRUE(cellAt(*chooser, kGalaxyLeague, 0)->cellFocus->isSelected());
    EXPECT_TRUE(cellAt(*chooser, kGalaxyLeague, 1)->cellFocus->isSelected());
    // Both rows are ticked, but the number is 1 because the whole-league entry is not a team.
    EXPECT_EQ(chooser->getFocusTeamNumber(), 1);
}

TEST_F(TeamChooser, BackWithChangesAsksAndNoRestoresOrYesSaves) {
    struct Case {
        const char* answer;
        bool saved;
    };
    // The answer that saves nothing comes first, so it leaves no stored team behind for the second
    // round.
    for (const Case& c : {Case{"否", false}, Case{"是", true}}) {
        SCOPED_TRACE(c.answer);
        notifications = 0;
        AttentionTeamManager::resetForTesting();
        const auto chooser = openNormal();
        openLeague(*chooser, kBasketball);
        tapRow(*chooser, kBasketball, 1);  // tick 海城飞鲨 ...
        tapRow(*chooser, kBasketball, 1);  // ... and untick it: still a change
        tapRow(*chooser, kBasketball, 2);  // 云岭雪豹
        chooser->cancelDidPress();
        EXPECT_EQ(topAlertTitle(), "关注球队数据改变了\n是否要保存");
        EXPECT_EQ(top(), chooser);
        ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle(c.answer));
        settle();
        // Both answers leave the chooser. They differ in what stays: 否 takes the mark of t2 back
        // and notifies nobody, 是 keeps it and notifies once.
        EXPECT_NE(top(), chooser);
        EXPECT_EQ(notifications, c.saved ? 1 : 0);
        EXPECT_EQ(child(kBasketball, 2)->infoSelectState, c.saved);
        EXPECT_EQ(store().teamCustomKey.contains("t2"), c.saved);
        EXPECT_EQ(store().getUserCustomFocusItems().size(), c.saved ? 1u : 0u);
    }
}

TEST_F(TeamChooser, BackWithoutChangesPopsAtOnce) {
    const auto chooser = openNormal();
    chooser->cancelDidPress();
    EXPECT_FALSE(ui::AlertView::topAlert());
    settle();
    EXPECT_NE(top(), chooser);
}

TEST_F(TeamChooser, NormalFinishWritesTheNewsSettingEvenWithoutChanges) {
    struct Case {
        bool savedTeam;
        std::optional<std::string> sport;
        // A saved team gives 0 whatever the sport is: the first case has sport "1", which alone
        // gives 2. Without a team, "0", "2" and no stored sport give 1, and the unknown "7" leaves
        // the old 5.
        int news;
    };
    // A stored news value of 5 shows where the value is kept.
    const std::vector<Case> cases{{true, "1", 0},          {false, "0", 1}, {false, "2", 1},
                                  {false, "1", 2},         {false, "7", 5}, {false, std::nullopt, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.savedTeam << " " << c.sport.value_or("none"));
        AttentionTeamManager::resetForTesting();
        // The key is removed first so that the case without a sport does not see the one stored by
        // an earlier case.
        fnd::UserDefaults::standard().removeObjectForKey(KRTOnlyCara::kSelectedKey);
        if (c.sport) fnd::UserDefaults::standard().setString(*c.sport, KRTOnlyCara::kSelectedKey);
        followtest::writeStoredFile(
            c.savedTeam ? fnd::Json::array({{{"teamname", "江东流星"}, {"teamtypename", "1"}, {"teamkey", "t3"}}})
                        : fnd::Json::array());
        // The second key is there to show that writing the news value keeps the other settings in
        // the file.
        Common::plistWriteDicToFile({{SettingsFile::key(KRTOnlyCara::kNewsSuffix), "5"}, {"other", "kept"}},
                                    SettingsFile::kFileName);
        SettingValues::shared().news = 5;
        notifications = 0;
        const auto chooser = openNormal();
        // Taken after opening, because loading a catalogue can itself write the file. From here
        // on, finishing without a tap must leave it as it is.
        const auto fileBefore = followtest::storedFile();
        chooser->btnPresentFinishAction();
        settle();
        EXPECT_EQ(notifications, 0);
        EXPECT_EQ(followtest::storedFile(), fileBefore);
        EXPECT_EQ(SettingValues::shared().news, c.news);
        const auto settings = Common::plistReadDicFormFile(SettingsFile::kFileName);
        ASSERT_TRUE(settings);
        EXPECT_EQ((*settings)[SettingsFile::key(KRTOnlyCara::kNewsSuffix)], std::to_string(c.news));
        EXPECT_EQ((*settings)["other"], "kept");
        EXPECT_NE(top(), chooser);
    }
}

TEST_F(TeamChooser, NormalFinishAfterATapCommitsAndTells) {
    const auto chooser = openNormal();
    openLeague(*chooser, kGalaxyLeague);
    tapRow(*chooser, kGalaxyLeague, 1);
    // Sends a real button event, so the link from the button to its action is tested along with
    // the commit.
    chooser->finishButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(notifications, 1);
    // The league's whole-league entry is saved with its only team.
    EXPECT_THAT(followtest::namesOf(store().getUserCustomFocusItems()), ::testing::Contains("江东流星"));
    // Without a settings file only the process value changes.
    EXPECT_FALSE(Common::plistReadDicFormFile(SettingsFile::kFileName));
    // The followed team decides the value, as in the cases with a saved team above.
    EXPECT_EQ(SettingValues::shared().news, 0);
}

TEST_F(TeamChooser, FollowedPageShowsTheEmptyStateAndKeepsAnUntickedTeamUntilItRests) {
    const auto chooser = openNormal();
    showPage(*chooser, 1);
    auto table = chooser->currentShowTableV();
    // The second page starts one screen width to the right.
    EXPECT_EQ(chooser->scrollView->contentOffset().x, 320);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    // An empty list gets a background view and transparent separators. The background has to go
    // again when the other page is shown or a team is followed.
    ASSERT_TRUE(table->backgroundView());
    EXPECT_EQ(table->separatorColor(), gfx::Color::clear());
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "chooser-followed-empty.png"));

    showPage(*chooser, 0);
    EXPECT_FALSE(table->backgroundView());
    openLeague(*chooser, kGalaxyLeague);
    tapRow(*chooser, kGalaxyLeague, 1);
    showPage(*chooser, 1);
    table = chooser->currentShowTableV();
    EXPECT_FALSE(table->backgroundView());
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(cellAt(*chooser, 0, 0)->cellFocus->isSelected());
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "chooser-followed.png"));
    // Unticking on the followed page drops the count to 0 at once, but the row stays, unticked.
    // The user can tick it again without the list moving under the finger.
    tapRow(*chooser, 0, 0);
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(cellAt(*chooser, 0, 0)->cellFocus->isSelected());
    EXPECT_EQ(chooser->getFocusTeamNumber(), 0);
}

TEST_F(TeamChooser, DraggingNamesThePageInTheTitle) {
    const auto chooser = openNormal();
    chooser->scrollPageEventIndex(1);
    EXPECT_EQ(chooser->title(), "已选中的球队");
    EXPECT_EQ(chooser->segment()->selectedSegmentIndex(), 1);
    // There are two pages, so index 2 is out of range and the segment stays at 1.
    chooser->scrollPageEventIndex(2);
    EXPECT_EQ(chooser->segment()->selectedSegmentIndex(), 1);
    chooser->scrollPageEventIndex(0);
    EXPECT_EQ(chooser->title(), "选择您关注的球队");
    EXPECT_EQ(chooser->segment()->selectedSegmentIndex(), 0);
}

TEST_F(TeamChooser, FirstRunWaitsForTheCatalogueUnderAHeader) {
    const auto chooser = openFirstRun();
    EXPECT_TRUE(chooser->isFirstOpenApp());
    ASSERT_TRUE(chooser->headerLabel());
    EXPECT_EQ(chooser->headerLabel()->frame(), (gfx::Rect{0, 0, 320, 36}));
    EXPECT_EQ(chooser->headerLabel()->text(), "选择您关注的球队");
    const double height = chooser->view()->bounds().size.height;
    // The header takes 36 points at the top and the finish button 44 at the bottom, so the scroll
    // view starts at 36 and loses both heights.
    EXPECT_EQ(chooser->scrollView->frame(), (gfx::Rect{0, 36, 320, height - 44 - 36}));
    // The catalogue has arrived by now, so the waiting animation must have ended.
    EXPECT_FALSE(Common::isWaitingAnimating(chooser));
    const auto skip = chooser->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(skip);
    EXPECT_EQ(skip->title(), "跳过");
    EXPECT_EQ(chooser->currentShowTableV()->numberOfSections(), 3);
    openLeague(*chooser, kBasketball);
    tapRow(*chooser, kBasketball, 1);
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "chooser-first-run.png"));
}

TEST_F(TeamChooser, FirstRunFinishWithoutTeamsAsksThenOpensTheSportScreen) {
    const auto chooser = openFirstRun();
    chooser->btnPresentFinishAction();
    EXPECT_EQ(topAlertTitle(), "您一项都没有关注！");
    // Cancelling keeps the chooser on top. The question is closed by then, so the next part has to
    // press finish again.
    ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("取消"));
    settle();
    EXPECT_EQ(top(), chooser);

    chooser->btnPresentFinishAction();
    ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("确定"));
    settle();
    const auto sport = std::dynamic_pointer_cast<KRTOnlyCaraViewController>(top());
    ASSERT_TRUE(sport);
    // The sport screen is told that it was opened from the first run.
    EXPECT_EQ(sport->fromType, KRTOnlyCaraViewController::kFromFirstRun);
}

TEST_F(TeamChooser, FirstRunFinishWithATeamCommitsWithoutNotifying) {
    // The sport the saved football team gives is already chosen, so nothing is reported.
    fnd::UserDefaults::standard().setString("1", KRTOnlyCara::kSelectedKey);
    const auto chooser = openFirstRun();
    openLeague(*chooser, kGalaxyLeague);
    tapRow(*chooser, kGalaxyLeague, 1);
    chooser->btnPresentFinishAction();
    settle();
    // One ticked team is enough to skip the question about following nothing.
    EXPECT_FALSE(ui::AlertView::topAlert());
    EXPECT_EQ(notifications, 0);
    // The league's whole-league entry is saved with its only team.
    EXPECT_THAT(followtest::namesOf(store().getUserCustomFocusItems()), ::testing::Contains("江东流星"));
    EXPECT_TRUE(std::dynamic_pointer_cast<KRTOnlyCaraViewController>(top()));
}

TEST_F(TeamChooser, SkippingDropsTheTickedTeamsForTheRestOfTheRun) {
    const auto chooser = openFirstRun();
    openLeague(*chooser, kBasketball);
    tapRow(*chooser, kBasketball, 1);
    // The first attempt goes through the bar button and is cancelled, which must leave the tick in
    // place. The second calls the action directly and confirms.
    chooser->navigationItem().rightBarButtonItem()->sendAction();
    EXPECT_EQ(topAlertTitle(), "确定跳过关注球队？（已选择球队不会保存）");
    ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("取消"));
    EXPECT_TRUE(child(kBasketball, 1)->infoSelectState);

    chooser->actionJumpPressed();
    ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("确定"));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<KRTOnlyCaraViewController>(top()));
    // Confirming clears the tick itself as well as the key set and both lists, so no trace of the
    // choice remains in the running store.
    EXPECT_FALSE(child(kBasketball, 1)->infoSelectState);
    EXPECT_TRUE(store().teamCustomKey.empty());
    EXPECT_TRUE(store().teamCustomItem.empty());
    EXPECT_TRUE(store().getUserCustomFocusItems().empty());
    EXPECT_EQ(notifications, 0);
}

TEST_F(TeamChooser, FirstRunBackStaysOnTheRootButStillAsks) {
    const auto chooser = openFirstRun();
    chooser->cancelDidPress();
    settle();
    // The chooser is the root of its stack, so there is nothing to go back to.
    EXPECT_EQ(top(), chooser);
    // One tap is enough for back to ask about saving, just as in normal mode.
    tapRow(*chooser, kGalaxyLeague, 0);
    chooser->cancelDidPress();
    EXPECT_EQ(topAlertTitle(), "关注球队数据改变了\n是否要保存");
}

TEST_F(TeamChooser, TheFinishBlockLeavesWithTheChooserUnlessReplaced) {
    {
        auto chooser = openFirstRun();
        EXPECT_TRUE(store().GetCustomFinishBlcok());
        // The window, the stack and the local pointer each keep the chooser alive, so all three
        // let go. Running the queue then releases what pending work still holds.
        window->setRootViewController(nullptr);
        nav.reset();
        chooser.reset();
        fnd::RunLoop::main().runUntilIdle();
    }
    EXPECT_FALSE(store().GetCustomFinishBlcok());

    // A block installed later by another screen stays.
    AttentionTeamManager::resetForTesting();
    auto chooser = openFirstRun();
    int homeRuns = 0;
    // This replaces the chooser's block while the chooser still exists. When the chooser goes away
    // it must not clear a block that is no longer its own, and the call below proves that the
    // newer one is still there.
    store().setGetCustomFinishBlcok([&homeRuns] { ++homeRuns; });
    window->setRootViewController(nullptr);
    nav.reset();
    chooser.reset();
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(store().GetCustomFinishBlcok());
    store().GetCustomFinishBlcok()();
    EXPECT_EQ(homeRuns, 1);
}

TEST_F(TeamChooser, LeagueIconsComeFromThePictureStore) {
    const auto header = LeftMenuCell::create({0, 0, 320, 44});
    // The separator is the last point of the 44-point header. The arrow ends at 285 + 20 = 305, 15
    // points before the right edge.
    EXPECT_EQ(header->cellSeqline->frame(), (gfx::Rect{0, 43, 320, 1}));
    EXPECT_EQ(header->cellArrow->frame(), (gfx::Rect{285, 13, 20, 20}));
    // The name button takes no touches, which leaves them to the background button that opens the
    // league.
    EXPECT_FALSE(header->cellName->isUserInteractionEnabled());
    const auto picture = gfx::Image::filled(gfx::Color::rgb255(200, 40, 40), {20, 20});
    auto& pictures = ImageManger::sharedManager();
    // The picture is stored under the same name the header is given afterwards, so the header can
    // show it without any download.
    ASSERT_TRUE(pictures.imageSaveToPathWithImageName("星河联赛.png", picture));
    EXPECT_TRUE(pictures.imageExitAtPathWithImageName("星河联赛.png"));
    header->setIconImageShowInBtnWithImageName("星河联赛.png");
    const auto shown = header->cellName->imageForState(ui::ControlStates::Normal);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown.size(), picture.size());
}

TEST_F(TeamChooser, PictureStoreNamesStayInsideItsFolder) {
    const auto folder = qvtest::appHome() / "Documents" / "imgCache";
    // A plain file name is kept as it is.
    EXPECT_EQ(ImageManger::pathForImageName("a.png"), folder / "a.png");
    // Names with a slash, the parent folder and the empty name would point outside the folder or
    // at no file. They are replaced by a name of 32 characters directly inside it.
    for (const std::string name : {"http://img.quorvex.test/logo/1.png", "../escape.png", "..", ""}) {
        const auto path = ImageManger::pathForImageName(name);
        EXPECT_EQ(path.parent_path(), folder) << name;
        EXPECT_EQ(path.filename().string().size(), 32u) << name;
    }
    EXPECT_FALSE(ImageManger::sharedManager().imageExitAtPathWithImageName("missing.png"));
    // A missing picture reads as an empty image that tests false.
    EXPECT_FALSE(ImageManger::sharedManager().imageReadFromPathWithImageName("missing.png"));
}

TEST(RADataObjectTest, BuildsNodesAndLeaves) {
    const auto leaf = RADataObject::initWithName("海城飞鲨", true);
    EXPECT_TRUE(leaf->selected);
    EXPECT_TRUE(leaf->children.empty());
    const auto node = RADataObject::dataObjectWithName("篮球", {leaf});
    EXPECT_EQ(node->name, "篮球");
    ASSERT_EQ(node->children.size(), 1u);
    // The node stays unselected although its only child is selected, so selection does not pass up
    // the tree.
    EXPECT_FALSE(node->selected);
}

}  // namespace
