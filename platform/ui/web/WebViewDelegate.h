#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/net/UrlRequest.h"

namespace ui {

class WebView;

enum class WebViewNavigationType { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, FormResubmitted = 4,
                                   Other = 5 };

// The web view's delegate (held weakly). responds() answers true by default.
class WebViewDelegate {
public:
    enum class Op {
        WebViewShouldStartLoadWithRequestNavigationType,
        WebViewDidStartLoad,
        WebViewDidFinishLoad,
        WebViewDidFailLoadWithError,
    };
    virtual ~WebViewDelegate() = default;
    virtual bool responds(Op) const { return true; }

    // Asked for every navigation; false stops it before anything loads.
    virtual bool webViewShouldStartLoadWithRequestNavigationType(WebView&, const fnd::UrlRequest&, WebViewNavigationType) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoadWithError(WebView&, const fnd::Error&) {}
};

}  // namespace ui
