/*
 * Sets up the look of a navigation stack and follows theme changes for as long as it lives.
 * viewDidLoad binds the bar colours and registers a theme observer; the title attributes are plain
 * values rather than a binding, so changeMode sets them again on each notification. The destructor
 * ends that registration. Rotation is answered from the shared setting and the video flag.
 */
#include "ui/BaseNAViewController.h"

#include "core/AppConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/BaseScreenLinks.h"
#include "ui/PureImageBackItem.h"

namespace {
constexpr double kTitleFontSize = 18;
}

std::shared_ptr<BaseNAViewController> BaseNAViewController::create(const std::shared_ptr<ui::ViewController>& root) {
    loadPureImageBackItem();
    auto nav = ui::ViewController::create<BaseNAViewController>();
    // A null root leaves the stack empty, so create() without arguments is valid.
    if (root) nav->setViewControllers({root}, false);
    return nav;
}

BaseNAViewController::~BaseNAViewController() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this, ui::kThemeChangedNotification);
}

void BaseNAViewController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    const auto& bar = navigationBar();
    bar->setTranslucent(false);
    ui::bindBarTintColor(bar, "BAR");

    // The "TINT" colour of the theme now on, read through a temporary view bound to it.
    const auto probe = ui::View::create();
    // Only the colour is wanted here, so the probe is never added to a view tree.
    ui::bindBackgroundColor(probe, "TINT");
    ui::TitleTextAttributes attributes;
    attributes.color = probe->backgroundColor();
    attributes.font = AppConfig::fontBoldCustomWithSize(kTitleFontSize);
    bar->setTitleTextAttributes(attributes);

    ui::bindTintColor(bar, "TINT");
    // A weak capture keeps the stored callback from owning the controller, which would otherwise
    // hold off the destructor that unregisters it.
    const std::weak_ptr<BaseNAViewController> weak = sharedAs<BaseNAViewController>();
    fnd::NotificationCenter::defaultCenter().addObserver(this, ui::kThemeChangedNotification,
                                                         [weak](const fnd::Notification&) {
                                                             if (const auto self = weak.lock()) self->changeMode();
                                                         });
}

void BaseNAViewController::changeMode() {
    // Any theme other than night takes the day branch.
    const bool night = ui::ThemeManager::sharedManager().currentTheme() == ui::kThemeNight;
    ui::TitleTextAttributes attributes;
    attributes.color = night ? gfx::Color::fromHexString("#999999") : gfx::Color::rgba(1, 1, 1);
    attributes.font = AppConfig::fontBoldCustomWithSize(kTitleFontSize);
    navigationBar()->setTitleTextAttributes(attributes);
}

bool BaseNAViewController::shouldAutorotate() const { return BaseScreenLinks::autoRotateSetting() || isVideo_; }

bool BaseNAViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation /*orientation*/) const {
    return shouldAutorotate();
}
