#pragma once

// What the drag-to-reorder grid layout (KRTCollectionViewFlowLayout) asks of the collection
// view's data source and tells its delegate, and what it needs of a cell for a programmatic
// move. Every operation is optional: the layout calls one only when responds() says it is
// answered (all are by default), and an unanswered "may it move" question counts as yes.
#include "platform/ui/collection/CollectionViewDataSource.h"
#include "platform/ui/collection/CollectionViewDelegate.h"
#include "platform/ui/table/IndexPath.h"

#include <memory>

namespace ui {
class CollectionView;
class CollectionViewLayout;
class Label;
}  // namespace ui

class KRTCollectionViewDataSource : public ui::CollectionViewDataSource {
public:
    enum class MoveOp {
        CollectionViewCanMoveItemAtIndexPath,
        CollectionViewItemAtIndexPathCanMoveToIndexPath,
        CollectionViewItemAtIndexPathWillMoveToIndexPath,
        CollectionViewItemAtIndexPathDidMoveToIndexPath,
    };
    using ui::CollectionViewDataSource::responds;
    virtual bool responds(MoveOp) const { return true; }

    // May this item be lifted by a long press?
    virtual bool collectionViewCanMoveItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) { return true; }
    // May the item at `from` move to `to`?
    virtual bool collectionViewItemAtIndexPathCanMoveToIndexPath(ui::CollectionView&, const ui::IndexPath& /*from*/,
                                                                 const ui::IndexPath& /*to*/) {
        return true;
    }
    // The move is about to be shown: the data source moves its model object here.
    virtual void collectionViewItemAtIndexPathWillMoveToIndexPath(ui::CollectionView&, const ui::IndexPath& /*from*/,
                                                                  const ui::IndexPath& /*to*/) {}
    // The collection view has finished showing the move.
    virtual void collectionViewItemAtIndexPathDidMoveToIndexPath(ui::CollectionView&, const ui::IndexPath& /*from*/,
                                                                 const ui::IndexPath& /*to*/) {}
};

class KRTCollectionViewDelegateFlowLayout : public ui::CollectionViewDelegateFlowLayout {
public:
    enum class DragOp {
        CollectionViewLayoutWillBeginDraggingItemAtIndexPath,
        CollectionViewLayoutDidBeginDraggingItemAtIndexPath,
        CollectionViewLayoutWillEndDraggingItemAtIndexPath,
        CollectionViewLayoutDidEndDraggingItemAtIndexPath,
    };
    using ui::CollectionViewDelegateFlowLayout::responds;
    virtual bool responds(DragOp) const { return true; }

    virtual void collectionViewLayoutWillBeginDraggingItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                      const ui::IndexPath&) {}
    virtual void collectionViewLayoutDidBeginDraggingItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                     const ui::IndexPath&) {}
    virtual void collectionViewLayoutWillEndDraggingItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                    const ui::IndexPath&) {}
    virtual void collectionViewLayoutDidEndDraggingItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                   const ui::IndexPath&) {}
};

// A cell that shows its item's title in a label. The programmatic move copies that label's
// text into the label flying to the destination (a cell without it flies an empty label).
class KRTCollectionViewTitledCell {
public:
    virtual ~KRTCollectionViewTitledCell() = default;
    virtual std::shared_ptr<ui::Label> title() const = 0;
};
