/*
 * Gives screens a themed background, fixed layout flags and a visibility flag. The qvscreen
 * functions hold the actual steps and take any controller, so the members of the same name only
 * forward to them. viewDidLoad runs both after the platform's own loading, and the log methods
 * pass through the longest overload to BaseScreenLinks.
 */
#include "ui/QVViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/core/View.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/BaseScreenLinks.h"

namespace qvscreen {

void setNightMode(ui::ViewController& controller) {
    ui::bindBackgroundColor(controller.view(), "BG");
    BaseScreenLinks::bringDimmingViewToFront();
}

void commonInit(ui::ViewController& controller) {
    controller.setAutomaticallyAdjustsScrollViewInsets(false);
    controller.setEdgesForExtendedLayout(ui::RectEdges::None);
    controller.setExtendedLayoutIncludesOpaqueBars(true);
}

}  // namespace qvscreen

QVViewController::~QVViewController() {
    fnd::log(fnd::stringWithFormat("ViewController dealloc for ClassName : %@", className()));
}

void QVViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setNightMode();
    commonInit();
}

void QVViewController::setNightMode() { qvscreen::setNightMode(*this); }

void QVViewController::commonInit() { qvscreen::commonInit(*this); }

void QVViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Set only when the appearance is complete: isVisible is still false during the transition in
    // and still true during the transition out.
    visible_ = true;
}

void QVViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Called as the screen begins to leave, so the waiting display isn't left up until the
    // transition has ended.
    BaseScreenLinks::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void QVViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    visible_ = false;
}

void QVViewController::logWithName(const std::string& name) { logWithName(name, std::nullopt); }

void QVViewController::logWithName(const std::string& name, const std::optional<std::string>& url) {
    logWithName(name, url, std::nullopt);
}

void QVViewController::logWithName(const std::string& name, const std::optional<std::string>& url,
                                   const std::optional<std::int64_t>& matchId) {
    BaseScreenLinks::logWithName(name, url, matchId);
}

void QVViewController::logPreferences() { BaseScreenLinks::logPreferences(); }
