#pragma once

#include "platform/ui/controls/Control.h"

#include <optional>

namespace ui {

// A row of dots, one per page, the current one highlighted. Lifting a finger in the left half
// of the control goes one page back, in the right half one page on (within the pages); a
// change sends ValueChanged. With defersCurrentPageDisplay the dots show the new page only
// after updateCurrentPageDisplay(). With hidesForSinglePage nothing is drawn for one page.
class PageControl : public Control {
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 9;
    static constexpr double kHeight = 37;

    static std::shared_ptr<PageControl> create(const gfx::Rect& frame = {}) { return make<PageControl>(frame); }

    std::string className() const override { return "UIPageControl"; }

    long numberOfPages() const { return pages_; }
    void setNumberOfPages(long pages);
    long currentPage() const { return current_; }
    // Clamped to the pages.
    void setCurrentPage(long page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool on);
    bool defersCurrentPageDisplay() const { return defers_; }
    void setDefersCurrentPageDisplay(bool on) { defers_ = on; }
    void updateCurrentPageDisplay();
    // The page the dots show.
    long displayedPage() const { return displayed_; }

    // Dots white at 20 % and the current one white, unless given.
    const std::optional<gfx::Color>& pageIndicatorTintColor() const { return dotTint_; }
    void setPageIndicatorTintColor(std::optional<gfx::Color> color);
    const std::optional<gfx::Color>& currentPageIndicatorTintColor() const { return currentDotTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<gfx::Color> color);

    // The smallest size that shows `pages` dots.
    gfx::Size sizeForNumberOfPages(long pages) const;
    gfx::Size sizeThatFits(gfx::Size) const override { return sizeForNumberOfPages(pages_); }
    gfx::Size intrinsicContentSize() const override { return sizeForNumberOfPages(pages_); }
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

    void endTrackingWithTouch(Touch* touch, const Event* event) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    friend class View;
    PageControl() = default;

private:
    long pages_ = 0;
    long current_ = 0;
    long displayed_ = 0;
    bool hidesForSinglePage_ = false;
    bool defers_ = false;
    std::optional<gfx::Color> dotTint_;
    std::optional<gfx::Color> currentDotTint_;
};

}  // namespace ui
