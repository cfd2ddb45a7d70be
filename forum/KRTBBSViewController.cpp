#include "forum/KRTBBSViewController.h"

#include "net/QVStatisModel.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewLayout.h"

std::shared_ptr<KRTBBSViewController> KRTBBSViewController::initWithCollectionViewLayout(
    std::shared_ptr<ui::CollectionViewLayout> layout) {
    auto screen = ui::ViewController::create<KRTBBSViewController>();
    screen->layout_ = std::move(layout);
    return screen;
}

void KRTBBSViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (!layout_) return;
    collectionView_ = ui::CollectionView::create(view()->bounds(), layout_);
    collectionView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(collectionView_);
}
