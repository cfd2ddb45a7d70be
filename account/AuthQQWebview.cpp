#include "account/AuthQQWebview.h"

#include "account/AuthQQDelegate.h"
#include "account/QQWebAuthorization.h"
#include "account/ReplyText.h"
#include "net/QVAccount.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/web/WebView.h"
#include "ui/ToastExtensions.h"

namespace {

std::string unescaped(const fnd::Json& dictionary, const char* key) {
    const auto value = replyText(dictionary, key);
    return fnd::percentDecode(value).value_or(value);
}

// The user centre's answer signs a user in only when it names the site user and the QQ open id,
// and does not report another status.
bool isSiteLogin(const fnd::Json& reply) {
    if (replyText(reply, "bbs_username").empty() || replyText(reply, "openid").empty()) return false;
    return !reply.contains("status") || reply["status"] == fnd::Json("success");
}

std::optional<fnd::Url> urlOf(const std::string& text) { return fnd::Url::parse(text); }

}  // namespace

void AuthQQWebview::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    webView_ = ui::WebView::create(view()->bounds());
    webView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    webView_->setDelegate(sharedAs<ui::WebViewDelegate>());
    view()->addSubview(webView_);
    if (const auto url = urlOf(QQWebAuthorization::authorizeURL())) webView_->loadRequest(fnd::UrlRequest(*url));
}

bool AuthQQWebview::webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                                    ui::WebViewNavigationType) {
    const std::string address = request.url.absoluteString();
    if (letThrough_ && *letThrough_ == address) {
        letThrough_.reset();
        return true;
    }
    const std::string url = QQWebAuthorization::withDeviceId(address);
    if (!QQWebAuthorization::isUserCenterPage(url)) return true;
    exchange(url);
    return false;
}

// The request runs on a background queue; the page stays alive until its answer is handled.
void AuthQQWebview::exchange(const std::string& url) {
    const auto page = sharedAs<AuthQQWebview>();
    fnd::WorkQueue::global().async([page, url] {
        auto answer = RequsetManager::getContentWithStr(url, kExchangeTimeout);
        fnd::RunLoop::main().post([page, url, answer = std::move(answer)] { page->handleExchangeAnswer(url, answer); });
    });
}

void AuthQQWebview::handleExchangeAnswer(const std::string& url, const std::optional<fnd::Json>& answer) {
    if (!answer || !answer->is_object()) {
        fnd::log("QQ sign-in: the user centre gave no answer; its page is shown instead");
        if (const auto address = urlOf(url)) {
            letThrough_ = address->absoluteString();
            webView_->loadRequest(fnd::UrlRequest(*address));
        }
        return;
    }
    const auto& reply = *answer;
    if (!isSiteLogin(reply)) {
        // A refusal is no login: nothing is stored, the user sees why and QQ's page comes back.
        const std::string info = replyText(reply, "info");
        showToast(info.empty() ? std::string("登录失败") : info);
        webView_->reload();
        return;
    }
    QVAccount::sharedInstance().setTitle(replyText(reply, "title"));
    // The answer set the sign-in cookies: the account takes its name and avatar from them.
    QVAccount::sharedInstance().checkHTTPCookieStorage();
    const auto act =
        reply.contains("act") && reply["act"].is_string() ? std::optional(replyText(reply, "act")) : std::nullopt;
    if (const auto delegate = delegate_.lock())
        delegate->authQQdelegateWith(unescaped(reply, "bbs_username"), unescaped(reply, "figureurl"),
                                     unescaped(reply, "openid"), act);
    webView_->setDelegate({});
    webView_->stopLoading();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
