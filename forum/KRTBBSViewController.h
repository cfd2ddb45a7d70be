#pragma once

#include "ui/BaseViewController.h"

#include <memory>
#include <optional>

namespace ui {
class CollectionView;
class CollectionViewLayout;
}  // namespace ui
class QVStatisModel;

// The native forum board list: a collection of boards laid out by the layout it is made with.
class KRTBBSViewController : public BaseViewController {
public:
    static std::shared_ptr<KRTBBSViewController> initWithCollectionViewLayout(
        std::shared_ptr<ui::CollectionViewLayout> layout);

    void viewDidLoad() override;
    // Reloads the boards (after a sign-in changes what the user may see). Nothing yet: the
    // boards' data comes with the forum.
    void fetchBBSColumnData() {}

    // The page-statistics record submitted at each refresh of the list.
    const std::shared_ptr<QVStatisModel>& statisModel() const { return statisModel_; }
    void setStatisModel(std::shared_ptr<QVStatisModel> model) { statisModel_ = std::move(model); }

    const std::shared_ptr<ui::CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }

protected:
    KRTBBSViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::CollectionViewLayout> layout_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<QVStatisModel> statisModel_;
};
