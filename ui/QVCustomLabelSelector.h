#pragma once

#include "platform/ui/collection/CollectionViewDataSource.h"
#include "platform/ui/collection/CollectionViewDelegate.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class CollectionView;
}  // namespace ui

// A horizontally scrolling collection of label cells, one per title. A tap on a cell runs the
// clicked handler with the cell's index. The owner sets the titles and the handler through
// their setters after creation.
class QVCustomLabelSelector : public ui::View,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegateFlowLayout {
public:
    using ClickedHandler = std::function<void(long index)>;

    static inline const std::string kCellIdentifier = "identifier";

    // Creates a selector with the frame; the other arguments are not applied (see
    // initWithCanOpen).
    static std::shared_ptr<QVCustomLabelSelector> customLabelWithCanOpen(bool canOpen, const gfx::Rect& frame,
                                                                         const std::vector<std::string>& titles,
                                                                         ClickedHandler clickedHandler);

    const std::vector<std::string>& titles() const { return titles_; }
    // Stores the titles and reloads the collection.
    void setTitles(std::vector<std::string> titles);
    const ClickedHandler& clickedHandler() const { return clickedHandler_; }
    void setClickedHandler(ClickedHandler handler) { clickedHandler_ = std::move(handler); }

    // Built on first use over the selector's bounds (horizontal flow layout, edges pinned to
    // the selector's), with the selector as its data source and delegate.
    const std::shared_ptr<ui::CollectionView>& collectionView();

    // ---- Data source: one section, one item per title ----
    long numberOfSectionsInCollectionView(ui::CollectionView& view) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& view, long section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& view,
                                                                                const ui::IndexPath& path) override;

    // ---- Delegate ----
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;
    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                                         const ui::IndexPath& path) override;

protected:
    friend class ui::View;
    QVCustomLabelSelector() = default;
    // The platform's initialisation with the frame only: whether the selector can open, the
    // titles and the handler are not taken here (the owner sets titles and handler).
    virtual void initWithCanOpen(bool canOpen, const gfx::Rect& frame, const std::vector<std::string>& titles,
                                 const ClickedHandler& clickedHandler);

private:
    std::vector<std::string> titles_;
    ClickedHandler clickedHandler_;
    std::shared_ptr<ui::CollectionView> collectionView_;
};
