#pragma once

#include "platform/ui/controller/ViewController.h"

#include <memory>
#include <utility>

class NeiyeCommentObj;

// The screen where a user reports a comment. So far it keeps the comment it was given; the
// reasons and the report request come with the comment page.
class ReportViewController : public ui::ViewController {
public:
    void setReportComment(std::shared_ptr<NeiyeCommentObj> comment) { reportComment_ = std::move(comment); }
    const std::shared_ptr<NeiyeCommentObj>& reportComment() const { return reportComment_; }

protected:
    ReportViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<NeiyeCommentObj> reportComment_;
};
