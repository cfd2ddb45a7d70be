// Writing comments on the inside page: the comment input bar and the table above it.
#include "match/QVDetailViewController.h"

#include "platform/foundation/text/StringFunctions.h"

namespace {

constexpr double kDetailInputBarHeight = 44;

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
    const double tabBarBottom =
        switchBtn && !isNewInsidePages() ? switchBtn->frame().origin.y + switchBtn->frame().size.height : 0;
    const std::string title = switchBtn ? switchBtn->currentTitle() : std::string();
    const bool takesInput = fnd::contains(title, "新闻") || fnd::contains(title, "视频") || fnd::contains(title, "录像") ||
                            fnd::contains(title, "评论");
    if (takesInput) {
        inputBox->setHidden(false);
        const gfx::Rect bar = inputBox->frame();
        if (bar.origin.y != size.height - kDetailInputBarHeight) {
            const std::weak_ptr<ui::View> weakBar = inputBox;
            const gfx::Rect shown{bar.origin.x, size.height - kDetailInputBarHeight, bar.size.width, kDetailInputBarHeight};
            ui::View::animateWithDuration(0.1, [weakBar, shown] {
                if (const auto box = weakBar.lock()) box->setFrame(shown);
            });
        }
        if (table) {
            const gfx::Rect frame = table->frame();
            table->setFrame({frame.origin.x, frame.origin.y, frame.size.width, size.height - kDetailInputBarHeight - tabBarBottom});
        }
        return;
    }
    inputBox->setHidden(true);
    if (table) {
        const gfx::Rect frame = table->frame();
        table->setFrame({frame.origin.x, frame.origin.y, frame.size.width, size.height - tabBarBottom});
    }
}
