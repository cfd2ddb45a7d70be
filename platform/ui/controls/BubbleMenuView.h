#pragma once

#include "platform/ui/core/View.h"

#include <memory>
#include <vector>

namespace ui {

class BubbleMenuView;
class TapGestureRecognizer;

// Told when a bubble menu opens and closes; every operation is optional.
class BubbleMenuViewDelegate {
public:
    enum class Op { WillExpand, DidExpand, WillCollapse, DidCollapse };
    virtual ~BubbleMenuViewDelegate() = default;
    virtual bool responds(Op) const { return false; }
    virtual void bubbleMenuButtonWillExpand(BubbleMenuView& /*menu*/) {}
    virtual void bubbleMenuButtonDidExpand(BubbleMenuView& /*menu*/) {}
    virtual void bubbleMenuButtonWillCollapse(BubbleMenuView& /*menu*/) {}
    virtual void bubbleMenuButtonDidCollapse(BubbleMenuView& /*menu*/) {}
};

// Where a bubble menu's buttons open out from its home button.
enum class BubbleMenuDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

// An expanding menu: a home button (a view of the menu's size) that a tap opens and closes,
// and buttons that come out of it in a row in the menu's direction, `buttonSpacing` apart,
// animated over `animationDuration`. While open the home button shows highlighted (when it is
// a control) and the menu takes touches on its buttons; a tap on a button closes the menu when
// `collapseAfterSelection` is set.
class BubbleMenuView : public View {
public:
    static std::shared_ptr<BubbleMenuView> create(const gfx::Rect& frame, std::shared_ptr<View> homeButtonView);
    std::string className() const override { return "BubbleMenuView"; }

    const std::shared_ptr<View>& homeButtonView() const { return homeButtonView_; }
    // Adds buttons after the ones there, closed (hidden at the home button).
    void addButtons(const std::vector<std::shared_ptr<View>>& buttons);
    const std::vector<std::shared_ptr<View>>& buttons() const { return buttons_; }

    BubbleMenuDirection direction = BubbleMenuDirection::Up;
    bool collapseAfterSelection = true;
    double buttonSpacing = 20;
    double animationDuration = 0.25;
    std::weak_ptr<BubbleMenuViewDelegate> delegate;

    bool isCollapsed() const { return collapsed_; }
    // Opens and closes the menu (nothing when it already is so).
    void showButtons();
    void dismissButtons();

    bool pointInside(gfx::Point point, const Event* event) const override;

protected:
    BubbleMenuView() = default;
    friend class View;

private:
    void homeTapped();
    void buttonTapped();
    // The centre of button `index` when open, in the menu's coordinates.
    gfx::Point openCentre(std::size_t index) const;
    void tell(BubbleMenuViewDelegate::Op op);

    std::shared_ptr<View> homeButtonView_;
    std::vector<std::shared_ptr<View>> buttons_;
    std::shared_ptr<TapGestureRecognizer> homeTap_;
    bool collapsed_ = true;
};

}  // namespace ui
