/*
 * Wraps the delegate's views in tappable buttons and flows them into rows, setting the grid's own
 * height to fit. A reload removes the buttons and then lays out, so they are built anew; a plain
 * layout() finds them by tag and only moves them. The tag, base plus index, also turns a tap back
 * into an index. The delegate is locked anew at each use, so once its owner is gone the grid
 * simply gets no items.
 */
#include "ui/KRTSelectionColumnLabel.h"

#include "platform/ui/controls/Button.h"
#include "ui/SelectionLabelAlignment.h"
#include "ui/ViewHelpers.h"

#include <optional>

namespace {

using Op = KRTSelectionColumnLabelDelegate::Op;

}  // namespace

void KRTSelectionColumnLabel::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(std::nullopt);
}

void KRTSelectionColumnLabel::setDelegate(const std::weak_ptr<KRTSelectionColumnLabelDelegate>& delegate) {
    if (sameReferent(delegate_, delegate)) return;
    delegate_ = delegate;
    loadColumn();
}

void KRTSelectionColumnLabel::reloadData() { loadColumn(); }

void KRTSelectionColumnLabel::loadColumn() {
    removeAllSubviews(*this);
    layout();
}

void KRTSelectionColumnLabel::layout() {
    const auto source = delegate();
    const long count = source ? source->numberOfItemOnSelectionColumnLabel(*this) : 0;
    if (count < 1) return;
    const double gridWidth = bounds().width();
    double x = 0;
    double y = kSpacing;
    std::optional<gfx::Rect> previous;
    for (long i = 0; i < count; ++i) {
        std::shared_ptr<ui::View> item = viewWithTag(kItemTagBase + i);
        if (!item) item = itemForIndex(i);
        const gfx::Size size = item->frame().size;
        // Strictly greater, so an item that fits exactly stays on its row. In a grid 100 wide,
        // three items of 40 by 25 land at (0, 5), (40, 5) and, since 80 + 40 > 100, at (0, 35);
        // the grid's height ends as 35 + 25 + 5 = 65.
        if (x + size.width > gridWidth) {
            // A new row below the previous item (the first item has none: it stays on row 1).
            y = (previous ? previous->maxY() : 0) + kSpacing;
            x = 0;
        }
        item->setFrame({x, y, size.width, size.height});
        previous = item->frame();
        x += size.width;
        gfx::Rect own = frame();
        own.size.height = previous->maxY() + kSpacing;
        setFrame(own);
    }
}

std::shared_ptr<ui::Button> KRTSelectionColumnLabel::itemForIndex(long index) {
    const auto source = delegate();
    std::shared_ptr<ui::View> content = source ? source->selectionColumnLabelCellForItemAtIndex(*this, index) : nullptr;
    // A delegate that gives no view gets an empty item: the indices of the others stay right.
    if (!content) content = ui::View::create();
    // Touches must reach the button around the view, since the button is what reports taps.
    content->setUserInteractionEnabled(false);
    const gfx::Rect supplied = content->frame();
    std::optional<double> height;
    if (source && source->responds(Op::SelectionColumnLabelHeightOfItemAtIndex))
        height = source->selectionColumnLabelHeightOfItemAtIndex(*this, index);
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setBackgroundColor(std::nullopt);
    button->setFrame({0, 0, supplied.width() + 10, height.value_or(supplied.height())});
    button->setTag(kItemTagBase + index);
    // Weak, because the grid holds the button and the button holds this handler; a strong pointer
    // would keep the grid alive in a cycle.
    const std::weak_ptr<KRTSelectionColumnLabel> weakSelf = sharedAs<KRTSelectionColumnLabel>();
    button->addTarget(
        [weakSelf](ui::Control& sender) {
            if (const auto self = weakSelf.lock()) self->itemTapped(sender.tag());
        },
        ui::ControlEvent::TouchUpInside);
    button->addSubview(content);
    const long code = source && source->responds(Op::SelectionColumnLabelAlignmentForItemAtIndex)
                          ? source->selectionColumnLabelAlignmentForItemAtIndex(*this, index)
                          : 0;
    alignSelectionLabel(*content, button->bounds().size, code);
    addSubview(button);
    return button;
}

void KRTSelectionColumnLabel::itemTapped(long tag) {
    // Stored before the delegate is told, so the delegate can already read the new
    // selectedIndex().
    selectedIndex_ = tag - kItemTagBase;
    const auto source = delegate();
    if (source && source->responds(Op::SelectionColumnLabelDidClickedButtonAtIndex))
        source->selectionColumnLabelDidClickedButtonAtIndex(*this, selectedIndex_);
}
