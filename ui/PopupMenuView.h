#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Button;
class LayoutConstraint;
class ScrollView;
}  // namespace ui
class PopItem;

// A strip of icon buttons with captions that slides into view over a dimmed screen: from the
// top edge of the covered view, or, when a bottom bar is given, rising from behind that bar so
// that it sits on top of it. `addOrRemoveToView` toggles it; `isOpen` changes only when an
// animation ends.
class PopupMenuView : public ui::View {
public:
    using BtnItemClick = std::function<void(const std::shared_ptr<ui::Button>& button)>;
    using MenuState = std::function<void(long state)>;

    static constexpr long kDimViewTag = 1000;
    static constexpr double kButtonWidth = 40;
    static constexpr double kMinimumGap = 20;
    static constexpr double kAnimationDuration = 0.2;
    static constexpr double kOpenDimAlpha = 0.1;

    // A menu over `aimView` (its bounds, resizing with it), built at once but not shown;
    // `belowView` is the bar the strip rises from behind, or none.
    static std::shared_ptr<PopupMenuView> create(std::vector<std::shared_ptr<PopItem>> items,
                                                 const std::shared_ptr<ui::View>& aimView,
                                                 const std::shared_ptr<ui::View>& belowView);
    static std::shared_ptr<PopupMenuView> create(const gfx::Rect& frame) { return make<PopupMenuView>(frame); }

    std::string className() const override { return "PopupMenuView"; }

    // Opens the menu in `view` when it is closed, closes it otherwise.
    void addOrRemoveToView(const std::shared_ptr<ui::View>& view);
    // Closes the menu (also the action of a tap on the dimmed area).
    void viewRemoveFormSuperview();
    // The buttons' action.
    void itemBtnClick(const std::shared_ptr<ui::Button>& button);

    bool isOpen() const { return isOpen_; }
    const std::shared_ptr<ui::ScrollView>& scrollV() const { return scrollV_; }
    const std::vector<std::shared_ptr<PopItem>>& items() const { return items_; }
    const BtnItemClick& btnItemClick() const { return btnItemClick_; }
    void setBtnItemClick(BtnItemClick callback) { btnItemClick_ = std::move(callback); }
    const MenuState& menuState() const { return menuState_; }
    void setMenuState(MenuState callback) { menuState_ = std::move(callback); }
    bool isNotAutoHiddenTopBar() const { return isNotAutoHiddenTopBar_; }
    void setIsNotAutoHiddenTopBar(bool on) { isNotAutoHiddenTopBar_ = on; }
    // The strip's height (60) and the space between buttons for `count` buttons on `width`.
    static double stripHeight();
    static double gapFor(double width, std::size_t count);

protected:
    friend class ui::View;
    PopupMenuView() = default;
    virtual void initWithItems(std::vector<std::shared_ptr<PopItem>> items, const std::shared_ptr<ui::View>& aimView,
                               const std::shared_ptr<ui::View>& belowView);

private:
    void setupViews();
    void buildDimView();
    void buildStrip(ui::View& aimView);
    void buildButtons();
    std::shared_ptr<ui::Button> makeButton(const PopItem& item, long tag, double x);
    void tellMenuState(long state);
    // Moves the strip in or out (inside an animation block).
    void placeStrip(bool open);

    bool isOpen_ = false;
    std::shared_ptr<ui::ScrollView> scrollV_;
    std::vector<std::shared_ptr<PopItem>> items_;
    std::weak_ptr<ui::View> aimView_;
    std::weak_ptr<ui::View> belowView_;
    std::shared_ptr<ui::LayoutConstraint> stripTop_;
    bool isNotAutoHiddenTopBar_ = false;
    BtnItemClick btnItemClick_;
    MenuState menuState_;
};
