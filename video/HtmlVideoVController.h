#pragma once

#include "platform/ui/web/WebViewDelegate.h"
#include "ui/BaseViewController.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class TapGestureRecognizer;
class View;
class WebView;
}  // namespace ui

// Plays a video address inside a web view, in a small generated HTML5 page around one video
// element, under the player's head bar (back, title, refresh) and a large play/pause button that
// drives the element by script.
class HtmlVideoVController : public BaseViewController, public ui::WebViewDelegate {
public:
    // The user-defaults integer set to 0 after every finished load.
    static constexpr const char* kCacheModelKey = "WebKitCacheModelPreferenceKey";
    static constexpr const char* kPauseScript = "document.documentElement.getElementsByTagName('video')[0].pause();";
    static constexpr const char* kPlayScript = "document.documentElement.getElementsByTagName('video')[0].play();";

    ~HtmlVideoVController() override;
    std::string className() const override { return "HtmlVideoVController"; }

    // Called before playVideoWithURLStr: no play/pause button is made.
    void donotShowPlayStopButton() { isHiddenBtn = true; }
    // Builds the page around the address (the live flag has no effect here).
    void playVideoWithURLStr(const std::string& url, const std::string& title, bool isLiveVideo);
    void webviewLoad();
    void refreshEvent();
    void finishEvent();
    void playVideoState(ui::Button& sender);
    void headToolHiddenState();
    void updateStatusBar();

    // The generated page for an address, which is escaped for the attribute it stands in.
    static std::string htmlForAddress(const std::string& url);

    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return hiddenBar; }
    bool shouldAutorotate() const override { return true; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMasks::Landscape;
    }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
        return ui::InterfaceOrientation::LandscapeRight;
    }

    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest&,
                                                         ui::WebViewNavigationType) override {
        return true;
    }
    void webViewDidFinishLoad(ui::WebView& webView) override;

    std::shared_ptr<ui::WebView> webVideo;
    std::string htmlStr;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture;
    std::shared_ptr<ui::View> headTitleV;
    std::shared_ptr<ui::Button> playButton;
    bool isHiddenBtn = false;
    bool hiddenBar = false;

protected:
    HtmlVideoVController() = default;
    friend class ui::ViewController;

private:
    void buildHeadBar(const std::string& title);
    void buildPlayButton();
};
