/*
 * Keeps the buttons of action sheets and runs their show and dismiss sequences, calling the
 * delegate around each change. The buttons share one vector, and the cancel and destructive roles
 * are indexes into it, -1 for none. Showing a sheet puts it in a shared list that owns it; taps
 * and dismissals by code both end in dismiss, which takes it out again.
 */
#include "platform/ui/alert/ActionSheet.h"

#include "platform/ui/alert/PresentationOrder.h"

#include <algorithm>

namespace ui {

using SheetOp = ActionSheetDelegate::Op;

namespace {

std::vector<std::shared_ptr<ActionSheet>>& shownSheetList() {
    static std::vector<std::shared_ptr<ActionSheet>> list;
    return list;
}

}  // namespace

std::shared_ptr<ActionSheet> ActionSheet::create(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate,
                                                 std::optional<std::string> cancelButtonTitle,
                                                 std::optional<std::string> destructiveButtonTitle,
                                                 std::vector<std::string> otherButtonTitles) {
    std::shared_ptr<ActionSheet> sheet(new ActionSheet());
    sheet->title_ = std::move(title);
    sheet->delegate_ = std::move(delegate);
    if (destructiveButtonTitle) {
        sheet->buttons_.push_back(*destructiveButtonTitle);
        sheet->destructiveIndex_ = 0;
    }
    for (auto& other : otherButtonTitles) sheet->buttons_.push_back(std::move(other));
    if (cancelButtonTitle) {
        sheet->buttons_.push_back(*cancelButtonTitle);
        sheet->cancelIndex_ = sheet->numberOfButtons() - 1;
    }
    return sheet;
}

long ActionSheet::addButtonWithTitle(std::string title) {
    // With Delete, Save, Cancel and a cancel index of 2, a new button takes index 2 and Cancel
    // moves to 3; the post-increment returns the 2. When the cancel button is not last, the new
    // one is simply appended.
    if (cancelIndex_ >= 0 && cancelIndex_ == numberOfButtons() - 1) {
        buttons_.insert(buttons_.begin() + cancelIndex_, std::move(title));
        return cancelIndex_++;
    }
    buttons_.push_back(std::move(title));
    return numberOfButtons() - 1;
}

std::string ActionSheet::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return "";
    return buttons_[static_cast<std::size_t>(index)];
}

long ActionSheet::firstOtherButtonIndex() const {
    for (long i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_ && i != destructiveIndex_) return i;
    return -1;
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    if (visible_) return;
    auto self = shared_from_this();
    shownIn_ = view;
    auto d = delegate();
    if (d && d->responds(SheetOp::WillPresentActionSheet)) d->willPresentActionSheet(*this);
    visible_ = true;
    presentationOrder_ = nextPresentationOrder();
    shownSheetList().push_back(self);
    // The delegate is fetched again because the callback before may have replaced or released it.
    d = delegate();
    if (d && d->responds(SheetOp::DidPresentActionSheet)) d->didPresentActionSheet(*this);
}

void ActionSheet::dismiss(long index, bool clicked) {
    if (!visible_) return;
    // The list may hold the last reference, so this one keeps the sheet alive past the erase and
    // through the final callback.
    auto self = shared_from_this();
    auto d = delegate();
    if (clicked && d && d->responds(SheetOp::ActionSheetClickedButtonAtIndex)) d->actionSheetClickedButtonAtIndex(*this, index);
    d = delegate();
    if (d && d->responds(SheetOp::ActionSheetWillDismissWithButtonIndex)) d->actionSheetWillDismissWithButtonIndex(*this, index);
    // The sheet is hidden and unlisted before didDismiss, so a delegate can show it again from
    // there.
    visible_ = false;
    auto& list = shownSheetList();
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    d = delegate();
    if (d && d->responds(SheetOp::ActionSheetDidDismissWithButtonIndex)) d->actionSheetDidDismissWithButtonIndex(*this, index);
}

// Sends willDismiss and didDismiss but not clickedButtonAtIndex; the index is passed on without a
// range check.
void ActionSheet::dismissWithClickedButtonIndex(long index, bool /*animated*/) { dismiss(index, false); }

bool ActionSheet::tapButtonAtIndex(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
    dismiss(index, true);
    return true;
}

// With equal titles the first button is taken. A title that is found still answers false when the
// sheet is not shown.
bool ActionSheet::tapButtonWithTitle(const std::string& title) {
    auto it = std::find(buttons_.begin(), buttons_.end(), title);
    if (it == buttons_.end()) return false;
    return tapButtonAtIndex(static_cast<long>(std::distance(buttons_.begin(), it)));
}

// Returns a copy, so a caller can dismiss sheets while going through it.
std::vector<std::shared_ptr<ActionSheet>> ActionSheet::shownSheets() { return shownSheetList(); }

std::shared_ptr<ActionSheet> ActionSheet::topSheet() { return shownSheetList().empty() ? nullptr : shownSheetList().back(); }

// Releases the sheets without telling their delegates.
void ActionSheet::resetForTesting() { shownSheetList().clear(); }

}  // namespace ui
