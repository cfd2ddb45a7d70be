#include "mall/QVActivityDetailWebViewController.h"

#include "comments/CommentTool.h"
#include "mall/MallDetailPage.h"
#include "mall/MallListSupport.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVAPIHelperMall.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/gesture/SwipeGestureRecognizer.h"
#include "platform/ui/web/WebView.h"
#include "ui/ToastExtensions.h"
#include "web/QVUMengShareModel.h"
#include "web/Router.h"

namespace {

constexpr double kCommentButtonLeft = 15;

}  // namespace

void QVActivityDetailWebViewController::viewDidLoad() {
    QVWebViewController::viewDidLoad();
    setTitle("活动详情");
    const std::weak_ptr<QVActivityDetailWebViewController> weak = sharedAs<QVActivityDetailWebViewController>();
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withImage(
        gfx::ImageLibrary::shared().imageNamed("btn_navigationbar_more"), ui::BarButtonItemStyle::Plain, weak,
        [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->shareEvent();
        }));
    loadData();
    auto swipe = ui::SwipeGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->swipeGesture(recognizer);
    });
    swipe->setDirection(ui::SwipeDirections::Left);
    webView()->addGestureRecognizer(swipe);
    logWithName("商城-活动详情");
}

void QVActivityDetailWebViewController::viewWillAppear(bool animated) {
    QVWebViewController::viewWillAppear(animated);
    if (commentTool_) getCommentCount();
}

void QVActivityDetailWebViewController::setFloor(std::int64_t floor, std::int64_t showId) {
    floor_ = floor;
    showId_ = showId;
    scrollToAssignCommentPosition_ = true;
}

void QVActivityDetailWebViewController::loadData() {
    const std::weak_ptr<QVActivityDetailWebViewController> weak = sharedAs<QVActivityDetailWebViewController>();
    QVAPIHelperMall::fetchMallActivityDetailWithId(QVAPIHelper::sharedInstance(), activityID_)
        .then(
            [weak](const fnd::Json& reply) {
                const auto self = weak.lock();
                const auto data = mall::successData(reply);
                if (!self || !data || !data->is_object()) return;
                if (const auto item = fnd::modelFromJson<QVMallPromotionItem>(*data)) self->setPromotion(*item);
            },
            [weak](const fnd::Error& error) {
                if (const auto self = weak.lock()) showToast(*self, fnd::Json(error.localizedDescription));
            });
    loadWebViewWithURL(malldetail::pageAddress("/api/promotion/show/", activityID_));
}

void QVActivityDetailWebViewController::setPromotion(const QVMallPromotionItem& promotion) {
    promotion_ = promotion;
    malldetail::setAction(*btn(), "查看活动", "#67B2FA");
    if (scrollToAssignCommentPosition_) {
        malldetail::armPositionedOpening(*this, *commentTool(), floor_);
        fnd::RunLoop::main().postAfter(malldetail::kPositionedOpeningDelay,
                                       [self = sharedAs<QVActivityDetailWebViewController>()] { self->commentBtnAction(); });
    }
    getCommentCount();
}

void QVActivityDetailWebViewController::getCommentCount() {
    commentTool()->requestCommentNewsNumFeedback(
        [self = sharedAs<QVActivityDetailWebViewController>()](const std::optional<std::string>& count) {
            malldetail::setCommentCount(*self->commentBtn(), count);
        },
        CommentTool::kCommentTypeJijin);
}

void QVActivityDetailWebViewController::btnAction() {
    if (!promotion_) return;
    const auto page = sharedAs<ui::ViewController>();
    if (promotion_->promotion_type == "baichuan") {
        QVALiTradeHelper::openPageURLWithString(promotion_->url, page, promotion_->title);
    } else {
        Router::displayWebViewOrNativeFromViewController(page, promotion_->url, promotion_->title);
    }
}

void QVActivityDetailWebViewController::commentBtnAction() {
    // The comment engine takes the promotion's comment file when it is made: not before it came.
    if (!promotion_) return;
    std::optional<std::int64_t> positioned;
    if (scrollToAssignCommentPosition_) {
        scrollToAssignCommentPosition_ = false;
        positioned = showId_;
    }
    malldetail::pushCommentPage(*this, commentTool(),
                                {promotion_->filename, promotion_->title, CommentTool::kOptionReport, promotion_->url,
                                 promotion_->image},
                                positioned);
}

void QVActivityDetailWebViewController::swipeGesture(ui::GestureRecognizer& recognizer) {
    const auto* swipe = dynamic_cast<ui::SwipeGestureRecognizer*>(&recognizer);
    if (swipe && swipe->direction() == ui::SwipeDirections::Left) commentBtnAction();
}

void QVActivityDetailWebViewController::shareEvent() {
    const auto item = promotion_.value_or(QVMallPromotionItem{});
    malldetail::presentShareSheet(sharedAs<QVActivityDetailWebViewController>(),
                                  QVUMengShareModel(item.title, malldetail::sharedFrom(), item.image, item.url));
}

void QVActivityDetailWebViewController::webViewDidFinishLoad(ui::WebView& view) {
    QVWebViewController::webViewDidFinishLoad(view);
    if (&view == webView().get()) malldetail::pageLoadFinished(view);
}

void QVActivityDetailWebViewController::webViewDidFailLoadWithError(ui::WebView& view, const fnd::Error& error) {
    QVWebViewController::webViewDidFailLoadWithError(view, error);
    if (&view != webView().get()) return;
    const std::weak_ptr<QVActivityDetailWebViewController> weak = sharedAs<QVActivityDetailWebViewController>();
    malldetail::pageLoadFailed(view, [weak] {
        if (const auto self = weak.lock()) self->loadData();
    });
}

const std::shared_ptr<CommentTool>& QVActivityDetailWebViewController::commentTool() {
    if (!commentTool_) {
        commentTool_ = CommentTool::create();
        commentTool_->setCommentFilenameJijin(promotion_ ? promotion_->filename : std::string());
    }
    return commentTool_;
}

const std::shared_ptr<ui::View>& QVActivityDetailWebViewController::bottomBar() {
    if (!bottomBar_) bottomBar_ = malldetail::makeBottomBar(*view());
    return bottomBar_;
}

const std::shared_ptr<ui::Button>& QVActivityDetailWebViewController::commentBtn() {
    if (commentBtn_) return commentBtn_;
    const std::weak_ptr<QVActivityDetailWebViewController> weak = sharedAs<QVActivityDetailWebViewController>();
    commentBtn_ = malldetail::makeCommentButton(*bottomBar(), kCommentButtonLeft, [weak] {
        if (const auto self = weak.lock()) self->commentBtnAction();
    });
    return commentBtn_;
}

const std::shared_ptr<ui::Button>& QVActivityDetailWebViewController::btn() {
    if (btn_) return btn_;
    const std::weak_ptr<QVActivityDetailWebViewController> weak = sharedAs<QVActivityDetailWebViewController>();
    btn_ = malldetail::makeActionButton(*bottomBar(), [weak] {
        if (const auto self = weak.lock()) self->btnAction();
    });
    return btn_;
}
