#pragma once

#include "forum/KRTBBSForumDelegates.h"
#include "forum/KRTBBSModel.h"
#include "platform/foundation/Error.h"
#include "platform/ui/collection/CollectionViewDataSource.h"
#include "platform/ui/collection/CollectionViewDelegate.h"
#include "platform/ui/controller/ViewController.h"
#include "ui/ScreensByName.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {
class CollectionView;
class CollectionViewLayout;
class GestureRecognizer;
}  // namespace ui
class QVStatisModel;

// The native forum's board list: a two-column grid of boards in folding sections, the user's
// followed boards first ("我的关注"), then the board groups. A board opens its topic list; the
// list is asked for again after a sign-in and after the user followed or left a board there.
// Its view is the collection view.
class KRTBBSViewController : public ui::ViewController,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegateFlowLayout,
                             public KRTBBSForumDetailChangeDelegate,
                             public ScreenParameters {
public:
    // The page-view record's name, reported as the list opens: "statisName".
    void setScreenParameters(const fnd::Json& parameters) override;
    static constexpr const char* kHeaderIdentifier = "headerReuseIdentifier";
    static constexpr long kHeaderTitleTag = 100000;
    static constexpr long kHeaderToggleTag = 100001;

    static std::shared_ptr<KRTBBSViewController> initWithCollectionViewLayout(
        std::shared_ptr<ui::CollectionViewLayout> layout);
    ~KRTBBSViewController() override;
    std::string className() const override { return "KRTBBSViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Asks the forum for the boards (also after every sign-in).
    void fetchBBSColumnData();
    // The loading overlay while no board is known, then a fetch (the error overlay's tap too).
    void beginRefreshing();
    // The pull: one page-statistics record, then a fetch.
    void pullRefresh();
    void setBbsModel(std::optional<KRTBBSModel> model);
    void reloadCollectionView();
    void requestFailWithError(const std::optional<fnd::Error>& error);
    // A tap on a section header: folds or unfolds that section only.
    void toggleStatus(long section);
    void userDoChangeWork(const std::string& text) override;
    void clickUserCenter();
    void rotateAction();

    bool isHomePage() const { return isHomePage_; }
    void setIsHomePage(bool isHomePage) { isHomePage_ = isHomePage; }
    const std::shared_ptr<QVStatisModel>& statisModel() const { return statisModel_; }
    void setStatisModel(std::shared_ptr<QVStatisModel> model) { statisModel_ = std::move(model); }
    const std::optional<KRTBBSModel>& bbsModel() const { return bbsModel_; }
    std::vector<KRTBBSListEntityModel> mArrayForumList;
    std::vector<KRTBBSListEntityModel> mArrayFavoutiteList;
    bool isMyFavClose = false;

    const std::shared_ptr<ui::CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }

    // Collection view.
    using ui::CollectionViewDataSource::responds;
    using ui::CollectionViewDelegateFlowLayout::responds;
    long numberOfSectionsInCollectionView(ui::CollectionView&) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView&,
                                                                                 const ui::IndexPath&) override;
    std::shared_ptr<ui::CollectionReusableView> collectionViewViewForSupplementaryElementOfKindAtIndexPath(
        ui::CollectionView&, const std::string& kind, const ui::IndexPath&) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                         const ui::IndexPath&) override;
    gfx::EdgeInsets collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                               long section) override;
    double collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                   long section) override;
    double collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(ui::CollectionView&,
                                                                        ui::CollectionViewFlowLayout&,
                                                                        long section) override;
    gfx::Size collectionViewLayoutReferenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                  long section) override;

protected:
    KRTBBSViewController() = default;
    friend class ui::ViewController;

private:
    static gfx::Size headerSize();
    bool sectionClosed(long section) const;
    const KRTBBSListEntityModel* boardAt(const ui::IndexPath& indexPath) const;
    void showLoading();
    void hideLoading();
    void showEmptyOverlay(const std::string& text, const std::string& subText);

    std::shared_ptr<ui::CollectionViewLayout> layout_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<QVStatisModel> statisModel_;
    std::optional<KRTBBSModel> bbsModel_;
    bool isHomePage_ = false;
};
