#include "mall/QVGoodesDetailWebViewController.h"

#include "comments/CommentTool.h"
#include "core/RemoteImages.h"
#include "mall/MallDetailPage.h"
#include "mall/MallListSupport.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVAPIHelperMall.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/SwipeGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/web/WebView.h"
#include "ui/ToastExtensions.h"
#include "web/QVUMengShareModel.h"

namespace {

constexpr double kIconSize = 20;
constexpr double kIconLeft = 8;
constexpr double kSoldGap = 5;
constexpr double kSoldWidth = 110;
constexpr const char* kBuyTitle = "立即购买";

}  // namespace

void QVGoodesDetailWebViewController::viewDidLoad() {
    QVWebViewController::viewDidLoad();
    setTitle("商品详情");
    const std::weak_ptr<QVGoodesDetailWebViewController> weak = sharedAs<QVGoodesDetailWebViewController>();
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withImage(
        gfx::ImageLibrary::shared().imageNamed("btn_navigationbar_more"), ui::BarButtonItemStyle::Plain, weak,
        [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->shareEvent();
        }));
    loadData();
    // A trade page has no product, hence no comments to open.
    if (!isOpenAli()) {
        auto swipe = ui::SwipeGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& recognizer) {
            if (const auto self = weak.lock()) self->swipeGesture(recognizer);
        });
        swipe->setDirection(ui::SwipeDirections::Left);
        webView()->addGestureRecognizer(swipe);
    }
    logWithName("商城-商品详情");
}

void QVGoodesDetailWebViewController::viewWillAppear(bool animated) {
    QVWebViewController::viewWillAppear(animated);
    if (commentTool_) getCommentCount();
}

void QVGoodesDetailWebViewController::setFloor(std::int64_t floor, std::int64_t showId) {
    floor_ = floor;
    showId_ = showId;
    scrollToAssignCommentPosition_ = true;
}

void QVGoodesDetailWebViewController::loadData() {
    if (!itemId_.empty()) {
        fetchDetailHTML();
        fetchDetailData();
        kQVBottomBarHeight = malldetail::kBottomBarHeight;
        bottomBar();
    }
    if (isOpenAli()) kQVBottomBarHeight = 0;
    webView()->scrollView()->setContentInset({0, 0, kQVBottomBarHeight, 0});
}

void QVGoodesDetailWebViewController::fetchDetailHTML() {
    loadWebViewWithURL(malldetail::pageAddress("/api/products/show/", itemId_));
}

void QVGoodesDetailWebViewController::fetchDetailData() {
    const std::weak_ptr<QVGoodesDetailWebViewController> weak = sharedAs<QVGoodesDetailWebViewController>();
    QVAPIHelperMall::fetchMallProductsDetailWithItemId(QVAPIHelper::sharedInstance(), itemId_)
        .then(
            [weak](const fnd::Json& reply) {
                const auto self = weak.lock();
                const auto data = mall::successData(reply);
                if (!self || !data || !data->is_object()) return;
                if (const auto item = QVMallProductsItem::modelWithDictionary(*data)) self->setProductsDetail(*item);
            },
            [weak](const fnd::Error& error) {
                if (const auto self = weak.lock()) showToast(*self, fnd::Json(error.localizedDescription));
            });
}

void QVGoodesDetailWebViewController::setProductsDetail(const QVMallProductsItem& item) {
    productsDetail_ = item;
    soldLabel()->setText(item.sale_num);
    if (item.type == "product") {
        malldetail::setAction(*btn(), kBuyTitle, "#67B2FA");
    } else {
        malldetail::setAction(*btn(), "领券抢购", "#ff7124");
    }
    if (scrollToAssignCommentPosition_) {
        malldetail::armPositionedOpening(*this, *commentTool(), floor_);
        fnd::RunLoop::main().postAfter(malldetail::kPositionedOpeningDelay,
                                       [self = sharedAs<QVGoodesDetailWebViewController>()] { self->commentBtnAction(); });
    }
    getCommentCount();
    // Without an icon address the view keeps its built-in ticket mark.
    if (!item.mall_icon.empty()) imageWithUrlStr(fromImageView(), item.mall_icon, gfx::Image());
}

void QVGoodesDetailWebViewController::getCommentCount() {
    commentTool()->requestCommentNewsNumFeedback(
        [self = sharedAs<QVGoodesDetailWebViewController>()](const std::optional<std::string>& count) {
            malldetail::setCommentCount(*self->commentBtn(), count);
        },
        CommentTool::kCommentTypeJijin);
}

void QVGoodesDetailWebViewController::btnAction() {
    if (!productsDetail_ || !btn_) return;
    const bool buy = btn_->titleForState(ui::ControlStates::Normal) == std::optional<std::string>(kBuyTitle);
    logWithName(buy ? "商城-商品购买页" : "商城-优惠券");
    const auto& item = *productsDetail_;
    QVALiTradeHelper::openSharePageURLWithString(buy ? item.product_url : item.coupon_url, item.title, item.pict_url,
                                                 sharedAs<ui::ViewController>());
}

void QVGoodesDetailWebViewController::commentBtnAction() {
    // The comment engine takes the product's comment file when it is made: not before it came.
    if (!productsDetail_) return;
    const auto& item = *productsDetail_;
    std::optional<std::int64_t> positioned;
    if (scrollToAssignCommentPosition_) {
        scrollToAssignCommentPosition_ = false;
        positioned = showId_;
    }
    malldetail::pushCommentPage(*this, commentTool(),
                                {item.filename, item.title, CommentTool::kOptionJijin,
                                 isProduct() ? item.product_url : item.coupon_url, item.pict_url},
                                positioned);
}

void QVGoodesDetailWebViewController::swipeGesture(ui::GestureRecognizer& recognizer) {
    const auto* swipe = dynamic_cast<ui::SwipeGestureRecognizer*>(&recognizer);
    if (swipe && swipe->direction() == ui::SwipeDirections::Left) commentBtnAction();
}

void QVGoodesDetailWebViewController::shareEvent() {
    const auto page = sharedAs<QVGoodesDetailWebViewController>();
    if (isOpenAli()) {
        const std::string address = webURL() ? webURL()->absoluteString() : std::string();
        malldetail::presentShareSheet(page, QVUMengShareModel(shareTitle, "点击查看详情\n" + malldetail::sharedFrom(),
                                                              thumbnail, address));
        return;
    }
    const auto item = productsDetail_.value_or(QVMallProductsItem{});
    malldetail::presentShareSheet(page,
                                  QVUMengShareModel(item.title, malldetail::sharedFrom(), item.pict_url, item.product_url));
}

void QVGoodesDetailWebViewController::webViewDidFinishLoad(ui::WebView& view) {
    QVWebViewController::webViewDidFinishLoad(view);
    if (&view == webView().get()) malldetail::pageLoadFinished(view);
}

void QVGoodesDetailWebViewController::webViewDidFailLoadWithError(ui::WebView& view, const fnd::Error& error) {
    QVWebViewController::webViewDidFailLoadWithError(view, error);
    if (&view != webView().get()) return;
    const std::weak_ptr<QVGoodesDetailWebViewController> weak = sharedAs<QVGoodesDetailWebViewController>();
    malldetail::pageLoadFailed(view, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->loadData();
        if (self->isOpenAli()) self->loadWebViewWithURL(self->webURL());
    });
}

bool QVGoodesDetailWebViewController::isProduct() const { return productsDetail_ && productsDetail_->type == "product"; }

const std::shared_ptr<CommentTool>& QVGoodesDetailWebViewController::commentTool() {
    if (!commentTool_) {
        commentTool_ = CommentTool::create();
        commentTool_->setCommentFilenameJijin(productsDetail_ ? productsDetail_->filename : std::string());
    }
    return commentTool_;
}

const std::shared_ptr<ui::View>& QVGoodesDetailWebViewController::bottomBar() {
    if (!bottomBar_) bottomBar_ = malldetail::makeBottomBar(*view());
    return bottomBar_;
}

const std::shared_ptr<ui::ImageView>& QVGoodesDetailWebViewController::fromImageView() {
    if (fromImageView_) return fromImageView_;
    const double height = bottomBar()->bounds().height();
    fromImageView_ = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("icon_ticket"));
    fromImageView_->setFrame({kIconLeft, (height - kIconSize) / 2, kIconSize, kIconSize});
    fromImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    fromImageView_->setClipsToBounds(true);
    bottomBar()->addSubview(fromImageView_);
    return fromImageView_;
}

const std::shared_ptr<ui::Label>& QVGoodesDetailWebViewController::soldLabel() {
    if (soldLabel_) return soldLabel_;
    const double height = bottomBar()->bounds().height();
    const double left = fromImageView()->frame().maxX() + kSoldGap;
    soldLabel_ = ui::Label::create({left, 0, kSoldWidth, height});
    soldLabel_->setTextColor(gfx::Color::lightGray());
    soldLabel_->setFont(gfx::Font::systemFont(12));
    bottomBar()->addSubview(soldLabel_);
    return soldLabel_;
}

const std::shared_ptr<ui::Button>& QVGoodesDetailWebViewController::commentBtn() {
    if (commentBtn_) return commentBtn_;
    const std::weak_ptr<QVGoodesDetailWebViewController> weak = sharedAs<QVGoodesDetailWebViewController>();
    commentBtn_ = malldetail::makeCommentButton(*bottomBar(), std::nullopt, [weak] {
        if (const auto self = weak.lock()) self->commentBtnAction();
    });
    return commentBtn_;
}

const std::shared_ptr<ui::Button>& QVGoodesDetailWebViewController::btn() {
    if (btn_) return btn_;
    const std::weak_ptr<QVGoodesDetailWebViewController> weak = sharedAs<QVGoodesDetailWebViewController>();
    btn_ = malldetail::makeActionButton(*bottomBar(), [weak] {
        if (const auto self = weak.lock()) self->btnAction();
    });
    return btn_;
}
