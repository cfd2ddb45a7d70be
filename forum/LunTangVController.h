#pragma once

#include "platform/ui/web/WebViewProgress.h"
#include "ui/BaseViewController.h"
#include "ui/ScreensByName.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class WebView;
}

// The forum as its own mobile web site ("论坛"), chosen by the configuration instead of the
// native board list. The start address carries the user's sport and team interests; a thin bar
// shows the load progress; "刷新" reloads; back steps back inside the site (the site's own back
// link first) until the site's forum home, where it leaves the page.
class LunTangVController : public BaseViewController,
                           public ui::WebViewDelegate,
                           public ui::WebViewProgressDelegate,
                           public ScreenParameters {
public:
    // The forum page's address: "url".
    void setScreenParameters(const fnd::Json& parameters) override;
    std::string className() const override { return "LunTangVController"; }
    ~LunTangVController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void actionBack();
    void webRefresh();

    // ui::WebViewDelegate (through the progress proxy).
    using ui::WebViewDelegate::responds;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, const fnd::Error& error) override;
    // ui::WebViewProgressDelegate.
    void webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) override;

    // The start address: set by the opener, then the full address with the interests.
    std::string url;
    // Shown inside the home page: the site's own back element stays.
    bool showBackButton = false;

    // The start address for a configured address: "_only_care" and "fav_list" joined with "&"
    // when the address already has a query.
    static std::string startAddress(const std::string& address);
    // The forum web site's own pages on its fixed host.
    static std::string siteRoot();

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::View>& progressView() const { return progressView_; }

protected:
    LunTangVController() = default;
    friend class ui::ViewController;

private:
    bool isForumHome(const std::string& address) const;
    void growProgress(double width, std::function<void()> done);

    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::View> progressView_;
    std::shared_ptr<ui::WebViewProgress> progressProxy_;
};
