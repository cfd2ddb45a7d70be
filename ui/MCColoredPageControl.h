#pragma once

#include "platform/ui/core/View.h"
#include "ui/ColoredPageControlDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>

// A row of page dots drawn by the control itself: circles (dotType 0) or squares (1) of
// `dotWidth`, `dotSpacing` apart, centred in the bounds; the current dot (and with
// showProgress every dot before it) in `currentPageDotColor`, the rest in
// `otherPageDotColor`; an optional shadow under the dots. A tap on a dot selects its page and
// tells the delegate. The background is clear.
class MCColoredPageControl : public ui::View {
public:
    static std::shared_ptr<MCColoredPageControl> create(const gfx::Rect& frame = {}) {
        return make<MCColoredPageControl>(frame);
    }
    std::string className() const override { return "MCColoredPageControl"; }

    long currentPage() const { return currentPage_; }
    // Clamped to 0 ... numberOfPages - 1 (-1 without pages); redraws.
    void setCurrentPage(long page);
    long numberOfPages() const { return numberOfPages_; }
    // Stores max(pages, 0), clamps the current page to the new range and redraws.
    void setNumberOfPages(long pages);

    // Width of the dot row: n dots and the gaps between them.
    double rowWidth() const;
    // Where dot `index` is drawn, in the control's bounds coordinates.
    gfx::Rect dotRect(long index) const;
    // The colour dot `index` takes.
    const gfx::Color& dotColor(long index) const;

    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    bool touchEnabled = true;
    bool showProgress = false;
    // 0 circular dots, 1 square dots, anything else draws no dots.
    std::int32_t dotType = 0;
    std::weak_ptr<ColoredPageControlDelegate> delegate;
    gfx::Color currentPageDotColor = gfx::Color::black();
    gfx::Color otherPageDotColor = gfx::Color::gray();
    double dotWidth = 7;
    double dotSpacing = 7;
    // The layer's defaults: no opacity, blur 3, offset (0, -3). No shadow without a colour.
    double dotShadowAlpha = 0;
    double dotShadowRadius = 3;
    std::optional<gfx::Color> dotShadowColor;
    gfx::Size dotShadowOffset{0, -3};

protected:
    friend class ui::View;
    MCColoredPageControl() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    // The page under `point` (bounds coordinates), or none outside the dot row.
    std::optional<long> pageAtPoint(gfx::Point point) const;

    long currentPage_ = 0;
    long numberOfPages_ = 0;
};
