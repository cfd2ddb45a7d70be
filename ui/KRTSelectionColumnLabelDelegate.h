#pragma once

#include <memory>
#include <optional>

class KRTSelectionColumnLabel;

namespace ui {
class View;
}  // namespace ui

// What a wrapping grid of labels asks of its owner (held weakly). The count and the views are
// required; the rest is optional: responds() says which operations are answered (all by
// default, the defaults being neutral).
class KRTSelectionColumnLabelDelegate {
public:
    enum class Op {
        SelectionColumnLabelHeightOfItemAtIndex,
        SelectionColumnLabelAlignmentForItemAtIndex,
        SelectionColumnLabelDidClickedButtonAtIndex,
    };

    virtual ~KRTSelectionColumnLabelDelegate() = default;
    virtual bool responds(Op) const { return true; }

    virtual long numberOfItemOnSelectionColumnLabel(KRTSelectionColumnLabel& column) = 0;
    // A view whose frame size is the label's size.
    virtual std::shared_ptr<ui::View> selectionColumnLabelCellForItemAtIndex(KRTSelectionColumnLabel& column,
                                                                             long index) = 0;
    // The height of the item's button; none keeps the view's own height.
    virtual std::optional<double> selectionColumnLabelHeightOfItemAtIndex(KRTSelectionColumnLabel& /*column*/,
                                                                          long /*index*/) {
        return std::nullopt;
    }
    // Where the view sits in its button (see SelectionLabelAlignment.h); 0 by default.
    virtual long selectionColumnLabelAlignmentForItemAtIndex(KRTSelectionColumnLabel& /*column*/, long /*index*/) {
        return 0;
    }
    virtual void selectionColumnLabelDidClickedButtonAtIndex(KRTSelectionColumnLabel& /*column*/, long /*index*/) {}
};
