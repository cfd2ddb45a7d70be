/*
 * Declares the page for one mall topic, which is its own table's data source and delegate. The
 * caller sets the topic id before the view loads, because loading the view sends the first request
 * with it. Answers fill commodityListArray, and the table callbacks read their rows from that
 * vector.
 */
#pragma once

#include "mall/QVCommodityModel.h"
#include "mall/QVMallModel.h"
#include "platform/foundation/JsonFwd.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
struct Error;
}
namespace ui {
class ImageView;
}
class QVTableView;

// A mall topic: its products under a wide header picture, in one page. A tap opens the product,
// or its coupon, as a partner-platform page.
class QVMallTopicViewController : public QVViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    std::string className() const override { return "QVMallTopicViewController"; }
    void viewDidLoad() override;

    const std::string& topicId() const { return topicId_; }
    // Stores the id without fetching; a change after loading shows up at the next fetchMallTopic.
    void setTopicId(const std::string& topicId) { topicId_ = topicId; }

    void fetchMallTopic();

    const std::shared_ptr<QVTableView>& tableView();
    const std::shared_ptr<ui::ImageView>& headerImageView();
    // Empty until a topic has been parsed; a failed refresh keeps the last one.
    std::optional<QVMallTopicModel> mallTopicModel;
    std::vector<QVCommodityModel> commodityListArray;

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    // The constructor is protected and ui::ViewController is a friend, so pages are made through
    // its create function.
    QVMallTopicViewController() = default;
    friend class ui::ViewController;

private:
    void handleReply(const fnd::Json& reply, const fnd::Error* error);
    void takeTopic(const fnd::Json& data);
    std::string topicId_;
    // Null until tableView() is first called, so code should go through the accessor.
    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<ui::ImageView> headerImageView_;
};
