/*
 * Drives the settings screen inside a complete shell by calling its button, row and slider
 * handlers directly. A tap on a header unfolds its section, row taps change the choice, and
 * folding the section, opening another or going back saves it. The tests then compare the places a
 * choice can reach: the settings file, SettingValues, AppConfig and the screen itself. Cache
 * clearing and rescheduling finish later, so those tests keep the clock and the run loop going
 * until the waiting overlay or the files are gone.
 */
#include "app/AppDelegate.h"
#include "app/RootNAViewController.h"
#include "app/SettingValues.h"
#include "app/SettingViewController.h"
#include "app/SingleChechCell.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "follow/FocusViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/kits/Analytics.h"
#include "platform/services/AudioPlayer.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

// The file name handed to the plist functions. The keys inside it are written out in full in the
// tests, with the same com.quorvex.client. prefix.
constexpr const char* kSettingsFile = "com.quorvex.client.setting";

// Each test gets a new shell with the settings page already pushed on its root stack, in a visible
// window, so that headers and cells are laid out.
class SettingScreen : public ::testing::Test {
protected:
    std::shared_ptr<AppDelegate> shell;
    std::shared_ptr<SettingViewController> page;

    void SetUp() override {
        shell = AppDelegate::create();
        ui::Application::sharedApplication().setDelegate(shell);
        shell->window = ui::Window::create({0, 0, 320, 568});
        shell->creatSideMenuAndMainViewController();
        shell->window->setRootViewController(shell->rootNAVC);
        shell->window->makeKeyAndVisible();
        page = ui::ViewController::create<SettingViewController>();
        page->barExit = true;
        shell->rootNAVC->pushViewController(page, false);
        settle();
    }
    // Open alerts go first, then the page, and the application lets go of the delegate before the
    // shell itself is released.
    void TearDown() override {
        ui::AlertView::resetForTesting();
        page.reset();
        ui::Application::sharedApplication().setDelegate(std::weak_ptr<ui::ApplicationDelegate>{});
        shell.reset();
    }
    // Runs what is queued on the main loop, then lets time pass, and lays out last so that the
    // layout sees the result of both.
    void settle() {
        fnd::RunLoop::main().runUntilIdle();
        qvtest::advance(1);
        shell->window->layoutIfNeeded();
    }
    // Null when the table has no header view for the section at the moment, or when the header's
    // first subview is not a button.
    std::shared_ptr<ui::Button> headerButton(long section) {
        const auto header = page->tableV->headerViewForSection(section);
        if (!header || header->subviews().empty()) return nullptr;
        return std::dynamic_pointer_cast<ui::Button>(header->subviews().front());
    }
    void tapHeader(long section) {
        if (const auto button = headerButton(section)) {
            page->btnAction(*button);
            return;
        }
        // A header scrolled out of view: a button with the section's tag does the same.
        const auto button = ui::Button::create();
        // btnAction gets nothing but the button, so the tag is what tells it the section.
        button->setTag(section);
        page->btnAction(*button);
    }
    // Calls the table delegate method directly, so the row need not be scrolled into view. Rows
    // count from 0.
    void tapRow(long section, long row) {
        page->tableViewDidSelectRowAtIndexPath(*page->tableV, ui::IndexPath{section, row});
    }
    // Gives an empty string when the file or the key is missing. Values are stored as text, so a
    // chosen row 3 is compared with "3", not 3.
    static std::string stored(const std::string& key) {
        const auto settings = Common::plistReadDicFormFile(kSettingsFile);
        if (!settings || !settings->contains(key)) return "";
        return (*settings)[key].get<std::string>();
    }
    // Searches the whole event log, so it tells whether the event was ever recorded there, not
    // when or how often.
    static bool sent(const std::string& event) {
        for (const auto& recorded : kit::Analytics::shared().events()) {
            if (recorded.eventId == event) return true;
        }
        return false;
    }
};

TEST_F(SettingScreen, OpensWithEveryHeaderFolded) {
    SettingValues::shared().topline = 2;
    // topline was changed after the page had been built, so the headers must be made again to show
    // it. The value is an index, not the count: 2 reads 4条 here, and 3 reads 6条 in the topline
    // test.
    page->tableV->reloadData();
    shell->window->layoutIfNeeded();
    EXPECT_EQ(page->title(), "设置");
    EXPECT_EQ(page->currentType, SettingViewController::kNoneUnfolded);
    EXPECT_TRUE(sent("left_setting"));
    ASSERT_EQ(page->tableV->numberOfSections(), 29);
    for (long section = 0; section < 29; ++section) EXPECT_EQ(page->tableV->numberOfRowsInSection(section), 0);
    EXPECT_EQ(page->tableViewHeightForHeaderInSection(*page->tableV, 3), 16);
    EXPECT_EQ(page->tableViewHeightForHeaderInSection(*page->tableV, 4), 44);
    ASSERT_TRUE(headerButton(8));
    EXPECT_EQ(headerButton(8)->titleForState(ui::ControlStates::Normal), "直播头条显示4条");
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "settings-folded.png"));
}

TEST_F(SettingScreen, TheHomePageChoiceCountsFromOne) {
    struct Case {
        std::optional<std::string> storedValue;
        long marked;
    };
    // The stored number counts from 1 and the marked row from 0: "3" marks row 2. Nothing stored
    // and "0" both mark row 1. The case without a value comes first, while the file has no entry
    // for it. Only the file is written here, so unfolding has to read the choice from there.
    for (const Case& c : {Case{std::nullopt, 1}, Case{"0", 1}, Case{"3", 2}}) {
        if (c.storedValue) Common::plistWriteDicToFile({{"com.quorvex.client.quorvex", *c.storedValue}}, kSettingsFile);
        tapHeader(4);
        EXPECT_EQ(page->currentType, 4);
        EXPECT_EQ(page->singleSelectIndex, c.marked);
        EXPECT_EQ(page->tableV->numberOfRowsInSection(4), 4);
        tapHeader(4);
        EXPECT_EQ(page->currentType, SettingViewController::kNoneUnfolded);
        EXPECT_EQ(page->tableV->numberOfRowsInSection(4), 0);
    }
    tapHeader(4);
    tapRow(4, 3);  // "全部"
    EXPECT_TRUE(page->settingIsChanged);
    shell->window->layoutIfNeeded();
    const auto cell = page->tableV->cellForRowAtIndexPath(ui::IndexPath{4, 3});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "settings-open.png"));
    tapHeader(4);
    // Row 3 is saved as 3 + 1 = 4, both in the file and in memory.
    EXPECT_EQ(stored("com.quorvex.client.quorvex"), "4");
    EXPECT_EQ(SettingValues::shared().quorvex, 4);
}

TEST_F(SettingScreen, ToplineCountIsSavedAndAnnounced) {
    int posted = 0;
    bool object = false;
    fnd::NotificationCenter::defaultCenter().addObserver(this, SettingViewController::kToplineNotification,
                                                         [&](const fnd::Notification& n) {
                                                             ++posted;
                                                             // std::any_cast throws on any other type, so the
                                                             // notification has to carry a bool.
                                                             object = std::any_cast<bool>(n.object);
                                                         });
    tapHeader(8);
    tapRow(8, 3);  // "6条"
    tapHeader(8);
    EXPECT_EQ(stored("com.quorvex.client.topline"), "3");
    EXPECT_EQ(SettingValues::shared().topline, 3);
    // Three taps, one notification: unfolding and choosing a row do not add any.
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(object);
    shell->window->layoutIfNeeded();
    ASSERT_TRUE(headerButton(8));
    EXPECT_EQ(headerButton(8)->titleForState(ui::ControlStates::Normal), "直播头条显示6条");
    // The callback writes to local variables of this test, so it is taken off before they go out
    // of scope.
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(SettingScreen, AnotherHeaderSavesTheOpenSectionFirst) {
    tapHeader(5);
    tapRow(5, 2);
    // One tap does two things: it saves and folds section 5, with an event for it, and then
    // unfolds section 12. Row 2 is stored as "2", without the shift by one that the home page
    // choice has.
    tapHeader(12);
    EXPECT_EQ(stored("com.quorvex.client.news"), "2");
    EXPECT_EQ(SettingValues::shared().news, 2);
    EXPECT_TRUE(sent("right_default_video_news"));
    EXPECT_EQ(page->currentType, 12);
    EXPECT_EQ(page->tableV->numberOfRowsInSection(5), 0);
    EXPECT_EQ(page->tableV->numberOfRowsInSection(12), 6);
    // Folding by its own header sends no event.
    tapHeader(12);
    EXPECT_FALSE(sent("right_default_alert_time"));
}

TEST_F(SettingScreen, ALeadChangeReschedulesUnderTheOverlay) {
    // Sets the lead in memory to row 0, so that unfolding and folding without a choice counts as
    // no change: the value is saved, but no overlay appears.
    SettingValues::shared().notificationTime = 0;
    tapHeader(12);
    tapHeader(12);  // the same lead
    EXPECT_FALSE(Common::isWaitingAnimating(page));
    EXPECT_EQ(stored("com.quorvex.client.notificationTime"), "0");

    tapHeader(12);
    tapRow(12, 3);
    tapHeader(12);
    // Looked at straight after the tap, before the loop below gives the rescheduling a chance to
    // end.
    EXPECT_TRUE(Common::isWaitingAnimating(page));
    EXPECT_EQ(SettingValues::shared().notificationTime, 3);
    EXPECT_EQ(stored("com.quorvex.client.notificationTime"), "3");
    EXPECT_TRUE(qvtest::runUntil([&] {
        // The clock has to be moved inside the condition, as the overlay may be waiting for time
        // to pass as well as for work to finish.
        qvtest::advance(0.5);
        return !Common::isWaitingAnimating(page);
    }));
}

TEST_F(SettingScreen, TheBackButtonSavesTheSecureConnectionChoice) {
    AppConfig::sharedManager().protocol = "http";
    tapHeader(18);
    tapRow(18, 1);
    // Section 18 is still unfolded here, so going back has to save it. The choice reaches three
    // places: the protocol in AppConfig, the file and SettingValues.
    page->cancelDidPress();
    settle();
    EXPECT_EQ(AppConfig::sharedManager().protocol, "https");
    EXPECT_EQ(stored("com.quorvex.client.https"), "1");
    EXPECT_EQ(SettingValues::shared().https, 1);
    EXPECT_NE(shell->rootNAVC->topViewController(), page);
}

TEST_F(SettingScreen, RingTonesArePreviewedUntilSilence) {
    // The play log and the count are static, so they are emptied before this test counts entries.
    svc::AudioPlayer::resetForTesting();
    tapHeader(11);
    tapRow(11, 1);
    const auto played = svc::AudioPlayer::playLog();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.front().filename(), "alarm1.caf");
    EXPECT_EQ(svc::AudioPlayer::playingCount(), 1);
    // Row 2 is the silent one: it stops the tone of row 1 and adds nothing to the log, which stays
    // at one entry.
    tapRow(11, 2);
    EXPECT_EQ(svc::AudioPlayer::playLog().size(), 1u);
    EXPECT_EQ(svc::AudioPlayer::playingCount(), 0);
    tapRow(11, 0);
    EXPECT_EQ(svc::AudioPlayer::playingCount(), 1);
    // Folding the section stops the preview and saves the last row tapped, 0.
    tapHeader(11);
    EXPECT_EQ(svc::AudioPlayer::playingCount(), 0);
    EXPECT_EQ(stored("com.quorvex.client.bell"), "0");
}

TEST_F(SettingScreen, TheNightSliderDimsAndIsWrittenOnFolding) {
    tapHeader(20);
    // The cell is fetched from the table below, so its row is brought into view and laid out
    // first.
    page->tableV->scrollToRowAtIndexPath(ui::IndexPath{20, 0}, ui::TableViewScrollPosition::Middle, false);
    shell->window->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<SingleChechCell>(
        page->tableV->cellForRowAtIndexPath(ui::IndexPath{20, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->cellName->isHidden());
    ASSERT_FALSE(cell->cellSlider->isHidden());
    cell->cellSlider->setValue(1.0);
    // The slider stops at 0.9, so a request for 1.0 is cut to that and the screen cannot be dimmed
    // completely.
    EXPECT_DOUBLE_EQ(cell->cellSlider->value(), 0.9);
    cell->cellSlider->setValue(0.3);
    page->sliderEvent(*cell->cellSlider);
    EXPECT_NEAR(shell->ningMaskblockV()->alpha(), 0.3, 1e-6);
    // Moving the slider does not mark the settings as changed, yet folding still writes the value,
    // as text with six decimals.
    EXPECT_FALSE(page->settingIsChanged);
    tapHeader(20);
    EXPECT_EQ(stored("com.quorvex.client.night"), "0.300000");
}

TEST_F(SettingScreen, ClearingTheCachesKeepsTheTemporaryFolderAndTheSettings) {
    Common::plistWriteDicToFile({{"com.quorvex.client.bell", "1"}}, kSettingsFile);
    const auto tmp = fnd::AppFolders::temporary();
    const auto caches = fnd::AppFolders::caches();
    // A nested folder, a loose file and files outside the temporary folder are laid out, so that
    // clearing has to remove whole trees and reach the caches and the documents too.
    std::filesystem::create_directories(tmp / "download" / "part");
    std::ofstream(tmp / "download" / "part" / "a.bin") << "x";
    std::ofstream(tmp / "b.tmp") << "x";
    std::filesystem::create_directories(caches / "pictures");
    std::ofstream(caches / "pictures" / "c.png") << "x";
    std::ofstream(fnd::AppFolders::documents() / "history_info.plist") << "x";

    tapHeader(27);
    ASSERT_TRUE(ui::AlertView::topAlert());
    EXPECT_EQ(ui::AlertView::topAlert()->title(), "确定要清空数据吗");
    // Cancelling must leave the files alone, so one is checked before the question is asked again.
    ui::AlertView::topAlert()->tapButtonWithTitle("取消");
    EXPECT_TRUE(std::filesystem::exists(tmp / "b.tmp"));

    tapHeader(27);
    ui::AlertView::topAlert()->tapButtonWithTitle("确定");
    EXPECT_TRUE(Common::isWaitingAnimating(page));
    EXPECT_TRUE(qvtest::runUntil([&] {
        qvtest::advance(0.5);
        return !Common::isWaitingAnimating(page);
    }));
    EXPECT_TRUE(std::filesystem::is_directory(tmp));
    // The contents go but the folder itself stays, so later code can still write into it.
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
    EXPECT_FALSE(std::filesystem::exists(caches / "pictures" / "c.png"));
    EXPECT_FALSE(std::filesystem::exists(fnd::AppFolders::documents() / "history_info.plist"));
    EXPECT_EQ(stored("com.quorvex.client.bell"), "1");
}

// Holds every worker of the shared pool until released, so that work queued meanwhile waits.
class BlockedGlobalQueue {
public:
    // Queues one block per worker and returns only when all of them are running. With a width of
    // 4, four blocks count running_ up to 4 and then wait, so a fifth piece of work finds no free
    // worker.
    BlockedGlobalQueue() {
        auto& queue = fnd::WorkQueue::global();
        for (int index = 0; index < queue.width(); ++index) {
            queue.async([this] {
                std::unique_lock lock(mutex_);
                ++running_;
                // One condition variable serves both the constructor and the blocks, so everyone
                // is woken and each checks its own condition.
                changed_.notify_all();
                // Waiting gives up the mutex, which lets the next block in to count itself. The
                // condition also covers a release that came before the wait.
                changed_.wait(lock, [this] { return released_; });
            });
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return running_ == queue.width(); });
    }
    ~BlockedGlobalQueue() { release(); }
    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0;
    bool released_ = false;
};

TEST_F(SettingScreen, ClearingTheCachesGoesOnAfterTheScreenWasLeftAndTheScreenEndsOnTheMainThread) {
    const auto caches = fnd::AppFolders::caches();
    std::filesystem::create_directories(caches / "pictures");
    std::ofstream(caches / "pictures" / "c.png") << "x";
    // Taken before the tap, so the clearing is queued but cannot start while the screen is being
    // left.
    BlockedGlobalQueue blocked;
    tapHeader(27);
    ui::AlertView::topAlert()->tapButtonWithTitle("确定");
    // The alert, the stack and then the test's own pointer let go of the page in turn; settle runs
    // whatever was still queued on the main loop before the last of them.
    ui::AlertView::resetForTesting();
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    const std::weak_ptr<SettingViewController> left = page;
    page.reset();
    // The clearing is still waiting in the queue at this point, so an expired pointer shows that
    // the queued work does not keep the screen alive.
    EXPECT_TRUE(left.expired()) << "nothing but the screen's owners holds it, the cache work neither";
    blocked.release();
    EXPECT_TRUE(qvtest::runUntil([&] { return !std::filesystem::exists(caches / "pictures" / "c.png"); }))
        << "the caches are cleared all the same";
    // The blocks use members of blocked, so the pool must be idle before that object goes out of
    // scope. The main loop then runs what the work sent back to it.
    fnd::WorkQueue::global().waitUntilIdle();
    fnd::RunLoop::main().runUntilIdle();
}

TEST_F(SettingScreen, HeadersOpenScreensAndTheStorePage) {
    tapHeader(7);
    tapHeader(25);  // the version: only the open section folds (and is saved)
    EXPECT_EQ(page->currentType, SettingViewController::kNoneUnfolded);
    // No row was chosen in section 7, yet folding it writes its current value, "0".
    EXPECT_EQ(stored("com.quorvex.client.bifeng"), "0");
    tapHeader(24);
    // back() on an empty list is undefined, so the list is checked first.
    ASSERT_FALSE(ui::Application::sharedApplication().openedURLs().empty());
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(), SettingViewController::appStorePageURL());
    tapHeader(1);
    settle();
    const auto chooser = std::dynamic_pointer_cast<FocusViewController>(shell->rootNAVC->topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->barExit);
}

}  // namespace
