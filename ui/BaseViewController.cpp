/*
 * Drives the lifecycle shared by the older screens: set-up on load, page-view records and
 * analytics timing on appearance, and clearing of loading overlays on leaving. viewDidLoad runs
 * the two set-up hooks and then subscribes to the background and active notifications, whose
 * handlers reach the screen through weak pointers. Appearances and returns to the active state go
 * through statisAdd, which builds the record from the statis fields, so those must be set before
 * the screen appears. The bar button methods build custom-view items and keep buttons in
 * navLeftBar and navRightBar.
 */
#include "ui/BaseViewController.h"

#include "core/SharedServices.h"
#include "platform/kits/Analytics.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/BaseScreenLinks.h"

#include <algorithm>

namespace {

constexpr const char* kDefaultBarImage = "navc_back";

gfx::Image namedImage(const std::string& name) { return gfx::ImageLibrary::shared().imageNamed(name); }

// The named image by day, tinted "#999999" under any other theme.
ui::ImagePicker dayOrGreyPicker(std::string name) {
    // The lambda owns its copy of the name, since the picker outlives this call.
    return [name = std::move(name)](const std::string& theme) {
        const gfx::Image image = namedImage(name);
        if (theme == ui::kThemeNormal) return image;
        return BaseScreenLinks::imageWithTintColor(image, gfx::Color::fromHexString("#999999"));
    };
}

void applySize(ui::View& button, gfx::Size size) {
    // Only 0 x 0 means keep the default frame; 30 x 0 is applied as given and makes the button 0
    // high. The origin stays.
    if (size.width == 0 && size.height == 0) return;
    const gfx::Rect frame = button.frame();
    button.setFrame({frame.origin.x, frame.origin.y, size.width, size.height});
}

// Passing the target as a weak pointer keeps a button held by a screen from owning that screen in
// return; what `event` itself captures is up to the caller.
void connect(ui::Button& button, std::function<void()> event, std::weak_ptr<const void> target) {
    button.addTarget(
        std::move(target), [event = std::move(event)] { event(); }, ui::ControlEvent::TouchUpInside);
}

}  // namespace

BaseViewController::~BaseViewController() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.removeObserver(this, ui::kApplicationDidEnterBackgroundNotification);
    center.removeObserver(this, ui::kApplicationDidBecomeActiveNotification);
    fnd::log(fnd::stringWithFormat("Current VC Name : %@ is dealloc", className()));
}

void BaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    ui::bindBackgroundColor(view(), "BG");
    setEdgesForExtendedLayout(ui::RectEdges::None);
    // setupData comes second so that its requests can rely on the views made by setupView. Both
    // run before the observers exist, and before any subclass code that follows its call to this
    // method.
    setupView();
    setupData();
    auto& center = fnd::NotificationCenter::defaultCenter();
    const std::weak_ptr<BaseViewController> weak = sharedAs<BaseViewController>();
    center.addObserver(this, ui::kApplicationDidEnterBackgroundNotification, [weak](const fnd::Notification&) {
        if (const auto self = weak.lock()) self->didEnterBackground();
    });
    center.addObserver(this, ui::kApplicationDidBecomeActiveNotification, [weak](const fnd::Notification&) {
        if (const auto self = weak.lock()) self->applicationDidBecomeActive();
    });
    BaseScreenLinks::bringDimmingViewToFront();
}

void BaseViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    ui::Application::sharedApplication().setStatusBarHidden(false, false);
    statisAdd();
}

void BaseViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    viewShow = true;
    // The title is read again in viewDidDisappear to end the timing, so it must stay the same
    // while the screen is shown.
    if (titleUMeng) kit::Analytics::shared().beginLogPageView(*titleUMeng);
    BaseScreenLinks::setCurrentVCClass(className());
}

void BaseViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    BaseScreenLinks::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void BaseViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    viewShow = false;
    if (titleUMeng) kit::Analytics::shared().endLogPageView(*titleUMeng);
}

void BaseViewController::didEnterBackground() {
    BaseScreenLinks::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    BaseScreenLinks::hideWaitingOnView(view());
}

void BaseViewController::applicationDidBecomeActive() {
    const auto navigation = navigationController();
    // A screen in a tab that is not selected must not be counted. Only navigation controllers that
    // belong to the tab bar are stopped here; a stack outside the tabs, such as a presented one,
    // goes on to the visibility check below.
    if (const auto tabs = BaseScreenLinks::tabBarCtrl(); tabs && tabs->selectedViewController() != navigation) {
        const auto& tabControllers = tabs->viewControllers();
        const bool inOtherTab = navigation && std::find(tabControllers.begin(), tabControllers.end(),
                                                        navigation) != tabControllers.end();
        if (inOtherTab) return;
    }
    if (!navigation) return;
    // Every loaded screen in the stack receives the notification, so only the one on display
    // reports; the others would add extra records.
    if (navigation->visibleViewController().get() == this) statisAdd();
}

std::string BaseViewController::statisReferer() const {
    // With the referer "home" and the name "news", statisAdd sends "home-news"; without a referer
    // it sends "news".
    return statisReferer_ ? *statisReferer_ + "-" : std::string();
}

void BaseViewController::statisAdd() {
    if (!statisName_) return;
    const std::string url = statisURL_.value_or("");
    const std::string name = statisReferer() + *statisName_;
    // The sentinel would otherwise be uploaded as 9223372036854775807.
    const std::int64_t matchId = statisMatchId_ == kNoMatchId ? 0 : statisMatchId_;
    BaseScreenLinks::submitPageView(url, name, matchId);
}

void BaseViewController::statisSettingInfo() { BaseScreenLinks::submitSettingsSnapshot(); }

void BaseViewController::openBanner(const KRTBannerContent& banner) {
    if (const auto& open = SharedServices::shared().openBanner) open(banner, sharedAs<ui::ViewController>());
}

void BaseViewController::setLeftNavigationItemBarWithImg(const std::optional<std::string>& img,
                                                         const std::optional<std::string>& selectImg,
                                                         std::function<void()> event,
                                                         std::weak_ptr<const void> target, gfx::Size size) {
    const auto button = ui::Button::create(ui::ButtonType::Custom);
    ui::bindImage(button, dayOrGreyPicker(img.value_or(kDefaultBarImage)), ui::ControlStates::Normal);
    // Without a selected image the highlighted state falls back to kDefaultBarImage, not to `img`.
    ui::bindImage(button, dayOrGreyPicker(selectImg.value_or(kDefaultBarImage)), ui::ControlStates::Highlighted);
    button->setFrame({0, 0, 25, 25});
    navLeftBar = button;
    if (event) connect(*button, std::move(event), std::move(target));
    applySize(*button, size);
    navigationItem().setLeftBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-10), ui::BarButtonItem::withCustomView(button)});
}

void BaseViewController::addRightNavigationItemBarWithImg(const std::optional<std::string>& img,
                                                          const std::optional<std::string>& selectImg,
                                                          std::function<void()> event,
                                                          std::weak_ptr<const void> target, gfx::Size size) {
    const auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setFrame({0, 0, 40, 40});
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    button->setImage(namedImage(img.value_or(kDefaultBarImage)), ui::ControlStates::Normal);
    button->setImage(namedImage(selectImg.value_or(kDefaultBarImage)), ui::ControlStates::Highlighted);
    if (img && event) connect(*button, std::move(event), std::move(target));
    applySize(*button, size);
    // The current items are copied, extended and set as a whole, so buttons from earlier calls
    // stay.
    auto items = navigationItem().rightBarButtonItems();
    items.push_back(ui::BarButtonItem::withCustomView(button));
    navigationItem().setRightBarButtonItems(items);
    // The first item is kept, not the new one: after two calls navRightBar still points at the
    // first button. It becomes null when that item's custom view is not a Button.
    navRightBar = std::dynamic_pointer_cast<ui::Button>(items.front()->customView());
}

std::shared_ptr<ui::View> BaseViewController::createGuanggaoViewIsLiving(bool /*isLiving*/) {
    const auto view = ui::View::create({0, 0, 25, 25});
    view->setAutoresizingMask(ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleTopMargin);
    return view;
}
