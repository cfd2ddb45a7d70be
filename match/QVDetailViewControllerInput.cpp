// Writing comments on the inside page: the comment input bar and the table above it.
#include "match/QVDetailViewController.h"

#include "comments/InputTextView.h"
#include "platform/foundation/text/StringFunctions.h"

namespace {

constexpr double kDetailInputBarHeight = InputTextView::kBarHeight;
// Room the barrage strip takes over the bottom of the table.
constexpr double kDetailBarrageInset = 110;

}  // namespace

void QVDetailViewController::creatInputCommentBox() {
    // The comment input box under the pages; built with comment writing.
}

void QVDetailViewController::adjustInputTextVFrameWithPullView(const std::shared_ptr<ui::TableView>& /*table*/) {
    // Works on the current table whichever table is passed.
    const auto table = pullV;
    if (table) table->setContentInset({0, 0, 0, 0});
    if (!inputBox) return;
    const gfx::Size size = view()->bounds().size;
    const double barTop = size.height - kDetailInputBarHeight;
    const double tabBarFullBottom = switchBtn ? switchBtn->frame().origin.y + switchBtn->frame().size.height : 0;
    const double tabBarBottom = isNewInsidePages() ? 0 : tabBarFullBottom;
    const auto setTableHeight = [&table](double height) {
        if (!table) return;
        const gfx::Rect frame = table->frame();
        table->setFrame({frame.origin.x, frame.origin.y, frame.size.width, height});
    };
    const auto slideBar = [this](double duration, const gfx::Rect& to) {
        const std::weak_ptr<InputTextView> weakBar = inputBox;
        ui::View::animateWithDuration(duration, [weakBar, to] {
            if (const auto box = weakBar.lock()) box->setFrame(to);
        });
    };

    if (barrageOnScreen()) {
        // The strip takes the bottom: the bar goes below and stops following the keyboard.
        inputBox->removeNotifition();
        const gfx::Rect bar = inputBox->frame();
        if (bar.origin.y == barTop) slideBar(0.3, {bar.origin.x, bar.origin.y + kDetailInputBarHeight, bar.size.width, bar.size.height});
        setTableHeight(size.height - tabBarFullBottom);
        if (table) table->setContentInset({0, 0, kDetailBarrageInset, 0});
        inputBox->setHidden(true);
        return;
    }
    const std::string title = switchBtn ? switchBtn->currentTitle() : std::string();
    const bool takesInput = fnd::contains(title, "新闻") || fnd::contains(title, "视频") || fnd::contains(title, "录像") ||
                            fnd::contains(title, "评论");
    if (takesInput) {
        inputBox->addNotifition();
        inputBox->setHidden(false);
        const gfx::Rect bar = inputBox->frame();
        if (bar.origin.y != barTop) slideBar(0.1, {bar.origin.x, barTop, bar.size.width, kDetailInputBarHeight});
        setTableHeight(size.height - kDetailInputBarHeight - tabBarBottom);
        return;
    }
    inputBox->setHidden(true);
    setTableHeight(size.height - tabBarBottom);
}

void QVDetailViewController::writeAction() {
    // The barrage band's write button: shows the input bar and starts editing; built with the
    // writing of comments.
}
