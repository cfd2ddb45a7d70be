/*
 * Keeps the buttons of alerts and runs their show and dismiss sequences, with delegate calls
 * before and after each change. A shared list owns the alerts while they are shown, the latest at
 * its end. Taps pass a range check and, for the first button that is not cancel, the delegate's
 * consent before they reach dismiss; dismissals by code go there directly.
 */
#include "platform/ui/alert/AlertView.h"

#include "platform/ui/alert/PresentationOrder.h"

#include <algorithm>

namespace ui {

using AlertOp = AlertViewDelegate::Op;

namespace {

std::vector<std::shared_ptr<AlertView>>& shownAlertList() {
    static std::vector<std::shared_ptr<AlertView>> list;
    return list;
}

}  // namespace

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles) {
    std::shared_ptr<AlertView> alert(new AlertView());
    alert->title_ = std::move(title);
    alert->message_ = std::move(message);
    alert->delegate_ = std::move(delegate);
    // The cancel button comes first here: cancel OK with others Retry and More gives the indexes
    // 0, 1 and 2. Without a cancel button Retry is 0 and cancelIndex_ stays -1.
    if (cancelButtonTitle) {
        alert->buttons_.push_back(*cancelButtonTitle);
        alert->cancelIndex_ = 0;
    }
    for (auto& other : otherButtonTitles) alert->buttons_.push_back(std::move(other));
    return alert;
}

AlertView::~AlertView() = default;

long AlertView::addButtonWithTitle(std::string title) {
    buttons_.push_back(std::move(title));
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return "";
    return buttons_[static_cast<std::size_t>(index)];
}

// With a cancel button at 0 this is 1, or -1 when cancel is the only button; without one it is 0.
long AlertView::firstOtherButtonIndex() const {
    for (long i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_) return i;
    return -1;
}

void AlertView::show() {
    if (visible_) return;
    auto self = shared_from_this();
    auto d = delegate();
    if (d && d->responds(AlertOp::WillPresentAlertView)) d->willPresentAlertView(*this);
    // Set after willPresent, so during that callback the alert is neither visible nor listed, and
    // a dismissal asked for there does nothing.
    visible_ = true;
    // Action sheets draw from the same function, which lets alerts and sheets be ordered against
    // each other.
    presentationOrder_ = nextPresentationOrder();
    shownAlertList().push_back(self);
    d = delegate();
    if (d && d->responds(AlertOp::DidPresentAlertView)) d->didPresentAlertView(*this);
}

void AlertView::dismiss(long index, bool clicked) {
    if (!visible_) return;
    // Holds the alert while the list drops its reference, so that didDismiss still receives a
    // living object.
    auto self = shared_from_this();
    auto d = delegate();
    if (clicked && d && d->responds(AlertOp::AlertViewClickedButtonAtIndex)) d->alertViewClickedButtonAtIndex(*this, index);
    // Each callback may change or release the delegate, hence the new lookup before the next one.
    d = delegate();
    if (d && d->responds(AlertOp::AlertViewWillDismissWithButtonIndex)) d->alertViewWillDismissWithButtonIndex(*this, index);
    visible_ = false;
    auto& list = shownAlertList();
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    d = delegate();
    if (d && d->responds(AlertOp::AlertViewDidDismissWithButtonIndex)) d->alertViewDidDismissWithButtonIndex(*this, index);
}

void AlertView::dismissWithClickedButtonIndex(long index, bool /*animated*/) { dismiss(index, false); }

bool AlertView::tapButtonAtIndex(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
    // Only the first other button can be held back by the delegate. A refusal answers false and
    // leaves the alert shown, with no callback about a click or dismissal.
    if (index == firstOtherButtonIndex() && index != cancelIndex_) {
        auto d = delegate();
        if (d && d->responds(AlertOp::AlertViewShouldEnableFirstOtherButton) && !d->alertViewShouldEnableFirstOtherButton(*this))
            return false;
    }
    dismiss(index, true);
    return true;
}

// Goes through tapButtonAtIndex, so the visibility and consent checks hold here too; of equal
// titles the first counts.
bool AlertView::tapButtonWithTitle(const std::string& title) {
    auto it = std::find(buttons_.begin(), buttons_.end(), title);
    if (it == buttons_.end()) return false;
    return tapButtonAtIndex(static_cast<long>(std::distance(buttons_.begin(), it)));
}

std::vector<std::shared_ptr<AlertView>> AlertView::shownAlerts() { return shownAlertList(); }

std::shared_ptr<AlertView> AlertView::topAlert() { return shownAlertList().empty() ? nullptr : shownAlertList().back(); }

void AlertView::cancelAllForTesting() {
    // Works on a copy because dismiss erases from the shared list, which would upset the loop over
    // it.
    auto list = shownAlertList();
    for (const auto& alert : list) {
        auto d = alert->delegate();
        if (d && d->responds(AlertOp::AlertViewCancel)) d->alertViewCancel(*alert);
        // Does nothing if the delegate already dismissed the alert in alertViewCancel. An alert
        // without a cancel button reports index -1.
        alert->dismiss(alert->cancelIndex_, false);
    }
}

// Empties the list with no delegate calls, unlike cancelAllForTesting.
void AlertView::resetForTesting() { shownAlertList().clear(); }

}  // namespace ui
