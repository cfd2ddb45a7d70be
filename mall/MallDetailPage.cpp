/*
 * Builds the parts that a mall item's page puts around its web view and holds the steps that need
 * no state of their own. The bar comes first, since both buttons are placed from its bounds; the
 * comment button is later retitled and resized in place as counts arrive. For an opening at a
 * floor, the engine is armed with a page number before the comment page is pushed with that same
 * engine. Nothing is kept here between calls: page, engine and buttons belong to the caller.
 */
#include "mall/MallDetailPage.h"

#include "account/QVFeedbackPushObject.h"
#include "app/NetworkState.h"
#include "comments/CommentTool.h"
#include "comments/KRTCommentViewController.h"
#include "core/AppConfig.h"
#include "mall/QVAPIHelperMall.h"
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemePicker.h"
#include "platform/ui/web/WebView.h"
#include "ui/AppEmptyDataSet.h"
#include "ui/ToastExtensions.h"
#include "web/QVMallSharingManager.h"
#include "web/QVUMengShareModel.h"
#include "web/QVWebViewController.h"
#include "web/ShareAuthor.h"

#include <algorithm>
#include <cmath>

namespace malldetail {

namespace {

constexpr double kCommentButtonHeight = 40;
constexpr double kCommentButtonMinWidth = 40;
constexpr double kActionWidth = 120;
constexpr double kActionHeight = 44;
constexpr double kActionRightMargin = 8;
constexpr double kDefaultCommentsPerPage = 100.0;

// Runs `action` on a tap of the button.
void onTap(ui::Button& button, std::function<void()> action) {
    button.addTarget(std::move(action), ui::ControlEvent::TouchUpInside);
}

}  // namespace

std::shared_ptr<ui::View> makeBottomBar(ui::View& host) {
    const auto bounds = host.bounds();
    // In a host 800 high the bar starts at 800 - 64 = 736. The flexible top margin keeps it at the
    // bottom edge when the host changes height.
    auto bar = ui::View::create({0, bounds.height() - kBottomBarHeight, bounds.width(), kBottomBarHeight});
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    ui::bindBackgroundColor(bar, "POST");
    host.addSubview(bar);
    return bar;
}

std::shared_ptr<ui::Button> makeCommentButton(ui::View& bar, std::optional<double> x, std::function<void()> action) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setImage(gfx::ImageLibrary::shared().imageNamed("icon_pinglun"), ui::ControlStates::Normal);
    button->setTitle("0", ui::ControlStates::Normal);
    button->titleLabel()->setFont(gfx::Font::systemFont(12));
    ui::bindTitleColor(button, ui::colorPickerWithColors(gfx::Color::fromHexString("#000000"),
                                                        gfx::Color::fromHexString("#999999")),
                       ui::ControlStates::Normal);
    // Measured only now, because the fitting width depends on the image, title and font set above.
    const double width = std::max(kCommentButtonMinWidth, button->sizeThatFits({}).width);
    const double height = bar.bounds().height();
    // Centred in a bar 375 wide, a 40 wide button starts at (375 - 40) / 2 = 167.5; in the 64 high
    // bar its top is at 12.
    const double left = x.value_or((bar.bounds().width() - width) / 2);
    button->setFrame({left, (height - kCommentButtonHeight) / 2, width, kCommentButtonHeight});
    // The mask also records how the button was placed: setCommentCount takes a flexible left
    // margin to mean centred, so the two must change together.
    button->setAutoresizingMask(x ? ui::Autoresizing::FlexibleRightMargin
                                  : ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
    onTap(*button, std::move(action));
    bar.addSubview(button);
    return button;
}

std::shared_ptr<ui::Button> makeActionButton(ui::View& bar, std::function<void()> action) {
    const auto bounds = bar.bounds();
    // In a bar 375 wide and 64 high this gives x = 375 - 8 - 120 = 247 and y = (64 - 44) / 2 = 10.
    auto button = ui::Button::create({bounds.width() - kActionRightMargin - kActionWidth,
                                      (bounds.height() - kActionHeight) / 2, kActionWidth, kActionHeight});
    button->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    button->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
    button->titleLabel()->setFont(gfx::Font::systemFont(17));
    button->layer()->setCornerRadius(5);
    onTap(*button, std::move(action));
    bar.addSubview(button);
    return button;
}

void setAction(ui::Button& button, const std::string& title, const std::string& hexColor) {
    button.setTitle(title, ui::ControlStates::Normal);
    button.setBackgroundColor(gfx::Color::fromHexString(hexColor));
}

std::string commentCountTitle(const std::optional<std::string>& count) {
    return count && !count->empty() ? *count : "0";
}

void setCommentCount(ui::Button& button, const std::optional<std::string>& count) {
    // The title goes in before the measuring below, or the width would be that of the previous
    // count.
    button.setTitle(commentCountTitle(count), ui::ControlStates::Normal);
    auto frame = button.frame();
    const double width = std::max(kCommentButtonMinWidth, button.sizeThatFits({}).width);
    // A centred button stays centred; one placed from the left keeps its left edge.
    if (button.autoresizingMask() & ui::Autoresizing::FlexibleLeftMargin) frame.origin.x += (frame.size.width - width) / 2;
    // The origin had to move first, as it needs the old width: a centred button at 167.5 growing
    // from 40 to 60 moves to 157.5, and its middle stays at 187.5.
    frame.size.width = width;
    button.setFrame(frame);
}

std::int64_t commentPageForFloor(std::int64_t floor) {
    double perPage = AppConfig::sharedManager().commentSectionNum();
    // Written as a negation so that zero, a negative number and NaN all fall back to 100 before
    // the division.
    if (!(perPage > 0)) perPage = kDefaultCommentsPerPage;
    // The result counts from 0: with 100 comments per page, floors 1 to 100 give page 0 and floor
    // 101 gives page 1.
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(floor - 1) / perPage));
}

void armPositionedOpening(ui::ViewController& page, CommentTool& tool, std::int64_t floor) {
    showToast(page, fnd::Json("评论定位中..."));
    // Both fields belong to the engine, not to a comment page, so they are set before
    // pushCommentPage hands the engine over.
    tool.commentPageJump = commentPageForFloor(floor);
    tool.scrollToAssignCommentPosition = true;
}

std::optional<fnd::Url> pageAddress(const std::string& path, const std::string& id) {
    // An id that gives no segment ends here, so no address is built without its id. A text that
    // Url::parse refuses gives none as well.
    const auto segment = QVAPIHelperMall::pathSegment(id);
    if (!segment) return std::nullopt;
    return fnd::Url::parse(QVAPIHelperMall::mallBaseUrl() + path + *segment);
}

void pushCommentPage(ui::ViewController& page, const std::shared_ptr<CommentTool>& tool, const CommentPageItem& item,
                     std::optional<std::int64_t> showId) {
    // Everything the controller needs is set before the push. On a page without a navigation
    // controller nothing opens and the new controller is simply dropped.
    auto comments = ui::ViewController::create<KRTCommentViewController>();
    comments->setCommentTool(tool);
    comments->filename = item.filename;
    comments->stitle = item.title;
    comments->setSegmentOption(item.segmentOption);
    comments->shareCurrentURL = item.shareURL;
    comments->thumbnail = item.thumbnail;
    comments->setHidesBottomBarWhenPushed(true);
    if (showId) comments->setShowId(*showId);
    if (const auto navigation = page.navigationController()) navigation->pushViewController(comments, true);
}

std::string sharedFrom() { return "来自 " + shareAuthorMain(); }

void presentShareSheet(const std::shared_ptr<QVWebViewController>& page, const QVUMengShareModel& model) {
    // The sheet's handler holds the page weakly, so it does not keep a closed page alive; a choice
    // made after the page is gone does nothing.
    const std::weak_ptr<QVWebViewController> weak = page;
    QVMallSharingManager::sharedInstance()->presentMallController(page, model, [weak](long action) {
        const auto self = weak.lock();
        if (!self) return;
        if (action == 0) self->webView()->reload();
        if (action == 1) QVFeedbackPushObject::performPushAfterRequestWithViewController(self, "2");
    });
}

void pageLoadFinished(ui::WebView& webView) { clearEmptyDataSet(webView); }

void pageLoadFailed(ui::WebView& webView, std::function<void()> retry) {
    // A failure while the network is up shows no overlay here, and `retry` is dropped unused.
    if (networkLost()) addErrorDataSetWithTapBlock(webView, std::move(retry));
}

}  // namespace malldetail
