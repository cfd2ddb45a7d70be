#pragma once

#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVViewController.h"

#include <memory>
#include <string>

namespace ui {
class TableView;
}

// The gallery timeline, still in the making: ten rows of the same test content. No screen opens
// it yet, and the page shows no table until one asks for it.
class QVGalleryTimelineViewController : public QVViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    static constexpr long kRowCount = 10;
    static constexpr double kRowHeight = 130;
    static constexpr const char* kTestTitle = "测试标题";
    static constexpr const char* kTestTimeline = "第四节";

    std::string className() const override { return "QVGalleryTimelineViewController"; }

    // The table, made on first use over the page's bounds.
    const std::shared_ptr<ui::TableView>& tableView();
    // The rows' test picture: one of the picture host's.
    static std::string testImageURL();

    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;

protected:
    QVGalleryTimelineViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::TableView> tableView_;
};
