/*
 * Shows a full-page video with a loading indicator and four buttons, on top of the kit's player
 * page. loadView builds the views and ties each button to a method through a table, and
 * viewDidLoad subscribes to the kit's status notifications and submits a usage record. Status
 * changes are handed to the main loop, where statusChanged removes the indicator and either starts
 * playback or shows a failure alert. Closures hold the page weakly, so neither its own buttons nor
 * a queued status keeps it alive.
 */
#include "video/CustomPlayerController.h"

#include "net/QVStatisModel.h"
#include "net/QVStatisServiceHelper.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/View.h"

#include <array>
#include <functional>
#include <string>

namespace {

using Action = void (CustomPlayerController::*)(ui::Button&);

// Pairs a button's title with the method it calls; a new table row is enough to add a button, as
// loadView lays them out in a loop.
struct ControlSpec {
    const char* title;
    Action action;
};

// The controls along the bottom edge, left to right.
constexpr std::array<ControlSpec, 4> kControls{{
    {"播放", &CustomPlayerController::play},
    {"暂停", &CustomPlayerController::pause},
    {"刷新", &CustomPlayerController::reload},
    {"返回", &CustomPlayerController::returnAction},
}};

constexpr double kControlWidth = 60;
constexpr double kControlHeight = 36;
constexpr double kControlGap = 10;

}  // namespace

// The centre knows the observer by this address, so the registration has to go before the address
// can be reused.
CustomPlayerController::~CustomPlayerController() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

// The page's layout: the kit's video view filling the page, the kit's activity indicator in the
// middle, and the four controls in a row near the bottom edge.
void CustomPlayerController::loadView() {
    kit::TVPlayerPage::loadView();
    const auto page = view();
    page->setBackgroundColor(gfx::Color::black());
    using namespace ui::Autoresizing;
    const auto video = videoView();
    video->setFrame(page->bounds());
    video->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // The video goes in first, so that the indicator and buttons added later lie above it.
    page->addSubview(video);

    const auto indicator = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    const gfx::Size size = page->bounds().size;
    indicator->setCenter({size.width / 2, size.height / 2});
    indicator->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin);
    indicator->startAnimating();
    page->addSubview(indicator);

    const std::weak_ptr<CustomPlayerController> weak = sharedAs<CustomPlayerController>();
    // Each step is 60 + 10, so the buttons start at x = 10, 80, 150 and 220; on a page 320 high
    // their y is 320 - 36 - 10 = 274.
    double x = kControlGap;
    for (const auto& control : kControls) {
        const auto button = ui::Button::create(gfx::Rect{x, size.height - kControlHeight - kControlGap, kControlWidth,
                                                         kControlHeight});
        button->setTitle(std::string(control.title), ui::ControlStates::Normal);
        button->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
        button->setBackgroundColor(gfx::Color::black().withAlpha(0.5));
        // Flexible top and right margins keep the row at the bottom left when the page changes
        // size.
        button->setAutoresizingMask(FlexibleTopMargin | FlexibleRightMargin);
        button->addTarget(weak, [weak, action = control.action](ui::Control& sender) {
            // The cast holds because this closure is attached only to the button created above.
            if (const auto self = weak.lock()) std::invoke(action, *self, static_cast<ui::Button&>(sender));
        }, ui::ControlEvent::TouchUpInside);
        page->addSubview(button);
        x += kControlWidth + kControlGap;
    }
}

void CustomPlayerController::viewDidLoad() {
    kit::TVPlayerPage::viewDidLoad();
    const std::weak_ptr<CustomPlayerController> weak = sharedAs<CustomPlayerController>();
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, kit::kTVPlayerStatusChangedNotification,
        [weak](const fnd::Notification& notification) {
            // The kit reports from its own thread: the page is reached on the main loop only, so
            // that its last holder never lets it go on another thread.
            fnd::RunLoop::main().post([weak, notification] {
                if (const auto self = weak.lock()) self->statusChanged(notification);
            });
        },
        this);
    QVStatisModel record;
    record.name = "ZIVO播放器";
    QVStatisServiceHelper::submitToServerWithStatisModel(record);
}

// The overload taking a button hides the kit's method of the same name, so the call names the base
// class; pause and reload do the same.
void CustomPlayerController::play(ui::Button&) { kit::TVPlayerPage::play(); }

void CustomPlayerController::pause(ui::Button&) { kit::TVPlayerPage::pause(); }

void CustomPlayerController::reload(ui::Button&) { kit::TVPlayerPage::reload(); }

void CustomPlayerController::returnAction(ui::Button&) {
    kit::TVPlayerKit::shared().unload();
    dismissViewControllerAnimated(true);
}

void CustomPlayerController::clearADAction() { fnd::log("用户点击了去广告按钮"); }

void CustomPlayerController::statusChanged(const fnd::Notification& notification) {
    // Statuses sent by another player page are dropped.
    if (notification.sender != this) return;
    // Each check guards the next one. A missing or non-string status becomes an empty string,
    // which atoi turns into 0, so it is logged and then ignored.
    const std::string status =
        notification.userInfo.is_object() && notification.userInfo.contains("status") &&
                notification.userInfo["status"].is_string()
            ? notification.userInfo["status"].get<std::string>()
            : std::string();
    fnd::log(status);
    const int value = std::atoi(status.c_str());
    // Only 4 and 5 end the loading state: "4" removes the indicator and starts playback, "5"
    // removes it and shows the alert, and a status such as "3" leaves it spinning.
    if (value != 4 && value != 5) return;
    removeActivityIndicators();
    if (value == 5) {
        ui::AlertView::create("播放失败", "", {}, std::string("确定"))->show();
    } else {
        kit::TVPlayerPage::play();
    }
}

void CustomPlayerController::removeActivityIndicators() {
    // Works on a copy of the list, as removal changes the original. Only direct children of the
    // page are examined, which is where loadView puts the indicator; a repeated status finds none
    // and does no harm.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews) {
        if (std::dynamic_pointer_cast<ui::ActivityIndicatorView>(subview)) subview->removeFromSuperview();
    }
}
