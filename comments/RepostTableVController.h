#pragma once

#include "platform/ui/controller/TableViewController.h"

#include <memory>
#include <string>

class NeiyeCommentObj;
class RequestResultObj;
class HttpClient;
struct KRTBBSPostModel;
namespace ui {
class TextView;
}  // namespace ui

// The report form: what is reported ("您要举报的信息": author, time and text) and the reason
// field ("填写举报的理由"). Sending refuses an empty reason; a comment goes to the comment
// host, a forum post to the forum; a success pops the page, a failure keeps it for a retry.
class RepostTableVController : public ui::TableViewController {
public:
    static constexpr double kReasonRowHeight = 100;
    static constexpr double kHeaderHeight = 40;
    static constexpr double kToastSeconds = 2;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<NeiyeCommentObj> reportComment;
    std::shared_ptr<KRTBBSPostModel> bbsPostModel;

    const std::string& reportContent() const { return reportContent_; }
    // The reason field, made with the first reason row.
    const std::shared_ptr<ui::TextView>& reasonTextView() const { return reasonTextView_; }

    void sendReportEvent();
    void endEdit();

    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView&, long section) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return kHeaderHeight; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;

protected:
    RepostTableVController() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;

private:
    void buildReportContent();
    void sendCommentReport(const std::string& reason);
    void sendPostReport(const std::string& reason);
    void handleCommentReply(const std::shared_ptr<RequestResultObj>& result);
    void handlePostReply(int state, HttpClient& client);
    void finishWithToast(const std::string& text, bool pop);

    std::string reportContent_;
    std::shared_ptr<ui::TextView> reasonTextView_;
};
