// The inside page's pop-up menu and the button that opens the stand-alone comment page.
#include "match/QVDetailViewController.h"

#include "account/QVFeedbackPushObject.h"
#include "comments/InputTextView.h"
#include "comments/KRTCommentViewController.h"
#include "core/AppConfig.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextView.h"
#include "ui/PopItem.h"
#include "ui/PopupMenuView.h"

namespace {

constexpr const char* kFontSizeKey = "GetWebFontSizeConstants";
// Both limits are tested against the stored size before the step is applied, so the last allowed
// step lands beyond them: 200 still grows to 210 and 60 still shrinks to 50, and only the next tap
// is refused.
constexpr float kFontSizeStep = 10;
constexpr float kLargestFontSizeToGrow = 200;
constexpr float kSmallestFontSizeToShrink = 60;

std::shared_ptr<PopItem> menuItem(const char* image, const char* title) {
    return PopItem::create(gfx::ImageLibrary::shared().imageNamed(image), title);
}

}  // namespace

// The titles given here double as the keys by which popMenuItemTapped tells the entries apart, so
// a title changed in one place has to change in the other.
std::vector<std::shared_ptr<PopItem>> QVDetailViewController::popMenuItems() {
    auto& images = gfx::ImageLibrary::shared();
    // Refreshed before the list is built, because the collect entry takes its initial state from
    // this field.
    thisMessCollected = haveCollectThisMessage();
    std::vector<std::shared_ptr<PopItem>> items{
        PopItem::create(images.imageNamed("btn_collect.png"), images.imageNamed("btn_collected.png"), "收藏",
                        thisMessCollected),
        menuItem("btn_share.png", "分享"),
    };
    if (havingDownLoadBtn && AppConfig::sharedManager().haveBarVideo) items.push_back(menuItem("btn_down.png", "下载"));
    if (viewCtrlType == kNews) {
        items.push_back(menuItem("iconfont-ordinaryxiaozi", "缩小"));
        items.push_back(menuItem("iconfont-ordinarydazi", "加大"));
    }
    if (isNBALiveTextShow()) items.push_back(menuItem("live_text_feedback", "反馈"));
    return items;
}

// The menu is built on the first tap and reused afterwards, so the conditions in popMenuItems are
// read once per menu. A new list appears only after popView has been reset, as
// rightCommentBtnClick does.
void QVDetailViewController::rightMenu() {
    if (!popView) {
        const auto below = isNewInsidePages() ? std::static_pointer_cast<ui::View>(inputBox) : nullptr;
        popView = PopupMenuView::create(popMenuItems(), view(), below);
        // The page owns the menu and the menu keeps these callbacks; strong captures of either
        // would form a cycle and keep both alive.
        const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
        const std::weak_ptr<PopupMenuView> weakMenu = popView;
        popView->setBtnItemClick([weakSelf, weakMenu](const std::shared_ptr<ui::Button>& button) {
            const auto self = weakSelf.lock();
            const auto menu = weakMenu.lock();
            if (self && menu && button) self->popMenuItemTapped(*menu, button);
        });
        popView->setMenuState([weakSelf](long state) {
            const auto self = weakSelf.lock();
            if (!self) return;
            const auto item = self->navigationItem().rightBarButtonItem();
            const auto custom = item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
            if (custom) custom->setSelected(state != 0);
        });
    }
    // Runs for a new and for a kept menu alike, so every tap on the button passes through here.
    popView->addOrRemoveToView(view());
    if (inputBox) inputBox->textView->resignFirstResponder();
}

void QVDetailViewController::popMenuItemTapped(PopupMenuView& menu, const std::shared_ptr<ui::Button>& button) {
    const std::string title = button->currentTitle().value_or("");
    auto& defaults = fnd::UserDefaults::standard();
    const float size = defaults.floatForKey(kFontSizeKey);
    if (title == "下载" || title == "分享" || title == "收藏") {
        menu.setIsNotAutoHiddenTopBar(false);
        if (title == "下载") downEvent(button);
        if (title == "分享") shareEvent();
        if (title == "收藏") collectEvent();
    } else if (title == "加大" || title == "缩小") {
        // Font steps set this flag to true and the one-shot entries above set it to false, before
        // any of the actions run.
        menu.setIsNotAutoHiddenTopBar(true);
        const bool grow = title == "加大";
        // Growing is refused above 200 and shrinking below 60. At 210 a grow tap shows the toast
        // and returns with the stored size untouched, while a shrink tap still goes to 200.
        if (grow ? size > kLargestFontSizeToGrow : size < kSmallestFontSizeToShrink) {
            showPageToast(grow ? "无法继续放大" : "无法继续缩小");
            return;
        }
        // Stored before the load handler is called directly, so that whatever it reads under this
        // key is already the new size. No new load is started here.
        defaults.setFloat(grow ? size + kFontSizeStep : size - kFontSizeStep, kFontSizeKey);
        webViewDidFinishLoad(webViewNews);
    } else if (title == "反馈") {
        isPushing = true;
        QVFeedbackPushObject::performPushAfterRequestWithViewController(sharedAs<ui::ViewController>());
    }
}

void QVDetailViewController::rightCommentBtnClick() {
    const auto navigation = navigationController();
    if (!navigation) return;
    auto comments = ui::ViewController::create<KRTCommentViewController>();
    // The comment page is given its whole context before it is pushed, so its fields are filled by
    // the time it goes on screen.
    comments->setCommentTool(commentTool);
    comments->filename = filename;
    comments->stitle = stitle;
    comments->setSegmentOption(currentOpention);
    comments->shareCurrentURL = shareCurrentURL;
    comments->thumbnail = thumbnail;
    comments->requestCommentCount = requestCommentCount;
    comments->neiyeLabels = neiyeLabels;
    comments->setHidesBottomBarWhenPushed(true);
    isPushing = true;
    // Dropping the menu here makes the next rightMenu call build it again with the conditions of
    // that moment.
    popView.reset();
    // The jump to a given comment is meant for one opening: the flag is cleared once the id is
    // handed over, and later taps open the page without it.
    if (scrollToAssignCommentPosition_) {
        comments->setShowId(showId_);
        scrollToAssignCommentPosition_ = false;
    }
    navigation->pushViewController(comments, true);
}
