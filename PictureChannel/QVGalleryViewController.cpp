/*
 * Fetches the gallery once the page has loaded and shows its pictures in a sideways pager. The
 * answer passes through showAnswer, which decodes it, turns its entries into page models and
 * reloads the pager; the data source methods then read only galleryMutableArray. The pager is
 * built lazily by the first answer handled, so a failed request leaves the page without one.
 */
#include "PictureChannel/QVGalleryViewController.h"

#include "PictureChannel/QVAPIHelperGallery.h"
#include "PictureChannel/QVGalleryViewCell.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/controller/NavigationController.h"

void QVGalleryViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(true, true);
    // showAnswer appends to this list, so it has to be empty before the fetch starts.
    galleryMutableArray.clear();
    fetchGallery();
}

void QVGalleryViewController::fetchGallery() {
    // The request may outlast the page. A weak pointer lets the page go in the meantime, and its
    // answer is then dropped; the error handler needs no page and reports either way.
    const std::weak_ptr<QVGalleryViewController> weak = weakAs<QVGalleryViewController>();
    QVAPIHelperGallery::fetchGalleryWithDate(QVAPIHelper::sharedInstance(), std::nullopt, std::nullopt)
        .then(
            [weak](const fnd::Json& answer) {
                if (const auto self = weak.lock()) self->showAnswer(answer);
            },
            [](const fnd::Error& error) { QVAPIHelper::sharedInstance().handleApiError(error); });
}

// A "status" false only adds its message: the answer is used all the same.
void QVGalleryViewController::showAnswer(const fnd::Json& answer) {
    // Gives null both for a missing key and for an answer that is not an object, so the code below
    // needs one check. The pointer leads into `answer` and is valid only as long as that is.
    const auto field = [&answer](const char* key) -> const fnd::Json* {
        if (!answer.is_object()) return nullptr;
        const auto found = answer.find(key);
        return found == answer.end() ? nullptr : &*found;
    };
    const fnd::Json* data = field("data");
    // Replaces the former gallery even when there is no "data", so `gallery` never keeps an older
    // answer's content.
    gallery = data ? fnd::modelFromJson<QVGallery>(*data) : std::nullopt;
    const fnd::Json* status = field("status");
    // The type is checked before the value is read, so a "status" that is missing or not a
    // boolean, such as 0, reports nothing.
    if (status && status->is_boolean() && !status->get<bool>()) {
        const fnd::Json* message = field("mesg");
        QVAPIHelper::sharedInstance().handleApiMsg(message ? *message : fnd::Json());
    }
    if (gallery) {
        for (const auto& entry : gallery->list) galleryMutableArray.push_back(QVGalleryModel::modelWithGallerylist(entry));
    }
    // Comes after the list is filled, as the reload makes the pager ask for its count and cells
    // again. It runs for an answer without pictures too, which still creates the pager.
    collectionView()->reloadData();
}

const std::shared_ptr<ui::CollectionView>& QVGalleryViewController::collectionView() {
    // Created once and kept; the data source, delegate and cell class are all set before the
    // caller gets the pager.
    if (collectionView_) return collectionView_;
    const auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    collectionView_ = ui::CollectionView::create(view()->bounds(), layout);
    collectionView_->setPagingEnabled(true);
    collectionView_->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    collectionView_->setDelegate(sharedAs<ui::CollectionViewDelegate>());
    collectionView_->registerCellClass<QVGalleryViewCell>(QVGalleryViewCell::kIdentifier);
    view()->addSubview(collectionView_);
    return collectionView_;
}

long QVGalleryViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(galleryMutableArray.size());
}

std::shared_ptr<ui::CollectionViewCell> QVGalleryViewController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVGalleryViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(QVGalleryViewCell::kIdentifier, indexPath));
    if (!cell) return nullptr;
    const auto index = static_cast<std::size_t>(indexPath.item());
    // An index past the end of the list gives the cell no model instead of reading outside the
    // vector.
    cell->setGalleryModel(index < galleryMutableArray.size() ? std::optional(galleryMutableArray[index]) : std::nullopt);
    return cell;
}

void QVGalleryViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&,
                                                                     const ui::IndexPath& indexPath) {
    fnd::log(fnd::stringWithFormat("indexPath Row %@ ", indexPath.description()));
}

gfx::Size QVGalleryViewController::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view,
                                                                              ui::CollectionViewFlowLayout&,
                                                                              const ui::IndexPath&) {
    // Each item is as large as the pager itself. With the zero spacing below, a pager 375 wide has
    // its third picture start at 750, exactly two pages along.
    return view.frame().size;
}

// Pages lie side by side, so that paging by the pager's width stops on whole pictures.
double QVGalleryViewController::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView&,
                                                                                        ui::CollectionViewFlowLayout&,
                                                                                        long) {
    return 0;
}
