// Keep-in-view, snapping, widening and rotation of the channel bar's scrolling layout.
#include "ui/DWBtnSelectView.h"

#include <algorithm>
#include <cmath>

namespace {

// Bars whose titles hold the live channel skip their very first keep-in-view request.
constexpr const char* kLiveTitle = "直播";

}  // namespace

void DWBtnSelectView::setScrollVContentOffsetWithPosX(float x) {
    // The flag is used up only when the title is present. A bar that receives that title later
    // still skips one request then.
    if (isFirstJump && std::find(btnTitleArr.begin(), btnTitleArr.end(), kLiveTitle) != btnTitleArr.end()) {
        isFirstJump = false;
        return;
    }
    const double length = btnLength;
    const double posX = x;
    // Leaves leadCount() buttons visible to the left, limited to the scrollable range. With ten
    // buttons of 64 in a 320 wide phone row, x 256 gives 256 - 128 = 128, while the last button at
    // 576 gives 448, cut to 640 - 320 = 320.
    double target = std::max(posX - leadCount() * length, 0.0);
    const double visible = visibleWidth();
    const double content = scrollV ? scrollV->contentSize().width : 0;
    if (target > content - visible) target = content - visible;
    if (!scrollV || content <= visible || length <= 0) return;

    const double left = posX / length;
    const double right = (content - posX - length) / length;
    const double last = static_cast<double>(countsTitle()) - 1;
    if ((left > 0 && right > 0) || left >= last || right >= last) scrollV->setContentOffset({target, 0}, true);
}

void DWBtnSelectView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool /*decelerate*/) {
    const double length = btnLength;
    if (length <= 0) return;
    // Truncation goes to the boundary on the left: with length 64, an offset of 150 becomes 128.
    // An offset of -20, pulled past the start, becomes 0.
    const double snapped = length * std::trunc(scrollView.contentOffset().x / length);
    scrollView.setContentOffset({snapped, 0}, true);
}

void DWBtnSelectView::layout() {
    if (!scrollV || btnTitleArr.empty()) return;
    const double length = btnLength;
    double runningX = 0;
    for (long tag = 1; tag <= countsTitle(); ++tag) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(scrollV->viewWithTag(tag));
        if (!button) continue;
        const gfx::Rect old = button->frame();
        // btnLength is the minimum width. With length 64 and titles needing 50, 90 and 40, the
        // widths are 64, 90 and 64, at x 0, 64 and 154.
        const double width = std::max(length, button->sizeThatFits({}).width);
        button->setFrame({runningX, old.origin.y, width, old.height()});
        runningX += width;
    }
}

void DWBtnSelectView::didRototeToChangeScrollvContentSize() {
    const double width = frame().width();
    if (shouldShowMoreButton) {
        // The row is resized before the selected button's frame is read, since the flexible masks
        // can change the button along with the row.
        if (scrollV) {
            gfx::Rect rowFrame = scrollV->frame();
            rowFrame.size.width = width - kMoreButtonRoom;
            scrollV->setFrame(rowFrame);
        }
        btnLength = static_cast<float>((width - kMoreButtonRoom) / visibleCount());
    } else {
        btnLength = static_cast<float>(width / visibleCount());
    }
    const gfx::Rect selected = currentSelect ? currentSelect->frame() : gfx::Rect{};
    // One button's width stands for all of them, so the result fits a row of equal buttons: 10
    // titles at 80 give 800.
    if (scrollV) scrollV->setContentSize({selected.width() * static_cast<double>(countsTitle()), selected.height()});
    setScrollVContentOffsetWithPosX(static_cast<float>(selected.origin.x));
}
