#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/controls/BubbleMenuView.h"

#include <functional>
#include <memory>
#include <string>

class KRTBubbleMenuButton;

// What fills and answers a barrage bubble menu; every operation is optional.
class KRTBubbleMenuButtonDelegate {
public:
    enum class Op { NumberOfItems, ImageNameForButtonAtIndex, DidSelectedButtonWithIndex, WillExpand, WillCollapse };
    virtual ~KRTBubbleMenuButtonDelegate() = default;
    virtual bool responds(Op) const { return false; }
    virtual long numberOfItemsInKRTBubbleMenuButton(KRTBubbleMenuButton& /*menu*/) { return 0; }
    virtual std::string KRTBubbleMenuButtonImageNameForButtonAtIndex(KRTBubbleMenuButton& /*menu*/, long /*index*/) {
        return "";
    }
    virtual void KRTBubbleMenuButtonDidSelectedButtonWithIndex(KRTBubbleMenuButton& /*menu*/, long /*index*/) {}
    virtual void bubbleMenuButtonWillExpand(ui::BubbleMenuView& /*menu*/) {}
    virtual void bubbleMenuButtonWillCollapse(ui::BubbleMenuView& /*menu*/) {}
};

// An expanding menu of barrage actions: a home button that opens a row of 40 × 40 buttons in
// `direction`, filled and answered by the delegate. It stays open after a selection.
class KRTBubbleMenuButton : public std::enable_shared_from_this<KRTBubbleMenuButton>, public ui::BubbleMenuViewDelegate {
public:
    static constexpr long kItemTagBase = 10;
    static constexpr double kItemSide = 40;

    static std::shared_ptr<KRTBubbleMenuButton> initWithFrame(const gfx::Rect& frame,
                                                             ui::BubbleMenuDirection direction = ui::BubbleMenuDirection::Up);

    // Builds the menu in `view`, keeps it as `buttonView` and hands it to `block`.
    void showInView(const std::shared_ptr<ui::View>& view,
                    const std::function<void(const std::shared_ptr<ui::BubbleMenuView>&)>& block = nullptr);
    void dismissButtons();

    bool responds(Op op) const override { return op == Op::WillExpand || op == Op::WillCollapse; }
    void bubbleMenuButtonWillExpand(ui::BubbleMenuView& menu) override;
    void bubbleMenuButtonWillCollapse(ui::BubbleMenuView& menu) override;

    gfx::Rect frame;
    ui::BubbleMenuDirection direction = ui::BubbleMenuDirection::Up;
    std::weak_ptr<KRTBubbleMenuButtonDelegate> delegate;
    std::weak_ptr<ui::BubbleMenuView> buttonView;

private:
    void itemTapped(long tag);
};
