#pragma once

#include "app/KRTBannerContent.h"
#include "platform/foundation/JsonFwd.h"
#include "platform/graphics/Geometry.h"
#include "ui/BaseViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}  // namespace fnd
namespace gfx {
class Image;
}  // namespace gfx
namespace svc {
class MoviePlayerController;
}  // namespace svc
namespace ui {
class Button;
class ImageView;
enum class InterfaceOrientation;
}  // namespace ui

// The launch screen: a white page with the logo bar at the bottom that counts down and, when
// the banner configuration provides a launch ad, shows its picture (or video) with a skip button
// counting the seconds left. At the end it installs the next root of the window (launch mode)
// or takes its view away (overlay mode, laid over the window on a return), and half a second
// later posts "kKRTDidDismissAdViewController". It ends once: a picture or entry list that
// arrives later is ignored.
//
// While it is on screen the remote configuration is applied for the first time; the screen then
// loads the banner configuration, which fills the ad slots of AppConfig, and adopts the
// configuration's home page and protocol.
class KRTAdViewController : public BaseViewController {
public:
    static constexpr double kLaunchSeconds = 5;
    static constexpr double kOverlaySeconds = 2;
    static constexpr double kBannerFallbackSeconds = 2;
    static constexpr double kTapRouteDelay = 0.75;
    static constexpr double kDismissNotificationDelay = 0.5;
    static constexpr double kOverlayFadeSeconds = 0.25;
    static constexpr const char* kAdCachePath = "kKRTAdCachePath";
    static constexpr const char* kIndexByCareCachePath = "IndexByCareCachePath";
    static constexpr const char* kDomainTypeKey = "com.quorvex.client.domainType";
    static constexpr const char* kLaunchSlotName = "开屏";

    ~KRTAdViewController() override;
    std::string className() const override { return "KRTAdViewController"; }
    void viewDidLoad() override;
    bool shouldAutorotate() const override;

    // Overlay mode: set before the view loads.
    bool shouldRemove = false;
    void setShouldRemove(bool remove) { shouldRemove = remove; }
    // A launch ad may still be started (NO once a picture load has begun).
    bool isShowStartScreen = false;
    std::shared_ptr<ui::ImageView> adImageView;
    std::shared_ptr<fnd::Timer> timer;
    double curTimeIndex = 0;
    double maxTime = kLaunchSeconds;
    std::shared_ptr<ui::Button> skipBtn;
    std::shared_ptr<fnd::Timer> delayLoadTimer;
    double delayTime = kBannerFallbackSeconds;
    std::vector<KRTBannerContent> bannerContent;
    std::shared_ptr<svc::MoviePlayerController> player;
    // The logo bar at the bottom.
    std::shared_ptr<ui::View> logoBar;

    // ---- Launch ad ----
    void requestSuccessNotification();
    void showOrRequestStartUpScreen();
    void showStartUpScreen();
    void startTimer();
    void timerHandler();
    void imgTapAction();
    void destroyPlayer();
    void dismiss();
    gfx::Size imageCompressForWidth(const gfx::Image& image, double targetWidth);
    std::optional<std::string> splashImageNameForOrientation(ui::InterfaceOrientation orientation) const;
    bool hasEnded() const { return ended_; }
    // The user-defaults key of an entry's show count today ("%@AdKey%@").
    static std::string dailyShowKey(const std::string& bid);

    // ---- Banner configuration ----
    void requestBanner();
    void delayLoadTimerAction();
    // Applies the slot list (caching it first), or the cached list when `list` is empty.
    void handleBannerWithDict(const std::optional<fnd::Json>& list);
    // Fills the AppConfig slot of one position name; false for a name that names none.
    static bool applyBannerSlot(const std::string& name, std::shared_ptr<struct KRTBannerItem> slot);

    // ---- First screen and preferences ----
    void displayRootViewController();
    void indexByCareThred();
    void indexByCareSwitch(const fnd::Json& name);
    void indexByHTTPsThread();

protected:
    KRTAdViewController() = default;
    friend class ui::ViewController;

private:
    void buildSkipButton();
    void buildLogoBar();
    void showLoadedAd(const gfx::Image& image, bool fromNetwork, long long shownBefore);
    void playAdVideo(const std::string& videoUrl);
    bool ended_ = false;
    bool observing_ = false;
};
