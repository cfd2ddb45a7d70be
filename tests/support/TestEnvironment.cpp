/*
 * Gives each test case a process that looks newly started, and holds the main() of the test
 * program. A listener runs around every case: before it, the environment variables, app folder,
 * clock and singletons are put back and the application is composed; after it, background jobs,
 * transfers and run-loop tasks are ended and the folder is deleted. The free functions let a case
 * move time forward or wait, in real time, for loads to finish. main() must set the default
 * variables before it creates the listener, which copies them for later cases.
 */
#include "tests/support/TestEnvironment.h"

#include "tests/support/net/LoadHelpers.h"

#include "app/QVPopBannerView.h"
#include "mall/QVALiTradeHelper.h"
#include "app/SettingValues.h"
#include "comments/IFlyMSCManager.h"
#include "core/CoreTesting.h"
#include "follow/AttentionTeamManager.h"
#include "follow/LocalNotificationsManager.h"
#include "match/SocketManager.h"
#include "net/QVAPIHelper.h"
#include "net/RequestLayerTesting.h"
#include "schedule/KRTCustomLabelHelper.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/RootViewController.h"
#include "ui/QVPopAnimation.h"
#include "ui/SingleShowAlert.h"
#include "ui/Tosat.h"
#include "ui/ViewControllerAlert.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/BackgroundDownloadSession.h"
#include "platform/foundation/net/NetworkTesting.h"
#include "platform/foundation/net/UrlTask.h"
#include "platform/foundation/text/StringTable.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/CrashReport.h"
#include "platform/kits/PushService.h"
#include "platform/kits/QQKit.h"
#include "platform/kits/SecondTradeKit.h"
#include "platform/kits/ShareService.h"
#include "platform/kits/SpeechKit.h"
#include "platform/kits/TVPlayerKit.h"
#include "platform/kits/TradeKit.h"
#include "platform/kits/WeChatKit.h"
#include "platform/kits/WeiboKit.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "platform/services/AudioPlayer.h"
#include "platform/services/AudioSession.h"
#include "platform/services/Calendar.h"
#include "platform/services/Carrier.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/MediaComposition.h"
#include "platform/services/AudioOutput.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/MovieInput.h"
#include "platform/services/RemoteMovieFile.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/services/Store.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/alert/MenuController.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/animation/Transaction.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/core/Responder.h"
#include "platform/ui/core/ViewKernel.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/DropDownBanner.h"
#include "platform/ui/hud/ProgressHUD.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/imageloader/ImageDownloader.h"
#include "platform/ui/imageloader/ImageManager.h"
#include "platform/ui/imageloader/WebImage.h"
#include "platform/ui/theme/ThemeColorTable.h"
#include "platform/ui/theme/ThemeManager.h"

// The app's records and helpers that resetAppStateForTesting() puts back.
#include "PictureChannel/KRTPhotoBrowser.h"
#include "forum/ForumPostViews.h"
#include "account/AuthorizeManager.h"
#include "account/KRTMessageHelper.h"
#include "account/QVLoginOpenID.h"
#include "app/AppDelegate.h"
#include "program/composition/Composition.h"
#include "app/NetworkState.h"
#include "app/QVPopBannerView.h"
#include "app/SettingValues.h"
#include "comments/IFlyMSCManager.h"
#include "follow/LocalNotificationsManager.h"
#include "net/RequsetManager.h"
#include "schedule/KRTCustomLabelHelper.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "video/DownManager.h"
#include "video/SessionDownload.h"
#include "video/QVHTTPFilterHelper.h"
#include "PictureChannel/ImageManger.h"
#include "coins/QVAPIHelperReward.h"
#include "coins/QVPaymentManager.h"
#include "coins/QVPaymentRequest.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <system_error>

namespace qvtest {

namespace {

// Empty until the first case starts, then replaced at each start; appHome() hands it out.
std::filesystem::path currentHome;

std::filesystem::path makeFreshHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so the pattern must be a string of our
    // own, which then is the path of the new folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary app folder");
    return pattern;
}

// The environment variables the code reads that cases change for themselves (a resource folder
// without a file, a time zone, the loopback servers' addresses and test CA): every case starts
// with the values the process started with, whatever the case before it left.
class CaseEnvironment {
public:
    CaseEnvironment() {
        for (std::size_t index = 0; index < kNames.size(); ++index) {
            // Copied into a string because the pointer from getenv may stop being valid at a later
            // setenv.
            if (const char* value = std::getenv(kNames[index])) started_[index] = value;
        }
    }

    void restore() const {
        for (std::size_t index = 0; index < kNames.size(); ++index) {
            if (started_[index]) {
                setenv(kNames[index], started_[index]->c_str(), 1);
            } else {
                // A variable that was not set at the start is removed, not set to an empty text,
                // since getenv tells the two apart.
                unsetenv(kNames[index]);
            }
        }
        // Makes the C library take up the restored TZ; without it local times could still follow
        // the zone of the case before.
        tzset();
    }

private:
    // Only these names are restored. A further variable that cases change has to be added here, or
    // its value leaks into the cases that follow.
    static constexpr std::array<const char*, 5> kNames = {"QUORVEX_RESOURCES", "TZ", "QUORVEX_CONNECT_TO",
                                                           "QUORVEX_CA_FILE", "QUORVEX_VIDEO_PORT"};
    // No value means the variable was not set when the process started; an empty string means it
    // was set but empty.
    std::array<std::optional<std::string>, kNames.size()> started_;
};

// More of the app's singletons and process-wide records (settings values, network flags, the
// delegate's once-only step, screens' helpers), as a new process has them.
void resetAppStateForTesting() {
    LocalNotificationsManager::resetForTesting();
    AppDelegate::resetForTesting();
    SettingValues::resetForTesting();
    resetNetworkStateForTesting();
    QVPopBannerView::resetForTesting();
    QVALiTradeHelper::resetForTesting();
    DownManager::resetSharedForTesting();
    SessionDownload::sharedManager().resetForTesting();
    AuthorizeManager::sharedManager().resetForTesting();
    setQVLoginOpenID(std::nullopt);
    KRTMessageHelper::resetForTesting();
    KRTCustomLabelHelper::resetForTesting();
    KRTScoreActivityHelper::resetForTesting();
    IFlyMSCManager::sharedManager()->resetForTesting();
    QVHTTPFilterHelper::sharedInstance().resetForTesting();
    ImageManger::sharedManager().resetForTesting();
    KRTPhotoBrowser::sharedInstance().reset();
    forum_post_views::forgetMeasuredHeights();
    QVAPIHelperReward::resetForTesting();
    QVPaymentManager::resetForTesting();
    QVPaymentRequest::resetForTesting();
}

// Ends the background jobs a case left, so that none of them hands a result to a later case:
// those not started are dropped, and the running ones (a request being built, which may wait
// for the main thread's user agent) are woken and waited for, without running the main loop.
// What they start or post is then ended with the case's transfers and run-loop tasks.
void endBackgroundJobs() {
    auto& background = fnd::WorkQueue::global();
    // Pending jobs go first, so that a running job that ends does not make room for another of
    // this case.
    background.cancelPending();
    RequsetManager::dropUnstartedRequestsForTesting();
    // With nothing running there is nobody to wake or wait for, and the reset below is left out.
    if (background.isIdle()) return;
    RequsetManager::resetForTesting();
    // Waits at most 10 seconds. A job that outlasts this is reported on stderr but does not fail
    // the case, and the rest of the clean-up still goes on.
    if (!background.waitUntilIdleFor(10)) std::fprintf(stderr, "a background job of the case is still running\n");
}

// Resets process-wide state so that tests run in one process do not see each other.
class FreshStateListener : public ::testing::EmptyTestEventListener {
    // Built together with the listener in main(), so it holds the resource folder and time zone
    // that main() filled in, not just what the shell passed.
    CaseEnvironment environment_;

    // GoogleTest calls this before it constructs the fixture, so a fixture's constructor and
    // SetUp() already find the fresh state. State that SetUpTestSuite() prepares is made earlier
    // and goes through these resets.
    void OnTestStart(const ::testing::TestInfo&) override {
        // The variables come first, so that whatever the steps below read from the environment is
        // the starting value and not one the last case set.
        environment_.restore();
        currentHome = makeFreshHome();
        // The folder is made and announced before the resets, so that code looking up QUORVEX_HOME
        // from here on finds this case's folder and not the deleted one.
        setenv("QUORVEX_HOME", currentHome.c_str(), 1);
        // Each case gets a manual clock of its own, so time that one case moved forward does not
        // carry over to the next.
        fnd::Clock::install(std::make_shared<fnd::ManualClock>());
        // OnTestEnd() resets the run loop and the notification center too; doing it here as well
        // covers whatever was posted or registered between two cases, such as by a suite's set-up.
        fnd::RunLoop::main().resetForTesting();
        ui::ViewKernel::resetForTesting();
        ui::Window::resetForTesting();
        ui::Responder::resetForTesting();
        ui::Transaction::resetForTesting();
        ui::ViewAnimation::resetForTesting();
        ui::ControllerRegistry::shared().resetForTesting();
        fnd::NotificationCenter::defaultCenter().resetForTesting();
        fnd::UserDefaults::standard().resetForTesting();
        fnd::resetNetworkingForTesting();
        fnd::StringTable::resetForTesting();
        gfx::ImageLibrary::shared().resetForTesting();
        gfx::TextMeasurer::resetForTesting();
        ui::Screen::mainScreen().resetForTesting();
        ui::Device::currentDevice().resetForTesting();
        ui::Application::sharedApplication().resetForTesting();
        kit::Analytics::shared().resetForTesting();
        kit::CrashReport::shared().resetForTesting();
        kit::PushService::shared().resetForTesting();
        kit::ShareService::shared().resetForTesting();
        kit::WeChatKit::shared().resetForTesting();
        kit::QQKit::shared().resetForTesting();
        kit::WeiboKit::shared().resetForTesting();
        kit::TradeKit::shared().resetForTesting();
        kit::TradeLoginKit::shared().resetForTesting();
        kit::SecondTradeKit::shared().resetForTesting();
        kit::TVPlayerKit::shared().resetForTesting();
        kit::SpeechKit::shared().resetForTesting();
        svc::LocalNotifications::shared().resetForTesting();
        svc::Calendar::shared().resetForTesting();
        svc::Store::shared().resetForTesting();
        svc::MediaExportSession::resetForTesting();
        // This and the next two lines set values instead of calling a reset: a case that needs
        // decoding, another timeout or another piece size changes it for itself, and the next case
        // starts from these again.
        svc::MoviePlayerController::setDecodingEnabled(false);
        svc::MovieInput::setFetchTimeout(20);
        svc::RemoteMovieFile::setPieceBytesForTesting(svc::RemoteMovieFile::kPieceBytes);
        svc::AudioOutput::shared().resetForTesting();
        svc::AudioSession::sharedInstance().resetForTesting();
        svc::AudioPlayer::resetForTesting();
        svc::PhotoAlbum::shared().resetForTesting();
        svc::AdvertisingIdentifier::shared().resetForTesting();
        svc::Carrier::shared().resetForTesting();
        ui::ThemeColorTable::sharedTable().resetForTesting();
        ui::ThemeManager::sharedManager().resetForTesting();
        ui::Keyboard::shared().resetForTesting();
        ui::AlertView::resetForTesting();
        ui::ActionSheet::resetForTesting();
        ui::MenuController::sharedMenuController().resetForTesting();
        svc::Pasteboard::generalPasteboard().resetForTesting();
        ui::ImageManager::resetForTesting();
        ui::ImageDownloader::shared().resetForTesting();
        ui::resetWebImageForTesting();
        ui::Toast::resetForTesting();
        ui::DropDownBanner::resetForTesting();
        ui::ProgressHUD::resetForTesting();
        // Runs once the platform layers above have been reset; the app's own core, request layer
        // and alert helpers follow.
        resetAppStateForTesting();
        resetCoreForTesting();
        AttentionTeamManager::resetForTesting();
        QVAPIHelper::resetForTesting();
        resetRequestLayerForTesting();
        Tosat::resetForTesting();
        SingleShowAlert::resetForTesting();
        ViewControllerAlertHandlers::shared().resetForTesting();
        QVPopAnimation::sharedInstance().resetForTesting();
        // resetAppStateForTesting() has already reset SettingValues and several of the helpers
        // below; this second pass comes after the core and request layer were reset.
        SettingValues::resetForTesting();
        KRTScoreActivityHelper::resetForTesting();
        KRTCustomLabelHelper::resetForTesting();
        // The function returns a reference, so this assignment clears the flag itself.
        RootViewController::tableUpdateHasRun() = false;
        QVPopBannerView::resetForTesting();
        LocalNotificationsManager::resetForTesting();
        SocketManager::resetForTesting();
        IFlyMSCManager::sharedManager()->resetForTesting();
        // As the program does before it launches: the screens by name and the pages' services.
        composeApplication();
    }

    // GoogleTest calls this after the fixture is destroyed, so TearDown() still has the case's
    // folder and transfers.
    void OnTestEnd(const ::testing::TestInfo&) override {
        // The order matters: a job that is just ending may still start a transfer or post a task,
        // so jobs are ended first, then transfers, then the run loop's tasks.
        endBackgroundJobs();
        fnd::endTransfersForTesting();
        fnd::BackgroundDownloadSession::resetForTesting();
        fnd::RunLoop::main().resetForTesting();
        fnd::NotificationCenter::defaultCenter().resetForTesting();
        std::error_code ignored;
        // The folder goes last, when the case's work has been ended. An error here is ignored, so
        // a folder that cannot be removed does not stop the run.
        std::filesystem::remove_all(currentHome, ignored);
    }
};

}  // namespace

// The path differs from case to case, so it should be asked for anew and not kept in a static.
std::filesystem::path appHome() { return currentHome; }

std::filesystem::path fixturePath(const std::string& relative) {
    // The base folder is fixed when the tests are built. An absolute `relative` would replace it
    // altogether, as the path operator does.
    return std::filesystem::path(QV_TEST_FIXTURES_DIR) / relative;
}

void advance(double seconds) { fnd::RunLoop::main().advance(seconds); }

bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
    // The limit counts real seconds, unlike advance(), which takes seconds of the run loop's own
    // time.
    return fnd::RunLoop::main().runUntil(done, realTimeoutSeconds);
}

bool waitForPictureLoads(double realTimeoutSeconds) {
    return runUntil([] {
        const auto& downloads = ui::ImageDownloader::shared();
        // Both counts are needed: downloads may be queued while none is running, and the last one
        // runs while the queue is empty.
        return downloads.runningCount() == 0 && downloads.queuedCount() == 0;
    }, realTimeoutSeconds);
}

namespace {

// What a wait for the loads to end found still running when it gave up.
void reportLoadsStillRunning() {
    // Names each kind of work the wait depends on, so that a timeout in a test log shows which of
    // them held it up.
    const auto& downloads = ui::ImageDownloader::shared();
    std::cerr << "loads still running: " << fnd::UrlTask::runningCount() << " tasks, picture downloads "
              << downloads.runningCount() << " running and " << downloads.queuedCount() << " queued, background work "
              << (fnd::WorkQueue::global().isIdle() ? "idle" : "busy") << "\n";
    for (const auto& url : fnd::unfinishedTransfersForTesting()) std::cerr << "  unfinished: " << url << "\n";
}

}  // namespace

bool waitForLoadsToEnd(double realTimeoutSeconds) {
    const bool ended = runUntil([] {
        // The queue first: a request it starts is a transfer before the queue is idle again.
        const auto& downloads = ui::ImageDownloader::shared();
        // && checks from left to right, and transfers come last for a reason: if they were checked
        // first, a job could start one just afterwards and go idle, and the wait would end with
        // that transfer still open.
        return loadsHaveEnded() && downloads.runningCount() == 0 && downloads.queuedCount() == 0 &&
               fnd::transfersEndedForTesting();
    }, realTimeoutSeconds);
    // The report is written only on a timeout; the result still goes to the caller, who decides
    // whether that fails the case.
    if (!ended) reportLoadsStillRunning();
    return ended;
}

}  // namespace qvtest

// Reads whichever clock is installed, which within a case is the manual one from OnTestStart()
// unless the case installs another.
double ManualClockTest::now() { return fnd::Clock::current().now(); }

double ManualClockTest::uptime() { return fnd::Clock::current().uptime(); }

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // Both defaults apply only when the variable is missing, so a value given on the command line
    // wins. They have to be set before the listener below is created, because it records them as
    // the starting values.
    if (!getenv("QUORVEX_RESOURCES")) setenv("QUORVEX_RESOURCES", QV_RESOURCES_DIR, 1);
    // A fixed zone makes local dates and times in the cases come out the same on every machine.
    if (!getenv("TZ")) setenv("TZ", "Asia/Shanghai", 1);
    fnd::RunLoop::main();
    ::testing::UnitTest::GetInstance()->listeners().Append(new qvtest::FreshStateListener());
    // GoogleTest owns the appended listener and deletes it, so nothing is freed here; the result
    // is 0 only when no test failed.
    return RUN_ALL_TESTS();
}
