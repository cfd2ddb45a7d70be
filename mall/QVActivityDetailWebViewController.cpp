/*
 * Shows a promotion's web page together with the actions that depend on its record. loadData
 * starts the record request and the page load side by side, and setPromotion stores the record
 * once it arrives. The button, the comment item and the share sheet all read that stored record,
 * so each has its own answer for the time before it is there.
 */
#include "mall/QVActivityDetailWebViewController.h"

#include "comments/CommentTool.h"
#include "mall/MallListSupport.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVAPIHelperMall.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/ui/controls/Button.h"
#include "ui/ToastExtensions.h"
#include "web/QVUMengShareModel.h"
#include "web/Router.h"

namespace {

constexpr double kCommentButtonLeft = 15;

}  // namespace

void QVActivityDetailWebViewController::viewDidLoad() {
    QVWebViewController::viewDidLoad();
    setUpPage("活动详情", true);
    logWithName("商城-活动详情");
}

void QVActivityDetailWebViewController::loadData() {
    // Held weakly, so a pending request does not keep a closed screen alive.
    const std::weak_ptr<QVActivityDetailWebViewController> weak = sharedAs<QVActivityDetailWebViewController>();
    QVAPIHelperMall::fetchMallActivityDetailWithId(QVAPIHelper::sharedInstance(), activityID_)
        .then(
            [weak](const fnd::Json& reply) {
                const auto self = weak.lock();
                const auto data = mall::successData(reply);
                // A reply without usable data ends here without a toast, and promotion_ stays as
                // it was.
                if (!self || !data || !data->is_object()) return;
                if (const auto item = fnd::modelFromJson<QVMallPromotionItem>(*data)) self->setPromotion(*item);
            },
            [weak](const fnd::Error& error) {
                if (const auto self = weak.lock()) showToast(*self, fnd::Json(error.localizedDescription));
            });
    // Runs without waiting for the record, so the page can appear even when that request fails.
    loadWebViewWithURL(malldetail::pageAddress("/api/promotion/show/", activityID_));
}

void QVActivityDetailWebViewController::setPromotion(const QVMallPromotionItem& promotion) {
    // Stored before itemArrived, so that whatever it triggers can already read the record.
    promotion_ = promotion;
    malldetail::setAction(*btn(), "查看活动", "#67B2FA");
    itemArrived();
}

void QVActivityDetailWebViewController::btnAction() {
    // A tap before the record has arrived does nothing.
    if (!promotion_) return;
    const auto page = sharedAs<ui::ViewController>();
    // This type opens through the trade kit's bridge; other types go to the router, which gets the
    // same address and title.
    if (promotion_->promotion_type == "baichuan") {
        QVALiTradeHelper::openPageURLWithString(promotion_->url, page, promotion_->title);
    } else {
        Router::displayWebViewOrNativeFromViewController(page, promotion_->url, promotion_->title);
    }
}

std::optional<malldetail::CommentPageItem> QVActivityDetailWebViewController::commentPageItem() const {
    if (!promotion_) return std::nullopt;
    return malldetail::CommentPageItem{promotion_->filename, promotion_->title, CommentTool::kOptionReport,
                                       promotion_->url, promotion_->image};
}

std::optional<double> QVActivityDetailWebViewController::commentButtonLeft() const { return kCommentButtonLeft; }

void QVActivityDetailWebViewController::shareEvent() {
    // Without a record the sheet is still presented, filled from a default item.
    const auto item = promotion_.value_or(QVMallPromotionItem{});
    malldetail::presentShareSheet(sharedAs<QVActivityDetailWebViewController>(),
                                  QVUMengShareModel(item.title, malldetail::sharedFrom(), item.image, item.url));
}
