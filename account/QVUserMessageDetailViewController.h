#pragma once

#include "account/QVUserMessage.h"
#include "platform/foundation/JsonFwd.h"
#include "platform/ui/web/WebViewDelegate.h"
#include "ui/QVViewController.h"
#include "ui/ScreensByName.h"

#include <memory>
#include <optional>
#include <string>

class QVLabel;
namespace fnd {
template <class T>
class Promise;
}
namespace ui {
class WebView;
}

// One private message or public notice: its title on a strip and its HTML in a web view in the
// day or night colours. Opening it marks the message read; links open through the router.
class QVUserMessageDetailViewController : public QVViewController, public ui::WebViewDelegate,
                                          public ScreenParameters {
public:
    // The pushed notice or message to show: "pushedMessage" (the push's dictionary).
    void setScreenParameters(const fnd::Json& parameters) override;
    std::string className() const override { return "QVUserMessageDetailViewController"; }
    void viewDidLoad() override;

    // The entry handed over by the opener (a list entry or the pushed message).
    const MessageRecord& receiveMessage() const { return receiveMessage_; }
    void setReceiveMessage(const MessageRecord& message) { static_cast<MessageRecord&>(receiveMessage_) = message; }
    // The full message as fetched.
    const std::optional<QVUserMessage>& message() const { return message_; }

    const std::shared_ptr<ui::View>& headerBackgroundView();
    const std::shared_ptr<QVLabel>& headerLabelView();
    const std::shared_ptr<ui::WebView>& contentWebView();

    void fetchPublicMessage();
    void fetchPrivateMessage();
    void layout();
    // The HTML the web view shows: the theme's colours for every element, then the content.
    static std::string pageText(const std::string& content, bool night);

    bool responds(ui::WebViewDelegate::Op op) const override;
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView& webView, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType type) override;

protected:
    QVUserMessageDetailViewController() = default;
    friend class ui::ViewController;

private:
    void showReplyOf(const fnd::Promise<fnd::Json>& request, const std::string& failure);
    void handleReply(const fnd::Json& reply);

    QVUserMessage receiveMessage_;
    std::optional<QVUserMessage> message_;
    std::shared_ptr<ui::View> headerBackgroundView_;
    std::shared_ptr<QVLabel> headerLabelView_;
    std::shared_ptr<ui::WebView> contentWebView_;
};
