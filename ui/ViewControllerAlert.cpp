/*
 * Routes button taps of system alerts to one handler per view controller. Showing an alert finds
 * or creates the controller's entry in a shared list, stores the handler there and passes the
 * entry to the alert as its delegate; a tap comes back through that entry, which looks the handler
 * up by controller. Lookups first sweep out entries whose controller is gone. No lock guards the
 * list, so calls must not overlap across threads.
 */
#include "ui/ViewControllerAlert.h"

#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controller/ViewController.h"

#include <algorithm>

// One controller's handler and the delegate its alerts report to (alerts hold delegates weakly,
// so the entry keeps it alive as long as the controller lives).
struct ViewControllerAlertHandlers::Entry : ui::AlertViewDelegate {
    std::weak_ptr<ui::ViewController> controller;
    // Only compared, never dereferenced, so it may outlive the controller until the next prune.
    const ui::ViewController* key = nullptr;
    AlertClickHandler handler;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override {
        // The locked owner keeps the controller alive, and so its entry from being pruned, while
        // the handler runs. The :: picks the free function, which this member's name would
        // otherwise hide.
        if (const auto owner = controller.lock()) ::alertViewClickedButtonAtIndex(*owner, alert, buttonIndex);
    }
};

ViewControllerAlertHandlers& ViewControllerAlertHandlers::shared() {
    static ViewControllerAlertHandlers handlers;
    return handlers;
}

void ViewControllerAlertHandlers::resetForTesting() { entries_.clear(); }

void ViewControllerAlertHandlers::prune() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& entry) { return entry->controller.expired(); });
}

ViewControllerAlertHandlers::Entry* ViewControllerAlertHandlers::find(const ui::ViewController& controller) {
    // Pruning comes first because a new controller may be allocated at a dead one's address and
    // would otherwise match the stale entry and inherit its handler.
    prune();
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const std::shared_ptr<Entry>& entry) { return entry->key == &controller; });
    return it == entries_.end() ? nullptr : it->get();
}

std::shared_ptr<ViewControllerAlertHandlers::Entry> ViewControllerAlertHandlers::entryFor(
    const std::shared_ptr<ui::ViewController>& controller) {
    prune();
    for (const auto& entry : entries_) {
        if (entry->key == controller.get()) return entry;
    }
    auto entry = std::make_shared<Entry>();
    entry->controller = controller;
    entry->key = controller.get();
    entries_.push_back(entry);
    return entry;
}

void setAlertClickBlick(const std::shared_ptr<ui::ViewController>& controller, AlertClickHandler handler) {
    if (!controller) return;
    ViewControllerAlertHandlers::shared().entryFor(controller)->handler = std::move(handler);
}

AlertClickHandler AlertClickBlick(const ui::ViewController& controller) {
    const auto* entry = ViewControllerAlertHandlers::shared().find(controller);
    return entry ? entry->handler : AlertClickHandler{};
}

std::shared_ptr<ui::AlertView> showAlertWithTitle(const std::shared_ptr<ui::ViewController>& controller,
                                                  const std::string& title, const std::string& message,
                                                  AlertClickHandler handler,
                                                  const std::optional<std::string>& cancelButtonTitle,
                                                  const std::optional<std::string>& otherButtonTitle,
                                                  const std::vector<std::optional<std::string>>& moreButtonTitles) {
    if (!controller) return nullptr;
    const auto entry = ViewControllerAlertHandlers::shared().entryFor(controller);
    // Earlier alerts of this controller share the entry, so their taps reach the new handler too.
    entry->handler = std::move(handler);
    const std::shared_ptr<ui::AlertViewDelegate> delegate = entry;
    auto alert = ui::AlertView::create(title, message, delegate, cancelButtonTitle);
    // Without otherButtonTitle the further titles are ignored as well. With a cancel title, "A"
    // here and "B", none, "C" as further titles, the buttons are cancel 0, A 1 and B 2; C is
    // dropped.
    if (otherButtonTitle) {
        alert->addButtonWithTitle(*otherButtonTitle);
        for (const auto& more : moreButtonTitles) {
            if (!more) break;
            alert->addButtonWithTitle(*more);
        }
    }
    alert->show();
    return alert;
}

void alertViewClickedButtonAtIndex(const ui::ViewController& controller, ui::AlertView& alert, long buttonIndex) {
    // A copy: the handler may replace itself by showing another alert.
    const AlertClickHandler handler = AlertClickBlick(controller);
    if (handler) handler(buttonIndex, alert);
}
