#pragma once

#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/SettingBaseViewController.h"
#include "video/KRTTvModel.h"

#include <memory>
#include <vector>

class QVTableView;

// The TV channel list ("直播列表"): the channels the channel server allows, in its order; a
// row opens its channel in the kit's player page.
class KRTTvListViewController : public SettingBaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "identifier";

    std::string className() const override { return "KRTTvListViewController"; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // Shows the waiting overlay and asks the channel service for the list.
    void fetchTvList();
    // The table, made on first use (plain style, pinned to the view's edges).
    const std::shared_ptr<QVTableView>& tableView();
    bool hasTableView() const { return tableView_ != nullptr; }

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::vector<KRTTvModel> tvList;

protected:
    KRTTvListViewController() = default;
    friend class ui::ViewController;

private:
    void takeAnswer(const fnd::Json& answer);

    std::shared_ptr<QVTableView> tableView_;
    // The view the waiting overlay was put on (the navigation controller's, which a popped page
    // no longer reaches).
    std::weak_ptr<ui::View> waitingHost_;
};
