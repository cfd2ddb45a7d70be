/*
 * Builds bar items and runs their actions. The factories fill the fields directly, so no change
 * handler is called, and leave the rest at their defaults. sendAction() later checks the enabled
 * state, the action and the owner, in that order, before calling.
 */
#include "platform/ui/controller/BarButtonItem.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style,
                                                        std::weak_ptr<const void> owner, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    if (action) item->setAction(std::move(owner), std::move(action));
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(gfx::Image image, BarButtonItemStyle style,
                                                        std::weak_ptr<const void> owner, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    if (action) item->setAction(std::move(owner), std::move(action));
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem system, std::weak_ptr<const void> owner,
                                                             Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->systemItem_ = system;
    // Done is the one system item that changes the style here; the others stay Plain.
    if (system == BarButtonSystemItem::Done) item->style_ = BarButtonItemStyle::Done;
    if (action) item->setAction(std::move(owner), std::move(action));
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
    auto item = withSystemItem(BarButtonSystemItem::FixedSpace);
    item->width_ = width;
    return item;
}

void BarButtonItem::setAction(std::weak_ptr<const void> owner, Action action) {
    owner_ = std::move(owner);
    // An empty weak_ptr looks the same as one whose owner has died, so the flag records that there
    // was an owner to check for.
    hasOwner_ = !owner_.expired();
    action_ = std::move(action);
}

// Without an owner the action runs whenever the item is enabled, so whatever it captures must stay
// valid by itself.
void BarButtonItem::setAction(Action action) {
    owner_.reset();
    hasOwner_ = false;
    action_ = std::move(action);
}

void BarButtonItem::sendAction() {
    if (!enabled_ || !action_) return;
    // Held until the call returns, so the owner can't be destroyed while its action runs.
    std::shared_ptr<const void> owner;
    if (hasOwner_) {
        owner = owner_.lock();
        if (!owner) return;
    }
    // A copy, since the action may call setAction() on this item and replace action_ while it is
    // running.
    const Action action = action_;
    action(*this);
}

std::string BarButtonItem::systemTitle(BarButtonSystemItem item) {
    switch (item) {
    case BarButtonSystemItem::Done:
        return "Done";
    case BarButtonSystemItem::Cancel:
        return "Cancel";
    case BarButtonSystemItem::Edit:
        return "Edit";
    case BarButtonSystemItem::Save:
        return "Save";
    case BarButtonSystemItem::Undo:
        return "Undo";
    case BarButtonSystemItem::Redo:
        return "Redo";
    case BarButtonSystemItem::Add:
        return "+";
    default:
        return "";
    }
}

}  // namespace ui
