#pragma once

#include "mall/MallItemWebPage.h"
#include "mall/QVMallPromotionItem.h"

#include <optional>
#include <string>

// A promotion page of the mall: the promotion's page from the mall server and, once the
// promotion has arrived, a bar with its comment count and "查看活动", which opens the offer.
class QVActivityDetailWebViewController : public MallItemWebPage {
public:
    std::string className() const override { return "QVActivityDetailWebViewController"; }
    void viewDidLoad() override;

    const std::string& activityID() const { return activityID_; }
    void setActivityID(const std::string& activityID) { activityID_ = activityID; }

    void loadData() override;
    void setPromotion(const QVMallPromotionItem& promotion);
    void btnAction() override;
    void shareEvent() override;

    const std::optional<QVMallPromotionItem>& promotion() const { return promotion_; }

protected:
    QVActivityDetailWebViewController() = default;
    friend class ui::ViewController;
    std::optional<malldetail::CommentPageItem> commentPageItem() const override;
    std::optional<double> commentButtonLeft() const override;

private:
    std::string activityID_;
    std::optional<QVMallPromotionItem> promotion_;
};
