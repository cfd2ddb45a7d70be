#pragma once

#include "PictureChannel/QVGallery.h"
#include "PictureChannel/QVGalleryModel.h"
#include "platform/ui/collection/CollectionViewDataSource.h"
#include "platform/ui/collection/CollectionViewDelegate.h"
#include "ui/QVViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {
class CollectionView;
}

// The gallery: the one gallery file of the mobile picture host, its pictures paged through
// full screen, without the navigation bar. No screen opens it yet.
class QVGalleryViewController : public QVViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegateFlowLayout {
public:
    std::string className() const override { return "QVGalleryViewController"; }

    void viewDidLoad() override;
    void fetchGallery();
    // The pager, made on first use over the page's bounds.
    const std::shared_ptr<ui::CollectionView>& collectionView();
    // Whether the pager has been made (it is made at the first answer).
    bool hasCollectionView() const { return collectionView_ != nullptr; }

    // The last gallery answered; none before an answer and for an answer without "data".
    std::optional<QVGallery> gallery;
    std::vector<QVGalleryModel> galleryMutableArray;

    long collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& view,
                                                                                 const ui::IndexPath& indexPath) override;
    using ui::CollectionViewDelegateFlowLayout::responds;
    using ui::CollectionViewDataSource::responds;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) override;
    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout&,
                                                         const ui::IndexPath&) override;
    double collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                   long section) override;

protected:
    QVGalleryViewController() = default;
    friend class ui::ViewController;

private:
    void showAnswer(const fnd::Json& answer);

    std::shared_ptr<ui::CollectionView> collectionView_;
};
