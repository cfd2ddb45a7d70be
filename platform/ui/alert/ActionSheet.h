#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ActionSheet;
class View;

// The action sheet's delegate (held weakly); responds() answers true by default.
class ActionSheetDelegate {
public:
    enum class Op {
        ActionSheetClickedButtonAtIndex,
        ActionSheetCancel,
        WillPresentActionSheet,
        DidPresentActionSheet,
        ActionSheetWillDismissWithButtonIndex,
        ActionSheetDidDismissWithButtonIndex,
    };
    virtual ~ActionSheetDelegate() = default;
    virtual bool responds(Op) const { return true; }
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, long /*buttonIndex*/) {}
    virtual void actionSheetCancel(ActionSheet&) {}
    virtual void willPresentActionSheet(ActionSheet&) {}
    virtual void didPresentActionSheet(ActionSheet&) {}
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet&, long /*buttonIndex*/) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, long /*buttonIndex*/) {}
};

// A sheet of choices sliding up from the bottom. Button indexes as on the platform: the
// destructive button first (0) when there is one, then the other buttons, then the cancel
// button (last; it is added after the others, so buttons added later go before it).
// Shown sheets are kept alive until dismissed. Tapping (tapButtonAtIndex / tapButtonWithTitle)
// sends clickedButtonAtIndex, willDismiss and didDismiss.
class ActionSheet : public std::enable_shared_from_this<ActionSheet> {
public:
    static std::shared_ptr<ActionSheet> create(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate,
                                               std::optional<std::string> cancelButtonTitle,
                                               std::optional<std::string> destructiveButtonTitle,
                                               std::vector<std::string> otherButtonTitles = {});

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }

    // Added before the cancel button; returns the new button's index.
    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    std::string buttonTitleAtIndex(long index) const;
    long cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(long index) { cancelIndex_ = index; }
    long destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(long index) { destructiveIndex_ = index; }
    long firstOtherButtonIndex() const;

    // The view only records where it was shown from (held weakly).
    void showInView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> shownInView() const { return shownIn_.lock(); }
    bool isVisible() const { return visible_; }
    // Grows with every alert or sheet shown: the larger one was shown later.
    std::uint64_t presentationOrder() const { return presentationOrder_; }
    void dismissWithClickedButtonIndex(long index, bool animated);

    bool tapButtonAtIndex(long index);
    bool tapButtonWithTitle(const std::string& title);
    static std::vector<std::shared_ptr<ActionSheet>> shownSheets();
    static std::shared_ptr<ActionSheet> topSheet();
    static void resetForTesting();

private:
    ActionSheet() = default;
    void dismiss(long index, bool clicked);

    std::optional<std::string> title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<std::string> buttons_;
    std::weak_ptr<View> shownIn_;
    long cancelIndex_ = -1;
    long destructiveIndex_ = -1;
    long tag_ = 0;
    bool visible_ = false;
    std::uint64_t presentationOrder_ = 0;
};

}  // namespace ui
