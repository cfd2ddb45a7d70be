/*
 * Declares a scrolling view that takes its content from a weakly held data source and its
 * positions from a shared layout object. The layout works back through this class: the flow layout
 * reads the bounds, the section and item counts and the collection delegate from here while it
 * prepares. Visible cells and supplementary views, views waiting for reuse, selected paths and the
 * pending batch are kept as private state. Template registration is defined at the end, after the
 * header that completes the cell classes.
 */
#pragma once

// ui::CollectionView: items in sections placed by a layout object (see
// CollectionViewFlowLayout). Cells and supplementary views only for what is in the bounds,
// made by the data source from registered classes through the dequeue calls and kept for
// reuse when they leave. Batch updates (performBatchUpdates, or one insert/delete/move/reload
// call alone) are checked against the data source's new counts like a table's: a mismatch is
// logged, everything is reloaded and the call answers false (the completion gets false).
// The completion of a valid animated update runs after kUpdateAnimationDuration on the clock.
#include "platform/ui/collection/CollectionViewLayoutAttributes.h"
#include "platform/ui/scroll/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

// Forward declarations are enough for the class body, which names these types only in references
// and smart pointers. The templates at the end need the complete cell classes and so come after a
// further include.
class CollectionReusableView;
class CollectionViewCell;
class CollectionViewDataSource;
class CollectionViewDelegate;
class CollectionViewLayout;

// Where scrollToItemAtIndexPath puts the item (combine one vertical and one horizontal).
using CollectionViewScrollPosition = unsigned;
namespace CollectionViewScrollPositions {
// Each value other than None is its own bit, so positions combine with |: Top | Left is 1 | 8 = 9,
// and centring both ways is 2 | 16 = 18.
inline constexpr CollectionViewScrollPosition None = 0;
inline constexpr CollectionViewScrollPosition Top = 1u << 0;
inline constexpr CollectionViewScrollPosition CenteredVertically = 1u << 1;
inline constexpr CollectionViewScrollPosition Bottom = 1u << 2;
inline constexpr CollectionViewScrollPosition Left = 1u << 3;
inline constexpr CollectionViewScrollPosition CenteredHorizontally = 1u << 4;
inline constexpr CollectionViewScrollPosition Right = 1u << 5;
}  // namespace CollectionViewScrollPositions

// The constructor is protected, so outside code gets an instance from create(), already owned by a
// shared_ptr.
class CollectionView : public ScrollView {
public:
    using ViewFactory = std::function<std::shared_ptr<CollectionReusableView>(const std::string& reuseIdentifier)>;
    using Completion = std::function<void(bool finished)>;

    static std::shared_ptr<CollectionView> create(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    // Has to be defined where Batch is complete, because destroying the unique_ptr in batch_
    // deletes a Batch and this header only declares that type.
    ~CollectionView() override;
    std::string className() const override { return "UICollectionView"; }

    static constexpr double kUpdateAnimationDuration = 0.3;

    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout, bool animated = false);
    // Locks the weak pointer on each call, so the answer is null once the data source is gone.
    // Keep the returned pointer for as long as the object is in use.
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    // Same rule as dataSource(): null after the delegate has died. The flow layout casts this
    // result to its own delegate type for each section and falls back to its properties when the
    // cast gives null.
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return collectionDelegate_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);

    // ---- Reuse ----
    void registerClassForCellWithReuseIdentifier(ViewFactory factory, const std::string& reuseIdentifier);
    // The body is at the end of the file, because it calls into CollectionViewCell, which is still
    // incomplete here.
    template <class T>
    void registerCellClass(const std::string& reuseIdentifier);
    void registerClassForSupplementaryViewOfKind(ViewFactory factory, const std::string& kind,
                                                 const std::string& reuseIdentifier);
    template <class T>
    void registerSupplementaryViewClass(const std::string& kind, const std::string& reuseIdentifier);
    // None (logged) when nothing is registered under the identifier.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& reuseIdentifier,
                                                                               const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                   const std::string& reuseIdentifier,
                                                                                   const IndexPath& indexPath);
    std::size_t registeredViewsCreated() const { return viewsCreated_; }

    // ---- Data ----
    void reloadData();
    // Cast to a signed long so that it compares cleanly with the signed section numbers used in
    // IndexPath and in the layout's loops.
    long numberOfSections() const { return static_cast<long>(counts_.size()); }
    // The flow layout sizes a vector with this answer, so it must not be negative.
    long numberOfItemsInSection(long section) const;

    // ---- Updates ----
    bool performBatchUpdates(const std::function<void()>& updates, Completion completion = nullptr);
    bool insertItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    bool deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    bool reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    bool moveItemAtIndexPath(const IndexPath& from, const IndexPath& to);
    bool insertSections(const std::vector<long>& sections);
    bool deleteSections(const std::vector<long>& sections);
    bool reloadSections(const std::vector<long>& sections);
    bool moveSection(long from, long to);
    // A reference to the member, so copy the text if it must outlast a later change to it.
    const std::string& lastUpdateError() const { return lastUpdateError_; }

    // ---- Geometry ----
    std::optional<IndexPath> indexPathForItemAtPoint(gfx::Point point);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::shared_ptr<CollectionReusableView> supplementaryViewForElementKind(const std::string& kind,
                                                                           const IndexPath& indexPath) const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& indexPath);
    void scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

    // ---- Selection ----
    bool allowsSelection() const { return allowsSelection_; }
    // Stores the flag and nothing else: paths already in selected_ stay there when selection is
    // turned off.
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    // Also only stores the flag. With three paths selected, turning this off leaves all three in
    // selected_ until something else changes the selection.
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void selectItemAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                               CollectionViewScrollPosition position);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // Lets View's factory reach the protected constructor.
    friend class View;
    CollectionView();
    void contentOffsetDidChange() override;

private:
    // Declared only, which keeps the update bookkeeping out of the header. The functions below
    // take it by reference, and batch_ holds it by pointer, so the incomplete type is enough here.
    struct Batch;
    using SupplementaryKey = std::pair<std::string, IndexPath>;

    void loadCounts();
    void prepareLayout();
    void updateVisibleViews();
    void dropAllVisible();
    void enqueue(const std::shared_ptr<CollectionReusableView>& view, const std::string& kind);
    std::shared_ptr<CollectionReusableView> dequeue(const std::string& kind, const std::string& reuseIdentifier);
    // The caller passes a function that writes its change into the Batch it is given, so one
    // routine can serve different kinds of update.
    bool queue(const std::function<void(Batch&)>& add);
    bool apply(const Batch& batch);
    bool fail(const std::string& message);
    void userSelect(const IndexPath& indexPath);
    void userDeselect(const IndexPath& indexPath);

    std::shared_ptr<CollectionViewLayout> layout_;
    // Weak, as is the delegate below, so an owner that holds this view and is also its data source
    // makes no ownership cycle. Lock and test for null before each use.
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
    std::shared_ptr<View> backgroundView_;
    // One entry per section, its size being numberOfSections(). A layout pass therefore works from
    // the counts held here, not from what the data source would answer at that moment.
    std::vector<long> counts_;
    bool loaded_ = false;
    bool updatingVisible_ = false;
    gfx::Size laidOutSize_;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visibleCells_;
    // The kind must be part of the key: the flow layout gives the header and the footer of section
    // 2 the same path, {2, 0}, and only the kind tells them apart.
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> visibleSupplementary_;
    // With the kind in the key, one identifier can be registered separately for headers and for
    // footers.
    std::unordered_map<std::string, ViewFactory> factories_;  // "kind|id"
    // Shared pointers keep a waiting view alive while no superview holds it.
    std::unordered_map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> pool_;
    std::size_t viewsCreated_ = 0;
    std::unique_ptr<Batch> batch_;
    std::string lastUpdateError_;
    // Selection is kept as paths, apart from the cells, whose own selected flag is cleared by
    // prepareForReuse().
    std::vector<IndexPath> selected_;
    std::optional<IndexPath> pressed_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
};

}  // namespace ui

#include "platform/ui/collection/CollectionViewCell.h"

// T should derive from CollectionViewCell, since the matching dequeue call hands out cells. The
// compiler checks only that the result converts to a CollectionReusableView pointer.
template <class T>
void ui::CollectionView::registerCellClass(const std::string& reuseIdentifier) {
    // The lambda captures nothing, so it can be stored without lifetime concerns. The identifier
    // arrives when a view is made, and create() sets it on the new view, which starts with a 50 by
    // 50 frame.
    registerClassForCellWithReuseIdentifier(
        [](const std::string& id) -> std::shared_ptr<CollectionReusableView> { return CollectionViewCell::create<T>(id); },
        reuseIdentifier);
}

// Works like registerCellClass, but for T derived from CollectionReusableView. The kind goes only
// to the registration: the factory receives just the identifier, so a new view isn't told its
// kind.
template <class T>
void ui::CollectionView::registerSupplementaryViewClass(const std::string& kind, const std::string& reuseIdentifier) {
    registerClassForSupplementaryViewOfKind(
        [](const std::string& id) -> std::shared_ptr<CollectionReusableView> { return CollectionReusableView::create<T>(id); },
        kind, reuseIdentifier);
}
