#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"
#include "ui/DWBtnSelectView.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class TableView;
}
class DataRankFrame;

// The older ranking screen: a league bar and a ranking bar across the top (scrolling rows) and
// a table of measured text columns below, showing the first ranking of the first league of its
// own menu. No screen of the program opens it.
class DataRankViewController : public BaseViewController,
                               public DWBtnTitleDelete,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static constexpr double kBarHeight = 36;
    static constexpr std::size_t kShownColumns = 5;
    static constexpr double kCellFontSize = 14;

    std::string className() const override { return "DataRankViewController"; }

    void viewDidLoad() override;
    void viewsSetupDelegate();
    void loadRootSelectsData();

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    using DWBtnTitleDelete::responds;
    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;

    std::vector<std::shared_ptr<DataRankFrame>> dataList;
    std::weak_ptr<DWBtnSelectView> rootSelectView;
    std::weak_ptr<DWBtnSelectView> rankSelectView;
    std::shared_ptr<ui::TableView> tableView;

protected:
    DataRankViewController() = default;
    friend class ui::ViewController;

private:
    void layoutViews();
    void loadRanking(const std::string& url);
    void showRanking(const fnd::Json& reply);
};
