#pragma once

// ui::WebView: the stand-in for the platform's web view. It loads pages through fnd URL
// loading (so the interception registry applies), lays them out and draws them (HtmlPage), and
// keeps what callers observe:
// - Every navigation (loadRequest, loadHTMLString, loadData, a followed link, a submitted form,
//   goBack/goForward, reload) asks the delegate's shouldStartLoadWithRequest with its
//   navigation type first. Navigations to a bridge scheme (addBridgeScheme) then go to the
//   bridge handler and load nothing.
// - A load sends didStartLoad, then didFinishLoad (any HTTP status) or didFailLoadWithError
//   (transport errors: -1001 timed out, -1003, -1009...; -1103 for a page whose body passes
//   maximumPageBytes, announced or not, which is not read to its end; -999 when a new navigation
//   or stopLoading cuts it short). Pages given as text finish on the next turn of the main loop.
// - History for goBack / goForward; the progress estimate (0.1 at the start, 0.5 when the
//   response arrives, 1 when finished) with a handler.
// - The page's scripts run in an embedded engine (script/ScriptEngine.h) once the page is
//   shown: its <script> elements in order (a script's source is loaded first), then
//   DOMContentLoaded and load; didFinishLoad follows. A change a script makes lays the page
//   out again and redraws it. Script evaluation (stringByEvaluatingJavaScriptFromString) asks
//   the script handler first; what it leaves unanswered (none) the engine answers, with the
//   result as text. Every evaluated script is kept for the current page (injectedScripts()).
//   Navigations of scripts take the usual path: window.location (Other), an iframe's src
//   (Other; asks the delegate and the bridges, loads nothing), a link's click() (LinkClicked).
// - The user agent: the "UserAgent" registered in the user defaults replaces the base one, as
//   on the platform; requests carry it.
// - The page is laid out at the web view's width. The inner scroll view's content size is the
//   laid-out document's size (at least the bounds' size), set when a page finishes and again
//   whenever the page lays itself out anew (a picture arrived, the document changed, the width
//   changed); content size observers run on every change and after every new frame size, as
//   the platform sets the size again then. The scroll view scrolls the drawn
//   page and only its visible part is painted.
// - A tap on the page asks the element click handler first (with the element under the
//   finger), then the page's click handlers; unless one of them takes the click, a tap inside a
//   link follows it (LinkClicked) and a tap on a submit button submits its form (FormSubmitted).
// - A `file:` address is shown only when the app asks for it (loadRequest, loadHTMLString,
//   loadData) or a page of the app's own files leads there; links, forms, scripts and
//   redirects of a web page never reach one. A `file:` page reads pictures and scripts of its
//   own folder only (decided on the decoded path, dot segments removed, links followed). A page
//   of a web host loads nothing from loopback hosts, and its links, forms, scripts, frames and
//   redirects lead to none; what it loads and leads to is judged where each connection goes as
//   well (a name that resolves to this machine or a private network reaches nothing there).
//   These decisions look at the address of the page that asks, never at a load under way.
// - A web view that shows outside content (setShowsOutsideContent: a post, a news body) reaches
//   no host of this machine or a private network with anything it loads or navigates to:
//   pages, redirects, pictures, backgrounds, scripts, frames, links and forms; judged on the
//   address and on where each connection goes.
#include "platform/foundation/Error.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/ui/core/View.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/WebViewDelegate.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class Clock;
struct UrlResponse;
class UrlTask;
}  // namespace fnd

namespace ui {

class ScrollView;
class WebPageView;
namespace script {
class ScriptEngine;
}  // namespace script

class WebView : public View {
public:
    using ScriptHandler = std::function<std::optional<std::string>(WebView&, const std::string& script)>;
    using BridgeHandler = std::function<void(WebView&, const fnd::UrlRequest&)>;
    using ContentSizeObserver = std::function<void(gfx::Size)>;
    // Asked first about a click on a page element; true when it took the click (no default action).
    using ElementClickHandler = std::function<bool(WebView&, const HtmlPage::ElementPtr&)>;
    // A line of page text shown, in the web view's bounds coordinates.
    using TextRun = HtmlPage::TextRun;

    static std::shared_ptr<WebView> create(const gfx::Rect& frame = {}) { return make<WebView>(frame); }
    ~WebView() override;
    std::string className() const override { return "UIWebView"; }

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ScrollView>& scrollView() const { return scroll_; }

    // ---- Loading ----
    void loadRequest(const fnd::UrlRequest& request);
    void loadHTMLString(const std::string& html, const std::optional<fnd::Url>& baseURL);
    void loadData(const std::string& data, const std::string& mimeType, const std::string& encoding,
                  const std::optional<fnd::Url>& baseURL);
    void reload();
    void stopLoading();
    bool goBack();
    bool goForward();
    bool canGoBack() const { return historyIndex_ > 0; }
    bool canGoForward() const { return historyIndex_ + 1 < static_cast<long>(history_.size()); }
    bool isLoading() const { return loading_; }
    // The request of the page shown (or being loaded).
    const std::optional<fnd::UrlRequest>& request() const { return request_; }
    // The text of the page shown.
    const std::string& pageContent() const { return content_; }
    int lastStatusCode() const { return statusCode_; }
    double estimatedProgress() const { return progress_; }
    void setProgressHandler(std::function<void(double)> handler) { onProgress_ = std::move(handler); }
    static constexpr std::size_t kMaximumPageBytes = 32u << 20;
    std::size_t maximumPageBytes() const { return maximumPageBytes_; }
    void setMaximumPageBytes(std::size_t bytes) { maximumPageBytes_ = bytes; }

    // ---- Page interaction (what a user's tap or the page does) ----
    // Follows a link, resolved against the page's URL: a link-clicked navigation.
    bool clickLink(const std::string& href);
    // Submits a form (fields form-encoded: in the query for GET, the body for POST).
    bool submitForm(const std::string& action, const std::string& method,
                    const std::vector<std::pair<std::string, std::string>>& fields);
    // A navigation started by the page's script (type other), e.g. a bridge call.
    bool navigateFromScript(const std::string& href);
    // A tap at `point` (in the web view's bounds coordinates) on the shown page.
    void tapPageAt(gfx::Point point);
    // The default action of a click on `element`: follows its link or submits its form; false
    // when it has none.
    bool activateElement(const HtmlPage::ElementPtr& element);
    // True while the default action of a user's tap on the page runs (tapPageAt): a navigation
    // asked now was the user's, not a script's, a frame's or the app's. A page's script that
    // clicks or navigates does so on a later turn of the main loop, outside the tap.
    bool isFollowingUserTap() const { return followingUserTap_; }
    void setElementClickHandler(ElementClickHandler handler) { elementClickHandler_ = std::move(handler); }

    // ---- The page ----
    // The page shown (null before the first page finished); it lives until the next page commits.
    HtmlPage* page() const { return page_.get(); }
    // The text drawn in the visible part of the page, in the web view's bounds coordinates.
    std::vector<TextRun> visibleTextRuns() const;

    // ---- Scripts ----
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    void setScriptHandler(ScriptHandler handler) { scriptHandler_ = std::move(handler); }
    const std::vector<std::string>& injectedScripts() const { return scripts_; }
    // True while the page's video stands paused by a script (video.pause(); play() resumes).
    bool pageVideoPaused() const { return pageVideoPaused_; }
    void addBridgeScheme(const std::string& scheme, BridgeHandler handler);
    // The clock the pages' scripts are timed by and read as their Date, from the next page on
    // (the system's when none is set): tests give one that moves as they say.
    void setScriptClock(std::shared_ptr<const fnd::Clock> clock) { scriptClock_ = std::move(clock); }

    // ---- User agent ----
    std::string userAgent() const;
    static const std::string& baseUserAgent();

    // ---- Settings ----
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }
    bool allowsInlineMediaPlayback() const { return inlineMedia_; }
    void setAllowsInlineMediaPlayback(bool on) { inlineMedia_ = on; }
    bool mediaPlaybackRequiresUserAction() const { return mediaNeedsAction_; }
    void setMediaPlaybackRequiresUserAction(bool on) { mediaNeedsAction_ = on; }
    // What it shows comes from strangers: see above. Applies to loads started after the call.
    bool showsOutsideContent() const { return outsideContent_; }
    void setShowsOutsideContent(bool on) { outsideContent_ = on; }

    // ---- Content size ----
    // Calls `observer` (while `owner` lives) after every change of the scroll view's content size.
    void addContentSizeObserver(std::weak_ptr<const void> owner, ContentSizeObserver observer);
    // Removes the observers `owner` added.
    void removeContentSizeObserver(const void* owner);
    std::size_t contentSizeObserverCount() const { return observers_.size(); }

    void layoutSubviews() override;

protected:
    friend class View;
    WebView();
    void initWithFrame(const gfx::Rect& frame) override;

private:
    struct Observer {
        std::weak_ptr<const void> owner;
        ContentSizeObserver observer;
    };
    bool navigate(const fnd::UrlRequest& request, WebViewNavigationType type, long historyTarget,
                  std::optional<std::string> text);
    void startLoad(const fnd::UrlRequest& request, WebViewNavigationType type, long historyTarget,
                   std::optional<std::string> text);
    void sendLoad(const fnd::UrlRequest& request, WebViewNavigationType type, long historyTarget,
                  std::uint64_t generation, int redirects);
    // A 3xx answer with a Location: asks the delegate and goes on there; true when handled.
    bool followRedirect(const fnd::UrlRequest& request, const fnd::UrlResponse& response, WebViewNavigationType type,
                        long historyTarget, std::uint64_t generation, int redirects);
    void commit(const fnd::UrlRequest& request, WebViewNavigationType type, long historyTarget, const std::string& body,
                int status);
    void fail(const fnd::Error& error);
    void cancelCurrent(bool notify);
    void setProgress(double progress);
    void contentSizeChanged(gfx::Size size);
    // Shows the page and runs its scripts; `finished` runs once they ran.
    void showPage(const fnd::UrlRequest& request, const std::string& body, std::function<void()> finished);
    // The scroll view moved: elements of fixed position go with the viewport.
    void pageScrolled();
    // A blank page for scripts evaluated before any page was shown.
    void showBlankPageIfNone();
    // Lays the page out at the view's width. `layoutPass` is true when the view's own layout pass
    // asks: its frame was set, perhaps several times since the last pass.
    void layOutPage(bool layoutPass = false);
    // Whether a navigation of `type` may go to `url` (file: addresses only when the app asks).
    bool mayNavigateTo(const fnd::Url& url, WebViewNavigationType type) const;
    bool shownPageIsLocalFile() const;
    // Whether the page shown (or this view's outside content) may not lead to `url`'s host.
    bool isClosedToHost(const fnd::Url& url) const;
    // Whether a redirect of the load of `from` may not go on to `to`.
    bool isClosedRedirect(const fnd::Url& from, const fnd::Url& to) const;
    // A navigation of a page's frame (an iframe's src): asks the delegate, reaches the bridges, loads nothing.
    void navigateFrame(const fnd::UrlRequest& request);

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<ScrollView> scroll_;
    std::shared_ptr<WebPageView> pageView_;
    std::unique_ptr<HtmlPage> page_;
    // Counts the pages shown: what a page asked for on a later turn is dropped once it is gone.
    std::uint64_t pageSerial_ = 0;
    class PageScriptHost;
    std::unique_ptr<PageScriptHost> scriptHost_;
    // Declared after the page: it works on the page, so it goes first.
    std::unique_ptr<script::ScriptEngine> engine_;
    std::shared_ptr<const fnd::Clock> scriptClock_;
    gfx::Size laidOutBounds_;
    ElementClickHandler elementClickHandler_;
    std::shared_ptr<fnd::UrlTask> task_;
    std::size_t maximumPageBytes_ = kMaximumPageBytes;
    std::uint64_t generation_ = 0;
    std::optional<fnd::UrlRequest> request_;
    std::vector<fnd::UrlRequest> history_;
    long historyIndex_ = -1;
    std::string content_;
    int statusCode_ = 0;
    bool loading_ = false;
    double progress_ = 0;
    std::function<void(double)> onProgress_;
    ScriptHandler scriptHandler_;
    std::vector<std::string> scripts_;
    bool pageVideoPaused_ = false;
    bool followingUserTap_ = false;
    std::map<std::string, BridgeHandler> bridges_;
    std::vector<Observer> observers_;
    bool scalesPageToFit_ = false;
    bool inlineMedia_ = false;
    bool mediaNeedsAction_ = true;
    bool outsideContent_ = false;
};

}  // namespace ui
