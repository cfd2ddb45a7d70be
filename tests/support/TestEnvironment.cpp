#include "tests/support/TestEnvironment.h"

#include "app/QVPopBannerView.h"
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
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/NetworkTesting.h"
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
#include "platform/services/AudioSession.h"
#include "platform/services/Calendar.h"
#include "platform/services/Carrier.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/MediaComposition.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/services/Store.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/alert/MenuController.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/core/ViewKernel.h"
#include "platform/ui/hud/ProgressHUD.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/imageloader/ImageDownloader.h"
#include "platform/ui/imageloader/ImageManager.h"
#include "platform/ui/theme/ThemeColorTable.h"
#include "platform/ui/theme/ThemeManager.h"

#include <cstdlib>
#include <system_error>

namespace qvtest {

namespace {

std::filesystem::path currentHome;

std::filesystem::path makeFreshHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary app folder");
    return pattern;
}

// Resets process-wide state so that tests run in one process do not see each other.
class FreshStateListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        currentHome = makeFreshHome();
        setenv("QUORVEX_HOME", currentHome.c_str(), 1);
        fnd::Clock::install(std::make_shared<fnd::ManualClock>());
        fnd::RunLoop::main().resetForTesting();
        ui::ViewKernel::resetForTesting();
        fnd::NotificationCenter::defaultCenter().resetForTesting();
        fnd::UserDefaults::standard().resetForTesting();
        fnd::resetNetworkingForTesting();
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
        svc::AudioSession::sharedInstance().resetForTesting();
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
        ui::Toast::resetForTesting();
        ui::ProgressHUD::resetForTesting();
        resetCoreForTesting();
        AttentionTeamManager::resetForTesting();
        QVAPIHelper::resetForTesting();
        resetRequestLayerForTesting();
        Tosat::resetForTesting();
        SingleShowAlert::resetForTesting();
        ViewControllerAlertHandlers::shared().resetForTesting();
        QVPopAnimation::sharedInstance().resetForTesting();
        SettingValues::resetForTesting();
        KRTScoreActivityHelper::resetForTesting();
        KRTCustomLabelHelper::resetForTesting();
        RootViewController::tableUpdateHasRun() = false;
        QVPopBannerView::resetForTesting();
        LocalNotificationsManager::resetForTesting();
        SocketManager::resetForTesting();
        IFlyMSCManager::sharedManager()->resetForTesting();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        fnd::endTransfersForTesting();
        fnd::RunLoop::main().resetForTesting();
        fnd::NotificationCenter::defaultCenter().resetForTesting();
        std::error_code ignored;
        std::filesystem::remove_all(currentHome, ignored);
    }
};

}  // namespace

std::filesystem::path appHome() { return currentHome; }

std::filesystem::path fixturePath(const std::string& relative) {
    return std::filesystem::path(QV_TEST_FIXTURES_DIR) / relative;
}

void advance(double seconds) { fnd::RunLoop::main().advance(seconds); }

bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
    return fnd::RunLoop::main().runUntil(done, realTimeoutSeconds);
}

bool waitForPictureLoads(double realTimeoutSeconds) {
    return runUntil([] {
        const auto& downloads = ui::ImageDownloader::shared();
        return downloads.runningCount() == 0 && downloads.queuedCount() == 0;
    }, realTimeoutSeconds);
}

}  // namespace qvtest

double ManualClockTest::now() { return fnd::Clock::current().now(); }

double ManualClockTest::uptime() { return fnd::Clock::current().uptime(); }

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    if (!getenv("QUORVEX_RESOURCES")) setenv("QUORVEX_RESOURCES", QV_RESOURCES_DIR, 1);
    if (!getenv("TZ")) setenv("TZ", "Asia/Shanghai", 1);
    fnd::RunLoop::main();
    ::testing::UnitTest::GetInstance()->listeners().Append(new qvtest::FreshStateListener());
    return RUN_ALL_TESTS();
}
