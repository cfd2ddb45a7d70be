// The web view's own parts: the view and its inner scroll view, the user agent, and a tap on the
// page. Navigation policy, loading and history, layout and scripts each have a file of their own
// (WebViewNavigation.cpp, WebViewLoading.cpp, WebViewLayout.cpp, WebViewScripts.cpp).
#include "platform/ui/web/WebView.h"

#include "platform/ui/web/WebPageView.h"
#include "platform/ui/web/WebViewPageScriptHost.h"
#include "platform/ui/web/script/ScriptEngine.h"

#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/UrlTask.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {

namespace {

// The inner scroll view: reports content size changes to the web view.
class WebScrollView : public ScrollView {
public:
    std::function<void(gfx::Size)> onContentSize;
    std::function<void()> onScroll;

protected:
    friend class View;
    WebScrollView() = default;
    void contentOffsetDidChange() override {
        if (onScroll) {
            auto notify = onScroll;
            notify();
        }
    }
    void contentGeometryDidChange() override {
        if (onContentSize) {
            auto notify = onContentSize;
            notify(contentSize());
        }
    }
};

}  // namespace

WebView::WebView() = default;

WebView::~WebView() {
    if (task_) task_->cancel();
}

void WebView::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    auto scroll = View::make<WebScrollView>(bounds());
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    scroll->onContentSize = [weak](gfx::Size size) {
        if (auto self = weak.lock()) self->contentSizeChanged(size);
    };
    scroll->onScroll = [weak] {
        if (auto self = weak.lock()) self->pageScrolled();
    };
    scroll->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    scroll_ = scroll;
    addSubview(scroll_);
    pageView_ = WebPageView::create(gfx::Rect{{0, 0}, bounds().size});
    pageView_->setTapHandler([weak](gfx::Point point) {
        auto self = weak.lock();
        if (!self) return;
        const gfx::Point offset = self->scroll_->contentOffset();
        self->tapPageAt({point.x - offset.x, point.y - offset.y});
    });
    scroll_->addSubview(pageView_);
}

// ---- User agent ----

const std::string& WebView::baseUserAgent() {
    static const std::string agent = "QuorvexWebView/7.0 (Mobile; CPU OS 7_0) Mobile/11A465";
    return agent;
}

std::string WebView::userAgent() const {
    if (auto registered = fnd::UserDefaults::standard().stringForKey("UserAgent"); registered && !registered->empty())
        return *registered;
    return baseUserAgent();
}

// ---- A tap on the page ----

void WebView::tapPageAt(gfx::Point point) {
    if (!page_) return;
    auto keep = sharedAs<WebView>();
    page_->layOutIfNeeded();
    const gfx::Point offset = scroll_->contentOffset();
    const auto element = page_->elementAtPoint({point.x + offset.x, point.y + offset.y});
    if (!element) return;
    if (elementClickHandler_) {
        auto handler = elementClickHandler_;
        if (handler(*this, element)) return;
    }
    if (engine_ && !engine_->click(element)) return;
    struct FollowingTap {
        bool& following;
        explicit FollowingTap(bool& flag) : following(flag) { following = true; }
        ~FollowingTap() { following = false; }
    } tap(followingUserTap_);
    activateElement(element);
}

}  // namespace ui
