#pragma once

#include "platform/ui/core/View.h"
#include "ui/KRTSelectionColumnLabelDelegate.h"

#include <memory>

namespace ui {
class Button;
}  // namespace ui

// A grid of labels laid out left to right and wrapped into rows. It draws nothing itself: the
// delegate supplies the count and a view per label; each view is wrapped in a transparent
// button 10 points wider (tag 999 + index) and taps are reported by index.
class KRTSelectionColumnLabel : public ui::View {
public:
    static constexpr long kItemTagBase = 999;
    static constexpr double kSpacing = 5;

    static std::shared_ptr<KRTSelectionColumnLabel> create(const gfx::Rect& frame = {}) {
        return make<KRTSelectionColumnLabel>(frame);
    }

    // Stores the delegate (weakly); a different delegate reloads the grid.
    std::shared_ptr<KRTSelectionColumnLabelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<KRTSelectionColumnLabelDelegate>& delegate);

    long selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(long index) { selectedIndex_ = index; }

    // Both drop every subview and lay the grid out again, asking the delegate anew.
    void reloadData();
    void loadColumn();
    // Places the items in rows (reusing buttons by tag) and sets the grid's height to the
    // last item's bottom + 5. Nothing happens when the delegate gives no items.
    void layout();
    // Builds the button of one item and adds it to the grid.
    std::shared_ptr<ui::Button> itemForIndex(long index);

protected:
    friend class ui::View;
    KRTSelectionColumnLabel() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void itemTapped(long tag);

    long selectedIndex_ = 0;
    std::weak_ptr<KRTSelectionColumnLabelDelegate> delegate_;
};
