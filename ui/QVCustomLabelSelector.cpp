/*
 * Shows titles as one horizontally scrolling row of cells and reports the index of a tapped one.
 * The collection view is made on first use by its accessor, and this object serves as its data
 * source and delegate. setTitles replaces the list and reloads; the view then asks back for the
 * item count, the sizes and the cells, all read from titles_.
 */
#include "ui/QVCustomLabelSelector.h"

#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/core/LayoutConstraint.h"
#include "ui/QVCustomLabelCell.h"

std::shared_ptr<QVCustomLabelSelector> QVCustomLabelSelector::customLabelWithCanOpen(
    bool canOpen, const gfx::Rect& frame, const std::vector<std::string>& titles, ClickedHandler clickedHandler) {
    std::shared_ptr<QVCustomLabelSelector> selector(new QVCustomLabelSelector());
    selector->initWithCanOpen(canOpen, frame, titles, clickedHandler);
    return selector;
}

void QVCustomLabelSelector::initWithCanOpen(bool /*canOpen*/, const gfx::Rect& frame,
                                            const std::vector<std::string>& /*titles*/,
                                            const ClickedHandler& /*clickedHandler*/) {
    View::initWithFrame(frame);
}

void QVCustomLabelSelector::setTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    // The new titles are stored before this, because the reload reads titles_. On the first call
    // the accessor also builds the collection view.
    collectionView()->reloadData();
}

const std::shared_ptr<ui::CollectionView>& QVCustomLabelSelector::collectionView() {
    if (!collectionView_) {
        auto layout = ui::CollectionViewFlowLayout::create();
        layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
        // No spacing is needed between cells, since widthForTitle already includes the room around
        // each title.
        layout->setMinimumLineSpacing(0);
        layout->setMinimumInteritemSpacing(0);
        collectionView_ = ui::CollectionView::create(bounds(), layout);
        collectionView_->setBackgroundColor(std::nullopt);
        collectionView_->setShowsHorizontalScrollIndicator(false);
        collectionView_->registerCellClass<QVCustomLabelCell>(kCellIdentifier);
        // sharedAs needs an existing shared owner, so this accessor cannot be used from a
        // constructor. The collection view gets weak pointers because this object owns it, and
        // strong ones would form a cycle.
        const auto self = sharedAs<QVCustomLabelSelector>();
        collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
        collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
        collectionView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        addSubview(collectionView_);
        // Pinning needs a superview, so it comes after addSubview.
        ui::LayoutConstraint::pinEdgesToSuperview(collectionView_);
    }
    return collectionView_;
}

long QVCustomLabelSelector::numberOfSectionsInCollectionView(ui::CollectionView&) { return 1; }

long QVCustomLabelSelector::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(titles_.size());
}

std::shared_ptr<ui::CollectionViewCell> QVCustomLabelSelector::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
    auto cell = view.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, path);
    auto labelCell = std::dynamic_pointer_cast<QVCustomLabelCell>(cell);
    const auto item = static_cast<std::size_t>(path.item());
    // A path beyond the list leaves the cell without a new title, but the cell is still returned,
    // as the collection view expects one.
    if (labelCell && item < titles_.size()) labelCell->setTitle(titles_[item]);
    return cell;
}

void QVCustomLabelSelector::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& path) {
    if (clickedHandler_) {
        // A copy: the handler may replace itself.
        const ClickedHandler handler = clickedHandler_;
        handler(path.item());
    }
}

// Each cell is as wide as its title needs and as high as the view, which keeps the row single. An
// index past the end is measured as an empty title instead of reading outside the list.
gfx::Size QVCustomLabelSelector::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view,
                                                                           ui::CollectionViewFlowLayout&,
                                                                           const ui::IndexPath& path) {
    const auto item = static_cast<std::size_t>(path.item());
    const std::string title = item < titles_.size() ? titles_[item] : std::string();
    return {QVCustomLabelCell::widthForTitle(title), view.bounds().height()};
}
