/*
 * Shows a full-screen ad against a countdown that starts at once, so the screen ends even if no ad
 * arrives. Entries come from the startup slot's content or a request to its address; the front one
 * is shown once its picture has loaded, and the countdown is then set to the ad's length. The
 * timer, the skip button and a tap on the picture all end in dismiss(), which acts once through
 * ended_; late answers check that flag. shouldRemove selects an overlay that fades away instead of
 * a launch screen that hands over to the root screen.
 */
#include "app/KRTAdViewController.h"

#include "app/AppDelegate.h"
#include "app/RequsetManagerBanner.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/DateExtensions.h"
#include "core/RemoteImages.h"
#include "core/StripNulls.h"
#include "app/KRTBannerItem.h"
#include "net/RequestResultObj.h"
#include "ui/BaseScreenLinks.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/services/MediaPlayer.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/LayoutConstraint.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <cmath>

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraint;
using ui::LayoutRelation;

bool adScreenOnTablet() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

// Ties the same edge or centre of both views together. The offset is signed: -8 on Right moves a
// view 8 points inwards, while 28 on Top moves it down.
std::shared_ptr<LayoutConstraint> adPin(const std::shared_ptr<ui::View>& view, LayoutAttribute attribute,
                                        const std::shared_ptr<ui::View>& other, double constant = 0) {
    return LayoutConstraint::constraintWithItem(view, attribute, LayoutRelation::Equal, other, attribute, 1, constant);
}

// There is no second item, so the constant is the size itself, and callers add the constraint to
// the view it measures.
std::shared_ptr<LayoutConstraint> adSize(const std::shared_ptr<ui::View>& view, LayoutAttribute attribute,
                                         double constant) {
    return LayoutConstraint::constraintWithItem(view, attribute, LayoutRelation::Equal, nullptr,
                                                LayoutAttribute::NotAnAttribute, 1, constant);
}

// The first screen of the selected tab's navigation stack: where a tapped ad opens from.
std::shared_ptr<ui::ViewController> adHostScreen() {
    const auto shell = AppDelegate::shareAppDelegate();
    if (!shell || !shell->tabBarCtrl) return nullptr;
    const auto selected = shell->tabBarCtrl->selectedViewController();
    const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(selected);
    // A selected tab without a navigation stack is its own host; with no selection this returns
    // null.
    if (!navigation) return selected;
    const auto& stack = navigation->viewControllers();
    return stack.empty() ? nullptr : stack.front();
}

}  // namespace

// The notification centre knows this object by its raw address, so the entry must go before the
// memory does. The repeating timers are stopped here too, in case dismiss() never ran.
KRTAdViewController::~KRTAdViewController() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    if (timer) timer->invalidate();
    if (delayLoadTimer) delayLoadTimer->invalidate();
}

void KRTAdViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    curTimeIndex = 0;
    delayTime = kBannerFallbackSeconds;
    // This is the wait when no ad appears; showLoadedAd later moves curTimeIndex and leaves
    // maxTime alone.
    maxTime = shouldRemove ? kOverlaySeconds : kLaunchSeconds;
    isShowStartScreen = true;
    startTimer();
    const auto root = view();
    root->setBackgroundColor(gfx::Color::white());

    adImageView = ui::ImageView::create();
    // Stays transparent until showLoadedAd has a picture; till then the white background shows.
    adImageView->setAlpha(0);
    adImageView->setUserInteractionEnabled(true);
    adImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Held weakly because the picture's recogniser and the notification centre keep these
    // closures. Strong captures would keep the screen alive, and its destructor, which removes the
    // observer, would not run.
    const std::weak_ptr<KRTAdViewController> weak = sharedAs<KRTAdViewController>();
    adImageView->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->imgTapAction();
    }));
    root->addSubview(adImageView);
    // On a tablet constraints let the picture follow rotation. On other devices showLoadedAd gives
    // it a frame computed from the picture's size.
    if (adScreenOnTablet()) {
        adImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
        for (const auto attribute : {LayoutAttribute::Left, LayoutAttribute::Right, LayoutAttribute::Top,
                                     LayoutAttribute::Bottom}) {
            root->addConstraint(adPin(adImageView, attribute, root));
        }
    }
    buildSkipButton();
    buildLogoBar();

    fnd::NotificationCenter::defaultCenter().addObserver(this, AppDelegate::kConfigRequestDidFinished,
                                                         [weak](const fnd::Notification&) {
                                                             if (const auto self = weak.lock())
                                                                 self->requestSuccessNotification();
                                                         });
    observing_ = true;
}

void KRTAdViewController::buildSkipButton() {
    const auto root = view();
    skipBtn = ui::Button::create();
    skipBtn->titleLabel()->setFont(gfx::Font::systemFont(13));
    skipBtn->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    skipBtn->layer()->setCornerRadius(3);
    skipBtn->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
    skipBtn->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(skipBtn);
    root->addConstraint(adPin(skipBtn, LayoutAttribute::Right, root, -8));
    root->addConstraint(adPin(skipBtn, LayoutAttribute::Top, root, 28));
    skipBtn->addConstraint(adSize(skipBtn, LayoutAttribute::Width, 70));
    skipBtn->addConstraint(adSize(skipBtn, LayoutAttribute::Height, 30));
    // Hidden until an ad is on screen, although timerHandler already rewrites its title every
    // second.
    skipBtn->setHidden(true);
    const std::weak_ptr<KRTAdViewController> weak = sharedAs<KRTAdViewController>();
    skipBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (const auto self = weak.lock()) self->dismiss();
        },
        ui::ControlEvent::TouchUpInside);
}

// Added after the picture, so the logo lies above it, and the clear background lets the picture
// show through.
void KRTAdViewController::buildLogoBar() {
    const auto root = view();
    logoBar = ui::View::create();
    logoBar->setBackgroundColor(gfx::Color::clear());
    logoBar->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(logoBar);
    root->addConstraint(adPin(logoBar, LayoutAttribute::Left, root));
    root->addConstraint(adPin(logoBar, LayoutAttribute::Right, root));
    root->addConstraint(adPin(logoBar, LayoutAttribute::Bottom, root));
    logoBar->addConstraint(adSize(logoBar, LayoutAttribute::Height, ui::Screen::mainScreen().scale() > 2 ? 102 : 90));
    const auto logo = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("guide_logo"));
    logo->setContentMode(ui::ContentMode::ScaleAspectFit);
    logo->setTranslatesAutoresizingMaskIntoConstraints(false);
    logoBar->addSubview(logo);
    logoBar->addConstraint(adPin(logo, LayoutAttribute::CenterY, logoBar));
    logoBar->addConstraint(adPin(logo, LayoutAttribute::CenterX, logoBar, 4));
}

bool KRTAdViewController::shouldAutorotate() const {
    // Other devices stay fixed whatever the setting, which suits the picture frame they compute
    // only once.
    return adScreenOnTablet() && SettingValues::shared().rotate != 0;
}

void KRTAdViewController::requestSuccessNotification() {
    // Only the banner request depends on haveBanner; the two index calls run on every
    // notification.
    if (AppConfig::sharedManager().haveBanner) requestBanner();
    indexByCareThred();
    indexByHTTPsThread();
}

// ---- Countdown ----

void KRTAdViewController::startTimer() {
    // Two live timers would both advance curTimeIndex and halve the countdown. Replacing the old
    // one also gives the first second its full length.
    if (timer) timer->invalidate();
    const std::weak_ptr<KRTAdViewController> weak = sharedAs<KRTAdViewController>();
    timer = fnd::Timer::scheduled(1.0, true, [weak](fnd::Timer&) {
        if (const auto self = weak.lock()) self->timerHandler();
    });
}

void KRTAdViewController::timerHandler() {
    curTimeIndex += 1;
    if (skipBtn) {
        // With maxTime 5 the first tick shows 4 and the fifth shows 0 and ends the screen. The
        // cast gives %ld the long it reads.
        const auto left = static_cast<long>(maxTime - curTimeIndex);
        skipBtn->setTitle(fnd::stringWithFormat("跳过广告%ld", left), ui::ControlStates::Normal);
    }
    if (curTimeIndex >= maxTime) dismiss();
}

// ---- Launch ad ----

std::string KRTAdViewController::dailyShowKey(const std::string& bid) {
    // The count is kept per date text and bid, so when the date text changes, counting begins
    // under a new key and no reset is needed.
    return fnd::stringWithFormat("%@AdKey%@", jsonStringFromDate(fnd::Date::now()), bid);
}

void KRTAdViewController::showOrRequestStartUpScreen() {
    if (ended_) return;
    const auto slot = AppConfig::sharedManager().startupScreen;
    if (!slot) return;
    // Content already in the slot is used directly, without looking at enable or url, which only
    // govern the request below.
    if (!slot->content.empty()) {
        bannerContent = slot->content;
        showStartUpScreen();
        return;
    }
    if (!slot->enable || slot->url.empty()) return;
    const std::weak_ptr<KRTAdViewController> weak = sharedAs<KRTAdViewController>();
    RequsetManagerBanner::requestBannerWithUrl(slot->url, [weak](const RequestResultPtr& result) {
        const auto self = weak.lock();
        // The answer can come after the countdown is over; showing an ad then would restart the
        // timer of a screen that has ended.
        if (!self || self->ended_) return;
        if (!result || result->flag != 1 || !result->data || !result->data->is_array()) return;
        auto entries = fnd::modelsFromJson<KRTBannerContent>(*result->data);
        if (entries.empty()) return;
        self->bannerContent = std::move(entries);
        self->showStartUpScreen();
    });
}

void KRTAdViewController::showStartUpScreen() {
    if (ended_ || bannerContent.empty()) return;
    const KRTBannerContent& entry = bannerContent.front();
    const std::string key = dailyShowKey(entry.bid);
    const long long count = fnd::UserDefaults::standard().integerForKey(key);
    // A showTimes of 3 lets the ad appear at counts 0, 1 and 2 and stops it at 3; a value of 0
    // never shows it.
    if (count >= fnd::textLongLongValue(entry.showTimes)) return;
    // Tested after the limit, so an entry over its limit does not use up the one showing.
    // viewDidLoad must have run before, as it sets this flag and creates adImageView.
    if (!isShowStartScreen) return;
    // Cleared before loading begins, so a second call while the picture is on its way does not
    // start another load.
    isShowStartScreen = false;
    const std::weak_ptr<KRTAdViewController> weak = sharedAs<KRTAdViewController>();
    // The count read above travels with the load, and showLoadedAd stores it plus one.
    imageWithUrlStr(adImageView, entry.img, gfx::Image(), nullptr, [weak, count](const ui::ImageLoadResult& result) {
        if (const auto self = weak.lock()) {
            self->showLoadedAd(result.image, result.cacheType == ui::ImageCacheType::none, count);
        }
    });
}

// A picture that failed to load shows nothing and reports nothing: the countdown that runs
// ends the screen as if there had been no ad. A picture after the end is ignored.
void KRTAdViewController::showLoadedAd(const gfx::Image& image, bool fromNetwork, long long shownBefore) {
    if (ended_ || image.isNull() || bannerContent.empty()) return;
    const KRTBannerContent& entry = bannerContent.front();
    // Download pings are sent only when the picture came from no cache, so a cached picture
    // reports just the showing.
    if (fromNetwork) entry.didFinishDownLoadImage();
    if (!adScreenOnTablet()) {
        adImageView->setFrame(gfx::Rect{{0, 0}, imageCompressForWidth(image, view()->frame().size.width)});
    }
    entry.didShow();
    auto& defaults = fnd::UserDefaults::standard();
    // Counted only now that a picture exists, so a failed load does not use up one of the allowed
    // showings.
    defaults.setInteger(shownBefore + 1, dailyShowKey(entry.bid));
    defaults.synchronize();
    if (const auto shell = AppDelegate::shareAppDelegate(); shell && shell->window) {
        // Brought to the front so that the night dimming covers the ad as well.
        if (const auto dimming = shell->ningMaskblockV()) shell->window->bringSubviewToFront(dimming);
    }
    adImageView->setAlpha(1);
    long long seconds = fnd::textLongLongValue(entry.duration);
    const auto& advert = AppConfig::sharedManager().advert_config;
    // The overlay takes its length from the configuration instead of the entry. If the key is
    // absent the length is 0, and the next tick ends the screen.
    if (shouldRemove && advert.is_object()) {
        const auto found = advert.find("splash_bk_duration");
        seconds = found == advert.end() ? 0 : fnd::textLongLongValue(stripNullWithString(*found));
    }
    // The countdown is shifted rather than maxTime changed: with maxTime 5 and an ad of 3 seconds,
    // curTimeIndex becomes 2 and three ticks remain. An ad of 8 seconds gives -3, and so eight
    // ticks.
    curTimeIndex = maxTime - static_cast<double>(seconds);
    skipBtn->setTitle(fnd::stringWithFormat("跳过广告%ld", static_cast<long>(seconds)), ui::ControlStates::Normal);
    // Restarted so that the first second of the ad is a whole one, not the rest of a tick already
    // running.
    startTimer();
    skipBtn->setHidden(false);
    if (!entry.videoUrl.empty()) playAdVideo(entry.videoUrl);
}

void KRTAdViewController::playAdVideo(const std::string& videoUrl) {
    // Drops any earlier player together with its observer, so that only one finish handler is
    // registered.
    destroyPlayer();
    adImageView->setAlpha(0);
    player = svc::MoviePlayerController::create();
    player->setContentURL(videoUrl);
    const auto playerView = player->view();
    playerView->setFrame(view()->frame());
    // Placed just below the skip button, so the video covers the picture but the button stays in
    // reach.
    view()->insertSubviewBelowSubview(playerView, skipBtn);
    const std::weak_ptr<KRTAdViewController> weak = sharedAs<KRTAdViewController>();
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, svc::kMoviePlayerPlaybackDidFinishNotification,
        [weak](const fnd::Notification&) {
            const auto self = weak.lock();
            if (!self) return;
            self->destroyPlayer();
            // The picture takes the video's place when playback ends; the countdown is not touched
            // and runs on.
            if (self->adImageView) self->adImageView->setAlpha(1);
        },
        player.get());
}

void KRTAdViewController::destroyPlayer() {
    if (!player) return;
    // The observer goes before stop(), so a finish notification raised by stopping cannot call
    // back into this method.
    fnd::NotificationCenter::defaultCenter().removeObserver(this, svc::kMoviePlayerPlaybackDidFinishNotification);
    player->stop();
    if (const auto playerView = player->view()) playerView->removeFromSuperview();
    player.reset();
}

// Scales to the target width and keeps the proportions: a 750 by 1334 picture at width 375 becomes
// 375 by 667.
gfx::Size KRTAdViewController::imageCompressForWidth(const gfx::Image& image, double targetWidth) {
    const gfx::Size size = image.size();
    const gfx::Size fallback = view()->frame().size;
    double width = size.width;
    double height = size.height;
    // A picture without a usable width takes the view's size; no division by zero.
    if (!std::isfinite(width) || width <= 0) {
        width = fallback.width;
        height = fallback.height;
    }
    if (!std::isfinite(height)) height = fallback.height;
    // Reached when the view has no usable width either; the height is then returned unscaled.
    if (!std::isfinite(width) || width <= 0) return gfx::Size{targetWidth, height};
    return gfx::Size{targetWidth, height * targetWidth / width};
}

std::optional<std::string> KRTAdViewController::splashImageNameForOrientation(ui::InterfaceOrientation) const {
    // The program has no launch-image list in its information dictionary.
    return std::nullopt;
}

void KRTAdViewController::imgTapAction() {
    if (ended_ || bannerContent.empty()) return;
    // Copied, so the entry used below does not depend on bannerContent staying unchanged.
    const KRTBannerContent entry = bannerContent.front();
    // Weak, so that a pending opening does not keep the host alive; the host may be null when the
    // delay ends.
    const std::weak_ptr<ui::ViewController> host = adHostScreen();
    entry.didClick();
    if (!entry.open_iid.empty()) {
        // The delay lets dismiss() below run first, so the item opens after this screen has begun
        // to leave.
        fnd::RunLoop::main().postAfter(kTapRouteDelay, [host, itemId = entry.open_iid] {
            BaseScreenLinks::openShopItem(itemId, host.lock());
        });
        dismiss();
        return;
    }
    if (entry.web_type == "baichuan") {
        const std::string& address = entry.coupon_url.empty() ? entry.url : entry.coupon_url;
        // Unlike the other two targets, the share page is opened at once, before dismiss().
        BaseScreenLinks::openSharePage(address, entry.content, entry.img, host.lock());
        dismiss();
        return;
    }
    fnd::RunLoop::main().postAfter(kTapRouteDelay, [host, url = entry.url] {
        BaseScreenLinks::displayWebViewOrNative(host.lock(), url);
    });
    dismiss();
}

// ---- Ending ----

void KRTAdViewController::dismiss() {
    if (ended_) return;
    // Set before anything else, so a second call from the timer, the button or a tap returns at
    // once, and pending picture or slot answers do nothing.
    ended_ = true;
    if (timer) timer->invalidate();
    timer.reset();
    if (delayLoadTimer) delayLoadTimer->invalidate();
    delayLoadTimer.reset();
    destroyPlayer();
    const auto self = sharedAs<KRTAdViewController>();  // alive while it hands over
    if (shouldRemove) {
        const auto screenView = view();
        ui::View::animate(kOverlayFadeSeconds, [screenView] { screenView->setAlpha(0); });
        // Removal waits as long as the fade lasts. The closure holds the view itself, so the fade
        // completes even if this controller is released meanwhile.
        fnd::RunLoop::main().postAfter(kOverlayFadeSeconds, [screenView] { screenView->removeFromSuperview(); });
    } else {
        displayRootViewController();
    }
    // Captures nothing, so the notification is posted even when this screen no longer exists.
    fnd::RunLoop::main().postAfter(kDismissNotificationDelay, [] {
        fnd::NotificationCenter::defaultCenter().post(AppDelegate::kDidDismissAdViewController);
    });
}
