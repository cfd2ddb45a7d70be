#pragma once

#include "mall/QVMallPromotionItem.h"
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

// A promotion page of the mall: the promotion's page from the mall server and, once the
// promotion has arrived, a bar with its comment count and "查看活动", which opens the offer; the
// comments open from the bar or a left swipe and can open at a given floor.
class QVActivityDetailWebViewController : public QVWebViewController {
public:
    std::string className() const override { return "QVActivityDetailWebViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::string& activityID() const { return activityID_; }
    void setActivityID(const std::string& activityID) { activityID_ = activityID; }
    // Opens the comments at the comment `showId` on floor `floor` (1-based), the first time.
    void setFloor(std::int64_t floor, std::int64_t showId);
    std::int64_t floor() const { return floor_; }
    std::int64_t showId() const { return showId_; }
    bool scrollToAssignCommentPosition() const { return scrollToAssignCommentPosition_; }

    void loadData();
    void setPromotion(const QVMallPromotionItem& promotion);
    void getCommentCount();
    void btnAction();
    void commentBtnAction();
    void swipeGesture(ui::GestureRecognizer& recognizer);
    void shareEvent();

    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, const fnd::Error& error) override;

    const std::optional<QVMallPromotionItem>& promotion() const { return promotion_; }
    // Made on first use with the promotion's comment file.
    const std::shared_ptr<CommentTool>& commentTool();
    const std::shared_ptr<ui::View>& bottomBar();
    const std::shared_ptr<ui::Button>& commentBtn();
    const std::shared_ptr<ui::Button>& btn();
    // Whether the parts exist yet (reading the accessors makes them).
    bool hasBottomBar() const { return bottomBar_ != nullptr; }
    bool hasCommentTool() const { return commentTool_ != nullptr; }

protected:
    QVActivityDetailWebViewController() = default;
    friend class ui::ViewController;

private:
    std::string activityID_;
    std::int64_t floor_ = 0;
    std::int64_t showId_ = 0;
    bool scrollToAssignCommentPosition_ = false;
    std::optional<QVMallPromotionItem> promotion_;
    std::shared_ptr<CommentTool> commentTool_;
    std::shared_ptr<ui::View> bottomBar_;
    std::shared_ptr<ui::Button> commentBtn_;
    std::shared_ptr<ui::Button> btn_;
};
