// The comment page's top menu (the input bar's more button): favourites, sharing the item and,
// for articles, the web text size.
#include "comments/KRTCommentViewController.h"

#include "comments/CommentRowActions.h"
#include "comments/CommentTool.h"
#include "comments/KRTInputTextView.h"
#include "core/StripNulls.h"
#include "news/CollectFile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextView.h"
#include "ui/PopItem.h"
#include "ui/PopupMenuView.h"
#include "ui/ToastExtensions.h"
#include "web/QVUMengShareManager.h"
#include "web/ShareAuthor.h"

namespace {

constexpr const char* kFontSizeKey = "GetWebFontSizeConstants";
constexpr float kDefaultFontSize = 100;
constexpr float kFontSizeStep = 10;
// Both limits are tested against the size before the step. At 200 the text may still grow to 210,
// where growing stops; at 60 it may still shrink to 50, where shrinking stops.
constexpr float kLargestFontSizeToGrow = 200;
constexpr float kSmallestFontSizeToShrink = 60;

std::shared_ptr<PopItem> menuItem(const char* image, const char* title) {
    return PopItem::create(gfx::ImageLibrary::shared().imageNamed(image), title);
}

// The stored web text size; none stored (0) reads as 100 per cent.
float storedFontSize() {
    const float size = fnd::UserDefaults::standard().floatForKey(kFontSizeKey);
    return size == 0 ? kDefaultFontSize : size;
}

}  // namespace

// The menu is built on the first tap and reused afterwards, until a change of favourites drops it.
// The later taps only add it to the view or remove it.
void KRTCommentViewController::moreAction() {
    if (!popView) {
        // Must be read before the items are made, because the favourites item takes its initial
        // state from this flag.
        thisMessCollected = haveCollectThisMessage();
        auto& images = gfx::ImageLibrary::shared();
        std::vector<std::shared_ptr<PopItem>> items{
            PopItem::create(images.imageNamed("btn_collect.png"), images.imageNamed("btn_collected.png"), "收藏",
                            thisMessCollected),
            menuItem("btn_share.png", "分享"),
        };
        // The text size items are offered for articles only, so popMenuItemTapped gets their
        // titles only there.
        if (isArticle()) {
            items.push_back(menuItem("iconfont-ordinaryxiaozi", "缩小"));
            items.push_back(menuItem("iconfont-ordinarydazi", "加大"));
        }
        popView = PopupMenuView::create(items, view(), inputBox);
        // The page owns the menu and the menu owns its handlers, so both are captured weakly to
        // avoid a cycle.
        const std::weak_ptr<KRTCommentViewController> weakSelf = sharedAs<KRTCommentViewController>();
        const std::weak_ptr<PopupMenuView> weakMenu = popView;
        popView->setBtnItemClick([weakSelf, weakMenu](const std::shared_ptr<ui::Button>& button) {
            const auto page = weakSelf.lock();
            const auto menu = weakMenu.lock();
            if (page && menu && button) page->popMenuItemTapped(*menu, button);
        });
        popView->setMenuState([weakSelf](long state) {
            const auto page = weakSelf.lock();
            if (!page) return;
            const auto item = page->navigationItem().rightBarButtonItem();
            // Gives null when there is no right bar item or its custom view is not a button; the
            // menu state then has nothing to mark.
            const auto custom = item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
            if (custom) custom->setSelected(state != 0);
        });
    }
    popView->addOrRemoveToView(view());
    if (inputBox) inputBox->textView->resignFirstResponder();
}

// Items are told apart by their titles, so a title changed in moreAction must be changed here as
// well. An unknown or absent title is ignored.
void KRTCommentViewController::popMenuItemTapped(PopupMenuView& menu, const std::shared_ptr<ui::Button>& button) {
    const std::string title = button->currentTitle().value_or("");
    if (title == "分享" || title == "收藏") {
        // The flag is switched off for sharing and favourites and on for the text size items, and
        // it is set before the action runs, since collectEvent may drop the page's menu.
        menu.setIsNotAutoHiddenTopBar(false);
        if (title == "分享") shareEvent();
        else collectEvent();
        return;
    }
    if (title != "加大" && title != "缩小") return;
    menu.setIsNotAutoHiddenTopBar(true);
    const bool grow = title == "加大";
    const float size = storedFontSize();
    // The conditional picks one test: growing checks only the upper limit, shrinking only the
    // lower. A stored 210 can therefore still shrink to 200, and a stored 50 can grow to 60.
    if (grow ? size > kLargestFontSizeToGrow : size < kSmallestFontSizeToShrink) {
        showPageToast(grow ? "无法继续放大" : "无法继续缩小");
        return;
    }
    // The first change starts from the default, so with nothing stored one tap on grow saves 110
    // and one on shrink saves 90.
    fnd::UserDefaults::standard().setFloat(grow ? size + kFontSizeStep : size - kFontSizeStep, kFontSizeKey);
}

std::string KRTCommentViewController::commentShareURL() const {
    return comment_rows::shareURL(shareCurrentURL, isArticle());
}

void KRTCommentViewController::shareEvent() {
    if (inputBox) inputBox->textView->resignFirstResponder();
    kit::Analytics::shared().event("neiye_share");
    // Titles may carry bold tags, which would show as plain text when shared: "<b>A</b> wins"
    // becomes "A wins". Other markup is left in place.
    const std::string content =
        fnd::replaceAll(fnd::replaceAll(stripNullWithString(fnd::Json(stitle)), "<b>", ""), "</b>", "");
    QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(
        thumbnail, std::nullopt, content, shareAuthorForFileName(filename), commentShareURL());
}

// ---- Favourites ----

namespace {

// Articles and videos live in separate lists, so adding, removing and looking up must all pick the
// key through here.
const char* favouriteListKey(bool article) { return article ? collect_file::kNewsListKey : collect_file::kVideoListKey; }

}  // namespace

void KRTCommentViewController::collectEvent() {
    kit::Analytics::shared().event("neiye_collect");
    // Both title fields take the same text, and the comment file name goes under "pingLun".
    const fnd::Json record{{"url", shareCurrentURL},   {"title", stitle},       {"pingLun", filename},
                           {"stitle", stitle},         {"labels", getChannelLabel()}, {"luxiangURL", ""},
                           {"matchID", ""}};
    // Title and file name together identify a favourite. The two lookups below use the same pair
    // in the same order; changing it in one place would leave saved items unfound.
    const auto result = collect_file::toggleItem(favouriteListKey(isArticle()), {stitle, filename}, record);
    // The flag and the toast say what happened to the file; a failed write changes nothing but says so.
    if (result == collect_file::ToggleResult::Failed) {
        showPageToast(fnd::stringWithFormat("%@\n收藏失败", stitle));
        return;
    }
    // With failure handled above, any result other than Added counts as a removal and gets the
    // cancelled toast.
    thisMessCollected = result == collect_file::ToggleResult::Added;
    showPageToast(fnd::stringWithFormat(thisMessCollected ? "%@\n收藏成功" : "%@\n取消成功", stitle));
    // The favourites item was built with the old state, so the menu is dropped and the next
    // moreAction builds it from the file. After a failed write the menu is kept, as its state
    // still holds.
    popView.reset();
}

bool KRTCommentViewController::haveCollectThisMessage() {
    return collect_file::containsItem(favouriteListKey(isArticle()), {stitle, filename});
}

std::optional<fnd::Json> KRTCommentViewController::collectArrayWeatherContainTitleWith(const fnd::Json& list) const {
    return collect_file::findRecord(list, {stitle, filename});
}

// For anything but an article, an unset label is also stored as an empty string, which is why this
// method is not const. For articles the member stays unset.
std::string KRTCommentViewController::getChannelLabel() {
    if (isArticle()) return neiyeLabels.value_or("");
    neiyeLabels = neiyeLabels.value_or("");
    return *neiyeLabels;
}
