#pragma once

// The drawn page inside the web view's scroll view: as large as the laid-out document, it
// draws only the part its clip shows, and turns a finger's tap into a tap on the page.
#include "platform/ui/core/View.h"

#include <functional>
#include <optional>

namespace ui {

class HtmlPage;

class WebPageView : public View {
public:
    using TapHandler = std::function<void(gfx::Point)>;

    static std::shared_ptr<WebPageView> create(const gfx::Rect& frame = {}) { return make<WebPageView>(frame); }
    std::string className() const override { return "UIWebBrowserView"; }

    // The page drawn (owned by the web view); null draws nothing.
    void setPage(const HtmlPage* page) { page_ = page; setNeedsDisplay(); }
    // Receives taps in document points.
    void setTapHandler(TapHandler handler) { onTap_ = std::move(handler); }

    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

protected:
    friend class View;
    WebPageView() = default;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

private:
    const HtmlPage* page_ = nullptr;
    TapHandler onTap_;
    std::optional<gfx::Point> touchStart_;
};

}  // namespace ui
