#pragma once

#include "mall/MallDetailPage.h"
#include "web/QVWebViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class GestureRecognizer;
}  // namespace ui
class CommentTool;

// What the mall's product and promotion pages share: the share button, the bar along the bottom
// with its comment count and action button, the item's comments (from the bar or a left swipe,
// only once the item has arrived, so that the comment engine takes the item's comment file),
// their opening at a given floor, and the page's offline overlay.
class MallItemWebPage : public QVWebViewController {
public:
    void viewWillAppear(bool animated) override;

    // Opens the comments at the comment `showId` on floor `floor` (1-based), the first time; a
    // floor below 1 is none.
    void setFloor(std::int64_t floor, std::int64_t showId);
    std::int64_t floor() const { return floor_; }
    std::int64_t showId() const { return showId_; }
    bool scrollToAssignCommentPosition() const { return scrollToAssignCommentPosition_; }

    virtual void loadData() = 0;
    virtual void shareEvent() = 0;
    virtual void btnAction() = 0;
    void getCommentCount();
    void commentBtnAction();
    void swipeGesture(ui::GestureRecognizer& recognizer);

    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, const fnd::Error& error) override;

    // Made on first use, with the item's comment file.
    const std::shared_ptr<CommentTool>& commentTool();
    const std::shared_ptr<ui::View>& bottomBar();
    const std::shared_ptr<ui::Button>& commentBtn();
    const std::shared_ptr<ui::Button>& btn();
    // Whether the parts exist yet (reading the accessors makes them).
    bool hasBottomBar() const { return bottomBar_ != nullptr; }
    bool hasCommentTool() const { return commentTool_ != nullptr; }

protected:
    MallItemWebPage() = default;
    friend class ui::ViewController;

    // The title, the share button in place of the refresh button and, unless the page hosts a
    // trade page, the left swipe that opens the comments.
    void setUpPage(const std::string& title, bool commentSwipe);
    // Once the item has arrived: the opening at a floor, when one was asked for, and the count.
    void itemArrived();
    // What the comment page is given; none before the item has arrived.
    virtual std::optional<malldetail::CommentPageItem> commentPageItem() const = 0;
    // The comment button's distance from the bar's left edge; none: centred.
    virtual std::optional<double> commentButtonLeft() const = 0;
    // A tap on the offline overlay.
    virtual void retryLoad() { loadData(); }

private:
    std::int64_t floor_ = 0;
    std::int64_t showId_ = 0;
    bool scrollToAssignCommentPosition_ = false;
    std::shared_ptr<CommentTool> commentTool_;
    std::shared_ptr<ui::View> bottomBar_;
    std::shared_ptr<ui::Button> commentBtn_;
    std::shared_ptr<ui::Button> btn_;
};
