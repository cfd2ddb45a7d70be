/*
 * Drives a mall item's web page, whose subclass supplies the loading, the item and the button's
 * action. setUpPage starts loadData; when the item is there, itemArrived requests the comment
 * count and, if setFloor was called before it, arms the engine and opens the comments after a
 * short delay. The button, the left swipe and that delayed opening all end in commentBtnAction,
 * which needs the item. Engine, bar and buttons are made by their accessors on first use, so
 * merely reading one has an effect.
 */
#include "mall/MallItemWebPage.h"

#include "comments/CommentTool.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/gesture/SwipeGestureRecognizer.h"
#include "platform/ui/web/WebView.h"
#include "ui/ScreenInFront.h"

void MallItemWebPage::setUpPage(const std::string& title, bool commentSwipe) {
    setTitle(title);
    // The page owns the bar button and the web view that carry these handlers; strong captures
    // would make them keep the page alive in a circle.
    const std::weak_ptr<MallItemWebPage> weak = sharedAs<MallItemWebPage>();
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withImage(
        gfx::ImageLibrary::shared().imageNamed("btn_navigationbar_more"), ui::BarButtonItemStyle::Plain, weak,
        [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->shareEvent();
        }));
    loadData();
    if (!commentSwipe) return;
    auto swipe = ui::SwipeGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->swipeGesture(recognizer);
    });
    swipe->setDirection(ui::SwipeDirections::Left);
    webView()->addGestureRecognizer(swipe);
}

void MallItemWebPage::viewWillAppear(bool animated) {
    QVWebViewController::viewWillAppear(animated);
    // Asks the field, not the accessor: getCommentCount would make the engine, and before the item
    // has arrived that would fix an empty comment file. On later appearances this refreshes the
    // count.
    if (commentTool_) getCommentCount();
}

void MallItemWebPage::setFloor(std::int64_t floor, std::int64_t showId) {
    // Floors count from 1: a link with a lower one (0, or a number read out of range) names none.
    if (floor < 1) return;
    floor_ = floor;
    showId_ = showId;
    // Stays set until commentBtnAction opens the comments with it, so a floor is used for one
    // opening only.
    scrollToAssignCommentPosition_ = true;
}

void MallItemWebPage::itemArrived() {
    if (scrollToAssignCommentPosition_) {
        // Calling commentTool() here makes the engine if need be; commentPageItem() must already
        // give the item by now, as its file name is read at that moment.
        malldetail::armPositionedOpening(*this, *commentTool(), floor_);
        // Not over a page the user opened meanwhile (the trade page, say): the comment button
        // still opens the comments at the floor.
        fnd::RunLoop::main().postAfter(malldetail::kPositionedOpeningDelay, [self = sharedAs<MallItemWebPage>()] {
            if (isOnTopAndVisible(*self)) self->commentBtnAction();
        });
    }
    getCommentCount();
}

void MallItemWebPage::getCommentCount() {
    // The callback holds the page strongly, so it can still use `self` when the count comes late.
    // commentBtn() makes the button, and with it the bar, if neither exists yet.
    commentTool()->requestCommentNewsNumFeedback(
        [self = sharedAs<MallItemWebPage>()](const std::optional<std::string>& count) {
            malldetail::setCommentCount(*self->commentBtn(), count);
        },
        CommentTool::kCommentTypeJijin);
}

void MallItemWebPage::commentBtnAction() {
    // The comment engine takes the item's comment file when it is made: not before it came.
    const auto item = commentPageItem();
    // Returning before the flag is cleared keeps the requested floor for a later tap.
    if (!item) return;
    std::optional<std::int64_t> positioned;
    if (scrollToAssignCommentPosition_) {
        // Cleared before the push, so the next tap or swipe passes no comment id and opens the
        // comments normally.
        scrollToAssignCommentPosition_ = false;
        positioned = showId_;
    }
    malldetail::pushCommentPage(*this, commentTool(), *item, positioned);
}

void MallItemWebPage::swipeGesture(ui::GestureRecognizer& recognizer) {
    const auto* swipe = dynamic_cast<ui::SwipeGestureRecognizer*>(&recognizer);
    if (swipe && swipe->direction() == ui::SwipeDirections::Left) commentBtnAction();
}

void MallItemWebPage::webViewDidFinishLoad(ui::WebView& view) {
    QVWebViewController::webViewDidFinishLoad(view);
    // Only the page's own web view may clear the overlay; the base class has handled any other
    // view by now.
    if (&view == webView().get()) malldetail::pageLoadFinished(view);
}

void MallItemWebPage::webViewDidFailLoadWithError(ui::WebView& view, const fnd::Error& error) {
    QVWebViewController::webViewDidFailLoadWithError(view, error);
    if (&view != webView().get()) return;
    const std::weak_ptr<MallItemWebPage> weak = sharedAs<MallItemWebPage>();
    malldetail::pageLoadFailed(view, [weak] {
        if (const auto self = weak.lock()) self->retryLoad();
    });
}

const std::shared_ptr<CommentTool>& MallItemWebPage::commentTool() {
    if (!commentTool_) {
        commentTool_ = CommentTool::create();
        const auto item = commentPageItem();
        // The file name is taken once, when the engine is made; an item that changes later does
        // not reach it.
        commentTool_->setCommentFilenameJijin(item ? item->filename : std::string());
    }
    return commentTool_;
}

const std::shared_ptr<ui::View>& MallItemWebPage::bottomBar() {
    if (!bottomBar_) bottomBar_ = malldetail::makeBottomBar(*view());
    return bottomBar_;
}

const std::shared_ptr<ui::Button>& MallItemWebPage::commentBtn() {
    if (commentBtn_) return commentBtn_;
    const std::weak_ptr<MallItemWebPage> weak = sharedAs<MallItemWebPage>();
    // The left edge is asked for once, here; a different answer from commentButtonLeft() later
    // does not move the button.
    commentBtn_ = malldetail::makeCommentButton(*bottomBar(), commentButtonLeft(), [weak] {
        if (const auto self = weak.lock()) self->commentBtnAction();
    });
    return commentBtn_;
}

const std::shared_ptr<ui::Button>& MallItemWebPage::btn() {
    if (btn_) return btn_;
    const std::weak_ptr<MallItemWebPage> weak = sharedAs<MallItemWebPage>();
    btn_ = malldetail::makeActionButton(*bottomBar(), [weak] {
        if (const auto self = weak.lock()) self->btnAction();
    });
    return btn_;
}
