/*
 * Fetches the full text of one message and shows it under its title. The opener, or
 * setScreenParameters for a push, has to fill receiveMessage_ before viewDidLoad, which picks the
 * request by its type. Both requests end in showReplyOf, whose success path runs through
 * handleReply to layout. receiveMessage_ stays the entry that was handed over; message_ holds the
 * fetched one and is what layout draws.
 */
#include "account/QVUserMessageDetailViewController.h"

#include "account/KRTMessageHelper.h"
#include "account/QVAPIHelperUserCenter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/text/HtmlCleaning.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/WebView.h"
#include "ui/QVLabel.h"
#include "ui/ToastExtensions.h"
#include "web/Router.h"

#include <string>

void QVUserMessageDetailViewController::setScreenParameters(const fnd::Json& parameters) {
    if (parameters.is_object() && parameters.contains("pushedMessage")) {
        setReceiveMessage(KRTMessageHelper::pushedRecord(parameters["pushedMessage"]));
    }
}

void QVUserMessageDetailViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    // Marked read before the fetch starts, so the mark does not wait for the reply.
    KRTMessageHelper::sharedInstacetype().readWithMessage(receiveMessage_);
    ui::bindBackgroundColor(view(), "REPORT_TABLEBG");
    // Type 0 is fetched as a private message, every other value as a notice.
    if (receiveMessage_.messageType != 0) {
        fetchPublicMessage();
    } else {
        fetchPrivateMessage();
    }
    logWithName("消息详情");
}

// ---- Views (made on first access) ----

const std::shared_ptr<ui::View>& QVUserMessageDetailViewController::headerBackgroundView() {
    if (headerBackgroundView_) return headerBackgroundView_;
    headerBackgroundView_ = ui::View::create();
    ui::bindBackgroundColor(headerBackgroundView_, "BG");
    headerBackgroundView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // Asking for the label here makes and adds it first, so the strip has a sibling to go behind.
    view()->insertSubviewBelowSubview(headerBackgroundView_, headerLabelView());
    return headerBackgroundView_;
}

const std::shared_ptr<QVLabel>& QVUserMessageDetailViewController::headerLabelView() {
    if (headerLabelView_) return headerLabelView_;
    headerLabelView_ = QVLabel::create();
    headerLabelView_->setBackgroundColor(gfx::Color::clear());
    headerLabelView_->setFont(gfx::Font::systemFont(14));
    headerLabelView_->setNumberOfLines(1);
    headerLabelView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    view()->addSubview(headerLabelView_);
    return headerLabelView_;
}

const std::shared_ptr<ui::WebView>& QVUserMessageDetailViewController::contentWebView() {
    if (contentWebView_) return contentWebView_;
    contentWebView_ = ui::WebView::create();
    contentWebView_->setOpaque(false);
    contentWebView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // A message's HTML is another user's text: nothing it names reaches this machine or the
    // local network.
    contentWebView_->setShowsOutsideContent(true);
    // The web view and its scroll view each have a background of their own, so both are bound to
    // the same colour.
    ui::bindBackgroundColor(contentWebView_, "BG");
    ui::bindBackgroundColor(contentWebView_->scrollView(), "BG");
    contentWebView_->setDelegate(sharedAs<ui::WebViewDelegate>());
    view()->addSubview(contentWebView_);
    return contentWebView_;
}

// ---- Requests ----

void QVUserMessageDetailViewController::fetchPublicMessage() {
    // noticeMessageID is the id for both kinds; they differ in the request and the failure text.
    showReplyOf(QVAPIHelperUserCenter::fetchUserPublicMsgDetailWithNoticeId(
                    QVAPIHelper::sharedInstance(), std::to_string(receiveMessage_.noticeMessageID)),
                "获取公告消息失败");
}

void QVUserMessageDetailViewController::fetchPrivateMessage() {
    showReplyOf(QVAPIHelperUserCenter::fetchUserPrivateMsgDetailWithMsgId(
                    QVAPIHelper::sharedInstance(), std::to_string(receiveMessage_.noticeMessageID)),
                "获取消息失败");
}

void QVUserMessageDetailViewController::showReplyOf(const fnd::Promise<fnd::Json>& request,
                                                    const std::string& failure) {
    // The page may be closed before the reply comes. The weak pointer lets it go, and a late reply
    // or failure then does nothing.
    const std::weak_ptr<QVUserMessageDetailViewController> weak = sharedAs<QVUserMessageDetailViewController>();
    request.then(
        [weak](const fnd::Json& reply) {
            if (const auto self = weak.lock()) self->handleReply(reply);
        },
        [weak, failure](const fnd::Error&) {
            if (weak.lock()) showToast(failure);
        });
}

void QVUserMessageDetailViewController::handleReply(const fnd::Json& reply) {
    if (!reply.is_object()) return;
    const auto data = reply.find("data");
    if (data != reply.end() && data->is_object()) {
        // Empty when the data does not decode; layout then returns at once.
        message_ = fnd::modelFromJson<QVUserMessage>(*data);
        layout();
        return;
    }
    const auto info = reply.find("info");
    if (info != reply.end() && info->is_string()) showToast(info->get<std::string>());
}

// ---- Layout ----

std::string QVUserMessageDetailViewController::pageText(const std::string& content, bool night) {
    // By day the sheet becomes *{background:#ffffff;color:#000000;}. The content goes in as an
    // argument, not as part of the format, so a percent sign in it is not taken for a placeholder.
    const std::string style = night ? fnd::stringWithFormat("{background:%@;color:%@;}", "#18202E", "#999999")
                                    : fnd::stringWithFormat("{background:%@;color:%@;}", "#ffffff", "#000000");
    // The message is any user's HTML and lands in a page that runs scripts.
    return fnd::stringWithFormat("<style>*%@</style>%@", style, fnd::cleanedHtmlFragment(content));
}

void QVUserMessageDetailViewController::layout() {
    if (!message_) return;
    const auto size = view()->bounds().size;
    headerLabelView()->setText(message_->title);
    contentWebView()->loadHTMLString(pageText(message_->content, ui::ThemeManager::sharedManager().isNight()),
                                     std::nullopt);
    // On a 375 by 600 view with a title 17 high, the label spans 15 to 32 and the strip 10 to 37.
    // The web view starts at 42 and is 600 - 32 - 20 = 548 high, ending 10 above the bottom.
    const double height = headerLabelView()->sizeThatFits({size.width - 30, 0}).height;
    headerLabelView()->setFrame({15, 15, size.width - 30, height});
    headerBackgroundView()->setFrame({10, 10, size.width - 20, height + 10});
    const double titleBottom = 15 + height;
    contentWebView()->setFrame({10, titleBottom + 10, size.width - 20, size.height - titleBottom - 20});
}

// ---- Links ----

bool QVUserMessageDetailViewController::responds(ui::WebViewDelegate::Op op) const {
    // Only the question whether a load may start is answered here; other delegate calls are
    // declined.
    return op == ui::WebViewDelegate::Op::WebViewShouldStartLoadWithRequestNavigationType;
}

bool QVUserMessageDetailViewController::webViewShouldStartLoadWithRequestNavigationType(
    ui::WebView& webView, const fnd::UrlRequest& request, ui::WebViewNavigationType type) {
    // Loading the message's own HTML is no link tap and has to be allowed, or the page would stay
    // blank. For a tapped link, returning false keeps the message in view.
    if (type != ui::WebViewNavigationType::LinkClicked) return true;
    Router::displayOutsideLinkFromViewController(sharedAs<ui::ViewController>(), request.url.absoluteString());
    webView.stopLoading();
    return false;
}
