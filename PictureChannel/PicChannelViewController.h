#pragma once

#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/web/WebViewProgress.h"
#include "ui/SettingBaseViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class GestureRecognizer;
class LongPressGestureRecognizer;
class View;
class WebView;
}  // namespace ui

// "Quorvex图片": the mobile picture host's own web site in a web view, with refresh (spinning
// while a page loads), forward and back buttons, a thin load-progress line, and a long press
// on a picture that offers to save it to the user's pictures (as outside content: the save
// reaches no address of this machine or a private network). Callers push it on a stack.
class PicChannelViewController : public SettingBaseViewController,
                                 public ui::WebViewDelegate,
                                 public ui::WebViewProgressDelegate,
                                 public ui::ActionSheetDelegate {
public:
    static constexpr const char* kTimeoutText = "加载失败 请求超时";
    static constexpr const char* kNotLoadedText = "图片未加载完成";
    // The end of the address of the site's picture that stands for one not loaded yet.
    static constexpr const char* kPlaceholderSuffix = "imageClick@2x.png";
    // Keep the page's own text selection and link menu from competing with the long press.
    static constexpr const char* kNoSelectScript = "document.documentElement.style.webkitUserSelect='none';";
    static constexpr const char* kNoCalloutScript = "document.documentElement.style.webkitTouchCallout='none';";

    std::string className() const override { return "PicChannelViewController"; }
    ~PicChannelViewController() override;

    void viewDidLoad() override;
    // Builds the bar, web view, gesture and progress line, then loads `url` (the site's root
    // when none).
    void loadRequestWithURL(const std::optional<std::string>& url);
    void refreshEvent();
    void gaForward();
    void goBack();
    void beginAnimation();
    void moveRefreshActivity();
    void longtapWebview(ui::GestureRecognizer& press);
    void openContextualMenuAt(gfx::Point point);
    void cancelDidPress() override;

    // The mobile picture host's base.
    static std::string siteRoot();

    using ui::WebViewDelegate::responds;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, const fnd::Error& error) override;
    void webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) override;
    using ui::ActionSheetDelegate::responds;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

    const std::shared_ptr<ui::WebView>& webView() const { return _webView; }
    const std::shared_ptr<ui::View>& progressBGView() const { return _progressBGView; }
    const std::string& webviewImageURL() const { return _webviewImageURL; }

    // Stored; nothing reads it.
    bool detatilPic = false;

protected:
    PicChannelViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::WebView> _webView;
    std::shared_ptr<ui::View> _progressBGView;
    std::shared_ptr<ui::WebViewProgress> _progressProxy;
    std::shared_ptr<ui::LongPressGestureRecognizer> _longpressGesstureWebview;
    std::string _webviewImageURL;
};
