// Writing comments on the inside page: the comment input bar and the table above it.
#include "match/QVDetailViewController.h"

#include "comments/IFlyMSCManager.h"
#include "comments/InputTextView.h"
#include "comments/KRTInputTextView.h"
#include "net/QVAccount.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "ui/Tosat.h"

namespace {

constexpr double kDetailInputBarHeight = InputTextView::kBarHeight;
// Room the barrage strip takes over the bottom of the table.
constexpr double kDetailBarrageInset = 110;

}  // namespace

void QVDetailViewController::creatInputCommentBox() {
    if (disableComment()) return;
    const gfx::Size size = view()->bounds().size;
    const gfx::Rect frame{0, size.height - kDetailInputBarHeight, size.width, kDetailInputBarHeight};
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    std::shared_ptr<InputTextView> bar;
    if (isNewInsidePages()) {
        auto newer = KRTInputTextView::create(frame);
        const std::weak_ptr<ui::Button> weakSend = newer->sendButton;
        newer->sendButton->addTarget(weakSelf, [weakSelf, weakSend] {
            if (const auto self = weakSelf.lock()) self->btnSendCommentEvent(weakSend.lock());
        }, ui::ControlEvent::TouchUpInside);
        newer->moreButton->addTarget(weakSelf, [weakSelf] {
            if (const auto self = weakSelf.lock()) self->rightMenu();
        }, ui::ControlEvent::TouchUpInside);
        newer->setPublishClick([weakSelf] {
            if (const auto self = weakSelf.lock()) self->btnSendCommentEvent(nullptr);
        });
        bar = newer;
    } else {
        bar = InputTextView::create(frame);
        bar->voiceButton->addTarget(weakSelf, [weakSelf] {
            if (const auto self = weakSelf.lock()) self->iFlayMscEvent();
        }, ui::ControlEvent::TouchUpInside);
        const std::weak_ptr<ui::Button> weakPublish = bar->publishButton;
        bar->publishButton->addTarget(weakSelf, [weakSelf, weakPublish] {
            if (const auto self = weakSelf.lock()) self->btnSendCommentEvent(weakPublish.lock());
        }, ui::ControlEvent::TouchUpInside);
    }
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    const std::weak_ptr<InputTextView> weakBar = bar;
    bar->setEditState([weakSelf, weakBar](bool editing) {
        const auto self = weakSelf.lock();
        const auto box = weakBar.lock();
        if (!self || !box) return;
        if (editing) {
            IFlyMSCManager::sharedManager()->onCancel();
            return;
        }
        if (box->typedText().empty()) {
            box->placeHolderLabel->setText("说点什么吧");
            self->removePageMarks();
        }
        self->scrollEndUpdateTable();
    });
    bar->addNotifition();
    inputBox = bar;
    view()->addSubview(bar);
}

void QVDetailViewController::writeAction() {
    if (!inputBox) return;
    inputBox->setHidden(false);
    inputBox->editText();
}

void QVDetailViewController::iFlayMscEvent() {
    if (!inputBox) return;
    inputBox->textView->resignFirstResponder();
    kit::Analytics::shared().event("neiye_comment_yuyin");
    const auto speech = IFlyMSCManager::sharedManager();
    speech->setupRecognizerInMainView(view());
    speech->startListenning();
    speech->setResultWord(nullptr);
    const std::weak_ptr<InputTextView> weakBar = inputBox;
    speech->setResultWord([weakBar](const std::string& text) {
        fnd::log("voice input: " + text);
        if (text.empty()) Tosat::showToast("没有听到您得声音", 1.0f);
        const auto bar = weakBar.lock();
        if (!bar) return;
        bar->textView->setText(bar->typedText() + text);
        bar->textViewDidChange(*bar->textView);
    });
}

void QVDetailViewController::btnInputCommentEvent(const std::shared_ptr<ui::Button>& /*sender*/) {
    beginToInitCommentView();
}

void QVDetailViewController::beginToInitCommentView() {
    if (!QVAccount::isLogined()) {
        pushLoginPage("昵称创建");
        return;
    }
    if (inputBox) inputBox->textView->becomeFirstResponder();
}

void QVDetailViewController::commentBarEvent(const std::shared_ptr<ui::View>& sender) {
    const long tag = sender ? sender->tag() : 0;
    if (tag == 1) beginToInitCommentView();
    if (tag == 2) shareEvent();
    if (tag == 3) collectEvent();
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
