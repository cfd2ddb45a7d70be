#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView;

// The alert's delegate (held weakly). responds() answers true by default; alertViewCancel
// is sent when the system cancels an alert (cancelAllForTesting), not on a button tap.
class AlertViewDelegate {
public:
    enum class Op {
        AlertViewClickedButtonAtIndex,
        AlertViewCancel,
        WillPresentAlertView,
        DidPresentAlertView,
        AlertViewWillDismissWithButtonIndex,
        AlertViewDidDismissWithButtonIndex,
        AlertViewShouldEnableFirstOtherButton,
    };
    virtual ~AlertViewDelegate() = default;
    virtual bool responds(Op) const { return true; }
    virtual void alertViewClickedButtonAtIndex(AlertView&, long /*buttonIndex*/) {}
    virtual void alertViewCancel(AlertView&) {}
    virtual void willPresentAlertView(AlertView&) {}
    virtual void didPresentAlertView(AlertView&) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, long /*buttonIndex*/) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, long /*buttonIndex*/) {}
    virtual bool alertViewShouldEnableFirstOtherButton(AlertView&) { return true; }
};

// The system alert: a title, a message and buttons. Button indexes: the cancel button is 0
// when there is one, the other buttons follow in the order given (then those added later).
// A shown alert is kept alive by the list of shown alerts until it is dismissed, as the
// platform's alert window keeps it. Several may be shown; the last shown is on top.
// A tap on a button (tapButtonAtIndex / tapButtonWithTitle, the test and desktop drivers)
// sends clickedButtonAtIndex, willDismiss and didDismiss with that index.
class AlertView : public std::enable_shared_from_this<AlertView> {
public:
    static std::shared_ptr<AlertView> create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {});
    ~AlertView();

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }

    // Returns the new button's index.
    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    // Empty for an index out of range.
    std::string buttonTitleAtIndex(long index) const;
    long cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(long index) { cancelIndex_ = index; }
    long firstOtherButtonIndex() const;

    void show();
    bool isVisible() const { return visible_; }
    // Grows with every alert or sheet shown: the larger one was shown later.
    std::uint64_t presentationOrder() const { return presentationOrder_; }
    // Dismisses as if the button at `index` had been tapped, without clickedButtonAtIndex.
    void dismissWithClickedButtonIndex(long index, bool animated);

    // ---- Drivers ----
    // False when the alert is not shown or the index is out of range.
    bool tapButtonAtIndex(long index);
    bool tapButtonWithTitle(const std::string& title);
    // The shown alerts, oldest first.
    static std::vector<std::shared_ptr<AlertView>> shownAlerts();
    static std::shared_ptr<AlertView> topAlert();
    // Cancels every shown alert (alertViewCancel, then the dismissal with the cancel index).
    static void cancelAllForTesting();
    static void resetForTesting();

private:
    AlertView() = default;
    void dismiss(long index, bool clicked);

    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttons_;
    long cancelIndex_ = -1;
    long tag_ = 0;
    bool visible_ = false;
    std::uint64_t presentationOrder_ = 0;
};

}  // namespace ui
