#pragma once

#include "mall/QVMallProductsItem.h"
#include "web/QVWebViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
}  // namespace ui
class CommentTool;

// The product page of the mall. Product mode (`itemId`): the product's page from the mall server
// with a bar of the shop's icon, the sold count, the comment count and the buy or coupon button
// that hands the purchase to the trade kit; the product's comments open from the bar or a left
// swipe, once the product has arrived, and can open at a given floor. Trade mode (`isOpenAli`):
// the screen hosts a trade-kit page, shareable with `shareTitle` and the picture `thumbnail`.
class QVGoodesDetailWebViewController : public QVWebViewController {
public:
    std::string className() const override { return "QVGoodesDetailWebViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The title and the picture address the trade-mode page is shared with.
    std::string shareTitle;
    std::string thumbnail;

    const std::string& itemId() const { return itemId_; }
    void setItemId(const std::string& itemId) { itemId_ = itemId; }
    // Opens the comments at the comment `showId` on floor `floor` (1-based), the first time.
    void setFloor(std::int64_t floor, std::int64_t showId);
    std::int64_t floor() const { return floor_; }
    std::int64_t showId() const { return showId_; }
    bool scrollToAssignCommentPosition() const { return scrollToAssignCommentPosition_; }

    void loadData();
    void fetchDetailHTML();
    void fetchDetailData();
    void getCommentCount();
    void setProductsDetail(const QVMallProductsItem& item);
    void shareEvent();
    void btnAction();
    void commentBtnAction();
    void swipeGesture(ui::GestureRecognizer& recognizer);

    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, const fnd::Error& error) override;

    const std::optional<QVMallProductsItem>& productsDetail() const { return productsDetail_; }
    double kQVBottomBarHeight = 0;
    // Made on first use with the product's comment file.
    const std::shared_ptr<CommentTool>& commentTool();
    const std::shared_ptr<ui::View>& bottomBar();
    const std::shared_ptr<ui::ImageView>& fromImageView();
    const std::shared_ptr<ui::Label>& soldLabel();
    const std::shared_ptr<ui::Button>& commentBtn();
    const std::shared_ptr<ui::Button>& btn();
    // Whether the parts exist yet (reading the accessors makes them).
    bool hasBottomBar() const { return bottomBar_ != nullptr; }
    bool hasCommentTool() const { return commentTool_ != nullptr; }

protected:
    QVGoodesDetailWebViewController() = default;
    friend class ui::ViewController;

private:
    bool isProduct() const;
    std::string itemId_;
    std::int64_t floor_ = 0;
    std::int64_t showId_ = 0;
    bool scrollToAssignCommentPosition_ = false;
    std::optional<QVMallProductsItem> productsDetail_;
    std::shared_ptr<CommentTool> commentTool_;
    std::shared_ptr<ui::View> bottomBar_;
    std::shared_ptr<ui::ImageView> fromImageView_;
    std::shared_ptr<ui::Label> soldLabel_;
    std::shared_ptr<ui::Button> commentBtn_;
    std::shared_ptr<ui::Button> btn_;
};
