/*
 * Answers what a page's script engine asks of its web view and carries out what it requests. The
 * view is held weakly, so questions get default answers once it is gone. Navigations, clicks and
 * history steps are posted to the main loop; navigations and clicks also carry the serial of the
 * page that asked and are dropped if the serial has changed by then. Script sources are read from
 * the page's own folder or downloaded, with redirects going through the same check as the first
 * address. The result arrives through a callback, which gets nothing on failure.
 */
#include "platform/ui/web/WebViewPageScriptHost.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/FileAddress.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/net/LocalHosts.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlResponse.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/net/UrlTask.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {

namespace {

// The first request counts as 0, so eight redirects are followed, nine requests in all; a ninth
// redirect is answered as a failure.
constexpr int kMaximumScriptRedirects = 8;

// Outside content (a page of the web, or one showing what strangers wrote) reaches no host of
// this machine (the app's own servers live there) or a private network.
bool mayDownload(bool outsideContent, const fnd::Url& url) {
    // What isHttp() does not accept is refused, so a redirect to a `file:` address ends the
    // download.
    if (!url.isHttp()) return false;
    if (outsideContent && fnd::isLocalNetworkHost(url.host())) {
        fnd::log("web view: this page may not load from this machine or a private network: " + url.absoluteString());
        return false;
    }
    return true;
}

void logTooLarge(const fnd::Url& url) {
    fnd::log("web view: a script too large for the page is not run: " + url.absoluteString().substr(0, 200));
}

// Downloads a script's source; redirects come back here so each step is checked as the first.
void downloadScript(const fnd::Url& url, bool outsideContent, const std::string& userAgent, int redirects,
                    ui::script::ScriptHost::Loaded done) {
    if (!mayDownload(outsideContent, url)) {
        // Answered on a later turn, so the callback does not run inside the call that asked.
        fnd::RunLoop::main().post([done] { done(std::nullopt); });
        return;
    }
    fnd::UrlRequest request(url);
    request.setValue(userAgent, "User-Agent");
    // The session must hand redirects back rather than follow them, or the later addresses would
    // skip mayDownload().
    request.followRedirects = false;
    // The written host was checked above; this carries the rule on to where the connection goes,
    // as when a name resolves to a private address.
    request.allowsLocalNetwork = !outsideContent;
    auto task = fnd::UrlSession::dataTask(
        request, [url, outsideContent, userAgent, redirects, done](const fnd::UrlResponse& response, const std::string& data,
                                                         const std::optional<fnd::Error>& error) {
            const int status = response.statusCode;
            if (!error && status >= 300 && status <= 399 && redirects < kMaximumScriptRedirects) {
                const auto location = response.valueForHeader("Location");
                // A relative Location is resolved against the address that sent it. Without a
                // usable one, the 3xx status falls through and counts as a failure below.
                const auto next = location ? fnd::Url::resolve(*location, url) : std::nullopt;
                if (next) return downloadScript(*next, outsideContent, userAgent, redirects + 1, done);
            }
            if (error && error->code == fnd::kUrlErrorDataLengthExceedsMaximum) logTooLarge(url);
            // Status 0 without an error counts as success, like 200 to 299. An empty body is then
            // still an answer, not a failure.
            const bool ok = !error && (status == 0 || (status >= 200 && status < 300));
            done(ok ? std::optional<std::string>(data) : std::nullopt);
        });
    // A source that says or turns out to be too large is not downloaded to its end.
    task->setMaximumBodyBytes(script::ScriptHost::kMaximumScriptBytes);
    task->resume();
}

}  // namespace

std::string WebView::PageScriptHost::userAgent() const {
    const auto view = view_.lock();
    return view ? view->userAgent() : WebView::baseUserAgent();
}

gfx::Point WebView::PageScriptHost::scrollOffset() const {
    const auto view = view_.lock();
    if (!view) return {};
    const gfx::Point offset = view->scroll_->contentOffset();
    // Scripts see no negative offset: -30, as in a bounce past the top, becomes 0.
    return {std::max(0.0, offset.x), std::max(0.0, offset.y)};
}

gfx::Size WebView::PageScriptHost::viewportSize() const {
    const auto view = view_.lock();
    return view ? view->bounds().size : gfx::Size{};
}

void WebView::PageScriptHost::navigate(const std::string& address, WebViewNavigationType type, bool mainFrame) {
    const auto asking = view_.lock();
    // Taken now and compared when the task runs. The 0 for a missing view is never compared, since
    // the task stops at the missing view first.
    const std::uint64_t page = asking ? asking->pageSerial_ : 0;
    fnd::RunLoop::main().post([weak = view_, address, type, mainFrame, page] {
        const auto view = weak.lock();
        const auto url = fnd::Url::parse(address);
        // The page that asked may be gone: what it asked for goes with it.
        if (!view || !url || view->pageSerial_ != page) return;
        if (!mainFrame) {
            // navigateFrame() asks the delegate and serves bridge schemes, but loads nothing into
            // the view.
            view->navigateFrame(fnd::UrlRequest(*url));
        } else if (type == WebViewNavigationType::LinkClicked) {
            // The delegate is told LinkClicked on this path and Other on the script path below.
            view->clickLink(address);
        } else {
            view->navigateFromScript(address);
        }
    });
}

void WebView::PageScriptHost::activate(const std::shared_ptr<litehtml::element>& element) {
    const auto asking = view_.lock();
    const std::uint64_t page = asking ? asking->pageSerial_ : 0;
    // The task shares ownership of the element, so a script that removes it before the click runs
    // does not destroy it.
    fnd::RunLoop::main().post([weak = view_, element, page] {
        const auto view = weak.lock();
        if (view && view->pageSerial_ == page) view->activateElement(element);
    });
}

void WebView::PageScriptHost::historyGo(int steps) {
    fnd::RunLoop::main().post([weak = view_, steps] {
        const auto view = weak.lock();
        if (!view) return;
        // 0 reloads and enters neither loop; -2 goes back twice and 2 goes forward twice.
        if (steps == 0) view->reload();
        for (int i = 0; i > steps; --i) view->goBack();
        for (int i = 0; i < steps; ++i) view->goForward();
    });
}

void WebView::PageScriptHost::load(const std::string& address, const fnd::Url& page, Loaded done) {
    const auto view = view_.lock();
    const auto url = fnd::Url::parse(address);
    if (!view || !url) {
        fnd::RunLoop::main().post([done] { done(std::nullopt); });
        return;
    }
    if (url->scheme() == "file") {
        // Only a page of the app's own files reads its own folder's files, read in place; the
        // answer comes on the next turn, as a download's would.
        const auto folder = page.scheme() == "file" ? fnd::folderOfFileAddress(page) : std::nullopt;
        // A page that is not a `file:` page has no folder, so it gets no path and the answer is
        // empty.
        const auto path = folder ? fnd::regularFileInFolder(*url, *folder) : std::nullopt;
        if (!path) fnd::log("web view: this page may not read " + address);
        const auto size = path ? fnd::FileSystem::fileSize(*path) : std::nullopt;
        if (size && *size > script::ScriptHost::kMaximumScriptBytes) logTooLarge(*url);
        // The size is checked before reading, so a file that is too large is not brought into
        // memory; one of exactly the maximum size is read.
        const auto bytes = size && *size <= script::ScriptHost::kMaximumScriptBytes ? fnd::FileSystem::readFile(*path) : std::nullopt;
        std::optional<std::string> body;
        if (bytes) body = std::string(bytes->begin(), bytes->end());
        fnd::RunLoop::main().post([done, body] { done(body); });
        return;
    }
    // Either condition makes the content outside content. The result is fixed here and passed
    // along through the redirects.
    const bool outsideContent = view->outsideContent_ || fnd::isRemoteWebAddress(page);
    downloadScript(*url, outsideContent, view->userAgent(), 0, std::move(done));
}

void WebView::PageScriptHost::setVideoPaused(bool paused) {
    if (const auto view = view_.lock()) view->pageVideoPaused_ = paused;
}

}  // namespace ui
