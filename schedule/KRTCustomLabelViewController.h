/*
 * Declares a view controller that is both data source and layout delegate of the collection view
 * it creates. The can-move methods decide whether a move is allowed, and the will-move method is
 * where the lists really change. Three flags carry state between these callbacks, a tap and the
 * moment the screen is left. The collection view and its layout exist only after viewDidLoad has
 * run.
 */
#pragma once

#include "platform/ui/controller/ViewController.h"
#include "ui/KRTCollectionViewFlowLayoutProtocols.h"

#include <memory>
#include <vector>

class KRTCollectionViewFlowLayout;
class KRTCustomLabelModel;
namespace ui {
class CollectionView;
}

// The channel label editor: the selected labels in a grid (drag to reorder, tap to take out)
// over the recommended labels (tap to add). The lists it edits are the helper's own, so the
// home screen sees the new order at once; leaving after a change tells the home screen and
// stores both lists.
class KRTCustomLabelViewController : public ui::ViewController,
                                     public KRTCollectionViewDataSource,
                                     public KRTCollectionViewDelegateFlowLayout {
public:
    ~KRTCustomLabelViewController() override;
    std::string className() const override { return "KRTCustomLabelViewController"; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // Called from viewDidLoad, since it needs the controller's view for the bounds and as the
    // parent.
    void loadCollectionView();

    using KRTCollectionViewDataSource::responds;
    using KRTCollectionViewDelegateFlowLayout::responds;
    // The using lines above keep the inherited responds overloads of both interfaces visible side
    // by side.
    long numberOfSectionsInCollectionView(ui::CollectionView& view) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& view, long section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& view,
                                                                                const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> collectionViewViewForSupplementaryElementOfKindAtIndexPath(
        ui::CollectionView& view, const std::string& kind, const ui::IndexPath& indexPath) override;
    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                                        const ui::IndexPath& indexPath) override;
    gfx::Size collectionViewLayoutReferenceSizeForHeaderInSection(ui::CollectionView& view,
                                                                  ui::CollectionViewFlowLayout& layout,
                                                                  long section) override;
    double collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView& view,
                                                                   ui::CollectionViewFlowLayout& layout,
                                                                   long section) override;
    // Not a pure query: answering may clear canReMove, so an extra call can use up the permission.
    // The same holds for the next method.
    bool collectionViewCanMoveItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    bool collectionViewItemAtIndexPathCanMoveToIndexPath(ui::CollectionView& view, const ui::IndexPath& from,
                                                         const ui::IndexPath& to) override;
    void collectionViewItemAtIndexPathWillMoveToIndexPath(ui::CollectionView& view, const ui::IndexPath& from,
                                                          const ui::IndexPath& to) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    // Ends the pause that a tap starts, and is run by the delayed task.
    void SelectItemDelay() { canSelectItem = true; }

    // The reference points into the shared helper and must not be kept beyond the helper's life.
    std::vector<std::shared_ptr<KRTCustomLabelModel>>& sectionList(long section);
    std::shared_ptr<KRTCustomLabelModel> modelAt(const ui::IndexPath& indexPath);

    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<KRTCollectionViewFlowLayout> flowLayout;
    // False until the view has loaded and again for a short time after each accepted tap, so that
    // a second tap cannot start a move while the first is under way.
    bool canSelectItem = false;
    // Permission for a single move, set by a tap and cleared by whichever can-move method answers
    // true first.
    bool canReMove = false;
    // Set once a move has changed the lists and cleared when the screen is left; drags and taps
    // need no separate bookkeeping.
    bool shouldPostChangeNotification = false;

protected:
    KRTCustomLabelViewController() = default;
    friend class ui::ViewController;
};
