#pragma once

#include <memory>

class KRTSelectionLabelBar;

namespace ui {
class View;
}  // namespace ui

// The data source and tap receiver of a selection label bar (held weakly). The asking view is
// the bar when the row asks and the bar's grid when the grid asks, so that one answer can list
// the chosen labels in the row and all labels in the grid. responds() says which optional
// operations are answered (all by default, the defaults being neutral).
class KRTSelectionLabelBarDelegate {
public:
    enum class Op {
        SelectionLabelBarAlignmentForItemAtIndex,
        SelectionLabelBarDidClickedButtonAtIndex,
    };

    virtual ~KRTSelectionLabelBarDelegate() = default;
    virtual bool responds(Op) const { return true; }

    virtual long numberOfItemOnSelectionLabelBar(ui::View& asking) = 0;
    // A view whose frame size is the label's size.
    virtual std::shared_ptr<ui::View> selectionLabelBarCellForItemAtIndex(ui::View& asking, long index) = 0;
    // Where the view sits in its button (see SelectionLabelAlignment.h); 0 by default.
    virtual long selectionLabelBarAlignmentForItemAtIndex(ui::View& /*asking*/, long /*index*/) { return 0; }
    // A label of the row or of the grid was tapped.
    virtual void selectionLabelBarDidClickedButtonAtIndex(KRTSelectionLabelBar& /*bar*/, long /*index*/) {}
};
