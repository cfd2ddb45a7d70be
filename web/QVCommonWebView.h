#pragma once

#include "platform/ui/web/WebView.h"

#include <functional>
#include <memory>

// A web view whose height follows the height of its content; `loadFinshed` runs after every
// finished load, every change of the content height and a failed load (which also takes the
// view out of its superview), so that a table can use it as a footer of the right size. The
// owner starts loading with the web view's own load request.
class QVCommonWebView : public ui::WebView, public ui::WebViewDelegate {
public:
    static std::shared_ptr<QVCommonWebView> create(const gfx::Rect& frame) { return make<QVCommonWebView>(frame); }
    std::string className() const override { return "QVCommonWebView"; }

    std::function<void()> loadFinshed;

    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest&,
                                                         ui::WebViewNavigationType) override {
        return true;
    }
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoadWithError(ui::WebView&, const fnd::Error&) override;

protected:
    friend class ui::View;
    QVCommonWebView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void contentHeightChanged(double height);
};
