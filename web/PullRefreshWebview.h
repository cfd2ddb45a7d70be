/*
 * Declares a refreshable web view and the interface through which its owner follows loads and
 * rules on link clicks. The view implements the web, scroll and header delegate roles itself, so
 * an owner sets pullDelegate or the state block and leaves the inherited delegates alone. Both
 * receivers are optional and get the same state numbers.
 */
#pragma once

#include "platform/foundation/date/Date.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"
#include "platform/ui/web/WebView.h"
#include "ui/EGORefreshTableHeaderView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Declared ahead because the delegate interface takes the view by reference.
class PullRefreshWebview;

// Receives the load states (0 started, 1 finished, 2 failed or nothing to load) and decides
// on link clicks.
class PullWebviewDelegate {
public:
    enum class Op { PullWebviewStateAndWebview, ShouldStartLoadWithRequestNavigationType };
    virtual ~PullWebviewDelegate() = default;
    // Receivers are asked before each call. Both methods must be implemented, but returning false
    // here for an Op skips its call; for link clicks, the link is then followed.
    virtual bool responds(Op) const { return true; }
    virtual void pullWebviewState(long state, PullRefreshWebview& webview) = 0;
    virtual bool shouldStartLoadWithRequest(const fnd::UrlRequest& request, ui::WebViewNavigationType type) = 0;
};

// A web view with the pull-to-refresh header above its content, a last-refreshed time, load
// states reported to a block and a delegate, and night styling after each load. Its address is
// always loaded past the local cache, with a 10 s time-out.
class PullRefreshWebview : public ui::WebView,
                           public ui::WebViewDelegate,
                           public ui::ScrollViewDelegate,
                           public EGORefreshTableHeaderDelegate {
public:
    // The values reach the block and the delegate as plain long numbers, so changing them changes
    // what receivers get.
    enum State : long { kStarted = 0, kFinished = 1, kFailed = 2 };
    static constexpr double kLoadTimeout = 10;

    // Builds the view without loading / and loads the address.
    static std::shared_ptr<PullRefreshWebview> create(const gfx::Rect& frame);
    static std::shared_ptr<PullRefreshWebview> create(const gfx::Rect& frame, const std::string& urlString);
    ~PullRefreshWebview() override;
    std::string className() const override { return "PullRefreshWebview"; }

    void loadPullwebWithURL(const std::string& urlString);
    void reloadData();
    void loadPage();
    void setRefreshTime(std::optional<fnd::Date> date);
    const std::optional<fnd::Date>& refreshTime() const { return refreshTime_; }
    const std::optional<std::string>& getRequestURL() const { return webURL_; }
    void resetRefreshScrollView();

    // True once loadPage has issued a request, even if the load later fails; owners may also set
    // it themselves.
    bool webLoaded() const { return webLoaded_; }
    void setWebLoaded(bool loaded) { webLoaded_ = loaded; }
    // True from the start of a web load until it finishes or fails.
    bool reloading() const { return reloading_; }
    // Null when no delegate was set or when it has been destroyed.
    std::shared_ptr<PullWebviewDelegate> pullDelegate() const { return pullDelegate_.lock(); }
    void setPullDelegate(std::weak_ptr<PullWebviewDelegate> delegate) { pullDelegate_ = std::move(delegate); }
    void setWebViewLoadState(std::function<void(long)> block) { webViewLoadState_ = std::move(block); }
    const std::shared_ptr<EGORefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }

    // Header answers.
    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView&) override;
    bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView&) const { return reloading_; }
    // Empty until a load has ended or setRefreshTime has supplied a date.
    std::optional<fnd::Date> egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView&) override {
        return refreshTime_;
    }

    // Web view events.
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType type) override;
    void webViewDidStartLoad(ui::WebView&) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) override;

    // Scroll events.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

protected:
    // Gives ui::View access to the protected constructor and initWithFrame; other code builds the
    // view through create.
    friend class ui::View;
    PullRefreshWebview() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void reportState(long state);
    void endLoading();

    // Created in initWithFrame; the scroll and refresh methods use it without a null check.
    std::shared_ptr<EGORefreshTableHeaderView> refreshHeaderView_;
    bool reloading_ = false;
    // Empty until an address is given, in which case loadPage reports kFailed.
    std::optional<std::string> webURL_;
    std::optional<fnd::Date> refreshTime_;
    bool webLoaded_ = false;
    std::weak_ptr<PullWebviewDelegate> pullDelegate_;
    // Owned by the view, so a block that captures this view by shared pointer would keep it alive;
    // capture it weakly.
    std::function<void(long)> webViewLoadState_;
};
