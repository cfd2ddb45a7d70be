#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class BarButtonItem;
class View;

// What a navigation bar shows for one controller: title (the controller's title unless set
// here), title view, left and right items (left to right / right to left from the edges), the
// back item shown on the NEXT controller's bar, prompt.
class NavigationItem {
public:
    NavigationItem() = default;
    explicit NavigationItem(std::string title) : title_(std::move(title)) {}

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view) { titleView_ = std::move(view); }
    const std::optional<std::string>& prompt() const { return prompt_; }
    void setPrompt(std::optional<std::string> prompt) { prompt_ = std::move(prompt); }

    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) { left_ = std::move(items); }
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    // Right items are placed from the right edge inwards: the first is rightmost.
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) { right_ = std::move(items); }
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

    // The back item this item hands to the bar of the screen above: the item's own value, or
    // whatever the exchanged operation answers once the application exchanged it.
    std::shared_ptr<BarButtonItem> backBarButtonItem();
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) { backItem_ = std::move(item); }
    // The back item as set on this item (none unless a screen set one), whatever the exchange.
    const std::shared_ptr<BarButtonItem>& ownBackBarButtonItem() const { return backItem_; }

    // Exchanges, for the whole process, the operation behind backBarButtonItem() of every
    // navigation item (an application-wide back-button rule). Null puts the platform's back.
    using BackBarButtonItemOperation = std::shared_ptr<BarButtonItem> (*)(NavigationItem&);
    static void exchangeBackBarButtonItem(BackBarButtonItemOperation operation);

    // One value per key that other code keeps with this item for the item's life.
    std::shared_ptr<void> associatedObject(const void* key) const;
    void setAssociatedObject(const void* key, std::shared_ptr<void> value);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool on) { hidesBackButton_ = on; }
    bool leftItemsSupplementBackButton() const { return supplementBack_; }
    void setLeftItemsSupplementBackButton(bool on) { supplementBack_ = on; }

private:
    std::optional<std::string> title_;
    std::shared_ptr<View> titleView_;
    std::optional<std::string> prompt_;
    std::vector<std::shared_ptr<BarButtonItem>> left_;
    std::vector<std::shared_ptr<BarButtonItem>> right_;
    std::shared_ptr<BarButtonItem> backItem_;
    bool hidesBackButton_ = false;
    bool supplementBack_ = false;
    std::map<const void*, std::shared_ptr<void>> associated_;
};

inline void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    left_.clear();
    if (item) left_.push_back(std::move(item));
}

inline void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    right_.clear();
    if (item) right_.push_back(std::move(item));
}

}  // namespace ui
