/*
 * Ties a layout to one collection view, held weakly, and tracks in prepared_ whether
 * prepareLayout() must run again; invalidating, attaching to another view and detaching clear it.
 */
#include "platform/ui/collection/CollectionViewLayout.h"

#include "platform/ui/collection/CollectionView.h"

namespace ui {

void CollectionViewLayout::invalidateLayout() {
    prepared_ = false;
    if (auto view = collectionView()) view->setNeedsLayout();
}

void CollectionViewLayout::attach(const std::shared_ptr<CollectionView>& view) {
    auto old = collectionView();
    if (old == view) return;
    collectionView_ = view;
    prepared_ = false;
    collectionViewDidChange(old, view);
}

void CollectionViewLayout::detach() {
    auto old = collectionView();
    collectionView_.reset();
    prepared_ = false;
    if (old) collectionViewDidChange(old, nullptr);
}

void CollectionViewLayout::prepareIfNeeded() {
    if (prepared_) return;
    // Set before the call, so a prepareIfNeeded() made from within prepareLayout() returns at once
    // instead of recursing.
    prepared_ = true;
    prepareLayout();
}

}  // namespace ui
