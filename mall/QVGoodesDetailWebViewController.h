#pragma once

#include "mall/MallItemWebPage.h"
#include "mall/QVMallProductsItem.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The product page of the mall. Product mode (`itemId`): the product's page from the mall server
// with a bar of the shop's icon, the sold count, the comment count and the buy or coupon button
// that hands the purchase to the trade kit. Trade mode (`isOpenAli`): the screen hosts a
// trade-kit page, shareable with `shareTitle` and the picture `thumbnail`, without a bar.
class QVGoodesDetailWebViewController : public MallItemWebPage {
public:
    std::string className() const override { return "QVGoodesDetailWebViewController"; }
    void viewDidLoad() override;

    // The title and the picture address the trade-mode page is shared with.
    std::string shareTitle;
    std::string thumbnail;

    const std::string& itemId() const { return itemId_; }
    void setItemId(const std::string& itemId) { itemId_ = itemId; }

    void loadData() override;
    void fetchDetailHTML();
    void fetchDetailData();
    void setProductsDetail(const QVMallProductsItem& item);
    void shareEvent() override;
    void btnAction() override;

    const std::optional<QVMallProductsItem>& productsDetail() const { return productsDetail_; }
    double kQVBottomBarHeight = 0;
    const std::shared_ptr<ui::ImageView>& fromImageView();
    const std::shared_ptr<ui::Label>& soldLabel();

protected:
    QVGoodesDetailWebViewController() = default;
    friend class ui::ViewController;
    std::optional<malldetail::CommentPageItem> commentPageItem() const override;
    std::optional<double> commentButtonLeft() const override { return std::nullopt; }
    void retryLoad() override;

private:
    std::string itemId_;
    std::optional<QVMallProductsItem> productsDetail_;
    std::shared_ptr<ui::ImageView> fromImageView_;
    std::shared_ptr<ui::Label> soldLabel_;
};
