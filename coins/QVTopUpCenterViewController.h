/*
 * Declares a screen that is both data source and flow-layout delegate of its own grid, so counts,
 * cells, selection and sizes are answered from one object's state. That state is the price list,
 * the package array, the user rows and the chosen index, and it has to change together, because
 * the grid asks for its parts in separate calls. At construction there are two blank user rows, no
 * packages, no model and null view pointers.
 */
#pragma once

#include "coins/QVTopUpGoldCoinModel.h"
#include "platform/ui/collection/CollectionViewDataSource.h"
#include "platform/ui/collection/CollectionViewDelegate.h"
#include "ui/BaseViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough for the types below, since this header only names them through
// references and shared pointers. QVTopUpGoldCoinModel.h is included in full because its structs
// are held by value in a vector and an optional, and the optional needs the complete type.
class RequestResultObj;
namespace fnd {
struct Error;
}  // namespace fnd
namespace ui {
class Button;
class CollectionView;
class Label;
}  // namespace ui

// The coin top-up centre: who pays and the balance, a grid of coin packages (three columns, six
// on a tablet), the chosen package's price, "立即支付" and the service's notice. Paying starts a
// top-up; the end of any top-up reloads the price list, and with it the balance.
class QVTopUpCenterViewController : public BaseViewController,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr double kUserRowHeight = 44;
    static constexpr double kHeaderHeight = 30;
    static constexpr double kFooterHeight = 88;

    struct UserRow {
        std::string title;
        std::string info;
    };

    ~QVTopUpCenterViewController() override;
    std::string className() const override { return "QVTopUpCenterViewController"; }
    void setupView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void requestGoldCoinList();
    void setGoldCoinModel(const QVTopUpGoldCoinModel& model);
    void setGoldCoinPrice(const std::string& price);
    void payBtnAction();
    // The item comes by reference. If it is an element of goldCoinArray, replacing that array ends
    // its life, so work that outlasts the call needs its own copy.
    void paymentWithItem(const QVGoldCoinItem& item);
    void reloadData();
    // The error may be absent, so test the optional before reading it.
    void requestFailWithError(const std::optional<fnd::Error>& error);
    void rotateAction();
    // Marks a package cell chosen, or clears the mark.
    static void selectCell(ui::CollectionViewCell& cell);
    static void deSelectCell(ui::CollectionViewCell& cell);

    long numberOfSectionsInCollectionView(ui::CollectionView& view) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& view, long section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& view,
                                                                                const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> collectionViewViewForSupplementaryElementOfKindAtIndexPath(
        ui::CollectionView& view, const std::string& kind, const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                                         const ui::IndexPath& indexPath) override;
    gfx::EdgeInsets collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                                               long section) override;
    double collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView& view,
                                                                   ui::CollectionViewFlowLayout& layout, long section) override;
    gfx::Size collectionViewLayoutReferenceSizeForHeaderInSection(ui::CollectionView& view,
                                                                  ui::CollectionViewFlowLayout& layout, long section) override;
    gfx::Size collectionViewLayoutReferenceSizeForFooterInSection(ui::CollectionView& view,
                                                                  ui::CollectionViewFlowLayout& layout, long section) override;

    std::shared_ptr<ui::CollectionView> collectionView;
    // Starts with two blank rows, so both can be indexed before a price list has arrived.
    std::vector<UserRow> userInfoArray{{"", ""}, {"", ""}};
    std::vector<QVGoldCoinItem> goldCoinArray;
    std::shared_ptr<ui::View> footerView;
    std::optional<QVTopUpGoldCoinModel> goldCoinModel;
    std::string goldCoinPrice;
    std::shared_ptr<ui::Label> priceLabel;
    std::shared_ptr<ui::Button> payBtn;
    std::shared_ptr<ui::Label> warnLabel;
    // Starts at 0 while goldCoinArray starts empty, so the first value matches no package yet;
    // check the size before indexing with it.
    long selectedIndex = 0;
    long numberOfSections = 0;

protected:
    // Protected, with ui::ViewController as a friend, so outside code cannot construct the
    // controller directly.
    QVTopUpCenterViewController() = default;
    friend class ui::ViewController;

private:
    void makeFooterView();
    void listAnswered(const std::shared_ptr<RequestResultObj>& result);
};
