/*
 * Sets up the root navigation stack and keeps its bar and rotation in step with the theme and the
 * settings. Loading the view makes the controller its own delegate, applies the iPad default,
 * styles the bar and subscribes to theme changes, which lead to changeMode until the destructor
 * ends the subscription. The rotation answers read the shared setting at each call, so a changed
 * setting counts from the next question on.
 */
#include "app/RootNAViewController.h"

#include "app/SettingValues.h"
#include "core/SettingsFile.h"
#include "core/AppConfig.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/theme/ThemeBindings.h"

namespace {

constexpr double kRootTitleFontSize = 18;

}  // namespace

std::shared_ptr<RootNAViewController> RootNAViewController::create(const std::shared_ptr<ui::ViewController>& root) {
    auto controller = ui::ViewController::create<RootNAViewController>();
    // A null root leaves the stack empty instead of holding a null page. The bar starts hidden,
    // and the delegate method decides again for each page about to show.
    if (root) controller->setViewControllers({root});
    controller->setNavigationBarHidden(true);
    return controller;
}

// The observer is registered under this object's address, so it has to be removed before that
// address can belong to something else.
RootNAViewController::~RootNAViewController() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this, ui::kThemeChangedNotification);
}

void RootNAViewController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    setDelegate(sharedAs<RootNAViewController>());
    applyPadFirstRunRotation();

    const auto& bar = navigationBar();
    bar->setTranslucent(false);
    ui::bindBarTintColor(bar, "BAR");
    // The "TINT" colour of the theme now on, read through a temporary view bound to it.
    const auto probe = ui::View::create();
    ui::bindBackgroundColor(probe, "TINT");
    ui::TitleTextAttributes attributes;
    // The title attributes take a plain colour and not a binding, so this is a copy that does not
    // follow a later theme; changeMode has to set it again, while the two bar tints are bound.
    attributes.color = probe->backgroundColor();
    attributes.font = AppConfig::fontBoldCustomWithSize(kRootTitleFontSize);
    bar->setTitleTextAttributes(attributes);
    ui::bindTintColor(bar, "TINT");

    // A strong pointer in the block would let the notification centre keep the controller alive,
    // and the destructor that removes the observer would not run.
    const std::weak_ptr<RootNAViewController> weak = sharedAs<RootNAViewController>();
    fnd::NotificationCenter::defaultCenter().addObserver(this, ui::kThemeChangedNotification,
                                                         [weak](const fnd::Notification&) {
                                                             if (const auto self = weak.lock()) self->changeMode();
                                                         });
}

// On an iPad the first start turns rotation on, once: "rotateSetting" remembers it, so a later
// "不旋转" stays.
void RootNAViewController::applyPadFirstRunRotation() {
    if (ui::Device::currentDevice().userInterfaceIdiom() != ui::UserInterfaceIdiom::Pad) return;
    // The file is read directly because SettingValues has no field for this flag. A missing flag,
    // or one that cannot be read as a bool, counts as not yet applied.
    const fnd::Json settings = SettingsFile::read();
    const auto applied = settings.find(SettingsFile::key("rotateSetting"));
    if (applied != settings.end() && fnd::jsonAsBool(*applied).value_or(false)) return;
    // The field makes rotation work in this run and the file keeps it for the next. The flag is
    // written together with the value, so a later start returns before it can overwrite the user's
    // choice.
    SettingValues::shared().rotate = 1;
    SettingsFile::setValues({{"rotate", "1"}, {"rotateSetting", true}});
}

// Any theme other than night gets white. The attributes are replaced as a whole, so the font is
// set again along with the colour.
void RootNAViewController::changeMode() {
    const bool night = ui::ThemeManager::sharedManager().currentTheme() == ui::kThemeNight;
    ui::TitleTextAttributes attributes;
    attributes.color = night ? gfx::Color::fromHexString("#999999") : gfx::Color::rgba(1, 1, 1);
    attributes.font = AppConfig::fontBoldCustomWithSize(kRootTitleFontSize);
    navigationBar()->setTitleTextAttributes(attributes);
}

void RootNAViewController::navigationControllerWillShowViewControllerAnimated(ui::NavigationController& /*navigation*/,
                                                                              ui::ViewController& viewController,
                                                                              bool /*animated*/) {
    // The cast on a pointer gives null for any page that is not a drawer, so it serves as a plain
    // type test.
    const bool drawer = dynamic_cast<ui::DrawerController*>(&viewController) != nullptr;
    setNavigationBarHidden(drawer, true);
}

bool RootNAViewController::shouldAutorotate() const { return SettingValues::shared().rotate != 0; }

bool RootNAViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation /*orientation*/) const {
    return shouldAutorotate();
}

ui::InterfaceOrientationMask RootNAViewController::supportedInterfaceOrientations() const {
    if (SettingValues::shared().rotate == 0) return ui::InterfaceOrientationMasks::Portrait;
    const auto& application = ui::Application::sharedApplication();
    if (application.applicationState() != ui::ApplicationState::Background) {
        return ui::InterfaceOrientationMasks::AllButUpsideDown;
    }
    // In the background only the orientation already showing is allowed, so the interface does not
    // turn while out of sight. The mask has one bit at the orientation's value: a value of 3 gives
    // 8.
    return 1u << static_cast<unsigned>(application.statusBarOrientation());
}
