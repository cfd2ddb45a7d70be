/*
 * Connects a page's script engine to its web view: it reports the user agent, scroll offset and
 * size, and passes on navigations, clicks, history steps and script loads. The view is held weakly
 * and looked up anew in each call and each posted task, so a request that outlives it does nothing
 * or fails. Loads are checked against the address of the view's current request, then read from
 * disk or downloaded, and answered through a callback.
 */
#include "platform/ui/web/WebViewScriptHost.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/net/UrlTask.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {

namespace {

// Only a page of the app's own files reads `file:` addresses, and only inside its folder.
bool pageMayRead(const std::optional<fnd::UrlRequest>& page, const fnd::Url& url) {
    // Addresses other than `file:` pass only if they are HTTP.
    if (url.scheme() != "file") return url.isHttp();
    if (!page || page->url.scheme() != "file") return false;
    const std::string& path = page->url.path();
    // The closing slash stays in the folder: for /app/www/index.html it is /app/www/, so
    // /app/www/js/a.js matches and /app/www2/a.js does not.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    return url.path().rfind(folder, 0) == 0 && url.path().find("/../") == std::string::npos;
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
    // A negative offset, such as -30 in a bounce past the top, is reported as 0.
    return {std::max(0.0, offset.x), std::max(0.0, offset.y)};
}

gfx::Size WebView::PageScriptHost::viewportSize() const {
    const auto view = view_.lock();
    return view ? view->bounds().size : gfx::Size{};
}

void WebView::PageScriptHost::navigate(const std::string& address, WebViewNavigationType type, bool mainFrame) {
    // The address is copied into the task, and the view is looked up again when the task runs, as
    // it may be gone by then.
    fnd::RunLoop::main().post([weak = view_, address, type, mainFrame] {
        const auto view = weak.lock();
        const auto url = fnd::Url::parse(address);
        if (!view || !url) return;
        if (!mainFrame) {
            // For a frame, only the delegate and the bridge schemes are consulted; the view's own
            // page stays.
            view->navigateFrame(fnd::UrlRequest(*url));
        } else if (type == WebViewNavigationType::LinkClicked) {
            view->clickLink(address);
        } else {
            // Reported to the delegate as Other, where clickLink() reports LinkClicked.
            view->navigateFromScript(address);
        }
    });
}

void WebView::PageScriptHost::activate(const std::shared_ptr<litehtml::element>& element) {
    fnd::RunLoop::main().post([weak = view_, element] {
        if (const auto view = weak.lock()) view->activateElement(element);
    });
}

void WebView::PageScriptHost::historyGo(int steps) {
    fnd::RunLoop::main().post([weak = view_, steps] {
        const auto view = weak.lock();
        if (!view) return;
        // 0 reloads and skips both loops; -2 goes back twice and 2 goes forward twice.
        if (steps == 0) view->reload();
        for (int i = 0; i > steps; --i) view->goBack();
        for (int i = 0; i < steps; ++i) view->goForward();
    });
}

void WebView::PageScriptHost::load(const std::string& address, Loaded done) {
    const auto view = view_.lock();
    const auto url = fnd::Url::parse(address);
    if (!view || !url || !pageMayRead(view->request_, *url)) {
        if (url && url->scheme() == "file") fnd::log("web view: a page of the web may not read " + address);
        // Failures are also answered on a later turn, so the script engine never gets the callback
        // inside its own call to load().
        fnd::RunLoop::main().post([done] { done(std::nullopt); });
        return;
    }
    if (url->scheme() == "file") {
        // The app's own file, read in place; the answer comes on the next turn, as a download's would.
        const auto path = fnd::percentDecode(url->path());
        const auto bytes = path ? fnd::FileSystem::readFile(*path) : std::nullopt;
        std::optional<std::string> body;
        if (bytes) body = std::string(bytes->begin(), bytes->end());
        fnd::RunLoop::main().post([done, body] { done(body); });
        return;
    }
    fnd::UrlRequest request(*url);
    request.setValue(view->userAgent(), "User-Agent");
    auto task = fnd::UrlSession::dataTask(
        request, [done](const fnd::UrlResponse& response, const std::string& data, const std::optional<fnd::Error>& error) {
            // No error with status 0 counts as success, like 200 to 299; anything else gives the
            // script no source.
            const bool ok = !error && (response.statusCode == 0 || (response.statusCode >= 200 && response.statusCode < 300));
            done(ok ? std::optional<std::string>(data) : std::nullopt);
        });
    task->resume();
}

void WebView::PageScriptHost::setVideoPaused(bool paused) {
    if (const auto view = view_.lock()) view->pageVideoPaused_ = paused;
}

}  // namespace ui
