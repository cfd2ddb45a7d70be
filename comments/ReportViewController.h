#pragma once

#include "ui/BaseViewController.h"

#include <memory>

class NeiyeCommentObj;
class RepostTableVController;
struct KRTBBSPostModel;

// The "举报" page: reports a comment, or a forum post, with a typed reason. The opener sets
// one of the two and pushes it; "发送" in the bar sends through the form inside.
class ReportViewController : public BaseViewController {
public:
    void viewDidLoad() override;

    const std::shared_ptr<NeiyeCommentObj>& reportComment() const { return reportComment_; }
    void setReportComment(std::shared_ptr<NeiyeCommentObj> comment) { reportComment_ = std::move(comment); }
    const std::shared_ptr<KRTBBSPostModel>& bbsPostModel() const { return bbsPostModel_; }
    void setBbsPostModel(std::shared_ptr<KRTBBSPostModel> post) { bbsPostModel_ = std::move(post); }
    const std::shared_ptr<RepostTableVController>& form() const { return form_; }

protected:
    ReportViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<NeiyeCommentObj> reportComment_;
    std::shared_ptr<KRTBBSPostModel> bbsPostModel_;
    std::shared_ptr<RepostTableVController> form_;
};
