/*
 * Loads a product's web page and its data with two separate requests, and fills the bottom bar
 * when the data arrives. `loadData` reads the item id, so that has to be set before it runs. As
 * the page can be on screen before the data, the code for buying, commenting and sharing has to
 * cope with an unset product. In trade mode the bar's height counts as zero, and sharing uses the
 * web view's address and the caller's title and picture.
 */
#include "mall/QVGoodesDetailWebViewController.h"

#include "comments/CommentTool.h"
#include "core/RemoteImages.h"
#include "mall/MallListSupport.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVAPIHelperMall.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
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
    // A trade page has no product, hence no comments to open.
    setUpPage("商品详情", !isOpenAli());
    logWithName("商城-商品详情");
}

// Without an item id neither request is started and no bar is made here. The bar's height becomes
// the page's bottom inset, so the end of the page can be scrolled clear of the bar.
void QVGoodesDetailWebViewController::loadData() {
    if (!itemId_.empty()) {
        fetchDetailHTML();
        fetchDetailData();
        kQVBottomBarHeight = malldetail::kBottomBarHeight;
        bottomBar();
    }
    // Comes after the branch above, so that trade mode decides the inset whatever the item id
    // holds.
    if (isOpenAli()) kQVBottomBarHeight = 0;
    webView()->scrollView()->setContentInset({0, 0, kQVBottomBarHeight, 0});
}

void QVGoodesDetailWebViewController::fetchDetailHTML() {
    loadWebViewWithURL(malldetail::pageAddress("/api/products/show/", itemId_));
}

void QVGoodesDetailWebViewController::fetchDetailData() {
    // The reply may come after the screen has closed. The weak reference does not keep the page
    // alive for it, and the callbacks do nothing once the page is gone.
    const std::weak_ptr<QVGoodesDetailWebViewController> weak = sharedAs<QVGoodesDetailWebViewController>();
    QVAPIHelperMall::fetchMallProductsDetailWithItemId(QVAPIHelper::sharedInstance(), itemId_)
        .then(
            [weak](const fnd::Json& reply) {
                const auto self = weak.lock();
                const auto data = mall::successData(reply);
                // A closed page, a missing result or data that is not an object ends here, so only
                // a parsed item reaches `setProductsDetail`.
                if (!self || !data || !data->is_object()) return;
                if (const auto item = QVMallProductsItem::modelWithDictionary(*data)) self->setProductsDetail(*item);
            },
            [weak](const fnd::Error& error) {
                if (const auto self = weak.lock()) showToast(*self, fnd::Json(error.localizedDescription));
            });
}

void QVGoodesDetailWebViewController::setProductsDetail(const QVMallProductsItem& item) {
    // Stored before `itemArrived` is called, because `commentPageItem` gives nothing while the
    // product is unset.
    productsDetail_ = item;
    soldLabel()->setText(item.sale_num);
    // The title chosen here is more than a label: `btnAction` reads it back to decide which
    // address to open.
    if (item.type == "product") {
        malldetail::setAction(*btn(), kBuyTitle, "#67B2FA");
    } else {
        malldetail::setAction(*btn(), "领券抢购", "#ff7124");
    }
    itemArrived();
    // Without an icon address the view keeps its built-in ticket mark.
    if (!item.mall_icon.empty()) imageWithUrlStr(fromImageView(), item.mall_icon, gfx::Image());
}

void QVGoodesDetailWebViewController::btnAction() {
    if (!productsDetail_) return;
    // Only a "product" item was given `kBuyTitle`, so a match means its product address and any
    // other title the coupon address. Changing the button's title elsewhere would change what it
    // opens.
    const bool buy = btn()->titleForState(ui::ControlStates::Normal) == std::optional<std::string>(kBuyTitle);
    logWithName(buy ? "商城-商品购买页" : "商城-优惠券");
    const auto& item = *productsDetail_;
    QVALiTradeHelper::openSharePageURLWithString(buy ? item.product_url : item.coupon_url, item.title, item.pict_url,
                                                 sharedAs<ui::ViewController>());
}

// Gives nothing until the product has arrived. The address follows the item's type, the same split
// that sets the button's title.
std::optional<malldetail::CommentPageItem> QVGoodesDetailWebViewController::commentPageItem() const {
    if (!productsDetail_) return std::nullopt;
    const auto& item = *productsDetail_;
    return malldetail::CommentPageItem{item.filename, item.title, CommentTool::kOptionJijin,
                                       item.type == "product" ? item.product_url : item.coupon_url, item.pict_url};
}

void QVGoodesDetailWebViewController::shareEvent() {
    const auto page = sharedAs<QVGoodesDetailWebViewController>();
    if (isOpenAli()) {
        // An unset address is shared as empty text, which avoids dereferencing a missing URL.
        const std::string address = webURL() ? webURL()->absoluteString() : std::string();
        malldetail::presentShareSheet(page, QVUMengShareModel(shareTitle, "点击查看详情\n" + malldetail::sharedFrom(),
                                                              thumbnail, address));
        return;
    }
    const auto item = productsDetail_.value_or(QVMallProductsItem{});
    malldetail::presentShareSheet(page,
                                  QVUMengShareModel(item.title, malldetail::sharedFrom(), item.pict_url, item.product_url));
}

// In trade mode without an item id `loadData` only sets the inset, so the page's current address
// has to be loaded again here.
void QVGoodesDetailWebViewController::retryLoad() {
    loadData();
    if (isOpenAli()) loadWebViewWithURL(webURL());
}

// Made on first use and centred in the bar: in a bar 50 high the icon's top is at 15. Calling
// `bottomBar()` first gives it a height to work with.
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
    // Asking for the icon creates it if needed, so the two can be requested in any order. The icon
    // ends at 28, hence the label runs from 33 to 143.
    const double left = fromImageView()->frame().maxX() + kSoldGap;
    soldLabel_ = ui::Label::create({left, 0, kSoldWidth, height});
    soldLabel_->setTextColor(gfx::Color::lightGray());
    soldLabel_->setFont(gfx::Font::systemFont(12));
    bottomBar()->addSubview(soldLabel_);
    return soldLabel_;
}
